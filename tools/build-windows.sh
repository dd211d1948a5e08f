#!/usr/bin/env bash
# Installs what is missing and builds the Windows programs with mingw-w64:
# every Qt-free layer, caisuanbao-cli.exe and core_tests.exe, in build/windows/.
# Usage: tools/build-windows.sh [--no-setup]   (--no-setup: tools/setup.sh ran already)
set -euo pipefail
cd "$(dirname "$0")/.."

[[ ${1:-} == --no-setup ]] || tools/setup.sh
# ccache keeps its cache under the home folder; without one, keep it here.
[[ -n ${HOME:-} ]] || export CCACHE_DIR=$PWD/build/ccache
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
