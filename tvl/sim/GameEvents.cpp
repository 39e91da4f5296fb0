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
    return std::fabs(v * debrisSpeedScale(1.0f) * 16.0f) <= maxDebrisTravel;
}

GameEvent debrisEvent(GameEventType type, const sf::Vector2f& position, const DebrisFields& debris)
{
    GameEvent event;
    event.type = type;
    event.x = position.x;
    event.y = position.y;
    event.vx = debris.velocity.x;
    event.vy = debris.velocity.y;
    event.debrisSize = debris.size;
    event.debrisMaxSize = debris.maxSize;
    const Colour& c = debris.colour;
    event.debrisColour = {c.r, c.g, c.b, c.a};
    event.debrisGrowthRate = debris.growthRate;
    event.debrisAlphaScale = debris.alphaScale;
    return event;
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

bool debrisFieldsSound(const sf::Vector2f& position, const sf::Vector2f& velocity, const sf::Vector2f& size,
                       const sf::Vector2f& maxSize, float growthRate, float alphaScale)
{
    return finiteAll({position.x, position.y, velocity.x, velocity.y, growthRate, alphaScale}) &&
           isDebrisSize(size.x) && isDebrisSize(size.y) && isDebrisSize(maxSize.x) && isDebrisSize(maxSize.y) &&
           maxSize.x > 0.0f && isDebrisVelocity(velocity.x) && isDebrisVelocity(velocity.y);
}

DebrisRoute relayedDebrisRoute()
{
    if (game.gameType != MultiplayerGame || program.netRole == NoNetRole)
        return {};
    const bool server = program.netRole == ServerRole;
    return {.made = server, .told = true};
}

void reportDebris(const sf::Vector2f& position, const DebrisFields& debris)
{
    reportEvent(debrisEvent(GameEventType::Debris, position, debris));
}

void reportDebrisBurst(const sf::Vector2f& position, const DebrisFields& debris)
{
    if (!debrisFieldsSound(position, debris.velocity, debris.size, debris.maxSize, debris.growthRate,
                           debris.alphaScale))
        return;
    const DebrisRoute route = relayedDebrisRoute();
    if (route.made)
        reportEvent(debrisEvent(GameEventType::DebrisBurst, position, debris));
    if (route.told)
        reportDebris(position, debris);
}

} // namespace tvl
