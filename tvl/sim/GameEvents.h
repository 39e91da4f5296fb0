#pragma once
// What a step of the simulation did that other parts tell the world about: the game plays the
// sounds (EventSounds.h) and makes the particles (EventEffects.h), the network tells the other
// machines. The rules append, and so do the network's receives between frames; the frame loop
// reads the list after a tick and after the step and empties it, keeping its storage, so a frame
// does not allocate.
#include "sim/Colour.h"
#include "sim/SoundNumber.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tvl {

enum class GameEventType : uint8_t {
    Sound,         // sound at (x, y); soundName != 0: a server has its clients play it too
    NitroSound,    // playerId's nitro burns at (x, y) this frame (a looping voice of its own)
    ItemUsed,      // playerId used item
    PickupAdded,   // a pickup of type item, pickupId, appeared at (x, y)
    PickupTaken,   // playerId took pickupId (its removal follows as PickupRemoved)
    PickupRemoved, // pickupId left the map
    TokenTaken,    // playerId took the token at (x, y) and holds count tokens
    TokenMoved,    // the token was placed anew at (x, y)
    DroneState,    // playerId's drone went up (active) or down
    WeaponFired,   // playerId fired weapon item from (x, y) along angle with inherited
                   // (vx, vy), homing on targetId, as projectileId (-1: a client's, not made yet)
    ProjectileRemoved, // projectileId left the game
    PlayerHit,     // a shot of weapon item at (vx, vy) hit playerId, whose machine applies it
    Debris,        // a debris burst (in debris): a client asks its server for it, a server
                   // tells its clients
    Smoke,         // a smoke puff at (x, y) with the smoke fields, to be shown here
    DebrisBurst,   // a debris burst like Debris, to be shown here
    ServerSound,   // the sound its server told this client to play: soundName at (x, y) as voice
                   // at volume and pitch, looked up by that hash where it is heard
};

// Debris sizes beyond this are refused: the game's largest burst is 1800 pixels.
constexpr float maxDebrisSize = 4096.0f;
// A debris particle travels at most this many pixels a second on each axis, and grows or
// shrinks at most this many. The game's fastest burst, thrown off a vehicle at the physics' top
// speed, makes under 1500, and its fastest growing 2400; one far beyond it leaves the map at
// once and, alive long enough, runs its position out of range, or after one long frame is of
// absurd or infinite size.
constexpr float maxDebrisTravel = 65536.0f;

// A debris particle's velocity is its burst's scaled by this, for u in [0, 1): 0.8 .. 1.2.
inline float debrisSpeedScale(float u)
{
    return 0.8f + 0.4f * u;
}

// A smoke puff as the rules let it off (spawnSmoke's settings): velocity in wind units a second,
// size in pixels; growth, fade and alphaScale shape its life.
struct SmokeFields {
    sf::Vector2f velocity{}, size{};
    Colour colour{};
    float growth = 0.3f, fade = 1.0f, alphaScale = 0.25f;
};

// A debris burst, as the rules set it off, the packets carry it and spawnDebris makes it: at
// position, velocity in wind units a second, sizes in pixels, growing at growthRate pixels a
// second from size towards maxSize (only its x counts), fading by alphaScale as it grows.
struct DebrisFields {
    sf::Vector2f position{}, velocity{}, size{}, maxSize{};
    Colour colour{};
    float growthRate = 0.0f, alphaScale = 0.0f;
};

struct GameEvent {
    GameEventType type = GameEventType::Sound;
    uint16_t playerId = 0;
    bool active = false;
    int32_t item = 0; // an ItemType, or a WeaponType for the weapon events
    int32_t pickupId = 0;
    int32_t projectileId = 0;
    int16_t targetId = -1;
    float angle = 0.0f; // radians
    float vx = 0.0f, vy = 0.0f;
    int32_t count = 0;
    float x = 0.0f, y = 0.0f;
    SoundNumber sound = -1;
    uint32_t soundName = 0; // hashName of the sound's name
    // ServerSound only: what the server's PlaySound asked for.
    std::string voice;
    float volume = 1.0f, pitch = 1.0f;
    // Debris and DebrisBurst only.
    DebrisFields debris;
    // Smoke only.
    SmokeFields smoke;
};

using GameEventList = std::vector<GameEvent>;

// Appends to game.events (GameState.h).
void reportEvent(const GameEvent& event);
// The Sound event: sound at (x, y); soundName != 0 has a server's clients play it too.
void reportSound(SoundNumber sound, float x, float y, uint32_t soundName = 0);
// The DroneState event: playerId's drone went up (active) or down.
void reportDroneState(uint16_t playerId, bool active);
// The Smoke event: a puff at position.
void reportSmoke(const sf::Vector2f& position, const SmokeFields& smoke);

// Whether a debris burst may be made: every value finite, sizes 0 .. maxDebrisSize and
// maxSize.x above 0 (its life divides by it), and the particle built from it within range: at
// the widest speed scale, 16 pixels a wind unit, it travels at most maxDebrisTravel, and it
// grows or shrinks by at most maxDebrisTravel pixels a second (|growthRate|).
bool debrisFieldsSound(const DebrisFields& debris);

// A debris burst: nothing unless debrisFieldsSound. Relayed (the rules' bursts, and what a
// client asks its server for), it goes where the game sends it: in a network game a client
// only asks its server (a Debris event), a server shows it (a DebrisBurst event) and tells its
// clients (a Debris event); any other game only shows it. Not relayed (what a server told its
// client), it is only shown.
void reportDebrisBurst(const DebrisFields& debris, bool relay = true);

} // namespace tvl
