#pragma once
// The items' pictures and sounds, looked up once at start-up: the pictures for the drawing side
// (assetNumbers.itemImageNumbers, GameAssets.h), the sounds into the rules' tables
// (program.itemPickupSounds and itemUseSounds, ProgramState.h).

namespace tvl {

// Looks up all images, then the pickup sounds, then the use sounds; each missing one is
// reported once.
void loadItemAssets();

} // namespace tvl
