#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build with
# warnings as errors, the Windows build under Wine, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets for a
# bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh

# ccache keeps its cache under the home folder; without one, keep it here.
[[ -n ${HOME:-} ]] || export CCACHE_DIR=$PWD/build/ccache
jobs=$(nproc)

echo "== build and test (warnings are errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

echo "== Windows (mingw-w64) under Wine, and its command line against the Linux one"
tools/test-windows.sh build/ci/caisuanbao-cli

echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs"

if [[ -x tools/fuzz.sh ]]; then
  echo "== fuzz targets"
  tools/fuzz.sh
fi

if [[ -x tools/check-scripts.sh ]]; then
  echo "== end-to-end scripts"
  tools/check-scripts.sh
fi
