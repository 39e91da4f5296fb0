#!/bin/bash
# Fails when an include runs back up the layer graph, printing each offending include with the
# chain of headers that reaches it.
#   framework (kvui3/Source): platform <- core <- {graphics, audio} <- ui <- app <- dialogs
#   game (tvl): sim <- assets <- view <- net <- frontend <- program
#     sim sees only core and platform of the framework (not their keyboard, input, frame,
#     window or clock headers), and of SFML only System and the colour value (the settings
#     files read colours as sf::Color); assets adds graphics and audio; view sees the whole
#     framework; net, above view, sees only sim, core and platform, and of SFML only System,
#     Network and the colour value; frontend and program see everything below them.
# Every source and header is run through the preprocessor as the build includes it, so an
# include counts wherever it resolves: through other headers, SFML's umbrella headers and
# relative paths alike.
# Usage: check_layers.sh SOURCE_ROOT   (CXX picks the compiler; g++ by default)
set -euo pipefail
root=${1:?source root}
cd "$root"
cxx=${CXX:-g++}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One hierarchy file a source: "= file" then the preprocessor's ". header" lines (-H), or
# "! file: message" when the file does not preprocess.
find kvui3/Source tvl -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
xargs -0 -P "$(nproc)" -n 16 bash -c '
    cxx=$1 out=$2; shift 2
    for f; do
        log="$out/$(printf %s "$f" | tr / _)"
        { printf "= %s\n" "$f"
          if ! err=$("$cxx" -std=c++20 -E -H -o /dev/null -x c++ \
                     -I kvui3/Source -I tvl -I /usr/include/imgui "$f" 2>&1); then
              printf "! %s: %s\n" "$f" "$(printf %s "$err" | grep -m1 error)"
          fi
          printf "%s\n" "$err" | grep -E "^\.+ " || true
        } > "$log"
    done' _ "$cxx" "$out"

find "$out" -type f -print0 | sort -z | xargs -0 cat |
awk '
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
    # Of SFML, the modules (or single headers) each game layer below the whole framework may
    # use; Config always.
    sfml["sim"] = "System Graphics/Color.hpp Graphics/Export.hpp"
    sfml["assets"] = "System Graphics Audio Window"
    sfml["net"] = "System Network Graphics/Color.hpp Graphics/Export.hpp"
    # Headers of an allowed folder that sim still may not read: the keys, the input sample,
    # the frame time and tick, the window, the clocks.
    denied["sim"] = "core/Keyboard.h core/Input.h core/FrameUpdate.h core/Framework.h core/Time.h platform/Clock.h"
    bad = 0
}
# "kvui3/Source/core/X.h" -> "core", "tvl/sim/X.cpp" -> "sim"; "" outside our trees.
function folder(p,   part, n) {
    n = split(p, part, "/")
    if (part[1] == "tvl" && n >= 3) return part[2]
    if (part[1] == "kvui3" && part[2] == "Source" && n >= 4) return part[3]
    return ""
}
# Folds "a/b/../c" and "./" so a relative include names the file it reaches.
function normal(p,   part, n, i, k, keep, lead) {
    lead = (substr(p, 1, 1) == "/") ? "/" : ""
    n = split(p, part, "/"); k = 0
    for (i = 1; i <= n; i++) {
        if (part[i] == "." || part[i] == "") continue
        if (part[i] == ".." && k > 0 && keep[k] != "..") { k--; continue }
        keep[++k] = part[i]
    }
    p = lead
    for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") keep[i]
    return p
}
function short(p) { sub(/^(kvui3\/Source|tvl)\//, "", p); sub(/^\/usr\/include\//, "", p); return p }
# Why the file`s layer may not reach header h, or "" when it may.
function refusal(h,   to, mod, hdr) {
    if (h ~ /^\/usr\/include\/SFML\//) {
        if (!(from in sfml)) return ""
        hdr = h; sub(/^\/usr\/include\/SFML\//, "", hdr)
        mod = hdr; sub(/[\/.].*/, "", mod)
        if (mod == "Config" || index(" " sfml[from] " ", " " mod " ") > 0) return ""
        if (index(" " sfml[from] " ", " " hdr " ") > 0) return ""
        return from " may not include SFML " mod
    }
    to = folder(h)
    if (to == "") return ""
    if ((from in denied) && index(" " denied[from] " ", " " short(h) " ") > 0)
        return from " may not include " short(h)
    if (to == from || index(" " rule[from] " ", " " to " ") > 0) return ""
    return from " may not include " to
}
/^= / {
    file = $2; from = folder(file); skip = 0
    if (from != "" && !(from in rule)) { print file ": folder \"" from "\" has no place in the layers"; bad = 1 }
    if (!(from in rule)) from = ""               # tvl/main.cpp: the executable sits above all
    next
}
/^! / { print substr($0, 3); bad = 1; next }
from != "" {
    depth = length($1); h = $0; sub(/^\.+ /, "", h)
    if (h !~ /^\//) h = normal(h)
    chain[depth] = short(h)
    if (skip && depth > skip) next               # beneath an include already reported
    skip = 0
    why = refusal(h)
    if (why == "") next
    via = chain[1]; for (i = 2; i <= depth; i++) via = via " > " chain[i]
    print file ": " why " (" via ")"
    bad = 1; skip = depth
}
END {
    if (!bad) print "layers: no include runs up the graph"
    exit bad
}'
