#pragma once
// The item types a pickup gives, their display names, and the sound numbers the rules report
// for each item (filled once at start-up by loadItemAssets, ItemAssets.h).
#include "sim/SoundNumber.h"

#include <cstdint>
#include <string>

namespace tvl {

// Values outside 0 .. 6 can arrive (from the network, from files): every reader checks.
enum ItemType : int32_t {
    Nitro = 0,
    Missile = 1,
    Bomb = 2,
    EMP = 3,
    TimeWarp = 4,
    Gun = 5,
    Drone = 6,
};
constexpr int itemTypeCount = 7;

// "Nitro", "Missile", "Bomb", "EMP", "Time Warp", "Gun", "Drone"; "Unknown Item" for any
// other value.
std::string itemName(ItemType type);

// Indexed by ItemType; -1 stands for a missing sound. The Missile and the Gun have no use
// sound (their weapons sound instead).
extern SoundNumber itemPickupSounds[itemTypeCount];
extern SoundNumber itemUseSounds[itemTypeCount];

} // namespace tvl
