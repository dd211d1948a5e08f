#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Without a display
# the program runs under Xvfb and a screenshot of the main window is saved.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

bin=build/default/caisuanbao
if [[ ! -x $bin ]]; then
  echo "the window is not built yet; the companion command line:"
  exec build/default/caisuanbao-cli "$@"
fi

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec "$bin" "$@"
fi

mkdir -p shots
shot=$PWD/shots/main-window.png
echo "no display: starting under Xvfb"
tools/xvfb-shot.sh "$shot" "$bin"
echo "screenshot of the main window: $shot"
