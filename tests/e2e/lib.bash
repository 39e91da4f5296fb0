# Shared helpers for the end-to-end scripts (sourced, not run as a test).
set -euo pipefail

GAME_DIR=${1:?game folder}
BUILD_DIR=${2:?build folder}
XCLOSE=${3:?xclose tool}
SHOTS=$BUILD_DIR/e2e-shots
mkdir -p "$SHOTS"

fail() { echo "FAIL: $*" >&2; exit 1; }

# A game that crashes leaves a core in its folder (the kernel's default pattern); when the run
# ends, each one's stack is printed with the end of that game's log, so that a crash seen once
# on a loaded machine can still be read.
ulimit -c unlimited 2>/dev/null || true
E2E_FOLDERS=$SHOTS/folders-$$
report_crashes() {
    local dir core
    [ -f "$E2E_FOLDERS" ] || return 0
    while read -r dir; do
        for core in "$dir"/core "$dir"/core.*; do
            [ -f "$core" ] || continue
            echo "== a game crashed in $dir; the end of its log:"
            tail -n 30 "$dir/stderr.txt" 2>/dev/null || true
            echo "== its stack:"
            gdb -batch -nx -ex 'bt 40' "$GAME_DIR/torvale" "$core" 2>&1 |
                grep -v '^warning\|^\[New LWP\|^$' | head -n 60 || true
            rm -f "$core"
        done
    done < "$E2E_FOLDERS"
    rm -f "$E2E_FOLDERS"
}
trap report_crashes EXIT

# A fresh game folder: data copied, the executable linked.
make_game_folder() {
    local dir
    dir=$(mktemp -d /tmp/tvl-e2e-XXXXXX)
    cp -r "$GAME_DIR/base" "$GAME_DIR/kvui3" "$dir/"
    [ -f "$GAME_DIR/tvl.txt" ] && cp "$GAME_DIR/tvl.txt" "$dir/"
    ln -s "$GAME_DIR/torvale" "$dir/torvale"
    echo "$dir" >> "$E2E_FOLDERS"
    echo "$dir"
}

write_windowed_ini() {
    printf '[info]\nversion=3\n[video]\nwidth=%s\nheight=%s\nwindow=True\nantialiasingLevel=0\nvsyncEnabled=False\nfpsLimit=60\n' \
        "${2:-1024}" "${3:-768}" > "$1/kvui3.ini"
}

# Waits up to 60 s for the game's window and prints its id.
find_window() {
    local i
    for i in $(seq 1 600); do
        local id
        id=$(xdotool search --name '^Torvale!$' 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

# The pointer away from the game's window, so that it moves no menu row under it.
park_pointer() { xdotool mousemove 1279 1023; }

# Starts ./torvale in folder $1 with its stderr in $1/stderr.txt; any further words are
# NAME=VALUE settings for its environment. Sets pid, then waits for the window and sets win;
# false when no window shows.
start_game() {
    local dir=$1
    shift
    (cd "$dir" && exec env "$@" ./torvale 2> "$dir/stderr.txt") &
    pid=$!
    win=$(find_window)
}

# Waits up to $3 seconds for file $1 to hold a line matching the basic regex $2.
wait_log() {
    local i
    for i in $(seq 0 $(($3 * 10))); do
        grep -q -- "$2" "$1" 2>/dev/null && return 0
        [ "$i" -lt $(($3 * 10)) ] && sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds for pid $1 and leaves its exit code in RC ("timeout" when it hangs).
# Not to be called inside $( ): only this shell can collect its own child's exit code.
wait_exit() {
    local pid=$1 limit=${2:-20} i
    RC=timeout
    for i in $(seq 1 $((limit * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            RC=0
            wait "$pid" || RC=$?
            return 0
        fi
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

# Escape on the menu ends the program: presses it (to the window, then to whatever has the focus,
# should the program still run 10 s on) and waits up to 20 s for pid to end, leaving its exit
# code in RC.
escape_from_menu() {
    local i
    xdotool key --window "$win" Escape
    for i in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { xdotool key Escape 2>/dev/null || true; }
    wait_exit "$pid" 20
}

# Runs the command $3... and waits up to 30 s for log $1 to gain a line matching $2; fails with
# the log when none comes.
act_and_wait() {
    local file=$1 pattern=$2 before
    shift 2
    before=$(count_log "$file" "$pattern")
    "$@"
    wait_log_count "$file" "$pattern" $((before + 1)) 30 || { cat "$file"; fail "no \"$pattern\" after: $*"; }
}

# Presses keys $3... to the window and waits, as act_and_wait does, for log $1 to gain a line
# matching $2.
key_and_wait() {
    local file=$1 pattern=$2
    shift 2
    act_and_wait "$file" "$pattern" xdotool key --window "$win" "$@"
}

# Closes window $2 as the window manager's close button does and waits for the "Confirm"
# question that a windowed game then asks in its window (log $1); a third word names a
# screenshot of it in $SHOTS. False when no question shows.
ask_to_close() {
    local log=$1 w=$2 shot=${3:-} shown
    shown=$(count_log "$log" 'Showing Confirm: ')
    "$XCLOSE" "$w"
    wait_log_count "$log" 'Showing Confirm: ' $((shown + 1)) 30 || return 1
    grep 'Confirm: ' "$log" | grep -v 'Showing\|Closed' | tail -n1 | grep -q "Are you sure you want to close Torvale! ?" || return 1
    [ -n "$shot" ] && { import -window root "$SHOTS/$shot.png" 2>/dev/null || true; }
    return 0
}

# Answers the close question of window $2 (log $1) with button $3 (yes: Return, no: Escape); for
# No, waits for the answer in the log (Yes ends the program, which may not live to write it).
# False when No is not taken.
answer_close() {
    local log=$1 w=$2 button=$3 answered
    answered=$(count_log "$log" 'Confirm: No$')
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    if [ "$button" = yes ]; then xdotool key --window "$w" Return; else xdotool key --window "$w" Escape; fi
    [ "$button" = yes ] || wait_log_count "$log" 'Confirm: No$' $((answered + 1)) 30
}

# ask_to_close (log $1, window $2, screenshot $4), then answer_close with button $3.
close_and_answer() {
    ask_to_close "$1" "$2" "${4:-}" && answer_close "$1" "$2" "$3"
}

# Fails unless folder $1 holds both settings files as the program writes them on its way out:
# kvui3.ini rewritten, and tvl.ini rewritten with the playerName $2 it was started with.
check_settings_written() {
    [ "$(head -n3 "$1/kvui3.ini")" = "$(printf '\n[info]\nversion=3')" ] || fail "kvui3.ini not written on close"
    grep -qx "playerName=$2" "$1/tvl.ini" || fail "tvl.ini lost playerName on close"
    grep -qx 'lerpRate=10' "$1/tvl.ini" || fail "tvl.ini not rewritten on close"
}

# Presses keys $1... to the window and waits up to 30 s for its picture to change: the program
# tells the log nothing of a list's or a page's move. False when it never does.
key_and_watch() {
    local before i
    before=$(xwd -silent -id "$win" 2>/dev/null | md5sum || true)
    xdotool key --window "$win" "$@"
    for i in $(seq 1 300); do
        [ "$(xwd -silent -id "$win" | md5sum)" != "$before" ] && return 0
        sleep 0.1
    done
    return 1
}

# On the menu's first entry: Return opens the carousel and, once it shows (a key pressed before
# a window opens is not that window's), Return starts its map; false when the carousel never
# shows in the log $1.
open_first_map() {
    local shown
    shown=$(count_log "$1" 'Showing Map Selection: ')
    xdotool key --window "$win" Return
    wait_log_count "$1" 'Showing Map Selection: ' $((shown + 1)) 30 || return 1
    xdotool key --window "$win" Return
}

# From the menu's first entry into its first map (open_first_map); waits for the map's music (the
# log of folder $1), then for the game's first frame; fails the test when either never comes.
start_single_player() {
    local music='Playing music from Base\\Music\\' games
    games=$(count_log "$1/stderr.txt" 'Showing Game: ')
    open_first_map "$1/stderr.txt" || { cat "$1/stderr.txt"; fail "the map selection did not show"; }
    wait_log "$1/stderr.txt" "$music" 30 || { cat "$1/stderr.txt"; fail "the game did not start"; }
    wait_log_count "$1/stderr.txt" 'Showing Game: ' $((games + 1)) 30 || { cat "$1/stderr.txt"; fail "the game showed no frame"; }
}

# In a game of folder $1: "exit" typed in the console, then waits up to 15 s for the log to gain a
# line matching $2 (what the menu's return prints); kills the game and fails the test when none comes.
exit_game_by_console() {
    local dir=$1 pattern=$2 before
    before=$(count_log "$dir/stderr.txt" "$pattern")
    key_and_wait "$dir/stderr.txt" 'Showing Console: ' grave
    xdotool type --window "$win" --delay 40 "exit"
    xdotool key --window "$win" Return
    wait_log_count "$dir/stderr.txt" "$pattern" $((before + 1)) 15 || { cat "$dir/stderr.txt"; kill -9 "$pid"; fail "exit did not end the game"; }
}

# Counts the lines of file $1 that match the basic regex $2.
count_log() {
    grep -c -- "$2" "$1" 2>/dev/null || true
}

# Waits up to $4 seconds for file $1 to hold at least $3 lines matching $2.
wait_log_count() {
    local i
    for i in $(seq 0 $(($4 * 10))); do
        [ "$(count_log "$1" "$2")" -ge "$3" ] && return 0
        [ "$i" -lt $(($4 * 10)) ] && sleep 0.1
    done
    return 1
}

# How many rows of text the w x h + x + y area $2 of picture $1 shows: bands of lines of pixels
# that hold light text over a dark face.
text_rows() {
    convert "$1" -crop "$2" +repage -colorspace gray -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 && $3 > 128 { lit[$2] = 1; if ($2 > last) last = $2 }
                          END { n = 0; for (y = 0; y <= last; y++) if (lit[y] && !lit[y - 1]) n++; print n }'
}

# Pictures the window as $1 until the area $2 of it shows $3 bands of text or more (up to 30 s);
# false when it never does.
wait_text_rows() {
    local i
    for i in $(seq 1 120); do
        import -window "$win" "$1" 2>/dev/null || true
        [ "$(text_rows "$1" "$2")" -ge "$3" ] && return 0
        sleep 0.25
    done
    return 1
}

# Runs the rest of the calling script under a private X server.
ensure_display() {
    if [ -z "${TVL_E2E_INNER:-}" ]; then
        export TVL_E2E_INNER=1
        exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$GAME_DIR" "$BUILD_DIR" "$XCLOSE"
    fi
}
