// The step of the rules over the game record, without a window: what it runs in which order
// and the winners it names by player ID.
#include "sim/GameRules.h"

#include "support/SimFixture.h"

#include "sim/Physics.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "sim/Projectiles.h"

#include <gtest/gtest.h>

#include <cstdint>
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
