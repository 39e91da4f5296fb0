#pragma once
// What the rules keep program-wide, from one game to the next: the settings of tvl.ini, this
// machine's network role, the loaded map, what the assets tell the rules of their pictures and
// sounds, and the run's id counters. A new game starts the game afresh (game = GameState{},
// GameState.h) and keeps this; a test starts both afresh, this with program = ProgramState{}.
// Main thread only.
#include "sim/GameSettings.h"
#include "sim/Items.h"
#include "sim/Map.h"
#include "sim/Projectiles.h"
#include "sim/SoundNumber.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>

namespace tvl {

// What this machine is in a network game. It outlives a game: hosting or joining sets it
// before the game starts, and the network's end puts it back.
enum NetRole : int32_t {
    NoNetRole = 0,
    ClientRole = 1,
    ServerRole = 2,
};

// Sizes in pixels of the pictures the collision boxes are made from: the ship, the token and
// each item's pickup image. The game fills them from the image table when it starts; while
// they are 0 nothing overlaps.
struct GameImageSizes {
    sf::Vector2f ship;
    sf::Vector2f token;
    sf::Vector2f items[itemTypeCount];
};

// The id counters of a run, never reset between games: the first pickup of a run gets 1, the
// first player 501, the first shot 1.
struct IdCounters {
    int32_t pickupIdCounter = 0;
    uint16_t playerIdCounter = 500;
    int32_t projectileIdCounter = 0;
};

struct ProgramState {
    GameSettings gameSettings; // tvl.ini (GameSettings.h)
    int32_t netRole = NoNetRole;
    LoadedMap loadedMap; // Map.h

    GameImageSizes gameImageSizes;
    // By WeaponType (Projectiles.h).
    WeaponAssetValues weaponAssetValues[weaponTypeCount];
    // By ItemType; -1 stands for a missing sound. The Missile and the Gun have no use sound
    // (their weapons sound instead). Filled once at start-up by loadItemAssets (ItemAssets.h).
    SoundNumber itemPickupSounds[itemTypeCount] = {-1, -1, -1, -1, -1, -1, -1};
    SoundNumber itemUseSounds[itemTypeCount] = {-1, -1, -1, -1, -1, -1, -1};
    // The well-known sounds the rules report by number ("up", "Contact\BombHit"): the assets
    // fill them when the sounds load (loadGameAssets); -1 until then, and when the sound is
    // missing.
    SoundNumber upSound = -1, bombHitSound = -1;

    IdCounters idCounters;
};

extern ProgramState program;

} // namespace tvl
