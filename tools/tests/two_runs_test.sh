#!/usr/bin/env bash
# Two runs on one machine never touch each other's processes or files
# (tools/wine-env.sh, tools/wine.sh). Two environments, "ending" (with a
# desk) and "other", each with its own prefix and persistent wineserver,
# virtual display and serial line, started at the same moment; then the
# ending run stops as a test run does at its end, while:
#   - its notes name processes of the other run, as they do once process
#     numbers have come round again (a note of a process that ended long
#     ago: its display, its DesktopHold, its serial line);
#   - the caller's WINEPREFIX names the other run's prefix.
# The other run's wineserver (whose end kills every program of its desk),
# display and serial line must still run, and its wineserver's folder be
# there; the ending run's own must all be gone. Last, tools/wine.sh of
# another build folder must keep an environment of its own: stopping it
# leaves this build's environment running.
# Needs Wine and Xvfb (skipped without them); starts no Windows program.
set -uo pipefail

tools=$(cd "$(dirname "$0")/.." && pwd)
for program in wineserver Xvfb python3; do
    command -v "$program" >/dev/null || { echo "skipped: no $program"; exit 77; }
done
. "$tools/wine-env.sh"

work=$(mktemp -d /tmp/halvern-two-runs.XXXXXX)
failures=0
fail() {
    echo "FAIL $1"
    failures=$((failures + 1))
}
# make_env <folder>: a prefix with its persistent wineserver, a display and
# a serial line, as wine_env_start makes them (without a Windows program).
make_env() {
    local dir=$1
    mkdir -p "$dir/prefix/dosdevices"
    wine_env_display "$dir" || return 1
    printf 'export WINEPREFIX=%q DISPLAY=:%s\nbuild=\n' "$dir/prefix" "$(tr -d '[:space:]' <"$dir/display")" >"$dir/env"
    WINEPREFIX=$dir/prefix wineserver -p >"$dir/wineserver.log" 2>&1 || return 1
    wine_env_serial_line "$dir"
    [ -f "$dir/serial-line" ]
}
# server_pid <prefix>: the prefix's wineserver, if one runs.
server_pid() {
    local pid
    for pid in $(pgrep -x wineserver64; pgrep -x wineserver32; pgrep -x wineserver); do
        [ "$({ tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | sed -n 's/^WINEPREFIX=//p')" = "$1" ] &&
            { echo "$pid"; return 0; }
    done
    return 1
}
kept=""
cleanup() {
    local dir
    for dir in "$work"/ending "$work"/other "$kept"; do
        [ -n "$dir" ] && [ -d "$dir" ] && (wine_work=$dir && wine_env_stop) >/dev/null 2>&1
    done
    rm -rf "$work" ${kept:+"$kept"}
}
trap cleanup EXIT

# Both runs start together: their displays too, in the same instant.
mkdir -p "$work/ending/desk1" "$work/other"
make_env "$work/ending" & e1=$!
make_env "$work/ending/desk1" & e2=$!
make_env "$work/other" & e3=$!
for pid in $e1 $e2 $e3; do
    wait "$pid" || { echo "FAIL an environment did not start"; exit 1; }
done
displays=$(cat "$work"/ending/display "$work"/ending/desk1/display "$work"/other/display | sort -u | wc -l)
[ "$displays" = 3 ] || fail "environments started together share a display number"

other_server=$(server_pid "$work/other/prefix") || fail "the other run has no wineserver"
other_xvfb=$(wine_env_noted_pid "$work/other/xvfb.pid") || fail "the other run has no display"
other_line=$(wine_env_noted_pid "$work/other/serial-line.pid") || fail "the other run has no serial line"
other_dir=$(wine_env_server_dir "$work/other/prefix")
ending_server=$(server_pid "$work/ending/prefix")
desk_server=$(server_pid "$work/ending/desk1/prefix")
ending_xvfb=$(wine_env_noted_pid "$work/ending/desk1/xvfb.pid")
ending_dir=$(wine_env_server_dir "$work/ending/desk1/prefix")
[ -d "$other_dir" ] && [ -d "$ending_dir" ] || fail "no wineserver folder where Wine keeps it"

# The ending run's notes of processes that ended long ago, whose numbers
# now belong to the other run's processes.
printf '%s 1\n' "$other_server" >"$work/ending/hold.pid"
printf '%s 1\n' "$other_line" >"$work/ending/desk1/serial-line.pid"
printf '%s 1\n' "$other_server" >"$work/ending/desk1/hold.pid"
# Its first display ended and was started again: the note of the first one
# stays in a desk that was left out.
mkdir -p "$work/ending/desk2/prefix"
printf '%s 1\n' "$other_xvfb" >"$work/ending/desk2/xvfb.pid"
own_xvfb=$(wine_env_noted_pid "$work/ending/xvfb.pid")
own_line=$(wine_env_noted_pid "$work/ending/serial-line.pid")
(
    export WINEPREFIX=$work/other/prefix
    wine_work=$work/ending
    wine_env_stop
) >"$work/stop.log" 2>&1

alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }
# gone <pid>: whether the process has ended (within five seconds).
gone() {
    local i
    for i in $(seq 1 50); do
        alive "$1" || return 0
        sleep 0.1
    done
    return 1
}
alive "$other_server" || fail "the ending run's stop ended the other run's wineserver"
[ -d "$other_dir" ] || fail "the ending run's stop removed the other run's wineserver folder"
wine_env_display_alive "$work/other" || fail "the ending run's stop ended the other run's display"
wine_env_noted_pid "$work/other/serial-line.pid" >/dev/null ||
    fail "the ending run's stop ended the other run's serial line"
for pid in "$ending_server" "$desk_server" "$own_xvfb" "$ending_xvfb" "$own_line"; do
    gone "$pid" || fail "the ending run left its process $pid ($(ps -o args= -p "$pid"))"
done
[ ! -d "$ending_dir" ] || fail "the ending run left its wineserver folder $ending_dir"

# tools/wine.sh: this build's kept environment and another build's.
here_build=$work/build-here there_build=$work/build-there
here=$(wine_env_kept_folder "$here_build")
there=$(wine_env_kept_folder "$there_build")
[ "$here" != "$there" ] || fail "two build folders share tools/wine.sh's environment ($here)"
[ "$(HALVERN_WINE=$work/kept-given wine_env_kept_folder "$here_build")" = "$work/kept-given" ] ||
    fail "HALVERN_WINE does not name tools/wine.sh's environment"
# (This build folder is new: no environment can be there but the test's own.)
if [ "$here" != "$there" ] && [ ! -e "$here" ]; then
    kept=$here
    mkdir -p "$here" && make_env "$here" || fail "no environment for this build"
    here_server=$(server_pid "$here/prefix")
    HALVERN_BUILD=$there_build bash "$tools/wine.sh" --stop >"$work/wine-stop.log" 2>&1
    alive "$here_server" || fail "tools/wine.sh --stop of another build ended this build's wineserver"
    wine_env_display_alive "$here" || fail "tools/wine.sh --stop of another build ended this build's display"
    HALVERN_BUILD=$here_build bash "$tools/wine.sh" --stop >>"$work/wine-stop.log" 2>&1
    gone "$here_server" && [ ! -e "$here" ] || fail "tools/wine.sh --stop left this build's environment"
fi

[ $failures -eq 0 ] || { cat "$work/stop.log"; exit 1; }
echo "the ending run stopped its own processes and folders and none of the other run's, nor of another build's"
