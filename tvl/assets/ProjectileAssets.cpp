/*
 * Holds the fixed look of each weapon type and, at start-up, turns it into the rules' per-weapon
 * values: a hit box from the image's current size times the look's scale, the fire and hit sound
 * numbers, and the hash of the hit sound's name.
 */
#include "assets/ProjectileAssets.h"

#include "assets/GameAssets.h"
#include "assets/Images.h"
#include "audio/Audio.h"
#include "core/Hash.h"
#include "sim/ProgramState.h"

namespace tvl {

namespace {

// Rows follow WeaponType order. The image fields point at assetNumbers members, so the image
// numbers are read when the loader runs, not when this table is built.
const ProjectileLook projectileLooks[weaponTypeCount] = {
    {&assetNumbers.energyPulseImageNumber, 1.0f, false, {}, {}, {64.0f, 64.0f}, sf::Color(255, 255, 0, 255),
     "Weapons\\PulseCannon", "Contact\\LaserHit"},
    {&assetNumbers.dronePulseImageNumber, 0.75f, false, {}, {}, {32.0f, 32.0f}, sf::Color(255, 0, 0, 255),
     "Weapons\\DronePulseFire", "Contact\\LaserHit"},
    {&assetNumbers.missileImageNumber, 0.5f, true, {4.0f, 4.0f}, sf::Color(230, 230, 230, 255), {0.0f, 0.0f},
     sf::Color(255, 255, 255, 255), "Weapons\\Missile", "Contact\\MissileHit"},
};

} // namespace

const ProjectileLook& projectileLook(WeaponType type)
{
    return projectileLooks[static_cast<int>(type)];
}

void loadProjectileAssets()
{
    for (int i = 0; i < weaponTypeCount; ++i) {
        const ProjectileLook& look = projectileLooks[i];
        WeaponAssetValues& values = program.weaponAssetValues[i];
        // With a 64 x 64 energy pulse image and scale 1.0 the hit box is 64 x 64; the same image
        // at the missile's 0.5 would give 32 x 32. An image number not in use gives 0 x 0.
        const sf::Vector2f size = imageSize(*look.image) * look.scale;
        values.hitWidth = size.x;
        values.hitHeight = size.y;
        values.fireSound = kv::Audio::getSoundNumber(look.fireSound, false);
        values.hitSound = kv::Audio::getSoundNumber(look.hitSound, false);
        values.hitSoundName = kv::hashName(look.hitSound);
    }
}

} // namespace tvl
