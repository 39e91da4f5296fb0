#!/usr/bin/env bash
# A flood of shots heard by the host: a peer on 127.0.0.1 joins its game and fires the pulse
# cannon 2,000 times, far more shots than there are voices. The sounds past the voices are
# refused, those that rang give their sources back, and the way back to the menu (its music) and
# the exit bring no SFML line about OpenAL.
source "$(dirname "$0")/lib.bash"
ensure_display
source "$(dirname "$0")/netlib.bash"

host=$(player_folder Hoster)
start_player "$host" ""; hp=$p; hw=$w
choose_menu_entry "$hw" "$host" 1 "Host Network Server" || { cat "$host/stderr.txt"; fail "the host window did not open"; }
press_and_wait "$hw" Return "$host" "Local server listening on UDP port $port" ||
    { cat "$host/stderr.txt"; fail "the host did not start its server"; }
wait_log "$host/stderr.txt" 'Showing Game: ' 30 || { cat "$host/stderr.txt"; fail "the host's game showed no frame"; }

# The peer: ConnectRequest, then once accepted 2,000 FireWeapon (pulse cannon from (300, 300)),
# then Leave. Integers go in network order, floats as SFML writes them (as stored).
python3 - "$port" <<'EOF' || fail "the flooding peer was not accepted"
import socket, struct, sys, time
server = ("127.0.0.1", int(sys.argv[1]))
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
s.settimeout(0.5)
name = b"Flooder"
s.sendto(struct.pack(">iI", 2, len(name)) + name + bytes([200, 10, 10]), server)
accepted = False
end = time.time() + 30
while not accepted and time.time() < end:
    try:
        accepted = struct.unpack(">i", s.recvfrom(65536)[0][:4])[0] == 4
    except socket.timeout:
        pass
if not accepted:
    sys.exit(1)
shot = struct.pack(">ii", 17, 0) + struct.pack("<5f", 300.0, 300.0, 90.0, 0.0, 0.0) + struct.pack(">h", -1)
for i in range(2000):
    s.sendto(shot, server)
    if i % 50 == 49:
        time.sleep(0.02)  # within what the host's socket holds between two ticks
s.sendto(struct.pack(">i", 14), server)
EOF
wait_log "$host/stderr.txt" 'Flooder has left the game' 30 || { cat "$host/stderr.txt"; fail "the host did not hear the peer leave"; }
grep -q 'Fired pulse cannon' "$host/stderr.txt" || { cat "$host/stderr.txt"; fail "the host fired none of the peer's shots"; }

leave_game "$hw" "$host" 1 || { cat "$host/stderr.txt"; fail "the host could not end its game"; }
wait_log_count "$host/stderr.txt" "$menu_music" 2 20 || { cat "$host/stderr.txt"; fail "no menu music after the game"; }
quit_from_menu "$hp" "$hw"

if grep -q 'SFML: ' "$host/stderr.txt"; then
    grep -m 12 'SFML: ' "$host/stderr.txt"
    fail "$(count_log "$host/stderr.txt" 'SFML: ') lines from SFML after the flood"
fi
rm -rf "$host"
echo "soundflood: ok"
