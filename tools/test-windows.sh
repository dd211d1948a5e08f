#!/usr/bin/env bash
# Builds the Windows programs and tests them under Wine: the core suite (once,
# under a decimal-comma locale), a first start that must create
# D:\Documents\Tencent Files\Kv\ule.dll in GBK, and caisuanbao-cli.exe against
# the Linux caisuanbao-cli on the same inputs: the same output, the same exit
# status, byte-identical .Kv and .Kvy files, over files and folders with
# Chinese names. Drive D: is a scratch folder; the Wine prefix is new each run.
# Usage: tools/test-windows.sh [LINUX_CLI]   (default build/ci/caisuanbao-cli)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$SECONDS

linux_cli=$(realpath -m "${1:-build/ci/caisuanbao-cli}")
[[ -x $linux_cli ]] || { echo "test-windows: no Linux caisuanbao-cli at $linux_cli" >&2; exit 1; }

tools/build-windows.sh --no-setup || exit 1
win_cli=$root/build/windows/caisuanbao-cli.exe
core_tests=$root/build/windows/core_tests.exe
built=$SECONDS

work=$(mktemp -d)
# The prefix's wineserver outlives the programs by a few seconds: end it (only
# this prefix's) before its folder goes.
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No Mono or Gecko installer at the prefix's first start, and no window.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wineboot --init >/dev/null 2>&1
mkdir -p "$work/d"
ln -s "$work/d" "$WINEPREFIX/dosdevices/d:"
prefixed=$SECONDS

passed=0
failed=()
pass() { passed=$((passed + 1)); }
fail() { failed+=("$1"); echo "FAIL $1"; }

# --- the core suite ---------------------------------------------------------
echo "-- core_tests.exe under Wine"
if CSB_TEST_SCRATCH_DRIVE_D=1 CSB_TEST_SET_LOCALE=German_Germany.1252 \
     wine "$core_tests" --gtest_brief=1 >"$work/core.log" 2>&1; then
  pass
else
  fail core_tests
fi
tr -d '\r' <"$work/core.log" | grep -E '^\[  (PASSED|FAILED|SKIPPED) |^\[==========\]' | tail -n 4
tr -d '\r' <"$work/core.log" | grep -A 8 -E 'Failure|FAILED  \]' | head -n 60

# The first start above made the settings file on drive D:, in GBK.
settings="$work/d/Documents/Tencent Files/Kv/ule.dll"
expected=$(printf '[程序配置]\r\n制表单位=duzezura\r\n收货客户单位=收购柯老板原杉木\r\n调货客户单位=调柯老板杉木锯材\r\n' |
           iconv -f UTF-8 -t GB18030 | od -An -tx1)
if [[ -f $settings && $(od -An -tx1 <"$settings") == "$expected" ]]; then
  pass
else
  fail "settings file D:\\Documents\\Tencent Files\\Kv\\ule.dll"
fi

# --- caisuanbao-cli.exe against caisuanbao-cli --------------------------------
# Both run in the same folder with the same relative paths, so even messages
# that name a file must be the same bytes.
cmp_dir=$work/compare
mkdir -p "$cmp_dir/linux" "$cmp_dir/windows" "$cmp_dir/收货三月" "$cmp_dir/调货三月"
cd "$cmp_dir" || exit 1
printf '4\t20\t10\t1350\n4\t22\t8\t1350\n4.2\t13\t12\t900\t1\n' >lot.txt
printf '3.6\t150\t18\t12\t\t1350\n4\t200\t50\t10\t5\t1000\t待检\n' >sheet.txt
printf '1000\t1000\t1000\t\t\t3000000\n' >big.txt
# The folders the reports read: lists saved by the Linux program, named in Chinese.
"$linux_cli" log --fee 12 --customer 客户甲 -o 收货三月/客户甲.Kv <lot.txt >/dev/null
"$linux_cli" log --precise --customer 客户乙 -o 收货三月/客户乙.Kv <lot.txt >/dev/null
"$linux_cli" sawn --freight '-运费 30元' --customer 林业站 -o 调货三月/林业站.Kv <sheet.txt >/dev/null
"$linux_cli" sawn --customer '王 老板' -o '调货三月/王 老板.Kv' <sheet.txt >/dev/null

# compare NAME STDIN ARGS...: "{}" in an argument stands for the side's own
# output folder (linux/ or windows/).
compare() {
  local name=$1 input=$2
  shift 2
  local side args=()
  for side in linux windows; do
    args=()
    local a
    for a in "$@"; do args+=("${a//\{\}/$side}"); done
    if [[ $side == linux ]]; then
      "$linux_cli" "${args[@]}" <"$input" >"$side.out" 2>"$side.err"
    else
      wine "$win_cli" "${args[@]}" <"$input" >"$side.out" 2>"$side.err"
    fi
    echo $? >"$side.status"
  done
  local same=1 what
  for what in out err status; do
    if ! cmp -s "linux.$what" "windows.$what"; then
      same=0
      echo "   $name: standard ${what} differs"
      diff <(od -c "linux.$what") <(od -c "windows.$what") | head -n 8
    fi
  done
  ((same)) && pass || fail "cli $name"
}

compare volume /dev/null volume 4.2 13 3
compare volume-fullwidth /dev/null volume １２ ２０
compare log lot.txt log --step 2 --fee 12 --company 林场 --customer 柯老板 -o '{}/收购柯老板.Kv'
compare log-precise lot.txt log --precise --company 林场 -o '{}/精确.Kv'
compare sawn sheet.txt sawn --precise --freight '-运费 1.5元' --company 林业站 --customer '王 老板' -o '{}/调 货.Kv'
compare sawn-over-limit big.txt sawn
compare show-log /dev/null show 收货三月/客户甲.Kv
compare show-sawn /dev/null show '调货三月/王 老板.Kv'
compare report-receipt /dev/null report receipt 收货三月 --title 三月收货 -o '{}/三月收货.Kvy'
compare report-transfer /dev/null report transfer 调货三月 -o '{}/三月调货.Kvy'
compare show-missing /dev/null show 没有这个文件.Kv
compare usage /dev/null report receipt

# The reports name the files by their real names.
if wine "$win_cli" report receipt 收货三月 2>/dev/null | grep -q '^客户甲'; then pass; else fail "report names"; fi

# Every file written with -o: the same bytes from both programs.
for file in linux/*; do
  base=${file#linux/}
  if cmp -s "linux/$base" "windows/$base"; then pass; else fail "file $base"; fi
done
[[ $(ls linux | wc -l) -eq 5 && $(ls linux) == $(ls windows) ]] && pass || fail "the same five files written on each side"
cd "$root" || exit 1

echo "test-windows: build $((built - started)) s, Wine prefix $((prefixed - built)) s, tests $((SECONDS - prefixed)) s"
if ((${#failed[@]})); then
  echo "test-windows: FAIL: ${failed[*]}"
  echo "windows: $passed passed, ${#failed[@]} failed"
  exit 1
fi
echo "windows: $passed passed, 0 failed"
