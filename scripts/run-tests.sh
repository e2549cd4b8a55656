#!/bin/bash
# Runs the tests of a build folder in one CTest run, one report: the tests
# that need no desktop run in parallel in the build's own test session
# (scripts/session.sh), and at the same time the window tests run on <n>
# private desktops, one test per desktop at a time (scripts/shards.sh). CTest
# starts the tests longest first by the durations it recorded, so the
# desktops end together.
# Usage: scripts/run-tests.sh <build-dir> <jobs> [ctest -R regex]
# TEST_SHARDS=<n>: the number of desktops (default: one per core, bounded by
# the available memory; never more than the window tests selected).
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd) jobs=$2 filter=${3:-}
. "$here/scripts/shards.sh"

# The run starts sessions of its own, the build's among them: inside one of
# the build's sessions it would wait for that session to end.
if [ "${QM_SESSION_PREFIX:-}" == "$build/wineprefix" ]; then
  echo "run-tests: started inside a session of $build; run it by itself (make test)" >&2
  exit 2
fi
# One run of a build's tests at a time: the desktops below are this run's.
# The lock is held by flock alone (-o), so no program of the run keeps it.
lock="$build/.test-run-lock"
if [ -z "${QM_TEST_RUN_LOCKED:-}" ]; then
  if ! flock -n -o "$lock" true; then
    echo "run-tests: another test run of $build is going on; waiting for it to end" >&2
  fi
  QM_TEST_RUN_LOCKED=1 exec flock -o "$lock" bash "$0" "$@"
fi
unset QM_TEST_RUN_LOCKED

select=()
[ -n "$filter" ] && select=(-R "$filter")
ndesk=$(ctest --test-dir "$build" -N "${select[@]}" -L gui | awk '/^Total Tests:/ { print $3 }')
# The non-window tests that still want a prefix of their own (cmake/Quillmate.cmake).
nown=$(ctest --test-dir "$build" -N "${select[@]}" -LE gui --show-only=json-v1 |
  grep -c '"name" : "RESOURCE_GROUPS"')
n=$(qm_shard_count "$(nproc)" "$(qm_available_kib)" "${TEST_SHARDS:-}") || exit 2
want=$((${ndesk:-0} + ${nown:-0}))
[ "$want" -lt "$n" ] && n=$want

desktops="$build/desktops"
pids=()
stop_desktops() {
  local i pid
  for ((i = 1; i <= ${#pids[@]}; i++)); do
    pid=${pids[$((i - 1))]}
    # The session's command waits on its stop pipe; a session that already
    # ended has no reader there, so only live ones are told.
    if kill -0 "$pid" 2>/dev/null; then
      timeout 30 bash -c 'echo >"$1"' _ "$desktops/$i/stop" 2>/dev/null || kill "$pid" 2>/dev/null
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  pids=()
  rm -rf "$desktops"
}
trap stop_desktops EXIT
trap 'exit 130' INT TERM

rm -rf "$desktops"
if [ "$n" -gt 0 ]; then
  # The desktops copy the build's prefix; a prefix not yet made is made (and
  # its registry written out) by a session of its own first.
  if [ ! -f "$build/wineprefix/.qm-configured.2" ]; then
    bash "$here/scripts/session.sh" "$build" true || exit 1
  fi
  echo "run-tests: the window tests run on $n private desktops"
  for ((i = 1; i <= n; i++)); do
    d="$desktops/$i"
    mkdir -p "$d" && mkfifo "$d/stop" || exit 1
    (
      cp -a "$build/wineprefix" "$d/wineprefix" || exit 1
      # The session runs until its stop pipe is written; meanwhile its
      # display and prefix are in env, which build/wine-run reads.
      env -u QM_DISPLAY QM_WINEPREFIX="$d/wineprefix" \
        bash "$here/scripts/session.sh" "$build" bash -c '
          printf "DISPLAY='\''%s'\''\nQM_WINEPREFIX='\''%s'\''\n" "$DISPLAY" "$WINEPREFIX" >"$1/env.part" &&
            mv "$1/env.part" "$1/env" && read -r _ <"$1/stop"' _ "$d"
    ) >"$d/session.log" 2>&1 &
    pids+=($!)
  done
  # Every desktop up (its env written), or the run ends here.
  deadline=$((SECONDS + 180))
  for ((i = 1; i <= n; i++)); do
    until [ -f "$desktops/$i/env" ]; do
      if ! kill -0 "${pids[$((i - 1))]}" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
        echo "run-tests: desktop $i did not start:" >&2
        cat "$desktops/$i/session.log" >&2
        exit 1
      fi
      sleep 0.1
    done
  done
fi

spec="$build/desktops.json"
qm_write_resource_spec "$spec" "$n"
qm_seed_costs "$build" "$here/tests/durations.txt"
j=$jobs
[ "$n" -gt "$j" ] && j=$n
nalone=$(ctest --test-dir "$build" -N "${select[@]}" -L alone | awk '/^Total Tests:/ { print $3 }')
# All tests at once; then, when some were selected, the tests that time the
# program under test (label alone, cmake/Quillmate.cmake), by themselves.
QM_DESKTOPS="$desktops" bash "$here/scripts/session.sh" "$build" bash -c '
  build=$1 j=$2 spec=$3 nalone=$4; shift 4
  out=$(mktemp)
  ctest --test-dir "$build" --output-on-failure -j "$j" --resource-spec-file "$spec" -LE alone "$@" | tee "$out"
  status=${PIPESTATUS[0]}
  if [ "${nalone:-0}" -gt 0 ]; then
    echo
    echo "run-tests: the tests that time the program under test, alone:"
    ctest --test-dir "$build" --output-on-failure -j 1 --resource-spec-file "$spec" -L alone "$@" | tee -a "$out"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    # One closing line for both runs.
    awk '\''$2 == "Test" && $3 ~ /^#/ { total++; if ($0 ~ / Passed +[0-9.]+ sec$/) passed++; else failed = failed " " $4 }
         END { printf "\nrun-tests: %d of %d tests passed%s\n", passed, total, failed == "" ? "" : "; failed:" failed }'\'' "$out"
  fi
  rm -f "$out"
  exit $status' _ "$build" "$j" "$spec" "${nalone:-0}" "${select[@]}"
