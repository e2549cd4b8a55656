# Sourced by scripts/run-tests.sh (and by its own test): how many private
# desktops the window tests get, and what CTest is told about them.
#
# A desktop is one test session of its own (scripts/session.sh): an Xvfb
# display and a copy of the build's Wine prefix with its own Wine server, so
# focus, foreground, the pointer and the Wine server of one desktop never meet
# another's. Every window test asks CTest for one desktop (test property
# RESOURCE_GROUPS "desktop:1", cmake/Quillmate.cmake); CTest hands each
# desktop to one test at a time and starts the tests longest first by the
# durations it recorded (Testing/Temporary/CTestCostData.txt).

# qm_shard_count <cores> <available memory in KiB> [requested]
# Prints the number of desktops: the requested number when one is given,
# else one per core, but no more than one per 1.5 GiB of available memory (a
# desktop's Xvfb, Wine server and test program with the editor take about
# half of that at their peak) and at least one.
qm_shard_count() {
  local cores=$1 mem_kib=$2 requested=${3:-}
  if [ -n "$requested" ]; then
    case $requested in
      *[!0-9]* | '' | 0) echo "shards: TEST_SHARDS must be a number of 1 or more, not '$requested'" >&2; return 1 ;;
    esac
    echo "$requested"
    return 0
  fi
  local n=$cores by_mem=$((mem_kib / (1536 * 1024)))
  [ "$by_mem" -lt "$n" ] && n=$by_mem
  [ "$n" -lt 1 ] && n=1
  echo "$n"
}

# qm_available_kib: the memory the kernel says new work can take, in KiB.
qm_available_kib() {
  awk '/^MemAvailable:/ { print $2; found = 1 } END { if (!found) print 0 }' /proc/meminfo
}

# qm_write_resource_spec <file> <n>: the CTest resource specification of
# desktops "1" .. "<n>", one slot each (one test at a time on a desktop).
qm_write_resource_spec() {
  local file=$1 n=$2 i sep=
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktop": ['
    for ((i = 1; i <= n; i++)); do
      printf '%s{"id": "%d", "slots": 1}' "$sep" "$i"
      sep=', '
    done
    printf ']}]}\n'
  } >"$file"
}

# qm_seed_costs <build-dir> <seed-file>: a build that has never run its tests
# has no durations of its own; it starts from the durations recorded in the
# tree, so a fresh clone's first run also starts the longest tests first.
# A build's own record, once it has one, is never replaced.
qm_seed_costs() {
  local costs="$1/Testing/Temporary/CTestCostData.txt"
  [ -f "$costs" ] && return 0
  [ -f "$2" ] || return 0
  mkdir -p "$(dirname "$costs")" && cp "$2" "$costs"
}
