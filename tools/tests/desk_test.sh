#!/usr/bin/env bash
# Checks, in the desk ctest gave this test, that a desk never hands out a
# lost desktop (tools/wine-desk.sh, tools/wine-env.sh): a small ctest project
# runs through tools/ctest-run.sh with this desk as its only one.
#   Desk.RealFailure  a program that fails on a sound desk: run once, failed.
#   Desk.LostOnce     first run: its desk's explorer is ended while it runs,
#                     and its window fails, as in a desk that lost its
#                     desktop; it is named and runs once more. Second run:
#                     it may not start an explorer itself, so its window is
#                     made only if the desk was started again before it ran.
# Needs a desk of tools/test.sh (skipped without one).
set -uo pipefail

tools=$(cd "$(dirname "$0")/.." && pwd)
desk=${CTEST_RESOURCE_GROUP_0_DESK:-}
id=${desk#id:}
id=${id%%,*}
dir=${HALVERN_DESKS:-}/desk$id
if [ -z "$desk" ] || [ -z "${HALVERN_DESKS:-}" ] || [ ! -f "$dir/env" ]; then
    echo "skipped: needs a desk of the test run (bash tools/test.sh)"
    exit 77
fi
. "$tools/wine-env.sh"
. "$dir/env"
hold=$build/bin/DesktopHold.exe
# Wine's drive Z: is the Unix root.
hold_win="Z:${hold//\//\\}"
# The desk is proven (and started again if it was lost) as for any program.
if [ ! -f "$hold" ] || ! why=$(bash "$tools/wine-desk.sh" "$hold" --probe 2>&1); then
    echo "FAIL the desk given to this test has no desktop: ${why:-no $hold}"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "${KEEP:-}" ] && trap - EXIT
mkdir -p "$work/desks" "$work/state" "$work/project"
ln -s "$dir" "$work/desks/desk1"
atomic_write "$work/desks/desks.json" <<'JSON'
{"version": {"major": 1, "minor": 0}, "local": [{"desk": [{"id": "1", "slots": 1}]}]}
JSON

# fake.sh <name>: counts its runs in $work/state/<name>. Its programs may not
# start the desktop's explorer themselves.
cat > "$work/fake.sh" <<FAKE
#!/bin/sh
runs=\$(( \$(cat "$work/state/\$1" 2>/dev/null || echo 0) + 1 ))
echo \$runs > "$work/state/\$1"
export WINEDLLOVERRIDES="mscoree,mshtml=;explorer.exe=d"
case \$1 in
  RealFailure) exec bash "$tools/wine-desk.sh" "$hold" --no-such-argument ;;
  LostOnce) [ \$runs -ge 2 ] && exec bash "$tools/wine-desk.sh" "$hold" --probe
            exec bash "$tools/wine-desk.sh" cmd /c "taskkill /f /im explorer.exe & $hold_win --probe" ;;
esac
FAKE
{
    echo 'cmake_minimum_required(VERSION 3.20)'
    echo 'project(desks NONE)'
    echo 'enable_testing()'
    for t in RealFailure LostOnce; do
        echo "add_test(NAME Desk.$t COMMAND sh $work/fake.sh $t)"
        echo "set_tests_properties(Desk.$t PROPERTIES RESOURCE_GROUPS desk:1)"
    done
} > "$work/project/CMakeLists.txt"
cmake -S "$work/project" -B "$work/build" >/dev/null || exit 1
cd "$work/build" || exit 1

failures=0
fail() {
    echo "FAIL $1"
    failures=$((failures + 1))
}
status=0
out=$(HALVERN_DESKS=$work/desks bash "$tools/ctest-run.sh" -j1 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "the run passed though Desk.RealFailure failed"
runs() { cat "$work/state/$1" 2>/dev/null || echo 0; }
[ "$(runs RealFailure)" = 1 ] || fail "Desk.RealFailure ran $(runs RealFailure) times, expected once"
[ "$(runs LostOnce)" = 2 ] || fail "Desk.LostOnce ran $(runs LostOnce) times, expected twice"
grep -q 'Desk.LostOnce: its desk lost its desktop; running it once more' <<<"$out" ||
    fail "the second run of Desk.LostOnce is not named for its lost desktop"
# The output of the passing second run is in ctest's log.
grep -q 'wine-desk: desk 1: .*; starting its desktop again' Testing/Temporary/LastTest.log ||
    fail "the desk was not started again before the second run"
grep -Eq 'Desk\.LostOnce \.+ +Passed' <<<"$out" || fail "the second run of Desk.LostOnce did not pass"
grep -q 'failed (not run again): Desk.RealFailure' <<<"$out" || fail "the real failure is not named as such"
why=$(wine_env_desk_ready "$dir") || fail "the desk is left without its desktop: $why"
[ $failures -eq 0 ] || { echo "$out"; exit 1; }
echo "a lost desktop was started again, its test ran once more and passed; the real failure ran once"
