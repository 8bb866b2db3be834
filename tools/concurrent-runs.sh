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
#
#   bash tools/concurrent-runs.sh --main-jobs [rounds] [other checkout]
#
# Two main jobs (bash tools/run.sh) started together, one in this checkout
# and one in the other (default: a clone of this checkout's commit, made and
# built first, removed at the end), again and again (default: 1 round):
# both must end well each time, their servers, clients and displays apart.
set -uo pipefail

. "$(dirname "$0")/paths.sh"
logs=$(mktemp -d /tmp/halvern-concurrent.XXXXXX)
clone=""
trap 'rm -rf "$logs" ${clone:+"$clone"}' EXIT
lost=0

if [ "${1:-}" = --main-jobs ]; then
    rounds=${2:-1}
    other=${3:-}
    if [ -z "$other" ]; then
        clone=$(mktemp -d /tmp/halvern-second-checkout.XXXXXX)
        other=$clone
        git clone --quiet --shared "$top" "$other" &&
            git -C "$other" checkout --quiet --detach "$(git -C "$top" rev-parse HEAD)" ||
            { echo "concurrent-runs: could not clone $top" >&2; exit 1; }
        # Built before the rounds (mostly from the compiler cache), so that
        # the two meetings, not the two builds, run side by side.
        echo "building the second checkout in $other"
        (unset HALVERN_BUILD; cd "$other" && . tools/paths.sh && build_all quiet) ||
            { echo "concurrent-runs: the second checkout did not build" >&2; exit 1; }
    fi
    for round in $(seq 1 "$rounds"); do
        (cd "$top" && bash tools/run.sh) >"$logs/run1.log" 2>&1 &
        r1=$!
        (unset HALVERN_BUILD; cd "$other" && bash tools/run.sh) >"$logs/run2.log" 2>&1 &
        r2=$!
        failed=""
        wait $r1 || failed+=" this checkout's"
        wait $r2 || failed+=" the other checkout's"
        if [ -n "$failed" ]; then
            lost=$((lost + 1))
            echo "round $round: LOST:$failed main job failed"
            for f in "$logs"/run1.log "$logs"/run2.log; do
                echo "--- $(basename "$f")"
                tail -n 40 "$f"
            done
        else
            echo "round $round: both main jobs ended well:"
            for f in "$logs"/run1.log "$logs"/run2.log; do
                grep -h -e 'the server listens on' -e '^done' "$f" | sed 's/^ */   /'
            done
        fi
    done
    echo "$rounds rounds, $lost with a loss"
    exit $((lost > 0))
fi

rounds=${1:-5}
tests=${2:-'^(NamedThread|SampleFrameTest|RecordReaderFaults)\.'}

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
