#pragma once
// What the shots look like and sound like, by WeaponType: the picture, smoke and light the
// drawing side gives each kind (ProjectileDrawing.h), and the start-up step that gives the rules
// their hit boxes and sounds (program.weaponAssetValues, ProgramState.h).
#include "sim/Projectiles.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>

namespace tvl {

struct ProjectileLook {
    const int32_t* image; // the well-known image number (GameAssets.h), looked up at load
    float scale;          // on the image, when drawn and for the hit box
    bool smokeTrail;
    sf::Vector2f puffSize;
    sf::Color puffColour;
    sf::Vector2f lightHalfSize; // (0, 0): the image's own size
    sf::Color lightColour;
    const char* fireSound;
    const char* hitSound;
};

// type must be a WeaponType value (0 .. weaponTypeCount - 1).
const ProjectileLook& projectileLook(WeaponType type);

// Fills program.weaponAssetValues: each hit box from its image as the image table holds it now,
// the fire and hit sounds by name (a missing one is not reported: it stays -1) and the hit
// sound's name hash. loadGameAssets runs it after the well-known images; a test that makes its
// own images runs it after them.
void loadProjectileAssets();

} // namespace tvl
