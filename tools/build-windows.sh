#!/usr/bin/env bash
# Installs what is missing and builds the Windows programs with mingw-w64:
# every Qt-free layer, caisuanbao-cli.exe and core_tests.exe, in build/windows/.
# Usage: tools/build-windows.sh [--no-setup]   (--no-setup: tools/setup.sh ran already)
set -euo pipefail
cd "$(dirname "$0")/.."

[[ ${1:-} == --no-setup ]] || tools/setup.sh
# ccache keeps its cache under the home folder; without one, keep it here.
[[ -n ${HOME:-} ]] || export CCACHE_DIR=$PWD/build/ccache
# Paths relative to the source folder, so that every clone of the repository
# (CI builds a fresh one each run) finds what an earlier one compiled.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
