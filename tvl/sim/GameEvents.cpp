/*
 * Builds GameEvent records and appends them to game.events, the list the frame loop later drains.
 * Each report function fills only the fields its event type uses, leaves the rest at their
 * defaults, and hands the record to reportEvent. A debris burst must first pass debrisFieldsSound.
 * reportDebrisBurst then uses the relay flag, the game type and the network role to decide whether
 * to emit a local DebrisBurst, a networked Debris, or both.
 */
#include "sim/GameEvents.h"

#include "sim/GameState.h"
#include "sim/ProgramState.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tvl {

namespace {

bool finiteAll(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

bool isDebrisSize(float v)
{
    return v >= 0.0f && v <= maxDebrisSize;
}

// Checked on what the particle is made of: a finite velocity can still overflow once scaled.
bool isDebrisVelocity(float v)
{
    // debrisSpeedScale(1.0f) is the widest scale, 1.2, and each wind unit is 16 pixels, so |v| may
    // be at most 65536 / 19.2, about 3413 wind units a second.
    return std::fabs(v * debrisSpeedScale(1.0f) * 16.0f) <= maxDebrisTravel;
}

// Growth in pixels a second, either way.
bool isDebrisGrowth(float v)
{
    return std::fabs(v) <= maxDebrisTravel;
}

void reportDebris(GameEventType type, const DebrisFields& debris)
{
    GameEvent event;
    event.type = type;
    event.debris = debris;
    reportEvent(event);
}

} // namespace

void reportEvent(const GameEvent& event)
{
    game.events.push_back(event);
}

void reportSound(SoundNumber sound, float x, float y, uint32_t soundName)
{
    GameEvent event;
    event.type = GameEventType::Sound;
    event.sound = sound;
    event.x = x;
    event.y = y;
    event.soundName = soundName;
    reportEvent(event);
}

void reportDroneState(uint16_t playerId, bool active)
{
    GameEvent event;
    event.type = GameEventType::DroneState;
    event.playerId = playerId;
    event.active = active;
    reportEvent(event);
}

void reportSmoke(const sf::Vector2f& position, const SmokeFields& smoke)
{
    GameEvent event;
    event.type = GameEventType::Smoke;
    event.x = position.x;
    event.y = position.y;
    event.smoke = smoke;
    reportEvent(event);
}

bool debrisFieldsSound(const DebrisFields& debris)
{
    const DebrisFields& d = debris;
    return finiteAll({d.position.x, d.position.y, d.velocity.x, d.velocity.y, d.growthRate, d.alphaScale}) &&
           isDebrisSize(d.size.x) && isDebrisSize(d.size.y) && isDebrisSize(d.maxSize.x) &&
           isDebrisSize(d.maxSize.y) && d.maxSize.x > 0.0f && isDebrisVelocity(d.velocity.x) &&
           isDebrisVelocity(d.velocity.y) && isDebrisGrowth(d.growthRate);
}

void reportDebrisBurst(const DebrisFields& debris, bool relay)
{
    if (!debrisFieldsSound(debris))
        return;
    // Cases: with relay false or outside a multiplayer game, only DebrisBurst is emitted. A
    // multiplayer server emits DebrisBurst, then Debris. A multiplayer client emits only Debris.
    const bool network = relay && game.gameType == MultiplayerGame && program.netRole != NoNetRole;
    if (!network || program.netRole == ServerRole)
        reportDebris(GameEventType::DebrisBurst, debris);
    if (network)
        reportDebris(GameEventType::Debris, debris);
}

} // namespace tvl
