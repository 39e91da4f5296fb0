#include "sim/Items.h"

namespace tvl {

SoundNumber itemPickupSounds[itemTypeCount] = {-1, -1, -1, -1, -1, -1, -1};
SoundNumber itemUseSounds[itemTypeCount] = {-1, -1, -1, -1, -1, -1, -1};

namespace {

const char* const itemDisplayNames[itemTypeCount] = {"Nitro", "Missile", "Bomb", "EMP",
                                                     "Time Warp", "Gun", "Drone"};

} // namespace

std::string itemName(ItemType type)
{
    if (type < 0 || type >= itemTypeCount)
        return "Unknown Item";
    return itemDisplayNames[type];
}

} // namespace tvl
