# Helpers for the end-to-end runs of network games (sourced after lib.bash): two or more
# programs on 127.0.0.1, each in its own folder and window, menu entries chosen by the log.

menu_music='Playing music from base\\music\\MainMenu.mus'
port=$((20000 + $$ % 20000))

# A game folder for a player named $1, windowed 640 x 480, with the test's port and at most two
# players; $2 adds lines to the [network] section and after it (further sections of tvl.ini).
player_folder() {
    local d
    d=$(make_game_folder)
    write_windowed_ini "$d" 640 480
    printf '[user]\nplayerName=%s\n[network]\nlocalServerPort=%s\nmaxNetPlayers=2\n%b' "$1" "$port" "${2:-}" > "$d/tvl.ini"
    echo "$d"
}

# Starts the program in folder $1 and sets p and w to its process and its own window (one not in
# the list $2 of windows already there).
start_player() {
    local d=$1 known=$2 i id
    # The pointer off every window, so that no menu row is picked under it.
    xdotool mousemove 0 1000
    (cd "$d" && exec ./torvale 2> "$d/stderr.txt") &
    p=$!
    w=""
    for i in $(seq 1 600); do
        for id in $(xdotool search --name '^Torvale!$' 2>/dev/null || true); do
            case " $known " in *" $id "*) ;; *) w=$id ;; esac
        done
        [ -n "$w" ] && break
        sleep 0.1
    done
    [ -n "$w" ] || fail "no window for $d"
    # Moved once the menu is up: the program centres its new window itself.
    wait_log "$d/stderr.txt" 'Showing Main Menu: ' 30 || { cat "$d/stderr.txt"; fail "the menu did not come up in $d"; }
    xdotool windowmove "$w" "${3:-0}" 0 2>/dev/null || true
}

# Presses keys $2 to window $1 and waits up to 30 s for folder $3's log to match $4.
press_and_wait() {
    local w=$1 d=$3 pattern=$4
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key --window "$w" --delay 40 $2
    wait_log "$d/stderr.txt" "$pattern" 30
}

# Window $1 (folder $2) on the main menu: $3 presses of Down from the entry the menu is on, then
# Return, which must open the entry captioned $4 (the menu names what it opens in the log); then
# waits for that window to show, since a key pressed before a window opens is not that window's.
choose_menu_entry() {
    local w=$1 d=$2 n=$3 caption=$4 i before shown
    xdotool mousemove 0 1000
    before=$(count_log "$d/stderr.txt" 'Menu: ')
    shown=$(count_log "$d/stderr.txt" 'Showing ')
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    # One press a row: the menu takes one Down a tick, and says where its cursor went.
    for i in $(seq 1 "$n"); do act_and_wait "$d/stderr.txt" 'Menu cursor: ' xdotool key --window "$w" Down; done
    xdotool key --window "$w" Return
    wait_log_count "$d/stderr.txt" 'Menu: ' $((before + 1)) 30 || return 1
    [ "$(grep 'Menu: ' "$d/stderr.txt" | tail -n1 | sed 's/.*Menu: //')" = "$caption" ] || return 1
    wait_log_count "$d/stderr.txt" 'Showing ' $((shown + 1)) 30
}

# The joiner in folder $1 (window $2): Connect to Server, Connect on the Quick Connect row, the
# address typed into the question.
# $3: the presses of Down that reach Connect to Server; $4: the how-many-th address question this is.
join_server() {
    local d=$1 w=$2 asked=$4
    choose_menu_entry "$w" "$d" "$3" "Connect to Server" || { cat "$d/stderr.txt"; fail "Connect to Server did not open"; }
    # Return on the Quick Connect row asks for the address.
    xdotool key --window "$w" Return
    wait_log_count "$d/stderr.txt" 'Input: Enter Remote Host Address' "$asked" 30 || { cat "$d/stderr.txt"; fail "no address question"; }
    xdotool type --window "$w" --delay 40 "127.0.0.1"
    xdotool key --window "$w" Return
}

# Escape in a game asks; Return answers Yes (window $1, folder $2, the n-th question $3).
leave_game() {
    local w=$1 d=$2 n=$3
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key --window "$w" Escape
    wait_log_count "$d/stderr.txt" 'Confirm: End game and return to menu?' "$n" 30 || return 1
    wait_log_count "$d/stderr.txt" 'Showing Confirm: ' "$n" 30 || return 1
    xdotool key --window "$w" Return
    wait_log_count "$d/stderr.txt" 'Confirm: Yes' "$n" 10
}

# The joiner in folder $1 (window $2) whose server went: it says "Server disconnected" in a
# message box, and Return there brings the menu back (its music for the $3-th time).
close_server_gone() {
    local d=$1 w=$2 n=$3
    wait_log "$d/stderr.txt" 'Message: Server disconnected' 20 || return 1
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key --window "$w" Return
    wait_log_count "$d/stderr.txt" "$menu_music" "$n" 30
}

# The program $1 (window $2) on its main menu ends with code 0.
quit_from_menu() {
    pid=$1; win=$2
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    escape_from_menu; [ "$RC" = 0 ] || fail "exit code $RC"
}
