#!/bin/bash
# Workspace benchmark: Qmate.exe started with a workspace of 100,000 entries
# on its command line, to the shown, idle main window with every entry in the
# Project Explorer. No peer opens such files; the line is held against its
# goal of 3 s. QM_BENCH_RUNS (default 3) runs, the median printed.
# Usage: bench/workspace/run.sh <build-dir>   (inside scripts/session.sh)
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=$(cd "${1:-$here/build}" && pwd)
. "$here/scripts/wine-env.sh"
bench="$BUILD_DIR/bin/workspace_bench.exe"
qmate="$BUILD_DIR/bin/Qmate.exe"
[ -f "$bench" ] && [ -f "$qmate" ] || { echo "workspace bench: $bench or Qmate.exe was not built"; exit 1; }
win() { printf 'Z:%s' "$1" | tr / '\\'; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$BUILD_DIR/bin" && wine "$bench" "$(win "$qmate")" "$(win "$work/bench.dpf")" 100000 "${QM_BENCH_RUNS:-3}") >"$work/out"
status=$?
line=$(tr -d '\r' <"$work/out")
echo "$line"
secs=$(echo "$line" | awk '$3 == "startup" && $4 ~ /^[0-9.]+$/ { print $4 }')
if [ -n "$secs" ]; then
  awk -v s="$secs" 'BEGIN { printf "workspace of 100,000 entries to the shown window: %.2f s (goal <= 3 s: %s)\n", s, (s <= 3 ? "met" : "not met") }'
else
  status=1
fi
exit $status
