#!/usr/bin/env bash
# Runs the benchmark programs (those build/benchmarks.txt lists) in the
# environment of tools/wine.sh, each under a heading, then prints one table
# of every figure that has a target: row, run, figure, reference, ratio,
# target. Each benchmark measures its reference in the same process, so the
# ratio holds even where absolute figures vary (they do, run to run and under
# emulation).
#
# The processing benchmarks (those bench/native builds: G.722.1, the
# SonvexFilter processer, the FEC, ...) are also built for the host processor
# from the same sources, in $build/native, and run natively right after their
# 32-bit twin. Where the 32-bit side runs under the emulator, a row with a
# native twin is judged on its native figure (bench/BenchSummary.awk says
# why); the emulated figure stays in the table, labelled, and the closing
# lines give the emulation factor measured.
#
#   bash tools/bench.sh             every benchmark
#   bash tools/bench.sh g7221 ravo  those named (g7221_bench, ravo_bench)
#
# Build first (bash tools/test.sh or bash tools/run.sh); the host-native
# build is made here.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/paths.sh"
list=$build/benchmarks.txt
[ -f "$list" ] || { echo "bench: nothing built in $build yet" >&2; exit 2; }
cd "$build/bin"
# A word names one benchmark: its program's name, or that name without its
# "_bench" or "bench_" part (g7221 is g7221_bench, transport is
# bench_transport).
benches=()
while IFS= read -r name; do
    [ -n "$name" ] || continue
    short=${name%_bench}
    short=${short#bench_}
    if [ $# -eq 0 ]; then
        benches+=("$name.exe")
    else
        for word in "$@"; do
            if [ "$word" = "$name" ] || [ "$word" = "$short" ]; then
                benches+=("$name.exe")
                break
            fi
        done
    fi
done <"$list"
[ ${#benches[@]} -gt 0 ] || { echo "bench: no benchmark is named: $* (see $list)" >&2; exit 2; }
for b in "${benches[@]}"; do
    [ -f "$b" ] || { echo "bench: $b is listed but not built" >&2; exit 2; }
done
work=$(mktemp -d /tmp/halvern-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
rows=$work/rows
: >"$rows"
# Spoken speech for the noise suppressors' benchmarks, from espeak-ng (they
# say when they fall back on a synthetic signal, where it cannot be
# installed). Sentences with pauses between them, where the suppressors'
# noise removal is measured.
if ! command -v espeak-ng >/dev/null && [ "$(id -u)" -eq 0 ]; then
    echo "bench: installing espeak-ng for the test speech"
    exec 8>/tmp/halvern-setup.lock
    flock 8
    command -v espeak-ng >/dev/null ||
        { apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
              apt-get install -y -qq --no-install-recommends espeak-ng >/dev/null; } ||
        echo "bench: espeak-ng could not be installed" >&2
    exec 8>&-
fi
if command -v espeak-ng >/dev/null; then
    espeak-ng -v en -s 150 -m -w "$work/speech.wav" "<speak>The quick brown fox jumps over the \
lazy dog.<break time=\"800ms\"/> Wideband speech keeps voices natural in a conference \
call.<break time=\"800ms\"/> Please hold the line, the meeting will begin \
shortly.<break time=\"800ms\"/> Every participant can see and hear the others.</speak>" &&
        export HALVERN_BENCH_SPEECH="Z:${work//\//\\}\\speech.wav"
fi
status=0
emulated=0
[ -e /proc/sys/fs/binfmt_misc/halvern-i386 ] && emulated=1
run32=32-bit
[ $emulated -eq 1 ] && run32=emulated

# The host-native build of the processing benchmarks: its own folder, the host
# compiler, the same sources. Built here only, so the test command never
# waits for it. When it cannot be built, the 32-bit figures are judged alone
# and the run says so (and fails).
native=$build/native
native_ok=0
echo "== host-native build of the processing benchmarks ($native)"
if cmake -S "$top/bench/native" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        >"$work/native.log" 2>&1 &&
    cmake --build "$native" -j"$(nproc)" >>"$work/native.log" 2>&1; then
    native_ok=1
else
    tail -n 30 "$work/native.log" >&2
    echo "bench: the host-native build failed; every row is judged on its 32-bit figure" >&2
    status=1
fi

# Runs one benchmark, its summary lines ("ROW|...") to the table tagged with
# the benchmark and the run, everything else as it comes. The exit code of
# the benchmark is the function's.
run_bench() { # name run command...
    local name=$1 run=$2 line
    shift 2
    set +e
    "$@" | tr -d '\r' | while IFS= read -r line; do
        if [[ $line == ROW\|* ]]; then
            printf '%s|%s|%s\n' "$name" "$run" "${line#ROW|}" >>"$rows"
        else
            printf '%s\n' "$line"
        fi
    done
    local code=${PIPESTATUS[0]}
    set -e
    return "$code"
}

for b in "${benches[@]}"; do
    name=${b%.exe}
    echo "== $b"
    run_bench "$name" "$run32" bash "$here/wine.sh" "$b" ||
        { echo "bench: $b failed (exit code $?)" >&2; status=1; }
    if [ $native_ok -eq 1 ] && [ -x "$native/bin/$name" ]; then
        echo "== $name, host-native"
        # The test speech (when there is any) by its host path.
        run_bench "$name" native env ${HALVERN_BENCH_SPEECH:+HALVERN_BENCH_SPEECH=$work/speech.wav} \
            "$native/bin/$name" ||
            { echo "bench: $name (host-native) failed (exit code $?)" >&2; status=1; }
    fi
done
echo
echo "== summary (ratios against a reference measured in the same run)"
# Each native row follows its 32-bit twin (bench/BenchSummary.awk says how).
if [ -s "$rows" ]; then
    awk -F'|' -v emulated=$emulated -f "$top/bench/BenchSummary.awk" "$rows"
else
    echo "(no benchmark run here has a target)"
fi
[ $emulated -eq 1 ] &&
    echo "(32-bit run under emulation: its absolute figures are far lower than on a processor that runs" \
         "32-bit code, and the emulator slows some of its work more than the rest: a row with a native twin is judged natively)"
exit $status
