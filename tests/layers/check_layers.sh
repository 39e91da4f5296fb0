#!/bin/bash
# Fails when an include runs back up the layer graph, printing each offending include.
#   framework (kvui3/Source): platform <- core <- {graphics, audio} <- ui <- app <- dialogs
#   game (tvl): sim <- assets <- view <- net <- frontend <- program
#     sim sees only core and platform of the framework (not their keyboard, input, frame,
#     window or clock headers), and of SFML only System; assets adds graphics and audio;
#     view sees the whole framework; net, above view, sees only sim, core and platform, and of
#     SFML only System and Network; frontend and program see everything below them.
# Usage: check_layers.sh SOURCE_ROOT
set -euo pipefail
root=${1:?source root}
cd "$root"

# Every "folder/File.h" and <SFML/Part/...> include of the two trees, as path:line:include.
grep -rnoE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^/"]+/[^"]*"|<SFML/[^/>]+/)' kvui3/Source tvl |
awk -F: '
BEGIN {
    fw = "platform core graphics audio ui app dialogs"
    rule["platform"] = ""
    rule["core"] = "platform"
    rule["graphics"] = "core platform"
    rule["audio"] = "core platform"
    rule["ui"] = "graphics audio core platform"
    rule["app"] = "ui graphics audio core platform"
    rule["dialogs"] = "app ui graphics audio core platform"
    rule["sim"] = "core platform"
    rule["assets"] = "sim graphics audio core platform"
    rule["view"] = "assets sim " fw
    rule["net"] = "sim core platform"
    rule["frontend"] = "net view assets sim " fw
    rule["program"] = "frontend net view assets sim " fw
    # Of SFML, what each game layer below the whole framework may use.
    sfml["sim"] = "System"
    sfml["assets"] = "System Graphics Audio Window"
    sfml["net"] = "System Network"
    # Headers of an allowed folder that sim still may not read: the keys, the input sample,
    # the frame time and tick, the window, the clocks.
    denied["sim"] = "core/Keyboard.h core/Input.h core/FrameUpdate.h core/Framework.h core/Time.h platform/Clock.h"
    bad = 0
}
{
    n = split($1, part, "/")
    from = (part[1] == "tvl") ? part[2] : part[3]
    inc = $3
    if (n < 3 && part[1] == "tvl") next          # tvl/main.cpp: the executable sits above all
    if (!(from in rule)) { print $1 ": folder \"" from "\" has no place in the layers"; bad = 1; next }
    if (inc ~ /<SFML\//) {
        sub(/.*<SFML\//, "", inc); sub(/\/$/, "", inc)
        if ((from in sfml) && index(" " sfml[from] " ", " " inc " ") == 0) {
            print $1 ":" $2 ": " from " may not include SFML " inc
            bad = 1
        }
        next
    }
    sub(/^[^"]*"/, "", inc); sub(/"$/, "", inc)   # folder/File.h
    to = inc; sub(/\/.*/, "", to)
    if ((from in denied) && index(" " denied[from] " ", " " inc " ") > 0) {
        print $1 ":" $2 ": " from " may not include " inc
        bad = 1
        next
    }
    if (!(to in rule) || to == from) next       # a library, or the folder itself
    if (index(" " rule[from] " ", " " to " ") == 0) {
        print $1 ":" $2 ": " from " may not include " to
        bad = 1
    }
}
END {
    if (!bad) print "layers: no include runs up the graph"
    exit bad
}'
