#!/usr/bin/env bash
# Checks the test run's rule for a second run (tools/ctest-run.sh) on a small
# ctest project of scripted tests: a process lost after its test reported
# success (a single case's or a whole suite's), or whose loader could not
# start, and a test whose desk lost its desktop, run again whatever else
# failed, and the run names each; every other
# failure, even one that would pass on a second try, fails the run, and the
# run names each failed case. A test program's suites become one entry each
# that runs the suite's cases; a listing whose loader could not start is
# asked again.
set -uo pipefail

runner=$(cd "$(dirname "$0")/.." && pwd)/ctest-run.sh
work=$(mktemp -d)
trap "rm -rf $work" EXIT; [ -n "${KEEP:-}" ] && trap - EXIT

# fake.sh <behaviour> <name>: counts its runs in $work/state/<name>.
cat > "$work/fake.sh" <<'FAKE'
#!/bin/sh
state=$(dirname "$0")/state/$2
runs=$(( $(cat "$state" 2>/dev/null || echo 0) + 1 ))
echo $runs > "$state"
passed() { echo "[ RUN      ] $1"; echo "[       OK ] $1 (0 ms)"; echo "[  PASSED  ] 1 test."; }
case $1 in
  pass) passed "$2"; exit 0 ;;
  lost-once) passed "$2"; [ $runs -ge 2 ] && exit 0; exit 3 ;;
  lost-always) passed "$2"; exit 3 ;;
  suite-lost-once) for c in A B C; do echo "[ RUN      ] $2.$c"; echo "[       OK ] $2.$c (0 ms)"; done
                   echo "[  PASSED  ] 3 tests."; [ $runs -ge 2 ] && exit 0; exit 3 ;;
  assert-once) [ $runs -ge 2 ] && { passed "$2"; exit 0; }
               echo "x.cpp:1: Failure"; echo "[  FAILED  ] $2 (0 ms)"
               echo "[  PASSED  ] 0 tests."; echo "[  FAILED  ] 1 test, listed below:"; exit 1 ;;
  mixed-once) [ $runs -ge 2 ] && { passed "$2"; exit 0; }
              passed "$2.Other"; echo "[  FAILED  ] 1 test, listed below:"; echo "[  FAILED  ] $2"; exit 1 ;;
  crash-once) [ $runs -ge 2 ] && { passed "$2"; exit 0; }
              echo "[ RUN      ] $2"; exit 5 ;;
  loader-once) [ $runs -ge 2 ] && { passed "$2"; exit 0; }
               echo "wine: could not exec the wine loader" >&2; exit 1 ;;
  desk-once) [ $runs -ge 2 ] && { passed "$2"; exit 0; }
             echo "[ RUN      ] $2"; echo "x.cpp:1: Failure"; echo "[  FAILED  ] $2 (0 ms)"
             echo "wine-desk: desk 1 lost its desktop while the program ran (the desktop's explorer process ended)" >&2
             exit 1 ;;
  explorer-once) [ $runs -ge 2 ] && { passed "$2"; exit 0; }
                 echo '0024:err:winediag:nodrv_CreateWindow L"The explorer process failed to start."' >&2
                 echo "[ RUN      ] $2"; echo "x.cpp:1: Failure"; echo "[  FAILED  ] $2 (0 ms)"; exit 1 ;;
  desk-always) echo "wine-desk: desk 1 lost its desktop and could not start it again; the program did not run" >&2
               exit 1 ;;
  says-desk) echo "x.cpp:1: Failure: the window says it lost its desktop"; echo "[  FAILED  ] $2 (0 ms)"; exit 1 ;;
esac
FAKE
# gtest.sh: a test program whose first listing finds no loader; its second
# lists two suites, one with parameters; each run notes its arguments.
cat > "$work/gtest.sh" <<'GTEST'
#!/bin/sh
state=$(dirname "$0")/state/listing
case $1 in
  --gtest_list_tests)
    runs=$(( $(cat "$state" 2>/dev/null || echo 0) + 1 ))
    echo $runs > "$state"
    [ $runs -ge 2 ] || { echo "wine: could not exec the wine loader" >&2; exit 1; }
    echo "Running main() from gtest_main.cc"
    echo "Listed."; echo "  Case"; echo "  Other"
    echo "Modes/Param."; echo "  Case/0  # GetParam() = 1"; echo "  Case/1  # GetParam() = 2" ;;
  *) echo "$1" >> "$(dirname "$0")/state/arguments"; echo "[  PASSED  ] 2 tests." ;;
esac
GTEST
# each.sh: a test program whose cases each need a process of their own.
cat > "$work/each.sh" <<'EACH'
#!/bin/sh
case $1 in
  --gtest_list_tests) echo "Solo."; echo "  One"; echo "  Two" ;;
  *) echo "$1" >> "$(dirname "$0")/state/each"; echo "[  PASSED  ] 1 test." ;;
esac
EACH
mkdir -p "$work/project" "$work/state"
{
    echo 'cmake_minimum_required(VERSION 3.20)'
    echo 'project(fake NONE)'
    echo 'enable_testing()'
    for t in pass lost-once lost-always suite-lost-once assert-once mixed-once crash-once loader-once \
             desk-once explorer-once desk-always says-desk; do
        echo "add_test(NAME Fake.$t COMMAND sh $work/fake.sh $t Fake.$t)"
    done
    echo "list(APPEND CMAKE_MODULE_PATH $(cd "$(dirname "$0")/../../cmake" && pwd))"
    echo 'include(Halvern)'
    echo 'add_executable(listed IMPORTED)'
    echo "set_target_properties(listed PROPERTIES IMPORTED_LOCATION $work/gtest.sh CROSSCOMPILING_EMULATOR sh)"
    echo 'halvern_test_suites(listed PROPERTIES LABELS listed)'
    echo 'add_executable(each IMPORTED)'
    echo "set_target_properties(each PROPERTIES IMPORTED_LOCATION $work/each.sh CROSSCOMPILING_EMULATOR sh)"
    echo 'halvern_test_suites(each EACH_CASE PROPERTIES LABELS each)'
} > "$work/project/CMakeLists.txt"
cmake -S "$work/project" -B "$work/build" >/dev/null || exit 1
cd "$work/build"

failures=0
# scenario <name> <ctest regex> <expected exit: 0 or 1> <tests and their expected run counts...>
# The output of the last one is in $out.
out=""
scenario() {
    local name=$1 regex=$2 expect=$3 status=0
    shift 3
    rm -f "$work"/state/*
    out=$(bash "$runner" -R "$regex" 2>&1) || status=$?
    if { [ "$expect" -eq 0 ] && [ $status -ne 0 ]; } || { [ "$expect" -ne 0 ] && [ $status -eq 0 ]; }; then
        echo "FAIL $name: exit $status"; echo "$out"; failures=$((failures + 1))
    fi
    while [ $# -gt 0 ]; do
        local runs
        runs=$(cat "$work/state/$1" 2>/dev/null || echo 0)
        if [ "$runs" != "$2" ]; then
            echo "FAIL $name: $1 ran $runs times, expected $2"; failures=$((failures + 1))
        fi
        local said=0
        grep -Eq "$1: (Wine lost its process|its desk lost its desktop); running it once more" <<<"$out" && said=1
        if [ "$2" -eq 2 ] && [ $said -eq 0 ]; then
            echo "FAIL $name: the second run of $1 is not named"; echo "$out"; failures=$((failures + 1))
        fi
        shift 2
    done
}

scenario "all pass"                    '^Fake\.pass$'                        0 Fake.pass 1
scenario "lost once is run again"      '^Fake\.(pass|lost-once)$'            0 Fake.pass 1 Fake.lost-once 2
scenario "lost twice fails"            '^Fake\.lost-always$'                 1 Fake.lost-always 2
scenario "a suite lost after its cases passed is run again" '^Fake\.suite-lost-once$' 0 Fake.suite-lost-once 2
scenario "an assertion is not retried" '^Fake\.assert-once$'                 1 Fake.assert-once 1
grep -q "failed cases: Fake.assert-once" <<<"$out" || { echo "FAIL the failed case is not named"; echo "$out"; failures=$((failures + 1)); }
scenario "one of two cases failing is not retried" '^Fake\.mixed-once$'  1 Fake.mixed-once 1
grep -q "failed cases: Fake.mixed-once *$" <<<"$out" || { echo "FAIL the failed case of two is not named alone"; echo "$out"; failures=$((failures + 1)); }
scenario "a crash before success is not retried" '^Fake\.crash-once$'        1 Fake.crash-once 1
scenario "a loader that did not start runs again" '^Fake\.loader-once$'   0 Fake.loader-once 2
scenario "lost ones run again beside a failure" '^Fake\.(lost-once|loader-once|assert-once)$' \
                                                                              1 Fake.lost-once 2 Fake.loader-once 2 Fake.assert-once 1
scenario "no test found fails"         '^Fake\.none$'                        1
scenario "a test whose desk lost its desktop runs again" '^Fake\.(desk-once|explorer-once|assert-once)$' \
                                                                              1 Fake.desk-once 2 Fake.explorer-once 2 Fake.assert-once 1
for t in desk-once explorer-once; do
    grep -q "Fake.$t: its desk lost its desktop; running it once more in a desk that has one" <<<"$out" ||
        { echo "FAIL the second run of Fake.$t does not name the lost desktop"; echo "$out"; failures=$((failures + 1)); }
done
scenario "a desk lost twice fails"     '^Fake\.desk-always$'                 1 Fake.desk-always 2
scenario "a test's own words are no evidence" '^Fake\.says-desk$'          1 Fake.says-desk 1

# The listing that found no loader was asked again, and each suite ran its
# cases in one process, with the program's properties.
rm -f "$work"/state/* "$work"/build/listed*_tests.cmake
out=$(bash "$runner" -L listed 2>&1) || { echo "FAIL listing: $out"; failures=$((failures + 1)); }
if [ "$(cat "$work/state/listing" 2>/dev/null)" != 2 ] || ! grep -q 'asking again' <<<"$out"; then
    echo "FAIL listing: asked $(cat "$work/state/listing" 2>/dev/null || echo 0) times, expected 2"; echo "$out"
    failures=$((failures + 1))
fi
ran=$(sort "$work/state/arguments" 2>/dev/null | tr '\n' ' ')
if [ "$ran" != "--gtest_filter=Listed.* --gtest_filter=Modes/Param.* " ]; then
    echo "FAIL suites: the runs were given: $ran"; echo "$out"; failures=$((failures + 1))
fi

# A program of cases that each need their own process: one entry per case.
out=$(bash "$runner" -L each 2>&1) || { echo "FAIL each case: $out"; failures=$((failures + 1)); }
ran=$(sort "$work/state/each" 2>/dev/null | tr '\n' ' ')
if [ "$ran" != "--gtest_filter=Solo.One --gtest_filter=Solo.Two " ]; then
    echo "FAIL each case: the runs were given: $ran"; echo "$out"; failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "all scenarios passed"
exit $((failures > 0))
