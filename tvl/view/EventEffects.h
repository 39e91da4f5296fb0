#pragma once
// The game's events as particles: the smoke and debris the rules let off, made here in the
// events' order. Main thread only.
#include "sim/GameEvents.h"

#include <cstddef>

namespace tvl {

// Makes the Smoke and DebrisBurst events from index from on (spawnSmoke, spawnDebris: the rules
// have routed the bursts already).
void spawnEventEffects(const GameEventList& events, size_t from = 0);

} // namespace tvl
