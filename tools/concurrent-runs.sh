#!/usr/bin/env bash
# Two set-ups and a test run started together on this machine, again and
# again, as when several checkouts build and test side by side: every one
# of them must succeed each time, and no 32-bit program may find the
# emulator's files half written ("could not exec the wine loader").
#
#   bash tools/concurrent-runs.sh [rounds] [ctest regex]
#
# Defaults: 5 rounds of a few quick test programs under Wine. Needs a built
# tree (bash tools/test.sh once) and, on a fresh machine, root for the
# set-up. Prints one line per round and exits non-zero on any loss.
set -uo pipefail

. "$(dirname "$0")/paths.sh"
rounds=${1:-5}
tests=${2:-'^(NamedThread|SampleFrameTest|RecordReaderFaults)\.'}
logs=$(mktemp -d /tmp/halvern-concurrent.XXXXXX)
trap 'rm -rf "$logs"' EXIT
lost=0

for round in $(seq 1 "$rounds"); do
    bash "$top/tools/setup.sh" >"$logs/setup1.log" 2>&1 &
    s1=$!
    bash "$top/tools/setup.sh" >"$logs/setup2.log" 2>&1 &
    s2=$!
    bash "$top/tools/test.sh" -R "$tests" >"$logs/test.log" 2>&1 &
    t=$!
    failed=""
    wait $s1 || failed+=" set-up 1"
    wait $s2 || failed+=" set-up 2"
    wait $t || failed+=" tests"
    loader=$(cat "$logs"/*.log | grep -c 'could not exec the wine loader' || true)
    ran=$(grep -o '[0-9]* tests failed out of [0-9]*' "$logs/test.log" | tail -n 1)
    if [ -n "$failed" ] || [ "$loader" -ne 0 ]; then
        lost=$((lost + 1))
        echo "round $round: LOST:${failed:- none failed}, $loader programs found no loader"
        for f in "$logs"/*.log; do
            echo "--- $(basename "$f")"
            tail -n 30 "$f"
        done
    else
        echo "round $round: both set-ups and the test run succeeded (${ran:-no count})"
    fi
done
echo "$rounds rounds, $lost with a loss"
exit $((lost > 0))
