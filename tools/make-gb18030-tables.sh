#!/usr/bin/env bash
# Regenerates src/base/TextCodecTables.inc from this machine's iconv (glibc).
# Needed only when the mapping should change; the output is committed.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -o "$work/make-gb18030-tables" tools/make-gb18030-tables.cpp
"$work/make-gb18030-tables" src/base/TextCodecTables.inc
