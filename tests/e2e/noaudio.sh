#!/usr/bin/env bash
# The real program without an audio device: it says so once, then the menu, a game, the way back
# and the exit run without a word from SFML about OpenAL.
source "$(dirname "$0")/lib.bash"
ensure_display

dir=$(make_game_folder)
write_windowed_ini "$dir" 1024 768
start_game "$dir" ALSOFT_DRIVERS=nosuchdriver || fail "window not found"
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_log "$dir/stderr.txt" 'Showing Main Menu: ' 30 || { cat "$dir/stderr.txt"; fail "the menu did not come up"; }

# Return opens the map carousel, the next starts its map (no music says so without a device).
open_first_map "$dir/stderr.txt" || { cat "$dir/stderr.txt"; kill -9 "$pid"; fail "the map selection did not show"; }
wait_log "$dir/stderr.txt" 'Showing Game: ' 30 || { cat "$dir/stderr.txt"; kill -9 "$pid"; fail "the game did not start"; }

# Driving with nitro plays the engine, the nitro and the ambient loops, where there is sound.
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool keydown Up space
for i in $(seq 1 20); do
    sleep 0.1
    kill -0 "$pid" 2>/dev/null || break
done
xdotool keyup Up space

# "exit" in the console ends the game; Escape on the menu ends the program.
exit_game_by_console "$dir" 'Showing Main Menu: '
escape_from_menu; rc=$RC
[ "$rc" = 0 ] || { cat "$dir/stderr.txt"; fail "exit code $rc"; }

said=$(count_log "$dir/stderr.txt" 'No audio device is available')
[ "$said" = 1 ] || { cat "$dir/stderr.txt"; fail "the missing device was told $said times, not once"; }
if grep -q 'SFML: ' "$dir/stderr.txt"; then
    grep -m 12 'SFML: ' "$dir/stderr.txt"
    fail "$(count_log "$dir/stderr.txt" 'SFML: ') lines from SFML without an audio device"
fi
rm -rf "$dir"
echo "noaudio: ok"
