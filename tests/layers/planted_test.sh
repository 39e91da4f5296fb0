#!/bin/bash
# The layer check must see an include however it is written: each row plants one line in a copy
# of the tree and expects the check to fail with the row's message; the unplanted copy passes.
# Usage: planted_test.sh SOURCE_ROOT
set -uo pipefail
root=$(cd "${1:?source root}" && pwd)
check="$root/tests/layers/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/kvui3"
cp -r "$root/kvui3/Source" "$tree/kvui3/"
cp -r "$root/tvl" "$tree/"

# file | line planted at its top | what the check must print
cases=(
  'tvl/sim/GameRules.cpp|#include <SFML/Graphics.hpp>|tvl/sim/GameRules.cpp: sim may not include SFML Graphics'
  'tvl/sim/GameRules.cpp|#include "../view/Effects.h"|tvl/sim/GameRules.cpp: sim may not include view'
  'tvl/sim/Colour.h|#include "sim/../../kvui3/Source/core/Keyboard.h"|tvl/sim/Colour.h: sim may not include core/Keyboard.h'
  'tvl/net/Packets.cpp|#include "view/Effects.h"|tvl/net/Packets.cpp: net may not include view'
  'kvui3/Source/core/Random.h|#include <SFML/Window/Keyboard.hpp>|tvl/sim/GameState.h: sim may not include SFML Window (core/Random.h > SFML/Window/Keyboard.hpp)'
)

failed=0
if ! out=$(bash "$check" "$tree" 2>&1); then
  echo "the unplanted tree fails:"; echo "$out"; failed=1
fi
for row in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$row"
  cp "$tree/$file" "$tree/$file.orig"
  { echo "$line"; cat "$tree/$file.orig"; } > "$tree/$file"
  out=$(bash "$check" "$tree" 2>&1); rc=$?
  mv "$tree/$file.orig" "$tree/$file"
  if [ $rc -eq 0 ] || ! grep -qF -- "$want" <<<"$out"; then
    echo "planted '$line' in $file: expected a failure naming: $want"; echo "$out" | head -5
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "layers: every planted include fails the check"
exit $failed
