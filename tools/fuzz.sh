#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz/*_fuzz.cpp) with clang in build/fuzz and
# runs each for a bounded time on a scratch copy of its seed corpus
# (fuzz/corpus/<name without _fuzz>/), so the committed seeds never change.
# Fails when any target finds a crash, a leak, undefined behaviour or a
# broken check; the input that did it is kept in build/fuzz/artifacts/<target>/.
#   FUZZ_SECONDS=N         run every target N seconds instead (a quick smoke run)
#   FUZZ_BUILD_DIR=DIR     build there instead of build/fuzz
set -euo pipefail
cd "$(dirname "$0")/.."

seconds_for() {
  case "$1" in
    tablefile_fuzz) echo 60 ;;
    *) echo 20 ;;
  esac
}

shopt -s nullglob
targets=()
for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets"
  exit 0
fi

build=${FUZZ_BUILD_DIR:-build/fuzz}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=()
for target in "${targets[@]}"; do
  corpus="$scratch/$target"
  mkdir -p "$corpus"
  seeds="fuzz/corpus/${target%_fuzz}"
  if [[ -d $seeds ]]; then cp -R "$seeds/." "$corpus/"; fi
  artifacts="$build/artifacts/$target/"
  mkdir -p "$artifacts"
  seconds=${FUZZ_SECONDS:-$(seconds_for "$target")}
  log="$scratch/$target.log"
  echo "== $target, ${seconds} s"
  if "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" | tr '\n' ' '
    echo
  else
    tail -n 40 "$log"
    echo "fuzz: $target failed; the input is in $artifacts"
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]}"
  exit 1
fi
echo "fuzz: no findings"
