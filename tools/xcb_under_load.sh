#!/usr/bin/env bash
# Runs the whole suite on a virtual X server (xcb) several times in a row on
# a loaded machine, to show that the X run does not depend on the order or
# timing of the server's events. Usage:
#   tools/xcb_under_load.sh [runs] [busy loops per core] [Xvfb niceness]
# Defaults: 5 runs, one CPU-bound loop per core, the server at normal
# priority; ctest runs 16 tests at a time. Each run's log goes to
# build/xcb-under-load-<n>.log. Needs a built tree (tools/build.sh).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
perCore=${2:-1}
niceness=${3:-0}
display=:$((90 + RANDOM % 100))
nice -n "$niceness" Xvfb "$display" -screen 0 1600x1000x24 -noreset >/dev/null 2>&1 &
server=$!
busy=()
cleanup() { kill "${busy[@]}" "$server" 2>/dev/null; }
trap cleanup EXIT
sleep 1
for _ in $(seq $((perCore * $(nproc)))); do
  (while :; do :; done) &
  busy+=($!)
done
failed=0
for n in $(seq "$runs"); do
  log="$root/build/xcb-under-load-$n.log"
  start=$(date +%s)
  (cd "$root/build" && DISPLAY=$display QT_QPA_PLATFORM=xcb ctest -j 16 --timeout 300 --output-on-failure >"$log" 2>&1)
  rc=$?
  echo "run $n: rc $rc, $(($(date +%s) - start)) s, $(grep -h 'tests passed' "$log")"
  [ "$rc" -eq 0 ] || failed=$((failed + 1))
done
echo "$failed of $runs runs failed"
[ "$failed" -eq 0 ]
