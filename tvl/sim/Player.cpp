/*
 * Runs each player's frame and the physics driving model, and keeps the shared player list in
 * game.players. update splits a computer player's frame into slices, and each updateStep moves the
 * player according to its kind: a computer player by its own heading rules, a remote player by
 * easing toward the received pose, and the local player by copying its physics body's render pose
 * and using held items. Each step then handles the gun, the drone, exhaust puffs, pickups and the
 * token, and finally counts the effect timers down; pickups and the token are handled only where
 * this machine simulates the game. The driving model runs separately through handleKeyboard, once
 * per physics step, and writes speed back to the player.
 */
#include "sim/Player.h"

#include "core/Geometry.h"
#include "sim/GameRules.h"
#include "sim/GameSettings.h"
#include "sim/Map.h"
#include "sim/ProgramState.h"

#include <algorithm>
#include <cmath>

namespace tvl {

namespace {

constexpr float kmhPerMetrePerSecond = 3.6f;
// Below this a forward speed counts as standing still (FLT_EPSILON).
constexpr float standingSpeed = 1.1920929e-7f;

// a - b the short way round, in radians.
float shortestTurn(float a, float b)
{
    // Adding a fraction of the result to b moves b toward a, which is how smoothPose and flyDrone
    // turn.
    return kv::degrees(kv::angleDifference(kv::radians(a), kv::radians(b))).asRadians();
}

float distance(float ax, float ay, float bx, float by)
{
    return std::hypot(bx - ax, by - ay);
}

} // namespace

// ---- Curve ----

Curve::Curve()
{
    // Eleven points evenly spaced at 0.1 apart.
    for (int i = 0; i <= 10; i++)
        points.emplace_back(i * 0.1f, i * 0.1f);
}

float Curve::evaluate(float x) const
{
    const size_t n = points.size();
    if (n == 0)
        return 0.0f;
    if (n == 1)
        return points[0].y;
    size_t i = n - 1;
    // The search stops at 0 even when points[0].x > x; t then clamps to 0, so the first y is
    // returned.
    while (i > 0 && points[i].x > x)
        i--;
    if (i == n - 1)
        return points[i].y;
    // With the thrust curve and x = 0.35: i = 3 (x 0.3), t = 0.05 × 11 = 0.55, y = 0.45 × 1.6 +
    // 0.55 × 1.75 = 1.6825.
    const float t = std::clamp((x - points[i].x) * static_cast<float>(n), 0.0f, 1.0f);
    return (1.0f - t) * points[i].y + t * points[i + 1].y;
}

// ---- The player and the list ----

Player::Player()
{
    // applyDrivingModel evaluates this at 1 - r. The factor is 2.75 from a standstill and falls to
    // 1 at top speed, so the vehicle pulls hardest from rest.
    static const sf::Vector2f thrust[] = {{0.0f, 1.0f},  {0.1f, 1.1f}, {0.2f, 1.3f},
                                          {0.3f, 1.6f},  {0.4f, 1.75f}, {0.5f, 1.9f},
                                          {0.6f, 2.0f},  {0.7f, 2.2f}, {0.8f, 2.3f},
                                          {0.9f, 2.5f},  {1.0f, 2.75f}};
    speedCurve.points.assign(std::begin(thrust), std::end(thrust));
}

Player* localPlayer()
{
    // Any index outside the list, including -1, means there is no local player.
    if (game.localPlayerIndex < 0 || game.localPlayerIndex >= static_cast<int>(game.players.size()))
        return nullptr;
    return game.players[game.localPlayerIndex].get();
}

Player* findPlayer(uint16_t playerId)
{
    // When IDs are duplicated, the first match in list order wins.
    for (const auto& p : game.players)
        if (p->playerId == playerId)
            return p.get();
    return nullptr;
}

int playerIndexOf(uint16_t playerId)
{
    for (size_t i = 0; i < game.players.size(); ++i)
        if (game.players[i]->playerId == playerId)
            return static_cast<int>(i);
    return -1;
}

void clearPlayers()
{
    for (const auto& p : game.players)
        destroyPlayerBody(*p);
    game.players.clear();
    game.localPlayerIndex = -1;
}

void erasePlayer(int index)
{
    if (index < 0 || index >= static_cast<int>(game.players.size()))
        return;
    destroyPlayerBody(*game.players[index]);
    game.players.erase(game.players.begin() + index);
    // The local index keeps pointing at the same player. For example, with the local player at 3,
    // erasing 1 makes it 2.
    if (index == game.localPlayerIndex)
        game.localPlayerIndex = -1;
    else if (index < game.localPlayerIndex)
        game.localPlayerIndex--;
}

bool simulatesGame()
{
    return game.gameType == SinglePlayerGame || (game.gameType == MultiplayerGame && program.netRole == ServerRole);
}

bool isLocallyControlled(uint16_t playerId)
{
    const Player* local = localPlayer();
    if (!local)
        return false;
    if (local->playerId == playerId)
        return true;
    // A client controls only its own player. A server also drives every computer player.
    if (program.netRole != ServerRole)
        return false;
    const Player* p = findPlayer(playerId);
    return p && p->isComputer;
}

bool Player::isDisabled() const
{
    // A computer player in a single-player game is not locally controlled (no server role), so the
    // second clause makes it use its own timers.
    if (!isLocallyControlled(playerId) && !(isComputer && simulatesGame()))
        return disabledReceived;
    // A running Time Warp is left out, so it slows the player without taking control away.
    return bombStun > 0.0f || pulseHit > 0.0f || missileHit > 0.0f || dronePulseHit > 0.0f
           || empTimer > 0.0f;
}

// ---- Driving ----

SpeedLimit speedLimit(bool nitroActive, bool timeWarp)
{
    if (timeWarp)
        return {61.425f, 0.35f};
    if (nitroActive)
        return {351.0f, 2.0f};
    return {175.5f, 1.0f};
}

float sideGrip(int skillLevel, float topSpeedFraction)
{
    if (skillLevel <= 0)
        return 0.0f;
    // Any level above 1 is handled as Hard.
    if (skillLevel == 1)
        return 0.75f;
    const float r = std::clamp(topSpeedFraction, 0.0f, 1.0f);
    // On Hard at half speed: 0.5 × 0.999999 + 0.5 × 0.99 = 0.9949995.
    return (1.0f - r) * 0.999999f + r * 0.99f;
}

float applyDrivingModel(b2Body& body, const PlayerInput& input, const DrivingState& state,
                        const Curve& speedCurve)
{
    const bool easy = state.skillLevel <= 0;
    const b2Vec2 velocity = body.GetLinearVelocity();
    // 3.6 × 0.277778 is about 1, so this is roughly metres per second times pixelsPerMetre. For
    // example, 10 m/s gives about 10 × pixelsPerMetre px/s. The value is measured before this
    // step's forces act.
    const float pixelSpeed = velocity.Length() * kmhPerMetrePerSecond * 0.277778f * pixelsPerMetre;

    const SpeedLimit limit = speedLimit(state.nitroActive, state.timeWarp);
    const float a = kv::wrapRadians(body.GetAngle());
    const float s = std::sin(a), c = std::cos(a);
    // Metres per second along the heading (sin a, -cos a) and along its right (cos a, sin a).
    const float along = velocity.x * s - velocity.y * c;
    const float across = velocity.x * c + velocity.y * s;
    const float forwardKmh = along * kmhPerMetrePerSecond;
    // The absolute value means reversing also counts toward the limit. For example, 87.75 km/h
    // with a top of 175.5 gives r = 0.5.
    const float r = std::clamp(std::fabs(forwardKmh / limit.topKmh), 0.0f, 1.0f);
    const float mass = body.GetMass();

    b2Vec2 force(0.0f, 0.0f);
    if (input.throttle != 0 || input.steering != 0) {
        const float steerFactor = state.nitroActive ? 2.0f : 1.0f;
        // Thrust stops once r reaches 1, but grip still applies. At r = 0.5 the curve gives 1.9,
        // so a throttle of 1 pushes with mass × 38 without nitro.
        if (input.throttle != 0 && r < 1.0f) {
            float thrust = std::abs(input.throttle) * mass * 20.0f * limit.acceleration
                           * speedCurve.evaluate(1.0f - r);
            if (input.throttle < 0)
                thrust = -thrust;
            force += b2Vec2(s * thrust, -c * thrust);
        }
        if (input.steering != 0) {
            // Nitro doubles the steering torque, and Easy uses twice the torque of the other
            // levels.
            float torque = std::abs(input.steering) * steerFactor * mass * (easy ? 40.0f : 20.0f);
            if (input.steering < 0)
                torque = -torque;
            body.SetAwake(true);
            body.ApplyTorque(torque, true);
            // The side force grows with r, so it is zero at rest. A positive steering value pushes
            // toward the right of the heading, along (cos a, sin a).
            if (!easy && r < 1.0f) {
                float side = std::abs(input.steering) * mass * 10.0f * limit.acceleration * r;
                if (input.steering < 0)
                    side = -side;
                force += b2Vec2(c * side, s * side);
            }
        } else if (easy) {
            body.SetAngularVelocity(0.0f);
        }
    }
    if (force.x != 0.0f || force.y != 0.0f)
        body.ApplyForceToCenter(force, true);

    // Grip: keep the forward part and a skill-dependent share of the sliding. The split is a
    // plain projection on both axes at every heading, straight up included.
    if (std::fabs(forwardKmh) > standingSpeed && !state.gripLost) {
        const float g = sideGrip(state.skillLevel, r);
        // The forward part is rebuilt whole and the sideways part is scaled by g; on Easy (g = 0)
        // only motion along the heading is left.
        const b2Vec2 gripped(s * along + c * across * g, -c * along + s * across * g);
        // When the result is below 0.1 m/s the velocity is left as it was, not set.
        if (gripped.Length() > 0.1f)
            body.SetLinearVelocity(gripped); // never zero here, so the body wakes
    }
    return pixelSpeed;
}

void Player::handleKeyboard(const PlayerInput& input)
{
    // Only the local human player drives a body. Computer players move in driveComputer instead.
    if (game.paused || !body || isComputer || input.keyboardTaken || !isLocallyControlled(playerId))
        return;
    DrivingState state;
    state.skillLevel = game.roundSettings.skillLevel;
    state.nitroActive = nitroActive;
    state.timeWarp = timeWarpTimer > 0.0f;
    // Only a bomb or a missile removes grip; pulse, drone and EMP hits do not.
    state.gripLost = bombStun > 0.0f || missileHit > 0.0f;
    // Out of control it may still steer, but not accelerate.
    PlayerInput driving = input;
    // A disabled player keeps its steering and loses only its throttle.
    if (isDisabled())
        driving.throttle = 0;
    speed = applyDrivingModel(*body, driving, state, speedCurve);
}

bool updateNitro(float& nitroSeconds, bool held, float dt)
{
    if (held) {
        nitroSeconds -= dt;
        // For example, 0.01 s left with dt 0.016 drops to -0.006, so the reserve is floored at 0
        // and nitro is off this frame.
        if (nitroSeconds > 0.0f)
            return true;
        nitroSeconds = 0.0f;
        return false;
    }
    // Four seconds unused refill one second of reserve at the rate of 0.25.
    nitroSeconds = std::min(nitroSeconds + dt * nitroRefillRate, maxNitroSeconds);
    return false;
}

void smoothPose(float& x, float& y, float& angle, float targetX, float targetY,
                float targetAngle, float rate, float dt)
{
    if (distance(x, y, targetX, targetY) > snapDistance) {
        x = targetX;
        y = targetY;
        angle = targetAngle;
        return;
    }
    // For example, a rate of 10 with dt 0.016 covers 0.16 of the gap this call.
    const float f = std::clamp(rate * dt, 0.0f, 1.0f);
    x = x * (1.0f - f) + targetX * f;
    y = y * (1.0f - f) + targetY * f;
    angle = kv::wrapRadians(angle + f * shortestTurn(targetAngle, angle));
}

// ---- The computer player ----

float chooseComputerHeading(float currentTarget, float bearingToToken, int roll3, int roll4,
                            int rollDegrees)
{
    float target = currentTarget;
    if (roll3 > 0)
        target = bearingToToken;
    // The random override is checked second, so it wins over the token. The outcome is a random
    // heading one time in four, the token half the time (3/4 × 2/3), and no change otherwise.
    if (roll4 < 1)
        target = kv::degrees(static_cast<float>(rollDegrees)).asRadians();
    return target;
}

float turnComputer(float angle, float target, float dt)
{
    bool down = false, up = false;
    // A negative dt is treated as 0, so the player never turns backward. At dt = 1/60 the step is
    // 4 degrees.
    const float step = computerTurnDegreesPerSecond * std::max(dt, 0.0f);
    return kv::turnTowards(kv::radians(kv::wrapRadians(angle)), kv::radians(kv::wrapRadians(target)), step,
                           down, up)
        .asRadians();
}

float keepInsideMap(float value, float radius, float size)
{
    if (value < radius)
        return radius;
    // With >=, a value of exactly size - radius is also pulled in. For example, radius 40 and size
    // 1000 turn 960 into 959.
    if (value + radius >= size)
        return size - radius - 1.0f;
    return value;
}

int nearestOtherPlayer(const Player& self, float maxDistance)
{
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < game.players.size(); i++) {
        const Player& p = *game.players[i];
        if (&p == &self)
            continue;
        const float d = distance(self.x, self.y, p.x, p.y);
        // Written as a negation so that a NaN distance is also skipped.
        if (maxDistance >= 0.0f && !(d < maxDistance))
            continue;
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void tickEffectTimers(Player& player, float dt)
{
    for (float* timer : {&player.bombStun, &player.pulseHit, &player.missileHit,
                         &player.dronePulseHit, &player.empTimer, &player.timeWarpTimer})
        if (*timer > 0.0f)
            *timer = std::max(*timer - dt, 0.0f);
}

// ---- The frame update ----

namespace {

void reportItemUsed(const Player& p, ItemType item)
{
    GameEvent event;
    event.type = GameEventType::ItemUsed;
    event.playerId = p.playerId;
    event.item = item;
    reportEvent(event);
}

// 0 .. n - 1 from the game's own generator.
int rollBelow(uint32_t n)
{
    // n must be above 0; the callers pass 3, 4 and 360.
    return static_cast<int>(game.random.next() % n);
}

void driveComputer(Player& p, float dt)
{
    // Its clock runs while it is stunned too, so it decides afresh as it comes to.
    p.aiDecisionTime += dt;
    if (p.isDisabled()) {
        // With speed 0, the move in updateStep leaves the player in place, and the player does not
        // turn while disabled.
        p.speed = 0.0f;
        return;
    }
    if (p.aiDecisionTime > computerDecisionSeconds) {
        p.aiDecisionTime = 0.0f;
        const float bearing = kv::angleToPoint(p.x, p.y, game.token.x, game.token.y).asRadians();
        // All three values are drawn on every decision, even when unused, so the generator always
        // advances by the same count.
        const int roll3 = rollBelow(3), roll4 = rollBelow(4), rollDegrees = rollBelow(360);
        p.aiTargetAngle = chooseComputerHeading(p.aiTargetAngle, bearing, roll3, roll4, rollDegrees);
    }
    if (p.angle != p.aiTargetAngle)
        p.angle = turnComputer(p.angle, p.aiTargetAngle, dt);
    // Speed is set outright each step; the computer player does not accelerate.
    p.speed = p.timeWarpTimer > 0.0f ? computerTimeWarpSpeed : computerSpeed;
}

void followReceivedPose(Player& p, float dt)
{
    // The first pose is taken as it stands, so a newly seen player does not glide in from the
    // default (0, 0).
    if (!p.netReceived) {
        p.x = p.netTargetX;
        p.y = p.netTargetY;
        p.angle = kv::wrapRadians(p.netTargetAngle);
    } else {
        smoothPose(p.x, p.y, p.angle, p.netTargetX, p.netTargetY, p.netTargetAngle,
                   static_cast<float>(program.gameSettings.lerpRate), dt);
    }
    p.netReceived = true;
}

void useHeldItems(Player& p, float dt, const PlayerInput& input)
{
    p.nitroActive = updateNitro(p.nitroSeconds, input.nitro, dt);

    const bool button = input.useItem;
    if (p.itemCooldown > 0.0f)
        p.itemCooldown = button ? std::max(p.itemCooldown - dt, 0.0f) : 0.0f;

    if (p.currentItem < 0 || p.currentItem >= itemTypeCount)
        return;
    if (p.itemCounts[p.currentItem] < 1)
        return;
    // The item fires on a fresh press whatever the cooldown, or while held once the cooldown has
    // run out.
    if (!((button && p.itemCooldown <= 0.0f) || input.useItemPressed))
        return;
    const ItemType item = static_cast<ItemType>(p.currentItem);
    takeItem(p, item);
    // Whether the count is empty is judged right after taking the item, before useItem applies it.
    const bool spent = p.itemCounts[item] < 1;
    p.useItem(item);
    p.itemCooldown = itemRepeatSeconds;
    reportItemUsed(p, item);
    if (spent)
        selectNextItem(p);
}

void fireGun(Player& p, float dt)
{
    if (p.gunShots < 1)
        return;
    // The cooldown runs only while shots remain. Five shots 0.1 s apart empty the gun in 0.4 s.
    p.gunCooldown -= dt;
    if (p.gunCooldown > 0.0f)
        return;
    const int target = nearestOtherPlayer(p, weaponRange);
    // The gun aims at the nearest player within weaponRange, and otherwise fires along the
    // player's own heading.
    const float aim = target >= 0 ? kv::angleToPoint(p.x, p.y, game.players[target]->x,
                                                     game.players[target]->y).asRadians()
                                  : p.angle;
    fireWeapon(WeaponType::PulseCannon,
               {.origin = {p.x, p.y}, .angle = aim, .ownerId = static_cast<int16_t>(p.playerId)});
    p.gunShots--;
    if (p.gunShots > 0)
        p.gunCooldown = gunShotInterval;
}

void flyDrone(Player& p, float dt)
{
    // At 60 frames a second the drone closes a sixth of the gap to its hover point each frame.
    const float f = std::clamp(dt * 10.0f, 0.0f, 1.0f);
    p.droneX = p.droneX * (1.0f - f) + (p.x + droneOffsetX) * f;
    p.droneY = p.droneY * (1.0f - f) + (p.y + droneOffsetY) * f;

    const int target = nearestOtherPlayer(p, weaponRange);
    if (target >= 0) {
        const Player& t = *game.players[target];
        const float bearing = kv::angleToPoint(p.droneX, p.droneY, t.x, t.y).asRadians();
        p.droneAngle = kv::wrapRadians(p.droneAngle + 2.0f * dt * shortestTurn(bearing, p.droneAngle));
    }
    p.droneCooldown -= dt;
    // Without a target the cooldown keeps running below 0, so the drone fires as soon as a target
    // that is not disabled comes within range.
    if (p.droneCooldown <= 0.0f && target >= 0 && !game.players[target]->isDisabled()) {
        p.droneCooldown = droneShotInterval;
        fireWeapon(WeaponType::DronePulse, {.origin = {p.droneX, p.droneY},
                                            .angle = p.droneAngle,
                                            .ownerId = static_cast<int16_t>(p.playerId)});
    }
    p.droneTime -= dt;
    if (p.droneTime <= 0.0f) {
        p.droneTime = 0.0f;
        p.droneActive = false;
        // The player's drone state is reported as over at most once, when the drone's time runs
        // out.
        reportDroneState(p.playerId, false);
    }
}

void puffExhaust(Player& p, float dt)
{
    if (std::fabs(p.speed) <= 1.5f)
        return;
    p.trailTimer += dt;
    // The timer also grows while reversing, but smoke is puffed only when moving forward. At 60
    // frames a second nearly every frame puffs.
    if (p.speed <= 0.0f || p.trailTimer <= 0.005f)
        return;
    sf::Vector2f at(p.x, p.y);
    // Smoke appears one radius behind the centre.
    kv::moveInDirection(at.x, at.y, kv::radians(p.angle), -p.radius);
    const sf::Vector2f size = p.nitroActive ? sf::Vector2f(32.0f, 32.0f) : sf::Vector2f(8.0f, 8.0f);
    const Colour colour = p.nitroActive ? Colour(64, 64, 64) : Colour(230, 230, 230);
    reportSmoke(at, {.size = size, .colour = colour});
    p.trailTimer = 0.0f;
}

void takePickups(Player& p)
{
    const int index = findPickupToTake(p);
    if (index < 0)
        return;
    // The pickup is copied because removePickup at the end takes it out of the list.
    const Pickup pickup = game.pickups[static_cast<size_t>(index)];
    const ItemType type = static_cast<ItemType>(pickup.type);
    // A computer player uses what it takes at once. A human player adds it to its counts through
    // giveItem.
    if (p.isComputer) {
        p.useItem(type);
        reportItemUsed(p, type);
        reportSound(program.itemPickupSounds[type], pickup.x, pickup.y);
    } else {
        giveItem(p, pickup);
    }
    GameEvent taken;
    taken.type = GameEventType::PickupTaken;
    taken.playerId = p.playerId;
    taken.pickupId = pickup.id;
    reportEvent(taken);
    removePickup(index);
}

void takeToken(Player& p)
{
    if (!game.token.present || !touchesToken(p))
        return;
    p.tokens++;
    reportSound(program.upSound, game.token.x, game.token.y);
    GameEvent taken;
    taken.type = GameEventType::TokenTaken;
    taken.playerId = p.playerId;
    // count is the new total after this token.
    taken.count = p.tokens;
    taken.x = game.token.x;
    taken.y = game.token.y;
    reportEvent(taken);
    // The margin of half the token's width keeps the new token inside the map.
    placeToken(randomMapPosition(program.gameImageSizes.token.x * 0.5f));
    GameEvent moved;
    moved.type = GameEventType::TokenMoved;
    // TokenMoved carries the position placeToken has just set.
    moved.x = game.token.x;
    moved.y = game.token.y;
    reportEvent(moved);
}

} // namespace

int simulationSliceCount(float dt)
{
    // A short frame or a NaN dt gives 1.
    if (!(dt > maxSimulationSlice))
        return 1;
    // For example, dt 0.1 gives 6 slices. The 1e-4 stops rounding from turning an exact multiple
    // such as 2/60 into 3. A 2 s stall would need 120 slices, so it is capped at 60 slices of 1/30
    // s.
    return static_cast<int>(std::min(std::ceil(dt / maxSimulationSlice - 1e-4f), 60.0f));
}

void Player::update(float dt, const PlayerInput& input)
{
    if (game.paused)
        return;
    // The computer drives 780 px a second: in a frame of a tenth of a second it would jump past
    // the token. Everything else here is carried by its own time, pose or network.
    const int slices = isComputer ? simulationSliceCount(dt) : 1;
    for (int i = 0; i < slices; ++i)
        updateStep(dt / static_cast<float>(slices), input);
}

void Player::updateStep(float dt, const PlayerInput& input)
{
    const bool simulating = simulatesGame();
    // true only for the human player this machine drives.
    const bool local = !isComputer && isLocallyControlled(playerId);

    if (isComputer)
        driveComputer(*this, dt);
    else if (!local)
        followReceivedPose(*this, dt);

    // Where the game is not simulated, a human player's drone eases toward its received pose;
    // where it is simulated, flyDrone moves it instead.
    if (!simulating && !isComputer && droneActive)
        smoothPose(droneX, droneY, droneAngle, droneTargetX, droneTargetY, droneTargetAngle,
                   static_cast<float>(program.gameSettings.lerpRate), dt);

    if (local) {
        // The local player's pose comes from its physics body through the render pose.
        x = renderX;
        y = renderY;
        angle = kv::wrapRadians(renderAngle);
        if (!input.keyboardTaken)
            useHeldItems(*this, dt, input);
    }

    // Reported on every step while nitro burns.
    if (nitroActive) {
        GameEvent nitro;
        nitro.type = GameEventType::NitroSound;
        nitro.playerId = playerId;
        nitro.x = x;
        nitro.y = y;
        reportEvent(nitro);
    }

    const bool computerHere = isComputer && simulating;
    // The gun fires for the local human player and, where the game is simulated, for computer
    // players.
    if (local || computerHere)
        fireGun(*this, dt);
    if (droneActive && simulating)
        flyDrone(*this, dt);

    if (computerHere) {
        if (speed != 0.0f)
            kv::moveInDirection(x, y, kv::radians(angle), speed * dt);
        // Only computer players are clamped here; a physics body is kept in by the physics world.
        x = keepInsideMap(x, radius, program.loadedMap.mapWorldSize.x);
        y = keepInsideMap(y, radius, program.loadedMap.mapWorldSize.y);
    }

    puffExhaust(*this, dt);
    // Only the simulating machine awards pickups and tokens, so a client never awards them itself.
    if (simulating) {
        takePickups(*this);
        takeToken(*this);
    }
    tickEffectTimers(*this, dt);
}

} // namespace tvl
