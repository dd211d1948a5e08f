#!/usr/bin/env bash
# Start-up to the first painted window: the program against a minimal Qt
# window program, both offscreen, each run N times (interleaved), printing
# the medians in milliseconds and their ratio.
# Usage: tools/bench-startup.sh [N] [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-21}
build=${2:-build/default}
if [[ ! -f $build/build.ninja && ! -f $build/Makefile ]]; then
  cmake --preset default >/dev/null
  build=build/default
fi
cmake --build "$build" --target caisuanbao_startup minimal_window >/dev/null

export QT_QPA_PLATFORM=offscreen
# Settings of their own, so the real ones are not touched; the warm-up run
# creates them, so every measured run is an ordinary (not a first) start.
CAISUANBAO_DRIVE_D=$(mktemp -d)
export CAISUANBAO_DRIVE_D
trap 'rm -rf "$CAISUANBAO_DRIVE_D"' EXIT

measure() {  # the launcher's clock reading covers exec and library loading
  CSB_LAUNCH_NS=$(date +%s%N) "$1" 2>/dev/null
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure "$build/minimal_window" >/dev/null
measure "$build/caisuanbao_startup" >/dev/null

baseline=() program=()
for ((i = 0; i < runs; i++)); do
  baseline+=("$(measure "$build/minimal_window")")
  program+=("$(measure "$build/caisuanbao_startup")")
done

b=$(printf '%s\n' "${baseline[@]}" | median)
p=$(printf '%s\n' "${program[@]}" | median)
printf 'start-up to first paint, median of %d runs (offscreen)\n' "$runs"
printf '  minimal Qt window   %8.1f ms\n' "$b"
printf '  caisuanbao          %8.1f ms\n' "$p"
awk -v p="$p" -v b="$b" 'BEGIN { printf "  ratio               %8.2f\n", p / b }'
