#pragma once
// The item types a pickup gives and their display names; the sound numbers the rules report
// for each item are program.itemPickupSounds and itemUseSounds (ProgramState.h).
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

} // namespace tvl
