#pragma once
// The game's events as sounds: what the frame loop hears of a step. Main thread only.
#include "sim/GameEvents.h"

namespace tvl {

// The frame's sounds: the listener follows the local player (while the game runs), then
// every sound event from index from on is played here (a ServerSound by its name's hash).
void playEventSounds(const GameEventList& events, size_t from = 0);

} // namespace tvl
