#!/usr/bin/env bash
# Runs a test program under Wine in the desk ctest gave its test (a copy of
# the prefix with its own display, tools/wine-env.sh), or in the run's main
# prefix when it got none: a test that runs alone, a listing of a program's
# tests, a ctest run without the desks' resource spec.
desk=${CTEST_RESOURCE_GROUP_0_DESK:-}
if [ -n "$desk" ] && [ -n "${HALVERN_DESKS:-}" ]; then
    # ctest writes the allocation as "id:<k>,slots:1".
    id=${desk#id:}
    id=${id%%,*}
    env_file=$HALVERN_DESKS/desk$id/env
    if [ -f "$env_file" ]; then
        . "$env_file"
    else
        echo "wine-desk: desk $id has no environment ($env_file); using the main prefix" >&2
    fi
fi
exec wine "$@"
