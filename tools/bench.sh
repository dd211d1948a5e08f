#!/usr/bin/env bash
# Every benchmark pair of the performance table, on a Release build: each
# run several times, the median ratio of each figure to its baseline last,
# one line per figure as KEY<TAB>RATIO (scripts read these lines).
#
#   table-load   loading a 10,000 x 10 table file / reading its bytes
#   table-save   saving that grid / writing its bytes
#   report-1000  receipt report over 1,000 files / reading their bytes
#   recalc-1000  full recalculation of 1,000 lines / their reads and writes
#   entry-1000   entering 1,000 lines / the reads and writes of each Enter
#   unit-volume  LogUnitVolume + ToText / ToText alone
#   entry-100k   caisuanbao-cli log (and sawn) over 100,000 lines / 10 x 10,000
#   startup      first paint of the main window / a minimal window with one line of Chinese
#
# Usage: tools/bench.sh [RUNS]   (default 5; about three minutes)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
build=build/release
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
cmake --preset release >/dev/null
cmake --build "$build" -j2 --target core_bench caisuanbao-cli caisuanbao_startup minimal_window >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The command line keeps its settings on a drive of its own.
export CAISUANBAO_DRIVE_D=$work/drive
mkdir -p "$CAISUANBAO_DRIVE_D"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# ---- core_bench: the pairs in the process, CPU time --------------------------
declare -A case_of=(
  [table-load]='BM_TableLoad/real_time'
  [table-save]='BM_TableSave/real_time'
  [report-1000]='BM_ReceiptReport1000'
  [recalc-1000]='BM_LogFullRecalculation1000Lines'
  [entry-1000]='BM_LogEntry1000Lines/iterations:2'
  [unit-volume]='BM_LogUnitVolumeText'
)
filter='BM_Table(Load|Save)|BM_ReceiptReport1000|BM_LogFullRecalculation1000Lines|BM_LogEntry1000Lines|BM_LogUnitVolumeText'
for ((i = 1; i <= runs; i++)); do
  echo "core_bench run $i of $runs" >&2
  # Each case three times, cases and baselines in random order, each ratio
  # of the medians: a burst of load on this shared machine then falls on
  # either side alike instead of on whichever case ran during it.
  "$build/core_bench" --benchmark_filter="$filter" --benchmark_color=false --benchmark_repetitions=3 \
    --benchmark_enable_random_interleaving=true >"$work/core-$i.txt" 2>&1
done
for key in "${!case_of[@]}"; do
  cat "$work"/core-*.txt | awk -v name="${case_of[$key]}" '$1 == name && $2 ~ /x$/ { sub(/x$/, "", $2); print $2 }' |
    median >"$work/ratio-$key"
done

# ---- entry-100k: the command line over 100,000 lines against 10 x 10,000 ----
# Lines as a clerk enters them: a few lengths, diameters and piece counts.
awk 'BEGIN { srand(7); for (i = 0; i < 100000; i++)
  printf "%d\t%d\t%d\t1350\n", 2 * (1 + int(rand() * 3)), 8 + int(rand() * 33), 1 + int(rand() * 20) }' >"$work/log-100k"
awk 'BEGIN { srand(8); for (i = 0; i < 100000; i++)
  printf "%d\t%d\t%d\t%d\t%d\t1800\n", 2 * (1 + int(rand() * 3)), 80 + int(rand() * 221), 20 + int(rand() * 41),
    1 + int(rand() * 20), 1 + int(rand() * 5) }' >"$work/sawn-100k"
head -n 10000 "$work/log-100k" >"$work/log-10k"
head -n 10000 "$work/sawn-100k" >"$work/sawn-10k"

cpu_seconds() {  # user + system CPU time of one run of the command line
  local out
  out=$( { /usr/bin/time -f '%U %S' "$build/caisuanbao-cli" "$@" >/dev/null; } 2>&1 | tail -n 1)
  awk -v t="$out" 'BEGIN { split(t, p, " "); print p[1] + p[2] }'
}
for page in log sawn; do
  args=("$page")
  [[ $page == log ]] && args+=(--step 2 --fee 12)
  : >"$work/$page-ratios"
  for ((i = 1; i <= runs; i++)); do
    echo "caisuanbao-cli $page run $i of $runs" >&2
    big=$(cpu_seconds "${args[@]}" <"$work/$page-100k")
    small=$(cpu_seconds "${args[@]}" <"$work/$page-10k")
    printf '%s %s\n' "$big" "$small" >>"$work/$page-times"
    awk -v b="$big" -v s="$small" 'BEGIN { printf "%.3f\n", b / (10 * (s > 0 ? s : 0.001)) }' >>"$work/$page-ratios"
  done
  median <"$work/$page-ratios" >"$work/ratio-entry-100k-$page"
  printf '  caisuanbao-cli %-4s 100,000 lines %6.2f s, 10,000 lines %6.3f s (CPU, median)\n' "$page" \
    "$(cut -d' ' -f1 "$work/$page-times" | median)" "$(cut -d' ' -f2 "$work/$page-times" | median)" >&2
done
# The figure is the worse of the two pages.
sort -g "$work/ratio-entry-100k-log" "$work/ratio-entry-100k-sawn" | tail -n 1 >"$work/ratio-entry-100k"

# ---- start-up ----------------------------------------------------------------
tools/bench-startup.sh $((runs * 4 + 1)) "$build" | tee "$work/startup.txt" >&2
awk '$1 == "ratio" { print $2 }' "$work/startup.txt" >"$work/ratio-startup"

# ---- the figures ---------------------------------------------------------------
echo >&2
for key in table-load table-save report-1000 recalc-1000 entry-1000 unit-volume entry-100k startup; do
  printf '%s\t%s\n' "$key" "$(cat "$work/ratio-$key")"
done
