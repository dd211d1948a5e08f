#!/usr/bin/env bash
# Runs every end-to-end check of the real window (tools/check-*-window.sh),
# each against the same build, and prints one PASS or FAIL line per check and
# a summary. Exits non-zero when any check fails.
# Usage: tools/check-scripts.sh [BUILD_DIR]   (default $CSB_BUILD_DIR, else
# build/ci, else build/default)
set -uo pipefail
cd "$(dirname "$0")/.."

# Every check finds the build the same way; an empty argument lets it.
build=${1:-}

passed=0
failed=()
for check in tools/check-*-window.sh; do
  [[ -x $check ]] || continue
  name=$(basename "$check" .sh)
  echo "-- $name"
  if "$check" "$build"; then
    echo "PASS $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name"
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "check-scripts: FAIL: ${failed[*]} (${passed} passed)"
  exit 1
fi
echo "check-scripts: PASS: all ${passed} checks"
