#!/usr/bin/env bash
# Runs ctest in the current build folder with the given arguments and the
# project's rule for a second run. A ctest entry is a test suite, whose cases
# run in one process (cmake/ListTestSuites.cmake); the run ends by naming
# every case that failed or skipped itself.
#
# A test that fails is never run again. Only a process that Wine lost gets
# one more run, and the run names it, whatever else failed: one lost after
# its test had reported success (a crash in the emulator while the process
# ends, or a kill, seen rarely under heavy parallel load), and one whose
# loader could not start at all ("could not exec the wine loader", while
# another run on the machine was setting up). Its test's own output tells
# them apart: GoogleTest's closing "[  PASSED  ] 3 tests." with no
# "[  FAILED  ]" line, or the loader's message. A test whose desk lost its
# desktop gets one more run as well, in a desk that has one: every window it
# made failed, and nothing of its own was judged. The evidence is in its
# output: tools/wine-desk.sh found the desk without its desktop right after
# the failure ("lost its desktop"), or Wine said that the desktop's explorer
# did not start. A run that finds no test at all fails.
#
# The test programs are asked for their suite lists first, all at once
# (tools/discover-tests.cmake), so that ctest finds every list ready instead
# of asking one program after the other; a listing whose loader could not
# start is asked again.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
log=Testing/Temporary/LastTest.log
# What Wine says when a 32-bit program could not be started at all.
loader_lost='could not exec the wine loader'
# What tools/wine-desk.sh says of a desk found without its desktop, and what
# Wine says of a program that found none.
desk_lost='lost its desktop'
explorer_lost='The explorer process failed to start'

# Prints "lost <name>" for each failed test whose output reported success or
# whose loader could not start, "desk <name>" for each whose desk lost its
# desktop, "failed <name>" for every other failure of the last ctest run.
sort_failures() {
    awk -v loader="$loader_lost" -v desk="$desk_lost" -v explorer="$explorer_lost" '
        { sub(/\r$/, "") }
        $2 == "Test:" && $1 ~ /^[0-9]+\/[0-9]+$/ { name = $3; passed = 0; failed = 0; inout = 0; lost = 0; nodesk = 0; next }
        /^Output:$/ { inout = 1; next }
        /^<end of output>$/ { inout = 0; next }
        inout && index($0, loader) { lost = 1 }
        inout && (index($0, "wine-desk: ") == 1 && index($0, desk) || index($0, explorer)) { nodesk = 1 }
        inout && /^\[  PASSED  \] [0-9]+ tests?\.$/ { passed = 1 }
        inout && /^\[  FAILED  \]/ { failed = 1 }
        !inout && /^Test (Passed|Failed)/ && name != "" {
            if ($2 != "Passed.")
                print (nodesk ? "desk " : (lost || (passed && !failed)) ? "lost " : "failed ") name
            name = ""
        }
    ' "$log"
}

# Prints "<word> cases: <names>" for the cases whose GoogleTest result line
# is "[  <WORD>  ] Suite.Case" in the last ctest run, once each.
name_cases() {
    local word=$1 names
    names=$(tr -d '\r' <"$log" |
        sed -n "s/^\[  *$word  *\] \([^ ,]*\.[^ ,]*\)\( (.*)\|,.*\)\{0,1\}\$/\1/p" |
        awk '!seen[$0]++' | tr '\n' ' ')
    [ -z "$names" ] || echo "ctest-run: ${word,,} cases: $names"
}

# Lists every test program's suites, several programs at once. Listings are
# ctest's own (the programs' include files, fresh lists kept); one whose
# loader could not start is tried again, twice at most. Any other failure is
# left for ctest, which reports it.
discover_all() {
    local includes jobs=${HALVERN_DISCOVERY_JOBS:-$(nproc)}
    includes=$(find . -name '*_include.cmake' -path '*\[*\]_include.cmake' 2>/dev/null | sort)
    [ -n "$includes" ] || return 0
    local round out
    for round in 1 2 3; do
        out=$(printf '%s\n' $includes | xargs -P "$jobs" -I{} \
            sh -c 'cmake -DINCLUDE="$1" -P "$2" >"$1.discovery.log" 2>&1 || echo "$1"' \
            _ {} "$here/discover-tests.cmake")
        [ -n "$out" ] || return 0
        includes=""
        local f
        for f in $out; do
            if grep -q "$loader_lost" "$f.discovery.log"; then
                echo "ctest-run: listing the tests of $(basename "$f" _include.cmake): Wine's loader did not start; asking again"
                includes+="$f "
            fi
        done
        [ -n "$includes" ] || return 0
    done
}

discover_all

# The desks that tests running side by side take one each (tools/wine-env.sh).
desks=()
if [ -n "${HALVERN_DESKS:-}" ] && [ -f "$HALVERN_DESKS/desks.json" ]; then
    desks=(--resource-spec-file "$HALVERN_DESKS/desks.json")
fi

rm -f "$log"
status=0
ctest "${desks[@]}" --output-on-failure --no-tests=error --timeout 300 "$@" || status=$?
if [ -f "$log" ]; then
    name_cases SKIPPED
    name_cases FAILED
fi
[ "$status" -eq 0 ] && exit 0
[ -f "$log" ] || exit "$status"

failures=$(sort_failures)
lost=$(awk '$1 != "failed" { print $2 }' <<<"$failures")
real=$(awk '$1 == "failed" { print $2 }' <<<"$failures")
[ -n "$lost" ] || exit "$status"
pattern=""
while read -r why name; do
    pattern+="${pattern:+|}$(sed 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$name")"
    case $why in
        lost) echo "ctest-run: $name: Wine lost its process; running it once more" ;;
        desk) echo "ctest-run: $name: its desk lost its desktop; running it once more in a desk that has one" ;;
    esac
done < <(awk '$1 != "failed"' <<<"$failures")
again=0
ctest "${desks[@]}" --output-on-failure --timeout 300 -R "^($pattern)\$" || again=$?
if [ -n "$real" ]; then
    echo "ctest-run: failed (not run again):" $real
    exit 1
fi
exit "$again"
