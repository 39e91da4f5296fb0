#pragma once
// The items' pictures and sounds, looked up once at start-up: the pictures for the drawing side,
// the sounds into the rules' tables (program.itemPickupSounds and itemUseSounds, ProgramState.h).
#include "sim/Items.h"

#include <cstdint>

namespace tvl {

// Indexed by ItemType; image 0 (the placeholder) stands for a missing one.
extern int32_t itemImageNumbers[itemTypeCount];

// Looks up all images, then the pickup sounds, then the use sounds; each missing one is
// reported once.
void loadItemAssets();

} // namespace tvl
