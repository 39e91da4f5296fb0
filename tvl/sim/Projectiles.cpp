/*
 * Makes, moves and ends the shots in game.projectiles. fireWeapon builds a shot from its weapon's
 * speed and lifetime and the owner's forward motion; on a client it only reports the request.
 * updateProjectiles cuts a frame into equal steps. Each step steers missiles or slows pulses, ages
 * them and looks for hits, going from the last shot to the first. A hit goes through applyHit to
 * Player::hit or to a PlayerHit report. The id counter lives in program.idCounters, so clearing
 * the list does not reset it.
 */
#include "sim/Projectiles.h"

#include "core/Geometry.h"
#include "core/Log.h"
#include "core/RateLimiter.h"
#include "sim/GameEvents.h"
#include "sim/GameRules.h"
#include "sim/Physics.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"

#include <cmath>

namespace tvl {

namespace {

struct WeaponSpec {
    float speed; // at launch
    float lifetime;
};

// Indexed by the WeaponType value, so the rows follow the enum's order: pulse cannon 0, drone
// pulse 1, missile 2. Lifetimes are in seconds.
const WeaponSpec weaponSpecs[weaponTypeCount] = {
    {1000.0f, 7.5f}, // pulse cannon
    {1000.0f, 7.5f}, // drone pulse
    {500.0f, 12.0f}, // missile
};

// For the log: one line a shot made and a hit decided, which the end-to-end runs wait for.
const char* const weaponNames[weaponTypeCount] = {"pulse cannon", "drone pulse", "missile"};

int32_t nextProjectileId()
{
    int32_t& counter = program.idCounters.projectileIdCounter;
    // Steps before returning: from 0 the first id is 1, and from 999999 the counter goes to 0,
    // which is then issued.
    counter = counter >= maxProjectileId ? 0 : counter + 1;
    return counter;
}

int findProjectile(int id)
{
    // A linear search that gives the first match, or -1.
    for (size_t i = 0; i < game.projectiles.size(); ++i)
        if (game.projectiles[i].id == id)
            return static_cast<int>(i);
    return -1;
}

void removeProjectileAt(size_t index)
{
    if (simulatesGame()) {
        // Reported before the erase, which destroys the record the id is read from.
        GameEvent removed;
        removed.type = GameEventType::ProjectileRemoved;
        removed.projectileId = game.projectiles[index].id;
        reportEvent(removed);
    }
    // Erase moves only the later records down; the backward walk has already visited them.
    // Pointers returned by fireWeapon become invalid.
    game.projectiles.erase(game.projectiles.begin() + static_cast<std::ptrdiff_t>(index));
}

void reportWeaponFired(WeaponType type, int32_t id, const sf::Vector2f& origin, float angle,
                       const sf::Vector2f& inherited, int16_t ownerId, int16_t targetId)
{
    GameEvent fired;
    fired.type = GameEventType::WeaponFired;
    fired.playerId = static_cast<uint16_t>(ownerId);
    fired.item = static_cast<int32_t>(type);
    fired.projectileId = id;
    fired.x = origin.x;
    fired.y = origin.y;
    fired.angle = angle;
    fired.vx = inherited.x;
    fired.vy = inherited.y;
    fired.targetId = targetId;
    reportEvent(fired);
}

void flyMissile(Projectile& p, const Player& target, float dt)
{
    const kv::Angle bearing = kv::angleToPoint(p.x, p.y, target.x, target.y);
    // The turn is a share of the bearing error, not a fixed rate: with dt 0.01 and a turn rate of
    // 4, 4% of the error is turned.
    const float error = kv::degrees(kv::angleDifference(bearing, kv::radians(p.angle))).asRadians();
    p.angle = kv::wrapRadians(p.angle + dt * missileTurnRate * error);
    // Moves at the homing speed along the new angle. vx and vy play no part in a missile's flight.
    kv::moveInDirection(p.x, p.y, kv::radians(p.angle), dt * missileHomingSpeed);
}

void flyPulse(Projectile& p, float dt)
{
    // Moves first, then eases the velocity toward the base velocity.
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    const float dx = p.baseVx - p.vx, dy = p.baseVy - p.vy;
    const float gap = std::hypot(dx, dy);
    const float step = dt * pulseSlowdown;
    // When the gap is zero or smaller than one step, the velocity snaps to the base. This avoids
    // an overshoot and a division by zero. With 100 px/s inherited along x and dt 0.1, the step is
    // 1.25 and vx goes from base + 100 to base + 98.75.
    if (gap == 0.0f || gap < step) {
        p.vx = p.baseVx;
        p.vy = p.baseVy;
    } else {
        p.vx += dx / gap * step;
        p.vy += dy / gap * step;
    }
}

// The first player but the owner whose square overlaps the shot, in list order; null for none.
Player* playerHitBy(const Projectile& p)
{
    const float left = p.x - p.width * 0.5f, top = p.y - p.height * 0.5f;
    for (const auto& player : game.players) {
        // The owner is skipped by id, so a shot never hits the one who fired it.
        if (static_cast<int32_t>(player->playerId) == p.ownerId)
            continue;
        const float r = player->radius;
        // The shot's box is rotated by its angle; the player is an unrotated square 2r on a side.
        if (kv::rotatedRectsOverlap(left, top, p.width, p.height, kv::radians(p.angle), player->x - r,
                                    player->y - r, 2.0f * r, 2.0f * r))
            return player.get();
    }
    return nullptr;
}

void applyHit(const Projectile& p, Player& player)
{
    const WeaponAssetValues& assets = program.weaponAssetValues[static_cast<int>(p.type)];
    // The sound and the log line come from the machine that decides the hit, whoever runs the
    // player.
    reportSound(assets.hitSound, p.x, p.y, assets.hitSoundName);
    kv::writeLogLimited(game.hitLines, game.time,
                        player.name + " hit by " + weaponNames[static_cast<int>(p.type)] + " " +
                            std::to_string(p.id) + " of player " + std::to_string(p.ownerId));
    const sf::Vector2f velocity(p.vx, p.vy);
    // A player run here takes the hit at once; any other player gets a PlayerHit event carrying
    // the shot's velocity.
    if (isLocallyControlled(player.playerId) || player.isComputer) {
        player.hit(p.type, velocity);
        return;
    }
    GameEvent hit;
    hit.type = GameEventType::PlayerHit;
    hit.playerId = player.playerId;
    hit.item = static_cast<int32_t>(p.type);
    hit.vx = velocity.x;
    hit.vy = velocity.y;
    reportEvent(hit);
}

} // namespace

Projectile* fireWeapon(WeaponType type, const ShotSettings& shot)
{
    const int typeIndex = static_cast<int>(type);
    if (typeIndex < 0 || typeIndex >= weaponTypeCount)
        return nullptr;
    // UDP may bring the same announcement twice.
    if (shot.id != -1 && findProjectile(shot.id) >= 0)
        return nullptr;
    const WeaponSpec& spec = weaponSpecs[typeIndex];
    const WeaponAssetValues& assets = program.weaponAssetValues[typeIndex];
    const float a = shot.angle;

    sf::Vector2f carried = shot.inherited;
    // Only a new shot takes the owner's speed; a server's announcement already carries it in
    // shot.inherited.
    if (shot.id == -1 && shot.ownerId >= 0) {
        const Player* owner = findPlayer(static_cast<uint16_t>(shot.ownerId));
        if (owner && owner->body) {
            const float forward = bodyLocalVelocity(owner->body, a).y;
            // Only forward motion along the firing angle adds speed, so an owner reversing adds
            // nothing. The speed in metres per second is turned into pixels.
            if (forward > 0.0f)
                kv::moveInDirection(carried.x, carried.y, kv::radians(a), forward * pixelsPerMetre);
        }
    }
    // Returns before taking an id, so a client never moves the counter for its own shots.
    if (shot.id == -1 && !simulatesGame()) {
        // The server makes the shot and announces it back with its id.
        reportWeaponFired(type, -1, shot.origin, a, carried, shot.ownerId, shot.targetId);
        return nullptr;
    }

    Projectile p;
    p.id = shot.id == -1 ? nextProjectileId() : shot.id;
    p.type = type;
    p.width = assets.hitWidth;
    p.height = assets.hitHeight;
    p.targetId = shot.targetId;
    p.x = shot.origin.x;
    p.y = shot.origin.y;
    p.angle = a;
    p.ownerId = shot.ownerId;
    p.lifetime = spec.lifetime;
    // Angle 0 points up with y downward: sin 0 = 0 and -cos 0 = -1 give (0, -speed). A missile at
    // pi/2 gets about (500, 0).
    p.baseVx = std::sin(a) * spec.speed;
    p.baseVy = -std::cos(a) * spec.speed;
    p.vx = p.baseVx + carried.x;
    p.vy = p.baseVy + carried.y;

    reportSound(assets.fireSound, p.x, p.y);
    if (shot.id == -1)
        reportWeaponFired(type, p.id, shot.origin, a, carried, shot.ownerId, shot.targetId);
    kv::writeLogLimited(game.shotLines, game.time,
                        std::string("Fired ") + weaponNames[typeIndex] + " " + std::to_string(p.id) +
                            " of player " + std::to_string(shot.ownerId));
    game.projectiles.push_back(p);
    // Points into the vector: the next push_back or erase can invalidate it.
    return &game.projectiles.back();
}

void removeProjectile(int id)
{
    const int index = findProjectile(id);
    if (index >= 0)
        removeProjectileAt(static_cast<size_t>(index));
}

namespace {

void updateProjectilesStep(float dt)
{
    const bool simulating = simulatesGame();
    // Backwards, so a removal leaves the shots still to visit where they were.
    for (size_t i = game.projectiles.size(); i-- > 0;) {
        Projectile& p = game.projectiles[i];
        if (p.type == WeaponType::Missile) {
            // A negative targetId counts as no target, so such a missile is removed on its first
            // step.
            const Player* target = p.targetId >= 0 ? findPlayer(static_cast<uint16_t>(p.targetId)) : nullptr;
            if (!target) {
                removeProjectileAt(i);
                continue;
            }
            flyMissile(p, *target, dt);
        } else {
            flyPulse(p, dt);
        }
        p.lifetime -= dt;
        // A client moves shots but never ages them out on time, tests hits or reports a removal.
        // It erases them silently once they are past the margin.
        if (!simulating) {
            // The server's removal may have been lost: the shot would fly on for ever.
            if (p.lifetime <= -clientLifetimeMargin)
                game.projectiles.erase(game.projectiles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Lifetime is checked before hits, so a shot that runs out in a step hits nothing in that
        // step.
        if (p.lifetime <= 0.0f) {
            removeProjectileAt(i);
            continue;
        }
        // A shot hits at most one player and is gone after it.
        if (Player* hit = playerHitBy(p)) {
            applyHit(p, *hit);
            removeProjectileAt(i);
        }
    }
}

} // namespace

void updateProjectiles(float dt)
{
    // A pulse flies 1000 px a second and more: in a long frame it would pass through a vehicle.
    const int slices = simulationSliceCount(dt);
    // Each step gets an equal share of the frame: if 4 steps come back for dt 0.1, each runs
    // 0.025.
    for (int i = 0; i < slices; ++i)
        updateProjectilesStep(dt / static_cast<float>(slices));
    reportLeftOutShotLines(false);
}

void clearProjectiles()
{
    game.projectiles.clear();
    reportLeftOutShotLines(true);
}

void reportLeftOutShotLines(bool gameEnds)
{
    kv::writeLogLeftOut(game.shotLines, game.time, gameEnds);
    kv::writeLogLeftOut(game.hitLines, game.time, gameEnds);
}

void setLastProjectileId(int32_t id)
{
    // Not range-checked: the next new shot gets id + 1, or 0 when id is maxProjectileId or more.
    program.idCounters.projectileIdCounter = id;
}

} // namespace tvl
