#!/usr/bin/env bash
# The main job: sets up and builds everything, installs the client into a
# throw-away Wine prefix, then holds a meeting on a virtual display: the
# stand-in conference server, two Halvern clients, "host" and "alice", and
# a Quillet client, "carol", who log in directly from their command lines,
# see each other in their participants lists and broadcast their cameras,
# so that each wall shows the others' pictures and his own; a console
# participant says a chat line to the room, which every chat pane shows. A
# picture of each client's main window is saved under the build folder.
# Then the host takes the meeting control and draws on the shared
# whiteboard; each client's whiteboard page must show the drawing (read back
# off the screen), and a second picture of each main window shows it there.
# Then the host starts a vote, which every vote page shows, and opens a page
# of a small local web site in co-browsing, which every client's co-browsing
# view must show (read back off the screen); a picture of each main window
# is saved at each step. Every step judges the picture it saves.
#
#   bash tools/run.sh [--port N] [--lang zh|en]
#
#   --port N     the conference server's port (default: a free one the
#                system gives, as the file store's, the application's and
#                the audio port always are; the clients are given them)
#   --lang L     the interface language: zh (Chinese, the default) or en
#
# Every server of the run listens on 127.0.0.1 only, on ports of its own:
# two runs on one machine (two checkouts) never meet.
set -euo pipefail

. "$(dirname "$0")/paths.sh"

usage() { sed -n '18,23p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
port="" lang=zh
while [ $# -gt 0 ]; do
    case $1 in
        --port) [ $# -ge 2 ] || usage; port=$2; shift 2 ;;
        --lang) [ $# -ge 2 ] || usage; lang=$2; shift 2 ;;
        -h|--help) usage ;;
        *) echo "run: unknown argument $1" >&2; usage ;;
    esac
done
case $lang in zh|en) ;; *) echo "run: --lang takes zh or en" >&2; usage ;; esac
if [ -n "$port" ] && ! [[ $port =~ ^[0-9]+$ && $port -ge 1 && $port -le 65535 ]]; then
    echo "run: --port takes a number from 1 to 65535" >&2
    usage
fi

# Something answers on the port already.
port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
if [ -n "$port" ] && port_busy "$port"; then
    echo "run: port $port is in use; leave out --port to have a free one chosen" >&2
    exit 1
fi

echo "[1/5] Set-up: packages, cross-built libraries, Wine's 32-bit side (quick once done)"
bash "$top/tools/setup.sh"
echo "[2/5] Building into $build (about 3 minutes the first time, seconds after)"
build_all quiet

echo "[3/5] Starting Wine: a throw-away prefix and a virtual display (about 10 s)"
wine_work=$(mktemp -d /tmp/halvern-wine.XXXXXX)
. "$top/tools/wine-env.sh"
# The logs of the server, the clients and the console participant are kept
# in $build/run-logs for a look after the run.
logs=$build/run-logs
cleanup() {
    rm -rf "$logs" && mkdir -p "$logs" && cp "$wine_work"/*.log "$logs"/ 2>/dev/null
    # The clients' own log (they run from one installed folder).
    [ -n "${program_dir:-}" ] && cp "$program_dir"/*.log "$logs"/ 2>/dev/null
    wine_env_stop
    rm -rf "$wine_work"
}
trap cleanup EXIT
wine_env_start

echo "[4/5] Installing the client into the prefix"
install_out=$(bash "$top/tools/install.sh")
program_win=$(printf '%s\n' "$install_out" | sed -n 1p)
program_dir=$(printf '%s\n' "$install_out" | sed -n 2p)
if [ -z "$program_dir" ] || [ ! -f "$program_dir/Halvern.exe" ]; then
    echo "run: the client was not installed:" >&2
    printf '%s\n' "$install_out" >&2
    exit 1
fi

# A client writes its settings into the folder it runs from: the clients run
# from the installed copy, and the build folder must hold no settings file
# of theirs afterwards (the next install would not take it, but a test
# started from the build folder would find it).
build_settings=$build/bin/Dorvane.ini
settings_stamp() { stat -c '%y %s' "$build_settings" 2>/dev/null || echo none; }
settings_before=$(settings_stamp)

# The clients' windows need a desktop to be made on: proven when Wine started,
# it is proven again, with a fresh window, and started again if it was lost.
if ! why=$(wine_env_desk_ready "$wine_work") || ! why=$(wine_env_probe_desk "$wine_work"); then
    echo "run: the virtual display has no desktop that windows can be made on ($why); starting it again" >&2
    wine_env_mend_desk "$wine_work" "the main job's prefix" ||
        { echo "run: no desktop for the clients' windows: every client would fail to create its main window" >&2; exit 1; }
    . "$wine_work/env"
fi

cd "$build/bin"
shots=$build/screenshots
mkdir -p "$shots"
rm -f "$shots"/*.bmp
echo "[5/5] A meeting on the stand-in conference server, language $lang, then a shared whiteboard (about 3 minutes)"
server_log=$wine_work/server.log
server_failed() {
    echo "run: $1; the conference server's log:" >&2
    sed 's/^/   server: /' "$server_log" >&2
    exit 1
}
# Its port as asked (or a free one), and free ports for the file store, the
# screen-sharing programs and the audio, which it names once it listens.
# It ends by itself after an hour should this script be killed; a meeting
# on a slow, busy machine takes far longer than ten minutes.
wine ConferenceServer.exe -port "${port:-0}" -free-ports -seconds 3600 > "$server_log" 2>&1 &
# Both servers end by themselves: noted, so that what runs under their
# numbers later (another run's programs) is never taken for them.
wine_env_note_pid "$wine_work/server.pid" $!
# Wine may take a while to start the server on a loaded machine: wait until
# it says it listens, at most a minute.
for i in $(seq 1 600); do
    grep -q 'listening on port' "$server_log" 2>/dev/null && break
    if ! wine_env_noted_pid "$wine_work/server.pid" >/dev/null || [ "$i" -eq 600 ]; then
        server_failed "the conference server did not start"
    fi
    sleep 0.1
done
# "ports: server N, file store N, application N, audio N"
server_port() { tr -d '\r' < "$server_log" | sed -n "s/^ports:.*$1 \([0-9]*\).*/\1/p" | head -n 1; }
port=$(server_port server) file_port=$(server_port 'file store') app_port=$(server_port application)
audio_port=$(server_port audio)
for p in "$port" "$file_port" "$app_port" "$audio_port"; do
    [ -n "$p" ] && [ "$p" != 0 ] || server_failed "the conference server did not open all its ports"
done
echo "   the server listens on 127.0.0.1: port $port, its file store $file_port, screen sharing $app_port, audio $audio_port"
# The clients' server, file store and screen-sharing ports (the audio port
# comes with the login), and their interface language.
code_page=936
[ "$lang" = en ] && code_page=1252
sed -i -e "s/^ServerPort=.*/ServerPort=$port\r/" -e "s/^FtpServerPort=.*/FtpServerPort=$file_port\r/" \
    -e "s/^AppicationServerPort=.*/AppicationServerPort=$app_port\r/" \
    -e "s/^Language=.*/Language=$code_page\r/" "$program_dir/Dorvane.ini"
for key in ServerPort FtpServerPort AppicationServerPort Language; do
    grep -q "^$key=" "$program_dir/Dorvane.ini" ||
        { echo "run: the installed settings hold no $key" >&2; wine_env_end_noted "$wine_work/server.pid"; exit 1; }
done

# The web site the host opens in co-browsing (tools/pageserver): a page with
# text, a table, a picture and a link, on a port of the system's choice,
# whose address it writes once it listens (at most a minute).
page_log=$wine_work/pages.log
wine PageServer.exe "Z:$wine_work/page.address" 600 > "$page_log" 2>&1 &
wine_env_note_pid "$wine_work/pages.pid" $!
for i in $(seq 1 600); do
    [ -f "$wine_work/page.address" ] && break
    if ! wine_env_noted_pid "$wine_work/pages.pid" >/dev/null || [ "$i" -eq 600 ]; then
        echo "run: the web site for co-browsing did not start:" >&2
        sed 's/^/   pages: /' "$page_log" >&2
        wine_env_end_noted "$wine_work/server.pid"
        exit 1
    fi
    sleep 0.1
done
page_address=$(tr -d '\r\n' < "$wine_work/page.address")

# Each client is started by WindowShot, which waits (at most four minutes)
# until the client's title counts the participants it expects and its own
# camera shows (the own video window's camera button, 2054, is enabled),
# clicks its "广播视频" button (2050), and saves a picture of the main window
# once the script says so, leaving the client running. The host comes first,
# then alice, then carol with the earlier edition Quillet. The meeting is in
# the free room, where every participant may broadcast and the meeting
# control is granted at once. Then each shows its whiteboard page: the host
# takes the meeting control and draws a thick red line and a blue filled
# ellipse; each waits (at most six minutes) until its page shows both, and
# a second picture of the main window is saved. Then the host gives up the
# meeting control and takes it again from his menu ("放弃数据控制",
# "申请数据控制") and starts a vote on his vote page; each client shows its
# vote page and, once it shows the vote (at most six minutes), a third
# picture is saved. Last, the host, who holds the meeting control and so
# leads the co-browsing pages, types the web site's address into his
# co-browsing page; each client shows its co-browsing page and, once its
# view shows the page's picture and heading (at most six minutes), a fourth
# picture is saved.
room="自由讨论室" room_id=2
# Wine has no sound devices here: the stand-in audio manager gives the
# clients its own microphone (a tone) and speaker, so that they talk and
# their audio settings start without a failure box.
export KADREL_TEST_TONE=440,8000
# (Unix paths reach the Windows programs through drive Z:, the root.) The
# client's program is named with the installed folder: a bare name would be
# looked for in WindowShot's own folder, the build's, first.
drawn=Z:$wine_work/drawn
voted=Z:$wine_work/voted
opened=Z:$wine_work/opened
vote_title="午餐去哪里" vote_items=(-vote-item "食堂" -vote-item "外面")
# The title counts the participants in the client's language.
counted="参与人数"
if [ "$lang" = en ]; then
    vote_title="Lunch where?" vote_items=(-vote-item "Canteen" -vote-item "Outside")
    counted="participants "
fi
client() { # user, log file, program, participants counted in the title, whiteboard role, its other arguments
    (cd "$program_dir" && wine "$build/bin/WindowShot.exe" -out "Z:$shots/$1.bmp" -title "$counted$4" -wait 720 \
        -settle 3000 -shown "Halvern--" "Z:$wine_work/$1.shown" -after 2054 -click 2050 -ready "Z:$wine_work/$1.ready" \
        -when "Z:$wine_work/$1.go" -board "Z:$shots/$1-whiteboard.bmp" "$5" "$drawn" \
        -vote "Z:$shots/$1-vote.bmp" "${vote_items[@]}" -browse "Z:$shots/$1-browse.bmp" "${@:6}" \
        -- "$program_win$3" 127.0.0.1 "$room" "$room_id" "$1" "$1") \
        > "$2" 2>&1
}
# Waits (at most six minutes) for a file, or for the process to end.
wait_file() { # file, process
    for i in $(seq 1 1200); do
        [ -f "$1" ] && return 0
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# The host draws once the others' pictures of the meeting are taken, starts
# his vote once their whiteboard pictures are, and leads the co-browsing
# page (which then shows on every client) once their vote pictures are.
client host "$wine_work/host.log" Halvern.exe 2 -draw -board-when "Z:$shots/alice.bmp" -board-when "Z:$shots/carol.bmp" \
    -vote-when "Z:$shots/alice-whiteboard.bmp" -vote-when "Z:$shots/carol-whiteboard.bmp" \
    -browse-when "Z:$shots/alice-vote.bmp" -browse-when "Z:$shots/carol-vote.bmp" \
    -vote-start "$voted" -vote-title "$vote_title" -browse-open "$page_address" "$opened" -record "Z:${wine_work//\//\\}\\meeting.Pellrund" 8 &
host=$!
# The host is in the room (his window is up) before alice comes, and she
# before carol.
wait_file "$wine_work/host.shown" $host || true
client alice "$wine_work/alice.log" Halvern.exe 2 -drawn -vote-wait "$voted" -browse-wait "$opened" &
alice=$!
wait_file "$wine_work/alice.shown" $alice || true
client carol "$wine_work/carol.log" Quillet.exe 3 -drawn -vote-wait "$voted" -browse-wait "$opened" &
carol=$!
# All see each other and broadcast; then the console participant joins
# and speaks to the room, the video runs a few seconds, and the pictures
# are taken.
chat="大家好，会议开始了"
[ "$lang" = en ] && chat="Hello everybody, the meeting begins"
if wait_file "$wine_work/host.ready" $host && wait_file "$wine_work/alice.ready" $alice &&
    wait_file "$wine_work/carol.ready" $carol; then
    wine MeetingDemo.exe -lang "$lang" 127.0.0.1 "$port" bob bob "$room_id" 4 "$chat" > "$wine_work/bob.log" 2>&1 ||
        echo "run: the console participant failed; see below" >&2
    sleep 8
fi
touch "$wine_work/host.go" "$wine_work/alice.go" "$wine_work/carol.go"
# Exit code 5: the client's whiteboard did not show the drawing; 6: its
# vote page did not show the vote; 7: its co-browsing view did not show the
# host's page; 8: no picture showed its window painted.
status=0 board_failed="" vote_failed="" browse_failed="" unpainted=""
for who in carol alice host; do
    rc=0
    wait "${!who}" || rc=$?
    if [ "$rc" -eq 5 ]; then
        board_failed="$board_failed $who"
    elif [ "$rc" -eq 6 ]; then
        vote_failed="$vote_failed $who"
    elif [ "$rc" -eq 7 ]; then
        browse_failed="$browse_failed $who"
    elif [ "$rc" -eq 8 ]; then
        unpainted="$unpainted $who"
    elif [ "$rc" -ne 0 ]; then
        status=$rc
    fi
done
# Every window fails once the desktop is lost: say so beside the clients' own words.
if [ "$status$board_failed$vote_failed$browse_failed$unpainted" != 0 ] && ! why=$(wine_env_desk_ready "$wine_work"); then
    echo "run: the virtual display lost its desktop while the clients ran ($why)" >&2
fi
# A line of the client's log: its title, or what its whiteboard showed.
log_line() { tr -d '\r' < "$wine_work/$1.log" | iconv -f GBK -t UTF-8 2>/dev/null | grep "${@:2}" | tail -1; }
for who in host alice carol; do
    if [ -f "$shots/$who.bmp" ]; then
        echo "   $who sees: $(log_line "$who" -v -e '^whiteboard:' -e '^vote:' -e '^browse:' -e '^WindowShot:')"
        echo "   $who's $(log_line "$who" '^whiteboard:')"
        echo "   $who's $(log_line "$who" '^vote:')"
        echo "   $who's co-browsing view: $(log_line "$who" '^browse:' | sed 's/^browse: //')"
    else
        echo "   $who: no picture; WindowShot said:" >&2
        iconv -f GBK -t UTF-8 "$wine_work/$who.log" 2>/dev/null | sed 's/^/      /' >&2
        if iconv -f GBK -t UTF-8 "$wine_work/$who.log" 2>/dev/null | grep -q '请重新安装系统'; then
            echo "      (the client could not bind a function it needs from its media libraries)" >&2
        fi
    fi
done
# A server that ended before its clients explains every client's failure.
wine_env_noted_pid "$wine_work/server.pid" >/dev/null ||
    server_failed "the conference server ended before the clients did"
wine_env_end_noted "$wine_work/server.pid" wait
wine_env_end_noted "$wine_work/pages.pid" wait
if [ "$(settings_stamp)" != "$settings_before" ]; then
    echo "run: FAILED: a client wrote its settings into the build folder ($build_settings);" \
        "clients must run from the installed copy in $program_dir" >&2
    exit 1
fi
[ "$status" -eq 0 ] || server_failed "a client did not show its meeting (exit code $status)"
echo "Screenshots of the clients' main windows: $(ls "$shots"/*.bmp 2>/dev/null | tr '\n' ' ')"
if [ -n "$unpainted" ]; then
    echo "run: FAILED: no picture showed the main window painted and uncovered of:$unpainted" >&2
    for who in $unpainted; do
        iconv -f GBK -t UTF-8 "$wine_work/$who.log" 2>/dev/null | grep -e '^WindowShot:' |
            sed "s/^/   $who: /" >&2
    done
    echo "run: the server's and the clients' logs are kept in $logs" >&2
    exit 1
fi
if [ -n "$board_failed" ]; then
    echo "run: FAILED: the shared whiteboard did not show the host's drawing on:$board_failed" >&2
    for who in $board_failed; do
        iconv -f GBK -t UTF-8 "$wine_work/$who.log" 2>/dev/null | grep -e '^WindowShot:' -e '^whiteboard:' |
            sed "s/^/   $who: /" >&2
    done
    echo "run: the server's and the clients' logs are kept in $logs" >&2
    exit 1
fi
echo "The shared whiteboard shows the host's drawing on every client (judged on each saved picture)."
if [ -n "$vote_failed" ]; then
    echo "run: FAILED: the host's vote did not show on:$vote_failed" >&2
    for who in $vote_failed; do
        iconv -f GBK -t UTF-8 "$wine_work/$who.log" 2>/dev/null | grep -e '^WindowShot:' -e '^vote:' |
            sed "s/^/   $who: /" >&2
    done
    echo "run: the server's and the clients' logs are kept in $logs" >&2
    exit 1
fi
echo "The host took the meeting control from his menu and his vote shows on every client."
if [ -n "$browse_failed" ]; then
    echo "run: FAILED: the page the host opened in co-browsing ($page_address) did not show on:$browse_failed" >&2
    for who in $browse_failed; do
        iconv -f GBK -t UTF-8 "$wine_work/$who.log" 2>/dev/null | grep -e '^WindowShot:' -e '^browse:' |
            sed "s/^/   $who: /" >&2
    done
    sed 's/^/   pages: /' "$page_log" >&2
    echo "run: the server's and the clients' logs are kept in $logs" >&2
    exit 1
fi
echo "The host opened $page_address in co-browsing and every client's view shows the page (judged on each saved picture)."
# The host recorded the meeting's last seconds from its menu (after its
# board picture); the installed player program replays the recording, its board shows
# the host's drawing (made before the recording started) and a picture of
# its window is saved.
echo "   host's $(log_line host '^recording:')"
player_board=154
if [ -f "$wine_work/meeting.Pellrund" ] &&
    (cd "$program_dir" && wine "$build/bin/WindowShot.exe" -out "Z:$shots/player.bmp" -title Ovrant -wait 600 \
        -settle 8000 -close -drawing "$player_board" -- "${program_win}Ovrant.exe" "Z:$wine_work/meeting.Pellrund") \
        > "$wine_work/player.log" 2>&1; then
    echo "   player's board: $(grep '^drawing:' "$wine_work/player.log" | tr -d '\r' | tail -1 | sed 's/^drawing: //')"
    echo "The player program replays the host's recording of the meeting, his drawing on its board: $shots/player.bmp"
else
    echo "run: FAILED: the host's recording of the meeting was not replayed:" >&2
    iconv -f GBK -t UTF-8 "$wine_work/player.log" 2>/dev/null | sed 's/^/   player: /' >&2
    exit 1
fi
echo "done. Run any built program the same way: bash tools/wine.sh <program> [arguments]"
