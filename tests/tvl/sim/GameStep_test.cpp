// The step of the rules over the game record, without a window: what it runs in which order,
// the winners it names by player ID, that one seed with one sequence of inputs and frame times
// always plays one game, and that a fixed game still ends where it did when its hash was stored.
#include "sim/GameRules.h"

#include "support/SimFixture.h"

#include "sim/Physics.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "sim/Projectiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <string>
#include <vector>

namespace {

using namespace tvl;

constexpr int mapTiles = 200;
constexpr float mapPixels = mapTiles * 16.0f;

// A single-player game on a 200 x 200 tile map with Ultra pickups and the sizes the assets
// give the rules; no window.
void setUpRules()
{
    gametest::useMap(mapTiles, mapTiles);
    program.gameImageSizes.ship = {32.0f, 48.0f};
    program.gameImageSizes.token = {32.0f, 32.0f};
    for (sf::Vector2f& size : program.gameImageSizes.items)
        size = {32.0f, 32.0f};
    for (WeaponAssetValues& weapon : program.weaponAssetValues) {
        weapon.hitWidth = 16.0f;
        weapon.hitHeight = 24.0f;
    }
    game.roundSettings.itemsDensity = 4;
    game.roundSettings.skillLevel = 1;
    game.roundSettings.tokensCount = 1000000;
}

// The local vehicle (index 0, with its body) and the computer, at fixed places.
void addLocalAndComputer()
{
    ASSERT_TRUE(createPhysicsWorld(mapPixels, mapPixels));
    Player& me = *addPlayer(Colour(0, 0, 255), "Me", false);
    game.localPlayerIndex = 0;
    me.x = me.renderX = 1000.0f;
    me.y = me.renderY = 1200.0f;
    ASSERT_TRUE(createVehicleBody(me, me.x, me.y, 0.0f, 32.0f, 48.0f));
    Player& computer = *addPlayer(Colour(255, 0, 0), "Computer", true);
    computer.x = 2200.0f;
    computer.y = 1800.0f;
}

class GameStepTest : public gametest::FreshSim {
protected:
    void SetUp() override
    {
        FreshSim::SetUp();
        setUpRules();
    }
};

// ---- The state's hash ----

// FNV-1a over the bytes of every value: one bit of difference anywhere changes it.
class StateHash {
public:
    template <typename T>
    void add(const T& value)
    {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char b : bytes)
            hash_ = (hash_ ^ b) * 0x100000001b3ULL;
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

uint64_t hashGameState()
{
    StateHash h;
    h.add(game.time);
    h.add(game.random.state);
    for (const auto& player : game.players) {
        const Player& p = *player;
        for (float v : {p.x, p.y, p.angle, p.speed, p.aiTargetAngle, p.nitroSeconds, p.itemCooldown, p.bombStun,
                        p.pulseHit, p.missileHit, p.dronePulseHit, p.empTimer, p.timeWarpTimer, p.gunCooldown,
                        p.droneTime, p.droneCooldown, p.droneX, p.droneY, p.droneAngle})
            h.add(v);
        h.add(p.tokens);
        h.add(p.currentItem);
        h.add(p.gunShots);
        h.add(p.droneActive);
        for (int item = 0; item < itemTypeCount; ++item) {
            const auto held = p.itemCounts.find(item);
            h.add(held == p.itemCounts.end() ? 0 : held->second);
        }
        if (p.body) {
            h.add(p.body->GetPosition());
            h.add(p.body->GetAngle());
            h.add(p.body->GetLinearVelocity());
            h.add(p.body->GetAngularVelocity());
        }
    }
    for (const Pickup& pickup : game.pickups) {
        h.add(pickup.id);
        h.add(pickup.type);
        for (float v : {pickup.x, pickup.y, pickup.angle})
            h.add(v);
    }
    h.add(game.token.present);
    for (float v : {game.token.x, game.token.y, game.token.angle})
        h.add(v);
    for (const Projectile& shot : game.projectiles) {
        h.add(shot.id);
        h.add(shot.type);
        for (float v : {shot.x, shot.y, shot.angle, shot.vx, shot.vy, shot.lifetime})
            h.add(v);
    }
    return h.value();
}

// ---- Determinism ----

// What a scripted game did, besides its hash: enough to know it played.
struct PlayedGame {
    uint64_t hash = 0;
    int32_t computerTokens = 0;
    int32_t pickupsMade = 0;
    int32_t shotsFired = 0;
};

// A game from seed, set up and stepped as the session does: the token and the pickups placed
// by the rules, then `steps` frames of a fixed cycle of frame times and a scripted driver who
// steers, burns nitro, changes and uses items, with the pickups topped up on every other frame
// (a tick at 60 frames a second) and the events emptied after each step.
PlayedGame playScriptedGame(uint64_t seed, int steps)
{
    gametest::resetSimState();
    setUpRules();
    game.random = seededRandom(seed);
    PlayedGame played;
    addLocalAndComputer();
    if (testing::Test::HasFatalFailure())
        return played;
    Player& me = *localPlayer();
    me.itemCounts = {{Gun, 3}, {Missile, 3}, {Drone, 1}, {Bomb, 2}, {EMP, 1}, {TimeWarp, 1}, {Nitro, 2}};
    me.currentItem = Gun;
    placeToken(randomMapPosition(program.gameImageSizes.token.x * 0.5f));
    topUpPickups();

    const float frameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 60.0f, 0.05f, 0.2f};
    for (int i = 0; i < steps; ++i) {
        if (i % 2 == 0)
            topUpPickups();
        if (i % 240 == 120)
            selectNextItem(me);
        PlayerInput input;
        input.throttle = (i / 90) % 4 == 3 ? -1 : 1;
        input.steering = (i / 37) % 3 - 1;
        input.nitro = (i / 200) % 5 == 0;
        input.useItem = i % 300 < 90;
        input.useItemPressed = i % 97 == 0;
        stepGame(frameTimes[i % 6], input);
        game.events.clear();
    }
    played.hash = hashGameState();
    played.computerTokens = game.players[1]->tokens;
    played.pickupsMade = program.idCounters.pickupIdCounter;
    played.shotsFired = program.idCounters.projectileIdCounter;
    return played;
}

// Played twice in one process, the game ends in the same state bit for bit: every roll of the
// rules comes from the game's seed, none from a generator that the first game moved on.
TEST_F(GameStepTest, OneSeedWithOneInputAndFrameTimeSequenceGivesOneGame)
{
    const int steps = 3000;
    testing::internal::CaptureStderr(); // a line a shot
    const PlayedGame first = playScriptedGame(42, steps);
    const PlayedGame second = playScriptedGame(42, steps);
    const PlayedGame other = playScriptedGame(43, steps);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.computerTokens, second.computerTokens);
    EXPECT_EQ(first.pickupsMade, second.pickupsMade);
    EXPECT_EQ(first.shotsFired, second.shotsFired);
    // It played: tokens taken, pickups taken and replaced, shots fired.
    EXPECT_GT(first.computerTokens, 0);
    EXPECT_GT(first.pickupsMade, pickupTargetFor(4, mapTiles, mapTiles));
    EXPECT_GT(first.shotsFired, 0);

    EXPECT_NE(other.hash, first.hash) << "another seed, another game";
}

// ---- A fixed game against its stored hash ----

// The hash the fixed game below (playFixedGame) ends on. A change to the order of
// the rules or to what they roll changes it, and so does any change to how the game plays.
// When such a change is meant, run
//   build/tests/unit_sim --gtest_filter='GameStepTest.AFixedGameEndsOnItsStoredHash'
// see that the game still played (the test's other expectations hold), and put the hash it
// prints here.
constexpr uint64_t storedGameHash = 0x25ebf67b64ddc477ULL;

// A float on a grid of 1/1024: the hash holds what the game did, not how the compiler spelled a
// bit (a signed zero), and a value that is no number counts as one value.
int64_t onGrid(float v)
{
    if (!std::isfinite(v))
        return INT64_MIN;
    return std::llround(static_cast<double>(v) * 1024.0);
}

// What a played game is hashed over: every event of every step, then where everything ended.
class GameHash {
public:
    void addFloat(float v) { hash_.add(onGrid(v)); }
    template <typename T>
    void add(const T& value)
    {
        hash_.add(value);
    }

    void addEvent(const GameEvent& e)
    {
        add(e.type);
        add(e.playerId);
        add(e.active);
        add(e.item);
        add(e.pickupId);
        add(e.projectileId);
        add(e.targetId);
        add(e.count);
        add(e.sound);
        add(e.soundName);
        for (float v : {e.angle, e.vx, e.vy, e.x, e.y})
            addFloat(v);
    }

    void addEnd()
    {
        addFloat(static_cast<float>(game.time));
        add(game.random.state);
        for (const auto& player : game.players) {
            const Player& p = *player;
            add(p.playerId);
            add(p.tokens);
            add(p.currentItem);
            add(p.gunShots);
            add(p.droneActive);
            for (int item = 0; item < itemTypeCount; ++item) {
                const auto held = p.itemCounts.find(item);
                add(held == p.itemCounts.end() ? 0 : held->second);
            }
            for (float v : {p.x, p.y, p.angle, p.speed, p.nitroSeconds, p.pulseHit, p.missileHit, p.bombStun,
                            p.droneX, p.droneY})
                addFloat(v);
        }
        for (const Pickup& pickup : game.pickups) {
            add(pickup.id);
            add(pickup.type);
            addFloat(pickup.x);
            addFloat(pickup.y);
        }
        add(game.token.present);
        addFloat(game.token.x);
        addFloat(game.token.y);
        for (const Projectile& shot : game.projectiles) {
            add(shot.id);
            add(shot.type);
            addFloat(shot.x);
            addFloat(shot.y);
        }
    }

    uint64_t value() const { return hash_.value(); }

private:
    StateHash hash_;
};

// What the fixed game did, by event type, besides its hash.
struct FixedGame {
    uint64_t hash = 0;
    int tokensTaken = 0;
    int pickupsTaken = 0;
    int itemsUsed = 0;
    int shotsFired = 0;
    int playersHit = 0; // the local player by the computer's shots
};

// A single-player game from seed 2027 set up as a new game is (setUpGamePieces: the players,
// the token and the pickups placed by the rolls), then 400 frames of a fixed cycle of frame
// times and a scripted driver who steers, burns nitro and fires the items it starts with, the
// pickups topped up every other frame as the session's ticks do.
FixedGame playFixedGame()
{
    FixedGame played;
    game.random = seededRandom(2027);
    if (!createPhysicsWorld(mapPixels, mapPixels)) {
        ADD_FAILURE() << "no physics world";
        return played;
    }
    setUpGamePieces();
    Player& me = *localPlayer();
    addItems(me, Gun, 2);
    addItems(me, Missile, 2);
    me.currentItem = Gun;

    GameHash hash;
    const float frameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 60.0f, 0.05f};
    for (int i = 0; i < 400; ++i) {
        if (i % 2 == 0)
            topUpPickups();
        PlayerInput input;
        input.throttle = (i / 70) % 4 == 3 ? -1 : 1;
        input.steering = (i / 23) % 3 - 1;
        input.nitro = (i / 50) % 4 == 0;
        input.useItemPressed = i % 60 == 30;
        const float hitBefore = me.pulseHit + me.missileHit + me.dronePulseHit;
        stepGame(frameTimes[i % 5], input);
        played.playersHit += me.pulseHit + me.missileHit + me.dronePulseHit > hitBefore;
        for (const GameEvent& event : game.events) {
            hash.addEvent(event);
            played.tokensTaken += event.type == GameEventType::TokenTaken;
            played.pickupsTaken += event.type == GameEventType::PickupTaken;
            played.itemsUsed += event.type == GameEventType::ItemUsed;
            played.shotsFired += event.type == GameEventType::WeaponFired;
        }
        game.events.clear();
    }
    hash.addEnd();
    played.hash = hash.value();
    return played;
}

// The fixed game plays as it did when its hash was stored: the same rolls in the same order,
// the rules of a step in the same order. Swapping two of them (the projectiles before the
// physics) or rolling once more or less anywhere ends elsewhere.
TEST_F(GameStepTest, AFixedGameEndsOnItsStoredHash)
{
    testing::internal::CaptureStderr(); // a line a shot
    const FixedGame played = playFixedGame();
    testing::internal::GetCapturedStderr();
    // It played: tokens and pickups taken, items used, shots fired and some of them hit.
    EXPECT_GT(played.tokensTaken, 0);
    EXPECT_GT(played.pickupsTaken, 0);
    EXPECT_GT(played.itemsUsed, 0);
    EXPECT_GT(played.shotsFired, 0);
    // A hit on the local player, run before or after its physics, is what an order shows in.
    EXPECT_GT(played.playersHit, 0);
    EXPECT_EQ(played.hash, storedGameHash) << "the fixed game now ends on 0x" << std::hex << played.hash
                                           << "ULL (see storedGameHash for when to renew it)";
}

// ---- The step and the win check ----

TEST_F(GameStepTest, TheWinCheckNamesEveryPlayerAtTheTargetByIdInListOrder)
{
    struct Case {
        std::vector<int32_t> tokens;
        std::vector<size_t> winners; // list indexes
    };
    const Case cases[] = {
        {{3, 2, 4}, {0, 2}},
        {{0, 2, 1}, {}},
        {{3, 3, 3}, {0, 1, 2}},
        {{2, 9}, {1}},
    };
    game.roundSettings.tokensCount = 3;
    for (const Case& c : cases) {
        clearPlayers();
        // IDs that are not list indexes: the counter runs on from the last case.
        std::vector<uint16_t> expected;
        for (size_t i = 0; i < c.tokens.size(); ++i)
            addPlayer(Colour(255, 0, 0), "P" + std::to_string(i), false)->tokens = c.tokens[i];
        for (size_t index : c.winners)
            expected.push_back(game.players[index]->playerId);
        EXPECT_EQ(checkForWinners(), expected) << "case with " << c.tokens.size() << " players";
    }
}

// The step runs the physics before the players (the local pose is this frame's), takes the token
// and names the winner by ID; a paused step moves nothing but the clock and still checks.
TEST_F(GameStepTest, AStepPlaysTheRulesInOrderAndReportsTheWinById)
{
    ASSERT_NO_FATAL_FAILURE(addLocalAndComputer());
    game.roundSettings.tokensCount = 2;
    Player& me = *game.players[0];
    Player& computer = *game.players[1];
    computer.tokens = 1;
    computer.aiDecisionTime = -1e9f; // no turn away this frame
    computer.angle = computer.aiTargetAngle = 0.0f;
    placeToken({computer.x, computer.y - 10.0f});
    me.body->SetLinearVelocity(b2Vec2(5.0f, 0.0f));

    const std::vector<uint16_t> winners = stepGame(0.05f, PlayerInput{});
    EXPECT_EQ(winners, std::vector<uint16_t>{computer.playerId});
    EXPECT_FLOAT_EQ(game.time, 0.05f);
    EXPECT_EQ(computer.tokens, 2);
    EXPECT_EQ(me.x, me.renderX) << "the players read the pose of this frame's physics";
    EXPECT_GT(me.x, 1000.0f);
    bool tokenTaken = false;
    for (const GameEvent& event : game.events)
        tokenTaken = tokenTaken || (event.type == GameEventType::TokenTaken && event.playerId == computer.playerId);
    EXPECT_TRUE(tokenTaken);
    game.events.clear();

    game.paused = true;
    const float tokenAngle = game.token.angle;
    const sf::Vector2f computerAt(computer.x, computer.y);
    const b2Vec2 bodyAt = me.body->GetPosition();
    EXPECT_EQ(stepGame(0.05f, PlayerInput{.throttle = 1}), std::vector<uint16_t>{computer.playerId});
    EXPECT_FLOAT_EQ(game.time, 0.1f);
    EXPECT_EQ(game.token.angle, tokenAngle);
    EXPECT_EQ(sf::Vector2f(computer.x, computer.y), computerAt);
    EXPECT_EQ(me.body->GetPosition(), bodyAt);
    EXPECT_TRUE(game.events.empty());
}

} // namespace
