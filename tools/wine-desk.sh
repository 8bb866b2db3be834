#!/usr/bin/env bash
# Runs a test program under Wine in the desk ctest gave its test (a copy of
# the prefix with its own display, tools/wine-env.sh), or in the run's main
# prefix when it got none: a test that runs alone, a listing of a program's
# tests, a ctest run without the desks' resource spec.
#
# A desk that lost its desktop is started again before the program gets it;
# one that cannot be is not handed out: the program does not run. When the
# program fails and the desk is then found without a desktop (the program
# holding it has ended, or a fresh window cannot be made), the output says
# "lost its desktop", which gives the test its second run (tools/ctest-run.sh).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
desk=${CTEST_RESOURCE_GROUP_0_DESK:-}
dir="" name=""
if [ -n "$desk" ] && [ -n "${HALVERN_DESKS:-}" ]; then
    # ctest writes the allocation as "id:<k>,slots:1".
    id=${desk#id:}
    id=${id%%,*}
    dir=$HALVERN_DESKS/desk$id name="desk $id"
    if [ ! -f "$dir/env" ]; then
        echo "wine-desk: desk $id has no environment ($dir/env); using the main prefix" >&2
        dir=""
    fi
fi
if [ -z "$dir" ] && [ -n "${HALVERN_DESKS:-}" ] && [ -f "$HALVERN_DESKS/env" ]; then
    dir=$HALVERN_DESKS name="the first prefix"
fi
[ -n "$dir" ] || exec wine "$@"

. "$here/wine-env.sh"
wine_work=$HALVERN_DESKS
. "$dir/env"

# Checked and started again under the desk's lock (programs of the first
# prefix may start side by side); DesktopHold and the wineserver started
# meanwhile must not keep the lock, hence -o.
# shellcheck disable=SC2016
if ! flock -o "$dir/lock" bash -c '
    . "$1/wine-env.sh"
    wine_work=$2
    why=$(wine_env_desk_ready "$3") && exit 0
    echo "wine-desk: $4: $why; starting its desktop again" >&2
    wine_env_mend_desk "$3" "$4"' _ "$here" "$wine_work" "$dir" "$name"; then
    echo "wine-desk: $name lost its desktop and could not start it again; the program did not run" >&2
    exit 1
fi
. "$dir/env"

wine "$@"
status=$?
if [ "$status" -ne 0 ]; then
    # The probe runs with the environment's own variables, not the test's.
    if why=$(wine_env_desk_ready "$dir") &&
        why=$(wine_env_vars && . "$dir/env" && wine_env_probe_desk "$dir"); then
        :
    else
        echo "wine-desk: $name lost its desktop while the program ran ($why)" >&2
    fi
fi
exit "$status"
