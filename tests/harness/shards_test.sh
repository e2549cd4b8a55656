#!/bin/bash
# The private desktops of a test run (scripts/shards.sh, build/wine-run):
# how many there are, which tests CTest starts first, and that every desktop
# test runs alone on the desktop it was handed, with that desktop's display
# and Wine prefix. A small CTest project of fake tests stands in for the
# build: its "Windows programs" are a fake wine that logs where it ran.
# Usage: shards_test.sh <source-dir>
set -uo pipefail
src=$1
# Started by the project's own test run, this script sees that run's desktops
# and settings: its fake run sets its own.
unset QM_DESKTOPS QM_DISPLAY QM_WINEPREFIX QM_DESKTOP_TEST ${!CTEST_RESOURCE_GROUP*}
. "$src/scripts/shards.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { # <what> <expected> <actual>
  [ "$2" == "$3" ] || fail "$1: expected [$2], got [$3]"
}

# --- How many desktops: cores, available memory (KiB), TEST_SHARDS.
GiB=$((1024 * 1024))
while read -r cores mem requested expected; do
  [ "$requested" == - ] && requested=
  got=$(qm_shard_count "$cores" "$mem" "$requested" 2>/dev/null) || got=error
  expect_eq "shards of $cores cores, $mem KiB, TEST_SHARDS=$requested" "$expected" "$got"
done <<EOF
8 $((24 * GiB)) - 8
2 $((24 * GiB)) - 2
1 $((24 * GiB)) - 1
16 $((6 * GiB)) - 4
8 $((1 * GiB)) - 1
8 0 - 1
8 $((24 * GiB)) 3 3
2 $((24 * GiB)) 5 5
8 $((24 * GiB)) 0 error
8 $((24 * GiB)) x2 error
EOF

# --- A build folder of fake tests. wine-run is made from the real template;
# "wine" is a fake on the PATH that logs test, display, prefix and times.
proj=$work/proj build=$work/build
mkdir -p "$proj" "$build" "$work/fakebin"
sed -e "s|@CMAKE_BINARY_DIR@|$build|" -e "s|@PROJECT_SOURCE_DIR@|$src|" \
  "$src/scripts/wine-run.in" >"$build/wine-run"
chmod +x "$build/wine-run"
cat >"$work/fakebin/wine" <<'EOF'
#!/bin/bash
# <name> <tenths of a second>
now() { date +%s%N; }
echo "start $1 $(now) ${DISPLAY:-none} ${WINEPREFIX##*/desktops/}" >>"$QM_FAKE_LOG"
sleep "$(awk -v t="$2" 'BEGIN { printf "%.1f", t / 10 }')"
echo "end $1 $(now)" >>"$QM_FAKE_LOG"
EOF
chmod +x "$work/fakebin/wine"
# name:duration (tenths of a second); the first letter says what kind:
# d... a window test on a desktop, p... a plain test.
tests="d1:3 d2:8 d3:1 d4:6 d5:2 d6:5 d7:1 d8:4 p1:2 p2:1"
{
  echo 'cmake_minimum_required(VERSION 3.16)'
  echo 'project(fake NONE)'
  echo 'enable_testing()'
  for t in $tests; do
    name=${t%%:*} tenths=${t#*:}
    echo "add_test(NAME $name COMMAND $build/wine-run $name $tenths)"
    case $name in d*)
      echo "set_tests_properties($name PROPERTIES LABELS gui RESOURCE_GROUPS desktop:1)"
      echo "set_property(TEST $name APPEND PROPERTY ENVIRONMENT QM_DESKTOP_TEST=1)" ;;
    esac
  done
} >"$proj/CMakeLists.txt"
cmake -S "$proj" -B "$build" >/dev/null || { echo "FAIL: the fake project does not configure"; exit 1; }
# Recorded durations, as CTest keeps them: "<name> <runs> <seconds>".
costs_seed=$work/durations.txt
for t in $tests; do
  printf '%s 1 %s\n' "${t%%:*}" "$(awk -v t="${t#*:}" 'BEGIN { print t / 10 }')"
done >"$costs_seed"
echo --- >>"$costs_seed"

# One run: <desktops> <seed costs: yes/no>. Fake sessions: each desktop's env
# names its display and prefix, as scripts/run-tests.sh writes them.
run() {
  local n=$1 seed=$2 i
  rm -rf "$build/Testing" "$build/desktops" "$work/log"
  [ "$seed" == yes ] && qm_seed_costs "$build" "$costs_seed"
  for ((i = 1; i <= n; i++)); do
    mkdir -p "$build/desktops/$i"
    printf "DISPLAY='%s'\nQM_WINEPREFIX='%s'\n" ":$((100 + i))" "$build/desktops/$i/wineprefix" \
      >"$build/desktops/$i/env"
  done
  qm_write_resource_spec "$build/desktops.json" "$n"
  local spec=(--resource-spec-file "$build/desktops.json")
  [ "$n" -eq 0 ] && spec=()
  PATH="$work/fakebin:$PATH" QM_FAKE_LOG=$work/log DISPLAY=:99 QM_WINEPREFIX="$build/base" QM_DESKTOPS="$build/desktops" \
    ctest --test-dir "$build" -j 8 "${spec[@]}" >"$work/out" 2>&1 || fail "ctest failed: $(cat "$work/out")"
}
# The desktop tests in the order CTest started them.
started() { awk '$1 == "Start" && $3 ~ /^d/ { print $3 }' "$work/out" | paste -sd' '; }
# Each test once; on each display one test at a time; every desktop test on
# the display of the desktop it was handed, every plain test on the session's.
check_log() {
  local what=$1
  local bad
  bad=$(awk -v what="$what" '
    $1 == "start" { n[$2]++; disp[$2] = $4; s[$2] = $3; pfx[$2] = $5 }
    $1 == "end" { e[$2] = $3 }
    END {
      for (t in n) {
        if (n[t] != 1) print what ": " t " ran " n[t] " times"
        if (t ~ /^p/ && disp[t] != ":99") print what ": plain test " t " ran on " disp[t]
        if (t ~ /^d/ && disp[t] == ":99" && what !~ /no desktops/) print what ": " t " ran on the session display"
        if (t ~ /^d/ && disp[t] != ":99" && pfx[t] != ((substr(disp[t], 2) - 100) "/wineprefix"))
          print what ": " t " ran on display " disp[t] " with prefix " pfx[t]
        for (u in n)
          if (u != t && u ~ /^d/ && t ~ /^d/ && disp[u] == disp[t] && s[u] < e[t] && s[t] < e[u] && t < u)
            print what ": " t " and " u " overlapped on " disp[t]
      }
      if (length(n) != 10) print what ": " length(n) " tests ran, not 10"
    }' "$work/log")
  [ -z "$bad" ] || fail "$bad"
}
longest_first="d2 d4 d6 d8 d1 d5 d3 d7"
defined="d1 d2 d3 d4 d5 d6 d7 d8"

run 3 yes
check_log "3 desktops"
expect_eq "3 desktops: start order" "$longest_first" "$(started)"
used=$(awk '$1 == "start" && $2 ~ /^d/ { print $4 }' "$work/log" | sort -u | paste -sd' ')
expect_eq "3 desktops: displays used" ":101 :102 :103" "$used"

run 1 yes
check_log "1 desktop"
expect_eq "1 desktop: start order" "$longest_first" "$(started)"

run 1 no
check_log "1 desktop, no durations yet"
expect_eq "1 desktop, no durations yet: start order" "$defined" "$(started)"

# A CTest given no desktops: the desktop tests take turns on the session's
# display (build/wine-run's lock), the plain ones still run beside them.
run 0 yes
check_log "no desktops"

# A build's own record is kept: seeding never replaces it.
mkdir -p "$build/Testing/Temporary"
echo "own 1 1" >"$build/Testing/Temporary/CTestCostData.txt"
qm_seed_costs "$build" "$costs_seed"
expect_eq "seeding keeps a build's own durations" "own 1 1" "$(cat "$build/Testing/Temporary/CTestCostData.txt")"

if [ $failures -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all shard checks passed"
