#!/usr/bin/env bash
# A host whose program ends while a joiner plays tells it so: closing the window (the window
# manager's close, then Yes) and SIGTERM take the same road, and on it the server sends its
# shutdown. The joiner leaves at once and says "Server disconnected", where a silent server
# would have kept it waiting 30 s first.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/netlib.bash"
ensure_display

# The host in folder $1 starts its program and its server; sets hp and hw.
host_server() {
    start_player "$1" "${2:-}"; hp=$p; hw=$w
    choose_menu_entry "$hw" "$1" 1 "Host Network Server" || { cat "$1/stderr.txt"; fail "the host window did not open"; }
    press_and_wait "$hw" Return "$1" "Local server listening on UDP port $port" ||
        { cat "$1/stderr.txt"; fail "the host did not start its server"; }
}

# The joiner (folder $1, window $2), in its $3-th game, was told the server went: it left as
# soon as the server said so, not after the silence ran out, and Return brings its menu back.
told_server_went() {
    local d=$1 w=$2 n=$3
    wait_log_count "$d/stderr.txt" 'Message: Server disconnected' "$n" 25 || { cat "$d/stderr.txt"; fail "the joiner was not told the server went"; }
    ! grep -q 'Losing connection to server (no response for [3-9][0-9] seconds)' "$d/stderr.txt" ||
        fail "the joiner waited out the silence instead of hearing the server's shutdown"
    close_server_gone "$d" "$w" $((n + 1)) || fail "the joiner is not back in the menu after the server went"
}

host=$(player_folder Hoster)
host_server "$host"
joiner=$(player_folder Joiner)
start_player "$joiner" "$hw" 640; jp=$p; jw=$w
join_server "$joiner" "$jw" 2 1
wait_log "$joiner/stderr.txt" 'Connection accepted' 20 || { cat "$joiner/stderr.txt"; fail "the joiner was not accepted"; }
wait_log "$host/stderr.txt" 'Joiner has joined the game' 20 || { cat "$host/stderr.txt"; fail "the host did not see the joiner"; }

# The window manager's close. While the host asks, its network goes on: a line the joiner says
# reaches the host and comes back through it. Then Yes.
ask_to_close "$host/stderr.txt" "$hw" || { cat "$host/stderr.txt"; fail "closing the host's window asked nothing"; }
xdotool windowfocus --sync "$jw" 2>/dev/null || true
act_and_wait "$joiner/stderr.txt" 'Showing Console: ' xdotool key --window "$jw" grave
xdotool type --window "$jw" --delay 40 'say "while the host asks"'
xdotool key --window "$jw" Return
wait_log "$host/stderr.txt" ': while the host asks$' 15 || { cat "$host/stderr.txt"; fail "the asking host did not hear the line said"; }
wait_log "$joiner/stderr.txt" ': while the host asks$' 15 || { cat "$joiner/stderr.txt"; fail "the asking host did not send the line on"; }
act_and_wait "$joiner/stderr.txt" 'Closed Console$' xdotool key --window "$jw" grave
grep -q 'Confirm: \(Yes\|No\)$' "$host/stderr.txt" && fail "the host's question was answered before Yes"
answer_close "$host/stderr.txt" "$hw" yes
wait_exit "$hp" 20; [ "$RC" = 0 ] || { cat "$host/stderr.txt"; fail "the host's close: exit code $RC"; }
grep -q 'Shutdown server' "$host/stderr.txt" || { cat "$host/stderr.txt"; fail "the host did not shut its server down on the close road"; }
told_server_went "$joiner" "$jw" 1
import -window root "$SHOTS/netclose-server-closed.png" 2>/dev/null || true

# Again, with SIGTERM to the host.
wait_log_count "$joiner/stderr.txt" 'Showing Main Menu: ' 2 30 || { cat "$joiner/stderr.txt"; fail "the joiner's menu was not drawn"; }
host_server "$host" "$jw"
join_server "$joiner" "$jw" 0 2
wait_log_count "$joiner/stderr.txt" 'Connection accepted' 2 20 || { cat "$joiner/stderr.txt"; fail "the joiner was not accepted again"; }
wait_log "$host/stderr.txt" 'Joiner has joined the game' 20 || { cat "$host/stderr.txt"; fail "the host did not see the joiner again"; }
kill -s TERM "$hp"
wait_exit "$hp" 20; [ "$RC" = 0 ] || { cat "$host/stderr.txt"; fail "SIGTERM: exit code $RC"; }
grep -q 'Shutdown server' "$host/stderr.txt" || { cat "$host/stderr.txt"; fail "the host did not shut its server down on SIGTERM"; }
told_server_went "$joiner" "$jw" 2

# Again, with the host's window destroyed from outside, and then with its connection to the
# display cut (xkill): the same road, where Xlib alone would end the program with code 1.
round=2
for cut in "$XCLOSE --destroy" "xkill -id"; do
    round=$((round + 1))
    wait_log_count "$joiner/stderr.txt" 'Showing Main Menu: ' "$round" 30 || { cat "$joiner/stderr.txt"; fail "the joiner's menu was not drawn"; }
    host_server "$host" "$jw"
    join_server "$joiner" "$jw" 0 "$round"
    wait_log_count "$joiner/stderr.txt" 'Connection accepted' "$round" 20 || { cat "$joiner/stderr.txt"; fail "the joiner was not accepted ($cut)"; }
    wait_log "$host/stderr.txt" 'Joiner has joined the game' 20 || { cat "$host/stderr.txt"; fail "the host did not see the joiner ($cut)"; }
    $cut "$hw" > /dev/null
    wait_exit "$hp" 20; [ "$RC" = 0 ] || { cat "$host/stderr.txt"; fail "$cut: exit code $RC"; }
    grep -q 'Shutdown server' "$host/stderr.txt" || { cat "$host/stderr.txt"; fail "the host did not shut its server down ($cut)"; }
    told_server_went "$joiner" "$jw" "$round"
done

quit_from_menu "$jp" "$jw"
rm -rf "$host" "$joiner"
echo "netclose: all checks passed"
