/*
 * Resolves each item type's picture and sounds to numbers once, from a fixed table of names
 * indexed by item type, writing the image numbers into assetNumbers and the sound numbers into
 * program's per-item pickup and use tables.
 */
#include "assets/ItemAssets.h"

#include "assets/GameAssets.h"
#include "assets/Images.h"
#include "audio/Audio.h"
#include "sim/ProgramState.h"

namespace tvl {

namespace {

struct ItemAssetNames {
    const char* image;
    const char* pickupSound;
    const char* useSound; // nullptr: none
};

// Row i belongs to item type i: loadItemAssets reads this array by position only, so the rows must
// stay in item type order.
const ItemAssetNames itemAssetNames[itemTypeCount] = {
    {"Nitro.png", "Items\\Pickup\\Nitro", "Items\\Use\\Nitro"},
    {"Missile.png", "Items\\Pickup\\Missile", nullptr},
    {"Bomb.png", "Items\\Pickup\\Bomb", "Items\\Use\\Bomb"},
    {"EMP.png", "Items\\Pickup\\EMP", "Items\\Use\\EMP"},
    {"TimeWarp.png", "Items\\Pickup\\TimeWarp", "Items\\Use\\TimeWarp"},
    {"Gun.png", "Items\\Pickup\\Gun", nullptr},
    {"Drone.png", "Items\\Pickup\\Drone", "Items\\Use\\Drone"},
};

} // namespace

void loadItemAssets()
{
    for (int i = 0; i < itemTypeCount; i++)
        assetNumbers.itemImageNumbers[i] = getImageNumber(itemAssetNames[i].image, true);
    for (int i = 0; i < itemTypeCount; i++)
        program.itemPickupSounds[i] = kv::Audio::getSoundNumber(itemAssetNames[i].pickupSound, true);
    for (int i = 0; i < itemTypeCount; i++) {
        const char* use = itemAssetNames[i].useSound;
        // A null use sound is stored as -1 without a lookup, so no missing-sound report is printed
        // for item types that have no use sound.
        program.itemUseSounds[i] = use ? kv::Audio::getSoundNumber(use, true) : -1;
    }
}

} // namespace tvl
