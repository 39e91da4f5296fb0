#!/usr/bin/env bash
# Keys as players press them, on the real program: Escape held in every window, each toggle held
# in a game, nitro taps across a game's end, a typing burst with Control and Alt between, Control+A
# as one chord, double presses 40 ms apart and a display-mode change under a resting pointer. Each
# row of the table runs in a fresh game folder at fpsLimit=60 and again at fpsLimit=10, says what
# it expects, and when it fails, what it saw; every row runs, and the script fails at the end when
# one did. KEYS_ROWS="esc-mapsel tog-F5 ..." runs only the rows named; KEYS_FPS="10" one rate.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/netlib.bash"
ensure_display

# Video Options needs sizes to choose from: the virtual screen offers its own alone.
command -v xrandr > /dev/null || fail "xrandr is missing (scripts/setup.sh installs it)"
output=$(xrandr | awk '/ connected/ { print $1; exit }')
xrandr --newmode 1024x768 65 1024 1048 1184 1344 768 771 777 806 -hsync -vsync 2>/dev/null || true
xrandr --newmode 800x600 40 800 840 968 1056 600 601 605 628 +hsync +vsync 2>/dev/null || true
xrandr --addmode "$output" 1024x768 2>/dev/null || true
xrandr --addmode "$output" 800x600 2>/dev/null || true

# Held keys need the server's own auto-repeat, as a keyboard's: keys go through XTest to the
# focused window, never as events sent to it.
xset r on 2>/dev/null || true

# The menu's line for the entry Return opened (not "Showing Main Menu: ...").
chosen='^[0-9:]* Menu: '

# How long a key may take to act on a loaded machine; a window or a game to come up.
bound=10
slow=30

FPS=60
ROW=""
dir=""
log=""
pid=""

# --- helpers -----------------------------------------------------------------------------------

# The row's failure: what was expected and what was seen, with the end of the program's log.
bad() {
    echo "FAIL [$ROW, fpsLimit=$FPS]: $*" >&2
    if [ -n "$log" ] && [ -f "$log" ]; then
        echo "-- the end of its log:" >&2
        tail -n 20 "$log" >&2
    fi
    exit 1
}

running() { [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; }
# The windows the log shows open (shown more often than closed), the game and the menu aside; a
# game started from the carousel hides it.
open_windows() {
    awk '/^[0-9:]+ Showing / { sub(/^[0-9:]+ Showing /, ""); sub(/: -?[0-9]+ x -?[0-9]+ at .*/, ""); n[$0]++
                               if ($0 == "Game") n["Map Selection"] = 0 }
         /^[0-9:]+ Closed / { sub(/^[0-9:]+ Closed /, ""); if (n[$0] > 0) n[$0]-- }
         END { for (w in n) if (n[w] > 0 && w != "Game" && w != "Main Menu") printf "%s%s", (k++ ? ", " : ""), w }' "$log"
}
# What the program is at, for the failure messages.
state() {
    local open
    open=$(open_windows)
    if running; then echo "the program still runs; open: ${open:-no window}"; else echo "the program has ended"; fi
}

count() { count_log "$log" "$1"; }

# Waits up to $bound seconds for the log to hold $2 lines matching $1.
reaches() { wait_log_count "$log" "$1" "$2" "$bound"; }

# The key $1 held down for $2 seconds: the hold is the pattern itself, what is tested is what the
# program does while the key is down. A person's next press comes a tenth of a second after the
# release at the soonest (a release and a press closer than that pass for an auto-repeat).
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.1; }
tap() { xdotool key "$@"; }

# Presses key $1 and waits for one more line matching $2; fails the row with $3 when none comes.
marker() {
    local before
    before=$(count "$2")
    tap "$1"
    reaches "$2" $((before + 1)) || bad "$3 (a fresh $1 brought no new \"$2\" line, of which there are $before; $(state))"
}

# Fails the row unless the log holds exactly $2 lines matching $1; $3 says what they are.
exactly() {
    local n
    n=$(count "$1")
    [ "$n" = "$2" ] || bad "$3: expected $2 \"$1\" line(s), saw $n ($(state))"
}

# A fresh folder, the window $2 x $3 (1024 x 768) at $FPS frames a second, tvl.ini's [game]
# lines $1; the program started, focused, on its menu. The pointer rests off the window unless
# the row put it somewhere first (POINTER_SET=1).
launch() {
    dir=$(make_game_folder)
    log=$dir/stderr.txt
    write_windowed_ini "$dir" "${2:-1024}" "${3:-768}"
    sed -i "s/^fpsLimit=.*/fpsLimit=$FPS/" "$dir/kvui3.ini"
    printf '[user]\nplayerName=Tester\n[network]\nlocalServerPort=%s\nmaxNetPlayers=2\n[game]\n%b' \
        "$port" "${1:-}" > "$dir/tvl.ini"
    [ -n "${POINTER_SET:-}" ] || park_pointer
    start_game "$dir" ALSOFT_DRIVERS=null || bad "no window"
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    wait_log "$log" 'Showing Main Menu: ' 30 || bad "the menu did not come up"
}

# Ends the row's program and lets go of every key a row may hold.
end_program() {
    local i
    xdotool keyup Escape keyup Return keyup space keyup Up keyup Tab keyup m keyup grave keyup F1 \
        keyup F5 keyup F12 keyup Pause keyup Control_L keyup Alt_L 2>/dev/null || true
    if [ -n "$pid" ]; then
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    # The next row finds its window by name: this one must be gone first.
    for i in $(seq 1 100); do
        [ -z "$(xdotool search --name '^Torvale!$' 2>/dev/null || true)" ] && break
        sleep 0.1
    done
    # A crashed program's folder stays for the crash report at the end.
    if [ -n "$dir" ] && ! ls "$dir"/core* > /dev/null 2>&1; then rm -rf "$dir"; fi
}

# On the menu: $1 presses of Down, each waited for, then Return, which must open $2.
menu_entry() {
    local i before
    for i in $(seq 1 "$1"); do marker Down 'Menu cursor: ' "the menu did not move"; done
    before=$(count "$chosen")
    tap Return
    reaches "$chosen" $((before + 1)) || bad "Return on the menu opened nothing ($(state))"
    [ "$(grep "$chosen" "$log" | tail -n1 | sed 's/.*Menu: //')" = "$2" ] ||
        bad "the menu opened $(grep "$chosen" "$log" | tail -n1 | sed 's/.*Menu: //'), not $2"
}

# Waits for the Showing line of window $1 (its first whole frame on screen).
shown() { wait_log_count "$log" "Showing $1: " "${2:-1}" "$slow" || bad "$1 did not show ($(state))"; }

# The menu under a closed window: still there and still taking keys.
menu_stays() {
    running || bad "the program ended: the menu under the window took the key"
    marker Down 'Menu cursor: ' "the menu did not take a fresh key"
}

# The carousel from the menu's first entry; Game Settings from its Game Setup panel.
open_map_selection() { menu_entry 0 "New Single Player Game"; shown "Map Selection"; }
open_game_settings() {
    local try
    open_map_selection
    # Now and then the carousel misses a click that comes with the pointer's first move over it:
    # clicked again, up to three times.
    for try in 1 2 3; do
        xdotool mousemove --window "$win" 510 690 click 1
        wait_log "$log" 'Showing Game Settings: ' "$bound" && break
    done
    shown "Game Settings"
    park_pointer
}

# A single-player game from the menu: the carousel, its map started.
start_game_from_menu() {
    local games
    games=$(count 'Showing Game: ')
    open_map_selection
    tap Return
    wait_log_count "$log" 'Showing Game: ' $((games + 1)) "$slow" || bad "the game did not start ($(state))"
}

# The game's keys still act in a single-player game: Pause pauses it (and a second Pause
# resumes it).
game_stays() {
    running || bad "the program ended"
    marker Pause 'Game paused$' "the game did not take a fresh Pause"
    marker Pause 'Game resumed$' "the game did not take a second Pause"
}

# Whether the map view fills the window: the minimap of the first map (taller than wide) leaves
# black bands at both sides, where the game's own view shows the ground.
pixel_black() { [ "$(import -window "$win" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}')" = '#000000' ]; }
map_view_open() { pixel_black 20 400 && pixel_black 1003 400; }

# --- the Escape rows: Escape held 1.5 s in each window ------------------------------------------
# Each window closes once (or, where Escape is not its key, stays); the program does not end and
# the window under it stays and takes fresh keys.

# The window opened by $2 (a command), named $1 in the log, whose Escape closes it; $3 checks the
# window under it.
escape_closes() {
    local name=$1 open=$2 under=$3
    $open
    hold Escape 1.5
    reaches "Closed $name\$" 1 || bad "Escape held did not close $name ($(state))"
    $under
    exactly "Closed $name\$" 1 "$name closed once"
    exactly "Showing $name: " 1 "$name opened once"
}

open_audio_panel() { menu_entry 4 "Audio Panel"; shown "Audio Panel"; }
open_host() { menu_entry 1 "Host Network Server"; shown "Start Network Game Server"; }
open_video() { menu_entry 5 "Video Options"; shown "Select Display Mode"; }
open_join() { menu_entry 2 "Connect to Server"; shown "Join Network Game"; }
open_address() { open_join; tap Return; shown "Enter Remote Host Address"; }
open_file_dialog() { open_audio_panel; tap F3; shown "Select File"; }
open_bookmark() { open_join; tap Insert; shown "New Server Bookmark"; }
open_question() { start_game_from_menu; tap Escape; shown Confirm; }
open_game_audio_panel() { start_game_from_menu; tap F5; shown "Audio Panel"; }

# Under the carousel's Game Settings: the carousel, still open, turns to the next map.
carousel_stays() {
    exactly 'Closed Map Selection$' 0 "the carousel under Game Settings stays"
    marker Right '^[0-9:]* Map: ' "the carousel did not take a fresh Right"
}
# Under the address question or a bookmark: the join window, still open, takes a fresh Escape
# (Back), and the menu under it stays.
join_stays() {
    exactly 'Closed Join Network Game$' 0 "the join window under it stays"
    marker Escape 'Closed Join Network Game$' "the join window did not take a fresh Escape"
    menu_stays
}
# Under the file dialog: the Audio Panel, still open, takes a fresh Escape; the menu stays.
audio_panel_stays() {
    exactly 'Closed Audio Panel$' 0 "the Audio Panel under the file dialog stays"
    marker Escape 'Closed Audio Panel$' "the Audio Panel did not take a fresh Escape"
    menu_stays
}
# Under a game's Audio Panel: the game, which asks nothing.
game_without_question() {
    game_stays
    exactly 'Confirm: End game' 0 "no question after the Audio Panel"
}

row_esc-mapsel() { launch; escape_closes "Map Selection" open_map_selection menu_stays; }
row_esc-audio() { launch; escape_closes "Audio Panel" open_audio_panel menu_stays; }
row_esc-host() { launch; escape_closes "Start Network Game Server" open_host menu_stays; }
row_esc-settings() { launch; escape_closes "Game Settings" open_game_settings carousel_stays; }
row_esc-video() { launch; escape_closes "Select Display Mode" open_video menu_stays; }
row_esc-join() { launch; escape_closes "Join Network Game" open_join menu_stays; }
row_esc-address() { launch; escape_closes "Enter Remote Host Address" open_address join_stays; }
row_esc-bookmark() { launch; escape_closes "New Server Bookmark" open_bookmark join_stays; }
row_esc-file() { launch; escape_closes "Select File" open_file_dialog audio_panel_stays; }
row_esc-gamepanel() { launch 'tokensCount=500\nskillLevel=0\n'; escape_closes "Audio Panel" open_game_audio_panel game_without_question; }

# The question in a game: Escape held answers No once, and the game asks no second time.
row_esc-question() {
    launch 'tokensCount=500\nskillLevel=0\n'
    open_question
    hold Escape 1.5
    reaches 'Confirm: No' 1 || bad "Escape held did not answer the question ($(state))"
    game_stays
    exactly 'Confirm: No' 1 "the question answered once"
    exactly 'Confirm: Yes' 0 "never answered Yes"
    exactly 'Confirm: End game' 1 "the question asked once"
}

# Player Options and Help close with Enter alone: Escape held leaves them open; Enter held then
# closes them once, and the menu under them does not open them again.
enter_only() {
    local name=$1
    $2
    hold Escape 1.5
    running || bad "Escape held in $name ended the program"
    hold Return 1.5
    reaches "Closed $name\$" 1 || bad "Enter held did not close $name ($(state))"
    menu_stays
    exactly "Closed $name\$" 1 "$name closed once, by Enter"
    exactly "Showing $name: " 1 "$name opened once"
    exactly "$chosen" 1 "the menu opened nothing more"
}
open_player_options() { menu_entry 3 "Player Options"; shown "Multiplayer Options"; }
open_help() { menu_entry 6 "Help"; shown "tvl.txt"; }
row_esc-player() { launch; enter_only "Multiplayer Options" open_player_options; }
row_esc-help() { launch; enter_only "tvl.txt" open_help; }

# A game that ends at once (one token, the hardest computer): the game-over window.
play_to_game_over() {
    local won
    won=$(count ' wins$')
    start_game_from_menu
    # The computer goes for the token; driving on helps it along.
    xdotool keydown Up
    wait_log_count "$log" ' wins$' $((won + 1)) 120 || { xdotool keyup Up; bad "nobody won within two minutes"; }
    xdotool keyup Up
}

# The game-over window: Escape held closes it once; the menu comes back and stays.
row_esc-gameover() {
    launch 'tokensCount=1\nskillLevel=2\n'
    play_to_game_over
    shown "Game Over"
    hold Escape 1.5
    reaches 'Game over: OK' 1 || bad "Escape held did not close the game-over window ($(state))"
    wait_log_count "$log" 'Showing Main Menu: ' 2 "$slow" || bad "the menu did not come back ($(state))"
    menu_stays
    exactly 'Game over: OK' 1 "the game-over window closed once"
}

# --- the toggle rows: each key that opens, closes or toggles, held 2 s in a game ----------------
# It acts once: one window, one toggle, one screenshot; a fresh press then acts again.

# A long game that already takes fresh keys (a key pressed as a game opens is waited out).
toggle_game() {
    launch 'tokensCount=500\nskillLevel=0\n'
    start_game_from_menu
    game_stays
}

row_tog-F5() {
    toggle_game
    hold F5 2
    marker Escape 'Closed Audio Panel$' "the Audio Panel was not open after F5 held"
    exactly 'Showing Audio Panel: ' 1 "F5 held opened the Audio Panel once"
    exactly 'Closed Audio Panel$' 1 "the Audio Panel closed once (by the fresh Escape)"
    game_without_question
}

row_tog-grave() {
    toggle_game
    hold grave 2
    marker grave 'Closed Console$' "the console was not open after the grave key held"
    exactly 'Showing Console: ' 1 "the grave key held opened the console once"
    exactly 'Closed Console$' 1 "the console closed once (by the fresh grave key)"
}

row_tog-Pause() {
    toggle_game
    hold Pause 2
    marker Pause 'Game resumed$' "the game was not paused after Pause held"
    # One pause and one resume each came from the check that the game takes its keys.
    exactly 'Game paused$' 2 "Pause held paused once"
    exactly 'Game resumed$' 2 "resumed once (by the fresh Pause)"
}

row_tog-F12() {
    toggle_game
    hold F12 2
    # A screenshot is saved at the end of the frame its key came in: two markers later, every
    # frame the held key reached is over.
    game_stays
    exactly 'Saved screenshot to ' 1 "F12 held saved one screenshot"
    local files
    files=$(find "$dir" -maxdepth 1 -name 'screenshot_*.png' | wc -l)
    [ "$files" = 1 ] || bad "F12 held left $files screenshot files, expected 1"
}

row_tog-F1() {
    toggle_game
    hold F1 2
    marker Return 'Closed tvl.txt$' "the documentation was not open after F1 held"
    game_stays
    exactly 'Showing tvl.txt: ' 1 "F1 held opened the documentation once"
}

row_tog-Escape() {
    toggle_game
    hold Escape 2
    marker Escape 'Confirm: No' "the question was not open after Escape held"
    game_stays
    exactly 'Confirm: End game' 1 "Escape held asked once"
    exactly 'Confirm: No' 1 "answered No once (by the fresh Escape)"
    exactly 'Confirm: Yes' 0 "never answered Yes"
}

# Tab or M: the map view has no log line; pictures taken all through the hold count its flips.
map_view_toggle() {
    local key=$1 flips=0 was=no now end i
    toggle_game
    map_view_open && bad "the map view is open before $key"
    xdotool keydown "$key"
    end=$(($(date +%s%N) + 2000000000))
    while [ "$(date +%s%N)" -lt "$end" ]; do
        if map_view_open; then now=yes; else now=no; fi
        if [ "$now" != "$was" ]; then flips=$((flips + 1)); was=$now; fi
    done
    xdotool keyup "$key"
    # Every key the hold sent has been taken once the game takes a fresh Pause.
    game_stays
    if map_view_open; then now=yes; else now=no; fi
    if [ "$now" != "$was" ]; then flips=$((flips + 1)); fi
    [ "$now" = yes ] || bad "the map view is closed after $key held ($flips flips seen)"
    [ "$flips" = 1 ] || bad "$key held flipped the map view $flips times, expected once"
    tap "$key"
    for i in $(seq 1 $((bound * 4))); do map_view_open || break; sleep 0.25; done
    if map_view_open; then bad "a fresh $key did not close the map view"; fi
}
row_tog-Tab() { map_view_toggle Tab; }
row_tog-M() { map_view_toggle m; }

# --- nitro taps across the game's end ------------------------------------------------------------
# Up held, Space tapped for 120 ms every 400 ms until the one token is taken. The taps stop at
# the end: the last one may still be down as the game-over window opens. The window shows and
# stays; a fresh Space closes it. A tap pressed after " wins" is logged may rightly close it:
# that game is played again.

# One game played to its end under the taps: 0 when its game-over window stayed until the fresh
# Space, 1 when a tap pressed after " wins" was logged closed it (no verdict: the menu is back).
nitro_game() {
    local won oks menus settled taps=0 late=no held=no last
    won=$(count ' wins$')
    oks=$(count 'Game over: OK')
    menus=$(count 'Showing Main Menu: ')
    settled=$(count 'Showing Game Over: \|Game over: OK')
    start_game_from_menu
    xdotool keydown Up
    while [ "$taps" -lt 150 ] && [ "$(count ' wins$')" = "$won" ]; do
        xdotool keydown space
        taps=$((taps + 1))
        [ "$(count ' wins$')" = "$won" ] || late=yes
        sleep 0.12
        [ "$late" = no ] && [ "$(count ' wins$')" != "$won" ] && held=yes
        xdotool keyup space
        if [ "$(count ' wins$')" = "$won" ]; then sleep 0.28; fi
    done
    xdotool keyup Up
    [ "$(count ' wins$')" != "$won" ] || bad "nobody won within $taps taps"
    last="the last let go before the end"
    [ "$held" = yes ] && last="the last held through the end"
    [ "$late" = yes ] && last="the last pressed after the end"
    reaches 'Game over: .* wins!' $((won + 1)) || bad "no game-over window after $taps taps, $last ($(state))"
    # Settled (two frames alike), then two screenshots: frames enough to take every tap.
    reaches 'Showing Game Over: \|Game over: OK' $((settled + 1)) || bad "the game-over window never settled ($(state))"
    marker F12 'Saved screenshot to ' "no frame after the game-over window opened"
    marker F12 'Saved screenshot to ' "no second frame after the game-over window opened"
    last_held=$held
    last_taps=$taps
    if [ "$(count 'Game over: OK')" != "$oks" ]; then
        [ "$late" = yes ] || bad "a tap pressed before the end closed the game-over window ($taps taps, $last)"
        wait_log_count "$log" 'Showing Main Menu: ' $((menus + 1)) "$slow" || bad "the menu did not come back ($(state))"
        echo "  (a game: $taps tap(s), $last, which closed the window: played again)"
        return 1
    fi
    echo "  (a game: $taps tap(s), $last; the window stayed)"
    marker space 'Game over: OK' "a fresh Space did not close the game-over window"
    wait_log_count "$log" 'Showing Main Menu: ' $((menus + 1)) "$slow" || bad "the menu did not come back after the game ($(state))"
}

# Games until two with a tap before the end have given their verdict, one of them with the last
# tap held through the end (one game in four or five), or four have; at most eight games in all
# (one ends now and then before the first tap, or its verdict is left open).
row_nitro() {
    local games=0 verdicts=0 straddles=0
    launch 'tokensCount=1\nskillLevel=2\n'
    while [ "$verdicts" -lt 4 ] && { [ "$verdicts" -lt 2 ] || [ "$straddles" = 0 ]; }; do
        [ "$games" -lt 8 ] || bad "only $verdicts of $games games gave a verdict"
        games=$((games + 1))
        if nitro_game && [ "$last_taps" -gt 0 ]; then
            verdicts=$((verdicts + 1))
            if [ "$last_held" = yes ]; then straddles=$((straddles + 1)); fi
        fi
    done
    [ "$straddles" -gt 0 ] || echo "  (no tap in these games was held through the end)"
}

# --- typing ------------------------------------------------------------------------------------
# A new bookmark's description box: what reaches it is read back from ServerList.dat.

# Saves the bookmark with the host 127.0.0.1 and sets got to its description as saved.
saved_description() {
    tap Tab
    xdotool type --delay 40 "127.0.0.1"
    marker Return 'Server bookmark list saved to ServerList.dat' "the bookmark was not saved"
    # The header's 32 bytes, the count (4) and a word (2); then the description's length (2).
    local length
    length=$(od -An -tu2 -j38 -N2 "$dir/ServerList.dat" | tr -d ' ')
    got=$(dd if="$dir/ServerList.dat" bs=1 skip=40 count="$length" 2>/dev/null)
}

# Twelve characters at 50 a second, Control alone for 200 ms, two more, Alt alone for 200 ms,
# four more, each straight after the last: the box holds all eighteen in order.
row_burst() {
    launch
    open_bookmark
    xdotool type --delay 20 "abcdefghijkl"
    hold Control_L 0.2
    xdotool type --delay 20 "mn"
    hold Alt_L 0.2
    xdotool type --delay 20 "opqr"
    saved_description
    [ "$got" = abcdefghijklmnopqr ] || bad "the description holds \"$got\", expected \"abcdefghijklmnopqr\""
}

# Control+A as one quick chord selects all: the next character replaces the text.
row_chord() {
    launch
    open_bookmark
    xdotool type --delay 40 "abc"
    xdotool key ctrl+a
    xdotool type --delay 40 "x"
    saved_description
    [ "$got" = x ] || bad "the description holds \"$got\", expected \"x\" (Control+A then x)"
}

# --- double presses 40 ms apart ------------------------------------------------------------------
# The first closes the window; the second acts on the window under it: one step each.

# Game Settings: Return saves; the carousel under it takes the second Return and starts the map.
row_dbl-settings-return() {
    launch 'tokensCount=500\nskillLevel=0\n'
    open_game_settings
    xdotool key --delay 40 Return Return
    reaches 'Closed Game Settings$' 1 || bad "the first Return did not close Game Settings ($(state))"
    wait_log_count "$log" 'Showing Game: ' 1 "$slow" || bad "the second Return did not start the map ($(state))"
    game_stays
    exactly 'Showing Game: ' 1 "one game"
    exactly 'Showing Game Settings: ' 1 "Game Settings opened once"
}

# Game Settings: Escape cancels; the carousel under it takes the second and goes back to the menu.
row_dbl-settings-escape() {
    launch
    open_game_settings
    xdotool key --delay 40 Escape Escape
    reaches 'Closed Game Settings$' 1 || bad "the first Escape did not close Game Settings ($(state))"
    reaches 'Closed Map Selection$' 1 || bad "the second Escape did not close the carousel ($(state))"
    menu_stays
}

# Host Network Server: Return launches; the game under it has nothing for the second.
row_dbl-host-return() {
    launch 'tokensCount=500\nskillLevel=0\n'
    open_host
    xdotool key --delay 40 Return Return
    reaches 'Closed Start Network Game Server$' 1 || bad "the first Return did not launch ($(state))"
    wait_log_count "$log" 'Showing Game: ' 1 "$slow" || bad "no game after the launch ($(state))"
    marker F5 'Showing Audio Panel: ' "the hosted game did not take a fresh F5"
    exactly 'Showing Game: ' 1 "one game"
    exactly 'Showing Start Network Game Server: ' 1 "Host Network Server opened once"
}

# Host Network Server: Escape cancels; the menu under it takes the second and ends the program.
row_dbl-host-escape() {
    launch
    open_host
    xdotool key --delay 40 Escape Escape
    reaches 'Closed Start Network Game Server$' 1 || bad "the first Escape did not close Host Network Server ($(state))"
    wait_exit "$pid" 20
    [ "$RC" = 0 ] || bad "the second Escape did not end the program from the menu (exit: $RC)"
    pid=""
}

# --- a display-mode change by keys alone ---------------------------------------------------------
# Started at 800 x 600 with the pointer resting outside the window, where the 1024 x 768 window
# will open over "Connect to Server"; Video Options by keys picks 1024 x 768. The pointer never
# moves: the menu's cursor stays on Video Options, and Return opens it again.
row_video() {
    local switched
    xdotool mousemove 150 300
    POINTER_SET=1 launch "" 800 600
    open_video
    # The dialog logs no move: its picture changes.
    local before_pic i old=$win
    before_pic=$(xwd -silent -id "$win" | md5sum)
    tap Up
    for i in $(seq 1 $((bound * 10))); do
        [ "$(xwd -silent -id "$win" | md5sum)" != "$before_pic" ] && break
        sleep 0.1
    done
    [ "$(xwd -silent -id "$win" | md5sum)" != "$before_pic" ] || bad "Up did not move in the display mode dialog"
    tap Return
    reaches 'Switched to windowed display resolution 1024 by 768' 1 || bad "no switch to 1024 x 768 ($(state))"
    switched=$(grep -n 'Switched to windowed display resolution 1024 by 768' "$log" | tail -n1 | cut -d: -f1)
    for i in $(seq 1 $((bound * 10))); do
        win=$(xdotool search --name '^Torvale!$' 2>/dev/null | head -n1 || true)
        [ -n "$win" ] && [ "$win" != "$old" ] && break
        sleep 0.1
    done
    [ -n "$win" ] && [ "$win" != "$old" ] || bad "no new window after the switch"
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    # Frames pass in the new window before Return.
    marker F12 'Saved screenshot to ' "no frame in the new window"
    marker F12 'Saved screenshot to ' "no second frame in the new window"
    local moved
    moved=$(tail -n +"$switched" "$log" | grep 'Menu cursor: ' || true)
    [ -z "$moved" ] || bad "the menu's cursor moved with no key and no pointer motion: $moved"
    local before
    before=$(count "$chosen")
    tap Return
    reaches "$chosen" $((before + 1)) || bad "Return on the menu opened nothing ($(state))"
    local opened
    opened=$(grep "$chosen" "$log" | tail -n1 | sed 's/.*Menu: //')
    [ "$opened" = "Video Options" ] || bad "Return opened $opened, not the Video Options the keys chose"
}

# --- the table ---------------------------------------------------------------------------------

rows=(esc-mapsel esc-audio esc-file esc-host esc-settings esc-video esc-join esc-address esc-bookmark
      esc-player esc-help
      esc-question esc-gamepanel esc-gameover
      tog-F5 tog-Tab tog-M tog-grave tog-Pause tog-F12 tog-F1 tog-Escape
      nitro burst chord
      dbl-settings-return dbl-settings-escape dbl-host-return dbl-host-escape
      video)
passed=()
failed=()

# Runs row $1 at $FPS in a subshell of its own, which ends its program whatever happens.
run_row() {
    local name=$1 rc
    set +e
    (
        set -e
        ROW=$name
        trap end_program EXIT
        "row_$name"
    )
    rc=$?
    set -e
    if [ "$rc" = 0 ]; then
        echo "ok   [$name, fpsLimit=$FPS]"
        passed+=("$name@$FPS")
    else
        failed+=("$name@$FPS")
    fi
}

for FPS in ${KEYS_FPS:-60 10}; do
    for row in "${rows[@]}"; do
        if [ -n "${KEYS_ROWS:-}" ] && [[ " $KEYS_ROWS " != *" $row "* ]]; then continue; fi
        run_row "$row"
    done
done

echo "keys: ${#passed[@]} rows passed, ${#failed[@]} failed${failed[*]:+: ${failed[*]}}"
[ "${#failed[@]}" = 0 ] || exit 1
echo "keys: all rows passed"
