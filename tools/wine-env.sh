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

# wine_env_start [desks]: the prefix, its display and wineserver, and with a
# number of desks that many more, one for each test that may run at once
# (wine_env_desks).
wine_env_start() {
    local desks=${1:-0}
    wine_env_vars
    mkdir -p "$WINEPREFIX"
    wine_env_display "$wine_work" || return 1
    xvfb_pid=$(cat "$wine_work/xvfb.pid")
    export DISPLAY=":$(tr -d '[:space:]' < "$wine_work/display")"

    wineserver -p >"$wine_work/wineserver.log" 2>&1
    wineboot -i >"$wine_work/wineboot.log" 2>&1 || true
    # Without a window manager, an unmanaged window hides at once instead of
    # waiting two seconds for a manager that never answers.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    wine_env_map_fonts
    if [ "$desks" -gt 0 ]; then
        wine_env_desks "$desks"
    fi
    wine_env_hold_desktop "$wine_work/desktop.log"
}

# wine_env_display <folder>: starts a virtual display for the folder's
# programs; its number goes to <folder>/display, its process to
# <folder>/xvfb.pid. Xvfb picks a free display itself and tells its number,
# so that several test runs on one machine never collide.
wine_env_display() {
    local dir=$1 pid i
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    pid=$!
    echo "$pid" > "$dir/xvfb.pid"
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
# the desk ctest gave it. Tests that run alone use the main prefix.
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
            printf 'export WINEPREFIX=%q DISPLAY=%q\n' "$WINEPREFIX" "$DISPLAY" > "$dir/env"
            wine_env_hold_desktop "$dir/desktop.log"
        ) &
        pids+=" $!"
    done
    for k in $pids; do
        wait "$k" || true
    done
    local ids=""
    for k in $(seq 1 "$count"); do
        if [ -f "$wine_work/desk$k/env" ]; then
            ids+="${ids:+,}{\"id\": \"$k\", \"slots\": 1}"
        else
            echo "wine-env: desk $k did not start" >&2
        fi
    done
    if [ -z "$ids" ]; then
        echo "wine-env: no desk started; tests share one display" >&2
    else
        atomic_write "$wine_work/desks.json" <<JSON
{"version": {"major": 1, "minor": 0}, "local": [{"desk": [$ids]}]}
JSON
        export HALVERN_DESKS=$wine_work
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

# Wine closes the desktop a few seconds after its last program ends; the next
# program then starts it again and waits up to ten seconds, twice, and one
# that starts while it closes can hang. DesktopHold (built into the build's
# bin folder) stays on the desktop until wineserver -k, so it never closes.
wine_env_hold_desktop() {
    local log=$1 hold=${build:-}/bin/DesktopHold.exe i
    if [ -z "${build:-}" ] || [ ! -f "$hold" ]; then
        echo "wine-env: no DesktopHold.exe in the build; programs may wait for the desktop" >&2
        return 0
    fi
    wine "$hold" >"$log" 2>&1 </dev/null &
    for i in $(seq 1 600); do
        grep -q '^ready' "$log" 2>/dev/null && return 0
        sleep 0.1
    done
    # Programs still run without it, only slower to start and end.
    echo "wine-env: the desktop did not come up in 60 s; going on without DesktopHold:" >&2
    cat "$log" >&2
    return 0
}

wine_env_stop() {
    local dir
    for dir in "$wine_work"/desk*; do
        [ -d "$dir/prefix" ] || continue
        WINEPREFIX=$dir/prefix wineserver -k >/dev/null 2>&1 || true
        if [ -f "$dir/xvfb.pid" ]; then
            kill "$(cat "$dir/xvfb.pid")" >/dev/null 2>&1 || true
        fi
    done
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k >/dev/null 2>&1 || true
    fi
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" >/dev/null 2>&1 || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
