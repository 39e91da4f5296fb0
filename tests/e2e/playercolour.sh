#!/usr/bin/env bash
# A new colour picked in Player Options with the mouse, as a player would, drives the local
# vehicle in the next game: its pixels on screen carry the colour, and tvl.ini keeps it.
source "$(dirname "$0")/lib.bash"
ensure_display

# "r g b" of the pixel at x y of a picture.
pixel() {
    convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)] %[fx:int(255*p{'"$2,$3"'}.g)] %[fx:int(255*p{'"$2,$3"'}.b)]' info:
}
# How many pixels of the w x h box at x y of a picture lie within 40 of "r g b" on every channel
# (each txt row starts with the pixel's x and y, then its channels).
count_near() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 r=$6 g=$7 b=$8
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
        awk -v r="$r" -v g="$g" -v b="$b" -F'[(),]' 'NR > 1 {
            dr = $3 - r; dg = $4 - g; db = $5 - b
            if (dr < 40 && dr > -40 && dg < 40 && dg > -40 && db < 40 && db > -40) n++
        } END { print n + 0 }'
}
click_at() { xdotool mousemove --window "$win" "$1" "$2" click --window "$win" 1; }
# True when "r g b" is the picked red.
is_red() { [ "$1" -gt 150 ] && [ "$2" -lt 90 ] && [ "$3" -lt 90 ]; }
# Pictures the screen as $SHOTS/$1.png and runs the check $2... on it until it holds, up to 60 s:
# the program logs a window before the frame that shows it.
wait_screen() {
    local shot=$SHOTS/$1.png deadline=$((SECONDS + 60))
    shift
    while :; do
        import -window root "$shot" 2>/dev/null || true
        "$@" "$shot" && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.25
    done
}
picker_red() { read -r r g b <<< "$(pixel "$1" "$pick_x" "$pick_y")"; is_red "$r" "$g" "$b"; }
swatch_red() {
    read -r sr sg sb <<< "$(pixel "$1" $(((1024 - 420) / 2 + 175)) $(((768 - 300) / 2 + 147)))"
    is_red "$sr" "$sg" "$sb"
}
vehicle_shown() { near=$(count_near "$1" 0 60 1024 708 "$sr" "$sg" "$sb"); [ "$near" -ge 20 ]; }

dir=$(make_game_folder)
log=$dir/stderr.txt
write_windowed_ini "$dir" 1024 768
# So many tokens that the computer cannot win (and end the game) while the screenshots are taken.
printf '[user]\nplayerName=Painter\n[game]\ntokensCount=500\n' > "$dir/tvl.ini"
park_pointer
start_game "$dir" || fail "window not found"
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_log "$dir/stderr.txt" 'Showing Main Menu: ' 30 || { cat "$dir/stderr.txt"; fail "the menu did not come up"; }
# Moved once the menu is up: the program centres its new window itself.
xdotool windowmove "$win" 0 0 2>/dev/null || true

# Player Options, the fourth entry.
for i in 1 2 3; do key_and_wait "$log" 'Menu cursor: ' Down; done
key_and_wait "$log" 'Showing Multiplayer Options: ' Return

# Change sits right of the swatch in the 420 x 300 window centred in 1024 x 768; the picker
# opens at the pointer, its saturation/value square 8 pixels in, hue red for the grey it starts at.
change_x=$(((1024 - 420) / 2 + 305)); change_y=$(((768 - 300) / 2 + 147))
# A loaded machine may take the click before the window's first frame has placed the button.
for attempt in 1 2 3 4 5; do
    click_at "$change_x" "$change_y"
    wait_log "$log" 'Showing Player Colour: ' 6 && break
done
wait_log "$log" 'Showing Player Colour: ' 1 || { cat "$log"; fail "Change did not open the picker"; }
pick_x=$((change_x + 8 + 230)); pick_y=$((change_y + 8 + 15))
wait_screen playercolour-picker picker_red || fail "no red square under the pointer ($r $g $b)"
click_at "$pick_x" "$pick_y"
import -window root "$SHOTS/playercolour-picked.png" 2>/dev/null || true
# Enter takes the colour, and Enter again is Done.
key_and_wait "$log" 'Closed Player Colour$' Return
wait_screen playercolour-options swatch_red || fail "the swatch did not take the colour ($sr $sg $sb)"
echo "swatch: $sr $sg $sb (pick $r $g $b)"
key_and_wait "$log" 'Closed Multiplayer Options$' Return

# Back on the menu at Player Options: up to the first entry, then the carousel starts its map.
for i in 1 2 3; do key_and_wait "$log" 'Menu cursor: ' Up; done
start_single_player "$dir"

# Nothing else on the grass map is that red (the computer's vehicle is brown); below the HUD.
wait_screen playercolour-game vehicle_shown || fail "the vehicle does not show the picked colour ($near pixels)"
echo "pixels near the colour in the game: $near"

# Leave the game, then quit from the menu: tvl.ini keeps the colour.
xdotool key --window "$win" Escape
wait_log "$dir/stderr.txt" 'Confirm: End game and return to menu?' 30 || { cat "$log"; fail "Escape did not ask to end the game"; }
xdotool key --window "$win" Return
wait_log_count "$log" 'Showing Main Menu: ' 2 30 || { cat "$log"; fail "no menu after the game"; }
escape_from_menu; rc=$RC
[ "$rc" = 0 ] || { cat "$dir/stderr.txt"; fail "exit code $rc"; }
saved=$(grep '^playerColour=' "$dir/tvl.ini" | cut -d= -f2)
IFS=, read -r ir ig ib ia <<< "$saved"
is_red "$ir" "$ig" "$ib" || fail "tvl.ini holds playerColour=$saved"
rm -rf "$dir"
echo "playercolour: ok"
