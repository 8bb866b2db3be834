# Sourced by the test and run scripts: a throw-away Wine prefix, a virtual
# display, one persistent wineserver and a null ALSA device, all stopped by
# wine_env_stop. Expects $wine_work to name a scratch folder.
. "$(dirname "${BASH_SOURCE[0]}")/atomic-write.sh"

# The variables every program of the environment runs with: the prefix, the
# Chinese locale (Wine's code page 936), quiet Wine, no offers to install
# Mono or Gecko, the null sound device.
wine_env_vars() {
    export WINEPREFIX=$wine_work/prefix
    export WINEARCH=win32
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LANG=zh_CN.UTF-8
    export LC_ALL=zh_CN.UTF-8
    export ALSA_CONFIG_PATH=$wine_work/asound.conf
    # Programs of a kept environment (tools/wine.sh) may be reading it now.
    mkdir -p "$wine_work"
    atomic_write "$ALSA_CONFIG_PATH" <<'ALSA'
pcm.!default { type plug slave.pcm "nul" }
pcm.nul { type null }
ALSA
}

# Every process the environment starts in the background and ends later (a
# virtual display, DesktopHold, a serial line's relay, the main job's
# servers) is noted in a file as its number and its start time, and only
# that process is ever signalled. On a busy machine process numbers come
# round again within minutes: a bare number may name, by then, a process of
# another run on this machine (its wineserver, whose end kills every program
# of that run's desk).
#
# wine_env_note_pid <file> <pid>: notes the running process <pid>.
wine_env_note_pid() {
    printf '%s %s\n' "$2" "$(wine_env_pid_start "$2")" | atomic_write "$1"
}

# wine_env_pid_start <pid>: the process's start time (clock ticks since the
# machine started; field 22 of /proc/<pid>/stat); fails when it has ended,
# also when it waits, ended, for its parent to collect it.
wine_env_pid_start() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # Fields 3 on, after the command's name (which may hold spaces).
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- $stat
    [ "$1" != Z ] && [ -n "${20:-}" ] && echo "${20}"
}

# wine_env_noted_pid <file>: prints the noted process's number while that
# very process runs; fails when it has ended (whatever runs under its number
# now) or nothing is noted.
wine_env_noted_pid() {
    local pid start now
    read -r pid start 2>/dev/null <"$1" || return 1
    [ -n "$pid" ] && [ -n "$start" ] || return 1
    now=$(wine_env_pid_start "$pid") && [ "$now" = "$start" ] || return 1
    echo "$pid"
}

# wine_env_end_noted <file> [wait]: ends the noted process if it still runs,
# with "wait" until it has ended (at most ten seconds), and forgets it.
wine_env_end_noted() {
    local pid i
    if pid=$(wine_env_noted_pid "$1"); then
        kill "$pid" 2>/dev/null || true
        if [ "${2:-}" = wait ]; then
            for i in $(seq 1 100); do
                wine_env_noted_pid "$1" >/dev/null || break
                sleep 0.1
            done
        fi
    fi
    rm -f "$1"
    return 0
}

# wine_env_kept_folder <build>: where tools/wine.sh keeps its environment for
# the programs of a build folder: $HALVERN_WINE when given, otherwise a folder
# of that build's own (named with a checksum of its path), so that two
# checkouts never share one, nor end each other's.
wine_env_kept_folder() {
    echo "${HALVERN_WINE:-/tmp/halvern-wine-$(id -u)-$(printf '%s' "$1" | cksum | cut -d' ' -f1)}"
}

# wine_env_start [desks]: the prefix, its display and wineserver, and with a
# number of desks that many more, one for each test that may run at once
# (wine_env_desks). Fails, saying why, when the prefix gets no desktop that
# windows can be made on.
wine_env_start() {
    local desks=${1:-0}
    wine_env_vars
    mkdir -p "$WINEPREFIX"
    wine_env_display "$wine_work" || return 1
    export DISPLAY=":$(tr -d '[:space:]' < "$wine_work/display")"

    wineserver -p >"$wine_work/wineserver.log" 2>&1
    wineboot -i >"$wine_work/wineboot.log" 2>&1 || true
    # Without a window manager, an unmanaged window hides at once instead of
    # waiting two seconds for a manager that never answers.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    wine_env_map_fonts
    if [ "$desks" -gt 0 ]; then
        wine_env_desks "$desks"
    else
        # A fresh wineserver for the desktop (the set-up's programs started one).
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
        wineserver -p >>"$wine_work/wineserver.log" 2>&1
    fi
    export HALVERN_DESKS=$wine_work
    wine_env_note_desk "$wine_work"
    wine_env_hold_desktop "$wine_work" fresh || wine_env_mend_desk "$wine_work" "the first prefix" || return 1
    wine_env_serial_line "$wine_work"
}

# wine_env_display <folder>: starts a virtual display for the folder's
# programs; its number goes to <folder>/display, its process is noted in
# <folder>/xvfb.pid. Xvfb picks a free display itself and tells its number
# (it holds the number's socket alone, even against another Xvfb starting
# in the same instant), so that several test runs on one machine never
# collide.
wine_env_display() {
    local dir=$1 pid i
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    pid=$!
    wine_env_note_pid "$dir/xvfb.pid" "$pid"
    for i in $(seq 1 100); do
        [ -s "$dir/display" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$dir/display" ]; then
        echo "wine-env: the virtual display did not start:" >&2
        cat "$dir/xvfb.log" >&2
        return 1
    fi
}

# wine_env_desks <count>: desks for tests that run side by side. A window test
# moves the one pointer, takes the capture and the focus and reads the screen
# back; two of them on one display disturb each other. Each desk is a copy of
# the prepared prefix with its own display, wineserver and held desktop;
# $wine_work/desks.json tells ctest how many there are (its resource spec: a
# test asks for one desk), and tools/wine-desk.sh runs a test's program in
# the desk ctest gave it. Tests that run alone use the main prefix. A desk
# whose desktop does not come up, even when started again, is left out.
wine_env_desks() {
    local count=$1 k dir pids=""
    # The registry reaches the disk when the wineserver ends.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    for k in $(seq 1 "$count"); do
        dir=$wine_work/desk$k
        mkdir -p "$dir"
        cp -a "$WINEPREFIX" "$dir/prefix"
    done
    for k in $(seq 1 "$count"); do
        dir=$wine_work/desk$k
        (
            wine_env_display "$dir" || exit 1
            export WINEPREFIX=$dir/prefix DISPLAY=":$(tr -d '[:space:]' < "$dir/display")"
            wineserver -p >"$dir/wineserver.log" 2>&1
            wine_env_note_desk "$dir"
            wine_env_hold_desktop "$dir" fresh || exit 1
            touch "$dir/started"
        ) &
        pids+=" $!"
    done
    for k in $pids; do
        wait "$k" || true
    done
    # On a busy machine many desktops starting at once each wait too long for
    # their explorer; the desks that got none start it again one at a time.
    for k in $(seq 1 "$count"); do
        dir=$wine_work/desk$k
        [ ! -f "$dir/started" ] && [ -f "$dir/env" ] || continue
        wine_env_mend_desk "$dir" "desk $k" && touch "$dir/started"
    done
    # Every desk that came up has its cameras' serial line, also one whose
    # desktop came up only when started again.
    for k in $(seq 1 "$count"); do
        dir=$wine_work/desk$k
        [ -f "$dir/started" ] && wine_env_serial_line "$dir"
    done
    local ids=""
    for k in $(seq 1 "$count"); do
        if [ -f "$wine_work/desk$k/started" ]; then
            ids+="${ids:+,}{\"id\": \"$k\", \"slots\": 1}"
        else
            echo "wine-env: desk $k did not start; its tests run in the other desks" >&2
        fi
    done
    if [ -z "$ids" ]; then
        echo "wine-env: no desk started; tests share one display" >&2
    else
        atomic_write "$wine_work/desks.json" <<JSON
{"version": {"major": 1, "minor": 0}, "local": [{"desk": [$ids]}]}
JSON
    fi
    wineserver -p >>"$wine_work/wineserver.log" 2>&1
}

# The prefix has none of the fonts the client names (its dialogs' "宋体",
# the chat's "隶书" and "幼圆", "System", "Tahoma", "MS Sans Serif" and the
# other faces of Windows); unmapped, each falls to WenQuanYi Zen Hei, whose
# outlines lose strokes of many characters at the dialogs' 12 pixels. The
# faces are mapped to the same family's hand-drawn small sizes (WenQuanYi Zen
# Hei Sharp, of the package fonts-wqy-zenhei that the set-up installs), which
# draw every character whole and the Latin ones as well.
wine_env_map_fonts() {
    local target='WenQuanYi Zen Hei Sharp' face reg
    if ! fc-list 2>/dev/null | grep -q "$target"; then
        echo "wine-env: the font $target is not installed (package fonts-wqy-zenhei): Chinese texts may lose strokes" >&2
        return 0
    fi
    # One registry import (a Wine program costs seconds under emulation).
    reg=$(mktemp /tmp/halvern-fonts.XXXXXX.reg)
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
        for face in 宋体 新宋体 SimSun NSimSun 隶书 LiSu 幼圆 YouYuan 黑体 SimHei 楷体_GB2312 \
                    KaiTi_GB2312 仿宋_GB2312 FangSong_GB2312 System Tahoma "MS Sans Serif" \
                    "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Microsoft YaHei" 微软雅黑; do
            printf '"%s"="%s"\r\n' "$face" "$target"
        done
    } | { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } > "$reg"
    # Wine's drive Z: is the Unix root.
    wine regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1 ||
        echo "wine-env: mapping the client's fonts failed" >&2
    rm -f "$reg"
}

# A desk is a folder with a prefix, a display, a wineserver and a held
# desktop: the run's own folder ($wine_work, its first prefix) and each
# $wine_work/desk<k>. Its file "env" sets what its programs run with
# (sourced by tools/wine-desk.sh), "desktop.log" says what DesktopHold found,
# "hold.pid" notes DesktopHold's process and "lost", when there, why the desk is
# known to have lost its desktop.

# wine_env_note_desk <folder>: writes the desk's "env" from the prefix and
# display now exported.
wine_env_note_desk() {
    printf 'export WINEPREFIX=%q DISPLAY=%q\nbuild=%q\n' "$WINEPREFIX" "$DISPLAY" "${build:-}" |
        atomic_write "$1/env"
}

# Wine closes the desktop a few seconds after its last program ends; the next
# program then starts it again and waits up to ten seconds, twice, and one
# that starts while it closes can hang. DesktopHold (built into the build's
# bin folder) stays on the desktop until wineserver -k, so it never closes.
# It first proves the desktop: a real window made on it and its explorer
# process alive; it ends when that explorer ends.
#
# wine_env_hold_desktop <folder> [fresh]: starts DesktopHold in the desk (its
# prefix and display exported) and waits until it proves the desktop; fails,
# with DesktopHold's words in <folder>/desktop.log, when it finds none. With
# "fresh" (a wineserver that has run no program yet) the desktop's explorer
# is started first (wine_env_start_explorer).
wine_env_hold_desktop() {
    local dir=$1 hold=${build:-}/bin/DesktopHold.exe pid i
    rm -f "$dir/lost" "$dir/hold.pid"
    if [ -z "${build:-}" ] || [ ! -f "$hold" ]; then
        echo "wine-env: no DesktopHold.exe in the build; the desktop is not proven and programs may wait for it" >&2
        return 0
    fi
    [ "${2:-}" != fresh ] || wine_env_start_explorer "$dir" || true
    wine "$hold" >"$dir/desktop.log" 2>&1 </dev/null &
    pid=$!
    # Starting the desktop's explorer may take minutes on a busy machine.
    for i in $(seq 1 6000); do
        if grep -q '^ready' "$dir/desktop.log" 2>/dev/null; then
            wine_env_note_pid "$dir/hold.pid" "$pid"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    return 1
}

# The first program that needs the desktop starts its explorer and waits ten
# seconds for it; on a busy machine under the emulator the explorer takes
# longer, and the program then makes the desktop window itself, without an
# explorer: from then on every window of the desk fails ("The explorer process
# failed to start"). So the explorer is started first, on its own, and
# DesktopHold once the explorer's display driver has connected to the
# display (just before it makes the desktop window); whoever comes later
# waits for the explorer as long as it takes.
wine_env_start_explorer() {
    local dir=$1 n pid i
    n=$(tr -d '[:space:]' < "$dir/display")
    wine explorer.exe /desktop >"$dir/explorer.log" 2>&1 </dev/null &
    pid=$!
    for i in $(seq 1 1200); do
        ss -x state established 2>/dev/null | grep -q "@/tmp/.X11-unix/X$n " && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.5
    done
    return 1
}

# wine_env_desk_ready <folder>: whether the desk still has the desktop it
# proved: its display and DesktopHold run and nothing found it lost. Cheap:
# no Wine program runs. Prints the reason when not.
wine_env_desk_ready() {
    local dir=$1
    if [ -f "$dir/lost" ]; then
        cat "$dir/lost"
        return 1
    fi
    if ! wine_env_display_alive "$dir"; then
        echo "its virtual display has ended"
        return 1
    fi
    # Without DesktopHold in the build nothing was proven, and nothing can be.
    [ -f "$dir/desktop.log" ] || return 0
    # DesktopHold says "lost: ..." as it ends.
    if grep -q '^lost: ' "$dir/desktop.log"; then
        tr -d '\r' <"$dir/desktop.log" | sed -n 's/^lost: //p' | head -n 1
        return 1
    fi
    if ! wine_env_noted_pid "$dir/hold.pid" >/dev/null; then
        echo "the program holding its desktop has ended"
        return 1
    fi
}

# wine_env_display_alive <folder>: whether the folder's virtual display runs.
wine_env_display_alive() {
    wine_env_noted_pid "$1/xvfb.pid" >/dev/null
}

# wine_env_probe_desk <folder>: makes a real window in the desk with a fresh
# program, on the desktop of the explorer DesktopHold watches (another one
# means that the desktop was lost meanwhile and started again by a program,
# which DesktopHold may not have told yet); otherwise notes the desk as lost,
# with the reason (printed).
wine_env_probe_desk() {
    local dir=$1 out why was
    [ -f "$dir/desktop.log" ] && [ -n "${build:-}" ] || return 0
    if out=$(wine "$build/bin/DesktopHold.exe" --probe 2>&1 </dev/null); then
        was=$(tr -d '\r' <"$dir/desktop.log" | sed -n 's/^ready explorer //p' | head -n 1)
        [ "$(tr -d '\r' <<<"$out" | sed -n 's/^ready explorer //p' | head -n 1)" = "$was" ] && return 0
        why="the desktop's explorer process ended, and a program started another"
    else
        why=$(tr -d '\r' <<<"$out" | sed -n 's/^no desktop: //p' | head -n 1)
    fi
    echo "${why:-a fresh program found no desktop}" | tee "$dir/lost"
    return 1
}

# wine_env_end_hold <folder>: ends the desk's DesktopHold if it still runs.
wine_env_end_hold() {
    wine_env_end_noted "$1/hold.pid"
}

# wine_env_mend_desk <folder> <name>: starts the desk's desktop again, up to
# three times, until DesktopHold proves it: first DesktopHold alone (it
# starts a new explorer, or finds one that was only slow to come up), then
# with the desk's wineserver (ending every program of the desk) and, when it
# has ended, its display. Runs in a subshell with the environment's own
# variables, whatever the caller's are. Says on stderr what it did.
wine_env_mend_desk() {
    local dir=$1 name=$2
    (
        wine_env_vars
        . "$dir/env"
        local try
        for try in 1 2 3; do
            if [ "$try" -eq 1 ] && wine_env_display_alive "$dir"; then
                wine_env_end_hold "$dir"
                wineserver -p >>"$dir/wineserver.log" 2>&1
                if wine_env_hold_desktop "$dir"; then
                    echo "wine-env: $name: its desktop was started again" >&2
                    return 0
                fi
                continue
            fi
            wineserver -k >/dev/null 2>&1 || true
            wineserver -w >/dev/null 2>&1 || true
            if ! wine_env_display_alive "$dir"; then
                wine_env_display "$dir" || continue
                export DISPLAY=":$(tr -d '[:space:]' < "$dir/display")"
                wine_env_note_desk "$dir"
            fi
            wineserver -p >>"$dir/wineserver.log" 2>&1
            if wine_env_hold_desktop "$dir" fresh; then
                echo "wine-env: $name: its desktop was started again" >&2
                return 0
            fi
        done
        echo "wine-env: $name: no desktop that windows can be made on, even after three starts:" >&2
        sed 's/^/   /' "$dir/desktop.log" >&2
        return 1
    )
}

# wine_env_stop: ends every program, wineserver, display and serial line of
# the environment ($wine_work, its first prefix and its desks), and nothing
# else: each wineserver is reached through its own prefix, each other process
# through its note. Then removes the folder where Wine kept the wineservers'
# sockets, which no other run shares.
wine_env_stop() {
    local dir servers=()
    wine_env_end_serial_lines
    for dir in "$wine_work"/desk* "$wine_work"; do
        [ -d "$dir/prefix" ] || continue
        servers+=("$(wine_env_server_dir "$dir/prefix")")
        WINEPREFIX=$dir/prefix wineserver -k >/dev/null 2>&1 || true
        wine_env_end_noted "$dir/hold.pid"
        wine_env_end_noted "$dir/xvfb.pid" wait
    done
    for dir in "${servers[@]}"; do
        wine_env_remove_server_dir "$dir"
    done
}

# wine_env_server_dir <prefix>: the folder where the prefix's wineserver has
# its socket and lock. Wine names it after the prefix folder's device and
# inode, in /tmp/.wine-<uid>; Debian's Wine in a private folder under /tmp
# that the prefix's file "wineserver" names (a copy of a prefix names the
# same). Prints nothing when the prefix has had no wineserver.
wine_env_server_dir() {
    local prefix=$1 base dev ino
    read -r dev ino < <(stat -c '%d %i' "$prefix" 2>/dev/null) || return 0
    if [ -f "$prefix/wineserver" ]; then
        base=/tmp/$(tr -d '[:space:]' <"$prefix/wineserver")
    else
        base=/tmp/.wine-$(id -u)
    fi
    printf '%s/server-%x-%x\n' "$base" "$dev" "$ino"
}

# wine_env_remove_server_dir <folder>: removes an ended wineserver's folder
# (its socket and lock), and the private folder of Debian's Wine around it
# once empty.
wine_env_remove_server_dir() {
    local dir=$1 base
    [ -n "$dir" ] && [ -d "$dir" ] || return 0
    case $dir in /tmp/*/server-*) ;; *) return 0 ;; esac
    rm -rf "$dir"
    base=${dir%/*}
    case ${base##*/} in wine-*) rmdir "$base" 2>/dev/null || true ;; esac
    return 0
}

# The pan-tilt cameras' serial line (tools/serial-line.py): in each desk,
# COM2 (the port a client's camera opens) and COM8 (the far end a test reads
# and answers) are two pseudo-terminals whose bytes are relayed to each
# other. Each desk and each run has its own; the relay ends with the run.
#
# wine_env_serial_line <folder>: starts the desk's line and waits until its
# ports point at it; says so on stderr when it could not.
wine_env_serial_line() {
    local dir=$1 prefix i
    prefix=$(. "$dir/env" && echo "$WINEPREFIX")
    rm -f "$dir/serial-line"
    python3 "$(dirname "${BASH_SOURCE[0]}")/serial-line.py" "$prefix" 2 8 "$dir/serial-line" \
        </dev/null >"$dir/serial-line.log" 2>&1 &
    wine_env_note_pid "$dir/serial-line.pid" "$!"
    for i in $(seq 1 100); do
        [ -f "$dir/serial-line" ] && return 0
        wine_env_noted_pid "$dir/serial-line.pid" >/dev/null || break
        sleep 0.1
    done
    echo "wine-env: no serial line in $dir:" >&2
    cat "$dir/serial-line.log" >&2
}

wine_env_end_serial_lines() {
    local file
    for file in "$wine_work"/serial-line.pid "$wine_work"/desk*/serial-line.pid; do
        [ -f "$file" ] && wine_env_end_noted "$file"
    done
    return 0
}
