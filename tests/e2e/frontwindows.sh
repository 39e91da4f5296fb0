#!/usr/bin/env bash
# The front-end windows keep what they were given when the window manager closes the program:
# a name typed in Player Options reaches tvl.ini and a bookmark made in the join window reaches
# ServerList.dat, byte for byte, and is in the list on the next start. Then Host Network Server
# and Game Settings by keys quicker than their frames: every tap counts.
source "$(dirname "$0")/lib.bash"
ensure_display


# Keys and text at 25 a second, as a quick player types them: each reaches the box that has the
# focus when it comes, a tab character being the Tab key.
press() { xdotool key --window "$win" --delay 40 "$@"; }
typed() { xdotool type --window "$win" --delay 40 "$1"; }
# Down or Up on the menu, then the cursor's move in the log.
row() { key_and_wait "$dir/stderr.txt" 'Menu cursor: ' "$1"; }

dir=$(make_game_folder)
write_windowed_ini "$dir" 1024 768
printf '[user]\nplayerName=Old\n' > "$dir/tvl.ini"
park_pointer
start_game "$dir" || fail "window not found"
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_log "$dir/stderr.txt" 'Showing Main Menu: ' 30 || { cat "$dir/stderr.txt"; fail "the menu did not come up"; }

# Player Options, the fourth entry: the name's three letters out, a new one in, Done.
row Down; row Down; row Down; press Return
wait_log "$dir/stderr.txt" 'Showing Multiplayer Options: ' 30 || { cat "$dir/stderr.txt"; fail "Player Options did not open"; }
press BackSpace BackSpace BackSpace
typed "Racer"
import -window root "$SHOTS/frontwindows-player-options.png" 2>/dev/null || true
# F2 is Change: the colour picker, which Escape leaves with the colour as it was.
key_and_wait "$dir/stderr.txt" 'Showing Player Colour: ' F2
key_and_wait "$dir/stderr.txt" 'Closed Player Colour$' Escape
key_and_wait "$dir/stderr.txt" 'Closed Multiplayer Options$' Return

# Connect to Server, one entry up: a new bookmark.
row Up; press Return
wait_log "$dir/stderr.txt" 'Showing Join Network Game: ' 30 || { cat "$dir/stderr.txt"; fail "Connect to Server did not open"; }
key_and_wait "$dir/stderr.txt" 'Showing New Server Bookmark: ' Insert
typed $'Home\t127.0.0.1'
import -window root "$SHOTS/frontwindows-bookmark.png" 2>/dev/null || true
press Return
wait_log "$dir/stderr.txt" 'Server bookmark list saved to ServerList.dat' 30 || { cat "$dir/stderr.txt"; fail "the bookmark was not saved"; }
import -window root "$SHOTS/frontwindows-join.png" 2>/dev/null || true

# Closed by the window manager with the join window open.
close_and_answer "$dir/stderr.txt" "$win" yes || { cat "$dir/stderr.txt"; fail "closing the window asked nothing"; }
wait_exit "$pid" 20; rc=$RC
[ "$rc" = 0 ] || { cat "$dir/stderr.txt"; fail "close: exit code $rc"; }
grep -qx 'playerName=Racer' "$dir/tvl.ini" || { cat "$dir/tvl.ini"; fail "tvl.ini lost the player name"; }
expected=$(printf 'TVL Server List' | od -An -tx1 | tr -d ' \n'; printf '%034d' 0
           printf '01000000''0100''0400'; printf 'Home' | od -An -tx1 | tr -d ' \n'
           printf '0900'; printf '127.0.0.1' | od -An -tx1 | tr -d ' \n'; printf '0000')
actual=$(od -An -tx1 "$dir/ServerList.dat" | tr -d ' \n')
[ "$actual" = "$expected" ] || fail "ServerList.dat holds $actual"

# The next start lists it: Delete on the first bookmark row asks about it (No keeps it).
start_game "$dir" || fail "window not found on the second start"
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_log "$dir/stderr.txt" 'Showing Main Menu: ' 30 || { cat "$dir/stderr.txt"; fail "the menu did not come up again"; }
row Down; row Down; press Return
wait_log "$dir/stderr.txt" 'Showing Join Network Game: ' 30 || { cat "$dir/stderr.txt"; fail "Connect to Server did not open again"; }
# Down reaches the one bookmark row, Delete asks about it; Escape answers No, and a second Escape
# at once leaves the window (Back).
press Down Delete
wait_log "$dir/stderr.txt" 'Confirm: Delete Home?' 30 || { cat "$dir/stderr.txt"; fail "the bookmark was not listed"; }
wait_log "$dir/stderr.txt" 'Showing Confirm: ' 30 || { cat "$dir/stderr.txt"; fail "the question did not show"; }
press Escape Escape
wait_log "$dir/stderr.txt" 'Confirm: No' 30 || { cat "$dir/stderr.txt"; fail "Escape did not answer No"; }
wait_log "$dir/stderr.txt" 'Closed Join Network Game$' 30 || { cat "$dir/stderr.txt"; fail "Escape did not close Join Network Game"; }

# Host Network Server, one entry up, by keys quicker than its frames: Down then Space 20 ms apart
# opens Game Settings; there Down, Tab, "15" and Return Return 40 ms apart type the tokens, end
# the typing and save. Tab, "3" and Return type Max Players, and Escape cancels the window.
row Up
act_and_wait "$dir/stderr.txt" 'Showing Start Network Game Server: ' press Return
act_and_wait "$dir/stderr.txt" 'Showing Game Settings: ' xdotool key --window "$win" --delay 20 Down space
act_and_wait "$dir/stderr.txt" 'Closed Game Settings$' press Down Tab 1 5 Return Return
act_and_wait "$dir/stderr.txt" 'Closed Start Network Game Server$' press Tab 3 Return Escape
# Again, opening on Max Players: Up to the map list, Space into it, Up on its first map out of it
# again, Down to Max Players, and Space Left Space for one player less. Then in Game Settings,
# Tab "9" and Escape Escape 40 ms apart: the first ends the typing with the tokens as they were,
# the second cancels the window; Escape then closes the host window.
act_and_wait "$dir/stderr.txt" 'Showing Start Network Game Server: ' press Return
press Up space Up Down space Left space
act_and_wait "$dir/stderr.txt" 'Showing Game Settings: ' xdotool key --window "$win" --delay 20 Down space
act_and_wait "$dir/stderr.txt" 'Closed Game Settings$' press Tab 9 Escape Escape
act_and_wait "$dir/stderr.txt" 'Closed Start Network Game Server$' press Escape

escape_from_menu; rc=$RC
[ "$rc" = 0 ] || { cat "$dir/stderr.txt"; fail "exit code $rc"; }
[ "$(od -An -tx1 "$dir/ServerList.dat" | tr -d ' \n')" = "$expected" ] || fail "ServerList.dat changed without a change"
grep -qx 'tokensCount=15' "$dir/tvl.ini" || { grep tokensCount "$dir/tvl.ini"; fail "Game Settings did not save 15 tokens"; }
grep -qx 'maxNetPlayers=2' "$dir/tvl.ini" || { grep maxNetPlayers "$dir/tvl.ini"; fail "Max Players did not take 3, then one less"; }
rm -rf "$dir"
echo "frontwindows: all checks passed"
