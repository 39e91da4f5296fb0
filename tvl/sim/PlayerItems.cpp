// Items on the player: choosing one, picking up, using, and being hit.
#include "sim/Player.h"

#include "core/Geometry.h"
#include "core/Hash.h"
#include "core/Log.h"
#include "sim/GameRules.h"
#include "sim/ProgramState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tvl {

namespace {

// Looks the type up without inserting it, so a type never held reads as 0 and itemCounts is left
// as it was.
int heldCount(const Player& player, int type)
{
    const auto it = player.itemCounts.find(type);
    return it == player.itemCounts.end() ? 0 : it->second;
}

// Walks the item types in a circle from the current item, clamped into range first, and stops at
// the first type held. When no other type is held, it comes back round to start and keeps it, held
// or not. Adding itemTypeCount keeps the left side of % non-negative for direction -1: from type 0
// it gives (0 - 1 + itemTypeCount) % itemTypeCount, the last type.
void stepItem(Player& player, int direction)
{
    const int start = std::clamp(player.currentItem, 0, itemTypeCount - 1);
    int type = start;
    do
        type = (type + direction + itemTypeCount) % itemTypeCount;
    while (heldCount(player, type) < 1 && type != start);
    player.currentItem = type;
}

float distanceBetween(const Player& a, const Player& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// A player without a physics body counts as at rest.
sf::Vector2f bodyVelocity(const Player& player)
{
    if (!player.body)
        return {0.0f, 0.0f};
    const b2Vec2 v = player.body->GetLinearVelocity();
    return {v.x, v.y};
}

// A debris burst's colour, its largest size and how fast it grows toward it.
struct Burst {
    uint8_t r, g, b;
    float maxSize;
    float growthRate;
};
constexpr Burst hitBurst{250, 75, 25, 400.0f, 800.0f};
constexpr Burst bombBurst{250, 75, 25, 1000.0f, 1400.0f};
constexpr Burst empBurst{175, 175, 250, 1800.0f, 2400.0f};
constexpr Burst timeWarpBurst{250, 250, 175, 1200.0f, 1500.0f};

// The burst starts 4 by 4 at the player and drifts with three quarters of the body's velocity.
void burstAt(const Player& player, const Burst& burst)
{
    reportDebrisBurst({.position = {player.x, player.y},
                       .velocity = bodyVelocity(player) * 0.75f,
                       .size = {4.0f, 4.0f},
                       .maxSize = {burst.maxSize, burst.maxSize},
                       .colour = {burst.r, burst.g, burst.b},
                       .growthRate = burst.growthRate,
                       .alphaScale = 0.9f});
}

// The local player, when it is somebody other than user and within radius of it.
Player* localVictim(const Player& user, float radius)
{
    Player* local = localPlayer();
    // The negated < also turns away a NaN distance, and a player exactly at radius counts as
    // outside.
    if (!local || local == &user || !(distanceBetween(user, *local) < radius))
        return nullptr;
    return local;
}

void slowBody(Player& player)
{
    // Keeps a quarter of the velocity; a player without a body is left alone.
    if (player.body)
        player.body->SetLinearVelocity(0.25f * player.body->GetLinearVelocity());
}

// On a simulating machine, each computer player within bombRadius is stunned and bursts, and every
// other player in reach gets the hit sound. Then, on any machine, the local player in reach is
// slowed, pushed away and stunned. actsHere decides only the user's own burst.
void bomb(Player& user, bool actsHere)
{
    kv::writeLog(user.name + " set off a bomb");
    if (simulatesGame()) {
        // Hashed once, on the first bomb.
        static const uint32_t bombHitHash = kv::hashName("Contact\\BombHit");
        for (const auto& p : game.players) {
            if (p.get() == &user || !(distanceBetween(user, *p) < bombRadius))
                continue;
            if (p->isComputer) {
                p->bombStun = bombStunSeconds;
                burstAt(*p, hitBurst);
            }
            reportSound(program.bombHitSound, p->x, p->y, bombHitHash);
        }
    }
    if (Player* victim = localVictim(user, bombRadius)) {
        if (victim->body) {
            // Slowed first, so the push below dominates the victim's own speed.
            slowBody(*victim);
            const b2Vec2 from = toPhysics(user.x, user.y);
            b2Vec2 away = victim->body->GetPosition() - from;
            const float d = away.Length();
            if (d > 0.0f) {
                // The push falls off with the square of the distance in physics units. At d =
                // 31.25 the ratio is 1 and the impulse is 50000; at d = 62.5 the ratio is 2 and
                // the impulse is 12500. Dividing by d turns away into a unit direction, and the d
                // > 0 check leaves a victim at the very centre unpushed instead of dividing by
                // zero.
                const float ratio = d / 31.25f;
                away *= (50000.0f / (ratio * ratio)) / d;
                victim->body->ApplyLinearImpulseToCenter(away, true);
            }
        }
        // The stun and burst apply even to a victim without a body.
        victim->bombStun = bombStunSeconds;
        burstAt(*victim, hitBurst);
    }
    if (actsHere)
        burstAt(user, bombBurst);
}

// EMP and Time Warp: the same reach, a different timer.
void areaEffect(Player& user, bool actsHere, float radius, float Player::*timer, float seconds,
                const Burst& burst)
{
    // Unlike the bomb, computer players caught here get their timer only: no burst and no sound.
    if (simulatesGame())
        for (const auto& p : game.players)
            if (p.get() != &user && p->isComputer && distanceBetween(user, *p) < radius)
                (*p).*timer = seconds;
    // The local player is slowed and timed on whichever machine it is local to.
    if (Player* victim = localVictim(user, radius)) {
        slowBody(*victim);
        (*victim).*timer = seconds;
    }
    if (actsHere)
        burstAt(user, burst);
}

} // namespace

void selectNextItem(Player& player)
{
    stepItem(player, 1);
}

void selectPreviousItem(Player& player)
{
    stepItem(player, -1);
}

void giveItem(Player& player, const Pickup& pickup)
{
    // An out-of-range type returns before it can index itemPickupSounds.
    if (pickup.type < 0 || pickup.type >= itemTypeCount)
        return;
    player.currentItem = pickup.type;
    addItems(player, pickup.type, 1);
    reportSound(program.itemPickupSounds[pickup.type], pickup.x, pickup.y);
}

void addItems(Player& player, int type, int count)
{
    if (type < 0 || type >= itemTypeCount)
        return;
    // operator[] creates a 0 entry for a type not seen before.
    int& held = player.itemCounts[type];
    // Adds in 64 bits and clamps to int's range, so the count saturates instead of overflowing:
    // held INT_MAX plus 1 stays INT_MAX. count may be negative.
    held = static_cast<int>(std::clamp<int64_t>(int64_t{held} + count, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

bool takeItem(Player& player, int type)
{
    if (type < 0 || type >= itemTypeCount)
        return false;
    int& held = player.itemCounts[type];
    // Fails with no change for a count below 1, though a type not seen before still gets a 0
    // entry.
    if (held < 1)
        return false;
    --held;
    return true;
}

int findPickupToTake(const Player& player)
{
    // The player's box is a square of the ship image's larger side. While the sizes are 0, nothing
    // overlaps.
    const float half = std::max(program.gameImageSizes.ship.x, program.gameImageSizes.ship.y) * 0.5f;
    for (size_t i = 0; i < game.pickups.size(); i++) {
        const Pickup& pickup = game.pickups[i];
        // A type outside the item table is no item and cannot be taken.
        if (pickup.type < 0 || pickup.type >= itemTypeCount || heldCount(player, pickup.type) >= 1)
            continue;
        const sf::Vector2f image = program.gameImageSizes.items[pickup.type];
        // A pickup's box is half its image in each direction. An image of 40 by 20 gives halfW 10
        // and halfH 5, so a box of 20 by 10.
        const float halfW = image.x * 0.25f, halfH = image.y * 0.25f;
        // Axis-aligned overlap with strict <, so boxes that only touch at their edges do not
        // count. The first pickup in list order wins.
        if (player.x - half < pickup.x + halfW && pickup.x - halfW < player.x + half
            && player.y - half < pickup.y + halfH && pickup.y - halfH < player.y + half)
            return static_cast<int>(i);
    }
    return -1;
}

bool touchesToken(const Player& player)
{
    const float side = std::max(program.gameImageSizes.token.x, program.gameImageSizes.token.y);
    const float r = player.radius;
    // The player is an unrotated square 2r on a side; the token is a square of its image's larger
    // side. Both are given by their top-left corners.
    return kv::rotatedRectsOverlap(player.x - r, player.y - r, 2.0f * r, 2.0f * r, kv::Angle::Zero,
                                   game.token.x - side * 0.5f, game.token.y - side * 0.5f, side, side);
}

void Player::useItem(ItemType type)
{
    // Types come from the network too: anything outside the table is ignored whole.
    if (type < 0 || type >= itemTypeCount)
        return;
    reportSound(program.itemUseSounds[type], x, y);
    // True only on the machine that drives this player. It gates the missile, the gun shots and
    // the user's own burst, while nitro, the bomb's and the area effects' reach on others, and the
    // drone are decided apart from it.
    const bool actsHere = this == localPlayer() || (isComputer && simulatesGame());

    switch (type) {
    case Nitro:
        // Capped at maxNitroSeconds, so any excess of a pickup is lost.
        nitroSeconds = std::min(nitroSeconds + nitroItemSeconds, maxNitroSeconds);
        break;
    case Missile:
        if (actsHere) {
            const int target = nearestOtherPlayer(*this, -1.0f);
            // No missile when no target is found (a negative index).
            if (target >= 0)
                fireWeapon(WeaponType::Missile,
                           {.origin = {x, y},
                            .angle = angle,
                            .ownerId = static_cast<int16_t>(playerId),
                            .targetId = static_cast<int16_t>(game.players[target]->playerId)});
        }
        break;
    case Bomb:
        bomb(*this, actsHere);
        break;
    case EMP:
        areaEffect(*this, actsHere, empRadius, &Player::empTimer, empSeconds, empBurst);
        break;
    case TimeWarp:
        areaEffect(*this, actsHere, timeWarpRadius, &Player::timeWarpTimer, timeWarpSeconds,
                   timeWarpBurst);
        break;
    case Gun:
        if (actsHere) {
            gunShots += gunShotsPerItem;
            // Zeroing the cooldown lets the first of the new shots go without waiting.
            gunCooldown = 0.0f;
        }
        break;
    case Drone:
        // Only a simulating machine runs drones.
        if (!simulatesGame())
            break;
        // A drone already flying is not moved: another item only extends droneTime.
        if (!droneActive) {
            droneX = x + droneOffsetX;
            droneY = y + droneOffsetY;
            droneAngle = angle;
            reportDroneState(playerId, true);
        }
        droneActive = true;
        droneTime += droneSecondsPerItem;
        break;
    }
}

void Player::hit(WeaponType kind, const sf::Vector2f& projectileVelocity)
{
    switch (kind) {
    case WeaponType::PulseCannon:
        pulseHit = pulseHitSeconds;
        break;
    case WeaponType::DronePulse:
        dronePulseHit = dronePulseHitSeconds;
        break;
    case WeaponType::Missile:
        missileHit = missileHitSeconds;
        // Subtracted on purpose: the blast throws the victim back along the missile's path.
        if (body) {
            // The shot's pixel velocity is turned into metres per second before it is subtracted
            // from the body's velocity.
            const b2Vec2 v = body->GetLinearVelocity()
                             - b2Vec2(projectileVelocity.x * metresPerPixel,
                                      projectileVelocity.y * metresPerPixel);
            body->SetLinearVelocity(v);
            // A body is woken only when the new velocity is not zero.
            if (v.x != 0.0f || v.y != 0.0f)
                body->SetAwake(true);
        }
        break;
    default:
        // Returns before the burst, so an unknown kind shows nothing.
        return; // not a weapon
    }
    burstAt(*this, hitBurst);
}

} // namespace tvl
