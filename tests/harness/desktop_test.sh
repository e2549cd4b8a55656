#!/bin/bash
# A test's desktop stays up between the programs run on it: a window program
# started a while after the last one ended (longer than Wine waits before it
# closes an unused desktop) finds the same desktop process, not a new one
# being started while the old one goes away.
# Usage: desktop_test.sh <build/wine-run> <desktop_probe.exe>
set -uo pipefail
run=$1 probe=$2
first=$("$run" "$probe" 2>/dev/null | tr -d '\r')
echo "first program: $first"
sleep 2.5
second=$("$run" "$probe" 2>/dev/null | tr -d '\r')
echo "second program: $second"
case $first in
  "desktop process "[0-9]*) ;;
  *) echo "FAIL: the first program found no desktop"; exit 1 ;;
esac
if [ "$first" != "$second" ]; then
  echo "FAIL: the desktop was closed and made again between the two programs"
  exit 1
fi
echo "PASS"
