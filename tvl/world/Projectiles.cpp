/*
 * Fires, moves, hits and draws the shots kept in game.projectiles. fireWeapon builds a shot from
 * weaponSpecs. On a machine that does not simulate the game, a shot fired here (id -1) is only
 * reported as WeaponFired, and it appears once the simulating side announces it with its id.
 * updateProjectiles splits the frame into slices and steps every shot: missiles home on their
 * target, pulses ease back to their launch velocity. On the simulating machine it removes expired
 * shots and shots that hit, reporting each removal. drawProjectiles draws each shot into the world
 * texture, submits its light and leaves smoke puffs. projectileIdCounter and the two log limiters
 * are shared by all shots.
 */
#include "world/Projectiles.h"

#include "audio/Audio.h"
#include "core/Geometry.h"
#include "core/Hash.h"
#include "core/Log.h"
#include "core/RateLimiter.h"
#include "platform/Clock.h"
#include "world/Effects.h"
#include "world/GameAssets.h"
#include "world/GameEvents.h"
#include "world/Images.h"
#include "world/Physics.h"
#include "world/Player.h"
#include "world/WorldSprites.h"
#include "world/WorldView.h"

#include <cmath>

namespace tvl {

namespace {

// One row of fixed values per weapon type. image points at a number that is only known once the
// game loads, so it is read when each shot is made.
struct WeaponSpec {
    const int32_t* image; // the well-known image number, looked up when the game loads
    float scale;
    float speed; // at launch
    float lifetime;
    bool smokeTrail;
    sf::Vector2f puffSize;
    sf::Color puffColour;
    const char* fireSound;
    const char* hitSound;
    sf::Vector2f lightHalfSize; // (0, 0): the image's own size
    sf::Color lightColour;
};

// Indexed by static_cast<int>(WeaponType), so the rows must stay in the enum's order. The
// missile's light size of (0, 0) makes setUpLight use the image's own size.
const WeaponSpec weaponSpecs[weaponTypeCount] = {
    {&energyPulseImageNumber, 1.0f, 1000.0f, 7.5f, false, {}, {}, "Weapons\\PulseCannon",
     "Contact\\LaserHit", {64.0f, 64.0f}, sf::Color(255, 255, 0, 255)},
    {&dronePulseImageNumber, 0.75f, 1000.0f, 7.5f, false, {}, {}, "Weapons\\DronePulseFire",
     "Contact\\LaserHit", {32.0f, 32.0f}, sf::Color(255, 0, 0, 255)},
    {&missileImageNumber, 0.5f, 500.0f, 12.0f, true, {4.0f, 4.0f}, sf::Color(230, 230, 230, 255),
     "Weapons\\Missile", "Contact\\MissileHit", {0.0f, 0.0f}, sf::Color(255, 255, 255, 255)},
};

// Seconds between smoke puffs. drawProjectiles makes at most one puff per drawn frame, so at
// frames longer than this the trail gets one puff per frame.
constexpr float puffInterval = 0.005f;

// For the log: one line a shot made and a hit decided, which the end-to-end runs wait for.
const char* const weaponNames[weaponTypeCount] = {"pulse cannon", "drone pulse", "missile"};
// Shots and hits come with the traffic (every machine logs every shot): a few lines a second
// of each, with a count of those left out.
constexpr uint32_t shotLinesPerSecond = 5;
// Each limiter lets through shotLinesPerSecond lines per 1.0-second window.
kv::RateLimiter shotLines(shotLinesPerSecond, 1.0);
kv::RateLimiter hitLines(shotLinesPerSecond, 1.0);

// The last id handed out by nextProjectileId. setLastProjectileId can also overwrite it.
int32_t projectileIdCounter = 0;

int32_t nextProjectileId()
{
    // Ids start at 1. After maxProjectileId the counter wraps to 0, then continues with 1.
    projectileIdCounter = projectileIdCounter >= maxProjectileId ? 0 : projectileIdCounter + 1;
    return projectileIdCounter;
}

sf::Vector2f imageSize(int image)
{
    // An out-of-range image number gives a zero size, so the shot gets zero width and height.
    if (image < 0 || image >= imageCount)
        return {0.0f, 0.0f};
    const ImageRecord& record = (*images)[static_cast<size_t>(image)];
    return {static_cast<float>(record.width), static_cast<float>(record.height)};
}

// A linear search by id that returns the index, or -1 when no shot has that id.
int findProjectile(int id)
{
    for (size_t i = 0; i < game.projectiles.size(); ++i)
        if (game.projectiles[i].id == id)
            return static_cast<int>(i);
    return -1;
}

void removeProjectileAt(size_t index)
{
    // Only the simulating machine announces removals. Other machines drop their copies when its
    // ProjectileRemoved event arrives.
    if (simulatesGame()) {
        GameEvent removed;
        removed.type = GameEventType::ProjectileRemoved;
        removed.projectileId = game.projectiles[index].id;
        reportEvent(removed);
    }
    // erase keeps the order, so every later index shifts down by one.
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

void setUpLight(kv::LightSource& light, const WeaponSpec& spec, const sf::Vector2f& imageSize)
{
    // Only a spec size of exactly (0, 0) selects the image size, which is then used as the half
    // extents.
    const bool ownSize = spec.lightHalfSize.x == 0.0f && spec.lightHalfSize.y == 0.0f;
    const sf::Vector2f half = ownSize ? imageSize : spec.lightHalfSize;
    light.enabled = true;
    light.glowByDay = true;
    light.halfWidth = half.x;
    light.halfHeight = half.y;
    light.colour = spec.lightColour;
    light.visible = true;
    // buildQuad is called after every field is set, so the quad reflects them.
    light.buildQuad();
}

void flyMissile(Projectile& p, const Player& target, float dt)
{
    const kv::Angle bearing = kv::angleToPoint(p.x, p.y, target.x, target.y);
    // The heading error between the bearing to the target and the current angle, in radians. The
    // turn in one step is this error scaled by dt × missileTurnRate.
    const float error = kv::degrees(kv::angleDifference(bearing, kv::radians(p.angle))).asRadians();
    p.angle = kv::wrapRadians(p.angle + dt * missileTurnRate * error);
    // A missile moves at missileHomingSpeed along its new angle. vx and vy are ignored for
    // missiles.
    kv::moveInDirection(p.x, p.y, kv::radians(p.angle), dt * missileHomingSpeed);
}

void flyPulse(Projectile& p, float dt)
{
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    // The inherited part of the velocity decays at pulseSlowdown per second. For example, with
    // base (0, -1000) and v (300, -1000), the gap is 300, and each step moves v by dt ×
    // pulseSlowdown toward the base.
    const float dx = p.baseVx - p.vx, dy = p.baseVy - p.vy;
    const float gap = std::hypot(dx, dy);
    const float step = dt * pulseSlowdown;
    // When the gap is zero or smaller than one step, the velocity snaps to the base. The zero case
    // also avoids dividing by zero.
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
    // The shot's box is given by its unturned left and top plus the angle. Each player is tested
    // as a square of side 2 × radius.
    const float left = p.x - p.width * 0.5f, top = p.y - p.height * 0.5f;
    for (const auto& player : game.players) {
        if (static_cast<int32_t>(player->playerId) == p.ownerId)
            continue;
        const float r = player->radius;
        if (kv::rotatedRectsOverlap(left, top, p.width, p.height, kv::radians(p.angle), player->x - r,
                                    player->y - r, 2.0f * r, 2.0f * r))
            return player.get();
    }
    return nullptr;
}

void applyHit(const Projectile& p, Player& player)
{
    const WeaponSpec& spec = weaponSpecs[static_cast<int>(p.type)];
    // The name hash is passed so that a server's clients play the hit sound too.
    reportSound(p.hitSound, p.x, p.y, kv::hashName(spec.hitSound));
    kv::writeLogLimited(hitLines, kv::steadySeconds(),
                        player.name + " hit by " + weaponNames[static_cast<int>(p.type)] + " " +
                            std::to_string(p.id) + " of player " + std::to_string(p.ownerId));
    const sf::Vector2f velocity(p.vx, p.vy);
    // A hit on a player this machine runs, or on a computer player, is applied here. Any other
    // player gets a PlayerHit event, so its own machine applies the hit.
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

Projectile* fireWeapon(WeaponType type, const sf::Vector2f* origin, const float* angle, int16_t ownerId,
                       int16_t targetId, int id, const sf::Vector2f* inherited)
{
    const int typeIndex = static_cast<int>(type);
    if (typeIndex < 0 || typeIndex >= weaponTypeCount)
        return nullptr;
    // UDP may bring the same announcement twice.
    if (id != -1 && findProjectile(id) >= 0)
        return nullptr;
    const WeaponSpec& spec = weaponSpecs[typeIndex];
    // origin, angle and inherited are dereferenced without checks, so they must point at values.
    const float a = *angle;

    sf::Vector2f carried = *inherited;
    // A new shot gains the owner's forward body speed, converted from metres to pixels, along the
    // firing angle. Backward motion adds nothing.
    if (id == -1 && ownerId >= 0) {
        const Player* owner = findPlayer(static_cast<uint16_t>(ownerId));
        if (owner && owner->body) {
            const float forward = bodyLocalVelocity(owner->body, angle).y;
            if (forward > 0.0f)
                kv::moveInDirection(carried.x, carried.y, kv::radians(a), forward * pixelsPerMetre);
        }
    }
    if (id == -1 && !simulatesGame()) {
        // The server makes the shot and announces it back with its id.
        reportWeaponFired(type, -1, *origin, a, carried, ownerId, targetId);
        return nullptr;
    }

    Projectile p;
    // A new shot takes the next counter id. An announced shot keeps the id it was announced with.
    p.id = id == -1 ? nextProjectileId() : id;
    p.type = type;
    p.image = *spec.image;
    p.scale = spec.scale;
    const sf::Vector2f size = imageSize(p.image);
    p.width = size.x * spec.scale;
    p.height = size.y * spec.scale;
    p.smokeTrail = spec.smokeTrail;
    p.puffWidth = spec.puffSize.x;
    p.puffHeight = spec.puffSize.y;
    p.puffColour = spec.puffColour;
    p.targetId = targetId;
    p.x = origin->x;
    p.y = origin->y;
    p.angle = a;
    p.ownerId = ownerId;
    p.lifetime = spec.lifetime;
    // Angle 0 points up the screen. For example, a = 0 and speed 1000 give a base velocity of (0,
    // -1000).
    p.baseVx = std::sin(a) * spec.speed;
    p.baseVy = -std::cos(a) * spec.speed;
    // The carried velocity is added on top of the base. For pulses, flyPulse eases that carried
    // part away.
    p.vx = p.baseVx + carried.x;
    p.vy = p.baseVy + carried.y;
    setUpLight(p.light, spec, size);
    p.hitSound = kv::Audio::getSoundNumber(spec.hitSound, false);

    reportSound(kv::Audio::getSoundNumber(spec.fireSound, false), p.x, p.y);
    // Only shots made here are announced. Announced shots are not reported again.
    if (id == -1)
        reportWeaponFired(type, p.id, *origin, a, carried, ownerId, targetId);
    kv::writeLogLimited(shotLines, kv::steadySeconds(),
                        std::string("Fired ") + weaponNames[typeIndex] + " " + std::to_string(p.id) +
                            " of player " + std::to_string(ownerId));
    game.projectiles.push_back(std::move(p));
    // The pointer stays valid only until game.projectiles next grows or loses an element.
    return &game.projectiles.back();
}

void removeProjectile(int id)
{
    const int index = findProjectile(id);
    // An unknown id is ignored.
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
            // A missile whose target is not found is removed, and the removal is reported when
            // simulating.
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
        // A non-simulating machine checks no hits and no normal expiry. It waits for the server's
        // removal, up to clientLifetimeMargin past the lifetime.
        if (!simulating) {
            // The server's removal may have been lost: the shot would fly on for ever.
            if (p.lifetime <= -clientLifetimeMargin)
                game.projectiles.erase(game.projectiles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (p.lifetime <= 0.0f) {
            removeProjectileAt(i);
            continue;
        }
        // Only the simulating machine decides hits. The shot is removed after the hit is applied
        // or reported.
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
    for (int i = 0; i < slices; ++i)
        updateProjectilesStep(dt / static_cast<float>(slices));
}

void drawProjectiles(float dt)
{
    WorldView& view = worldView;
    static const sf::Color white(255, 255, 255, 255);
    for (size_t i = 0; i < game.projectiles.size(); ++i) {
        Projectile& p = game.projectiles[i];
        // The shot's world position converted to world-texture pixels, where the sprite and light
        // are drawn.
        const sf::Vector2f screen = worldToTexture({p.x, p.y}, view.scroll, view.worldRenderScale);
        drawSpriteShaded(view, p.image, screen, p.angle, 0.0f, static_cast<int>(i), p.scale, false, white);
        p.light.submit(kv::layerDisplay, screen, p.angle,
                       lightScale(p.scale, view.worldRenderScale, kv::currentDrawScale));

        // puffTimer advances per drawn frame rather than per simulation step, so the trail's
        // density follows the frame rate.
        p.puffTimer += dt;
        if (p.smokeTrail && p.puffTimer > puffInterval) {
            // From the tail: half the shot's length behind its centre.
            sf::Vector2f tail(p.x, p.y);
            // The puff is placed half the shot's height behind its centre, since the height lies
            // along angle 0, which points up.
            kv::moveInDirection(tail.x, tail.y, kv::radians(p.angle), -p.height * 0.5f);
            const sf::Vector2f size(p.puffWidth, p.puffHeight);
            spawnSmoke(tail, {.size = size, .colour = p.puffColour});
            p.puffTimer = 0.0f;
        }
    }
}

void clearProjectiles()
{
    // Shots are dropped without removal events, and projectileIdCounter keeps its value.
    game.projectiles.clear();
}

void setLastProjectileId(int32_t id)
{
    // The next new shot gets id + 1, or 0 when id is maxProjectileId or above.
    projectileIdCounter = id;
}

} // namespace tvl
