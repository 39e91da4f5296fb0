/*
 * Maps an item type to its display name through a table indexed by the enum value, after a range
 * check.
 */
#include "sim/Items.h"

namespace tvl {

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
