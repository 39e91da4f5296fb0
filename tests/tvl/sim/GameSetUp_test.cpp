// A new game's pieces as the rules set them up (who plays, where they start, the token and the
// pickups), a respawn, and what a fresh game record starts afresh.
#include "sim/GameRules.h"

#include "support/SimFixture.h"

#include "sim/Physics.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "sim/Projectiles.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

using namespace tvl;

constexpr float mapPixels = 100 * 16.0f; // SimFixture's map
const sf::Vector2f shipSize(32.0f, 48.0f);

class GameSetUpTest : public gametest::FreshSim {
protected:
    void SetUp() override
    {
        FreshSim::SetUp();
        program.gameImageSizes.ship = shipSize;
        program.gameImageSizes.token = {32.0f, 32.0f};
        program.gameSettings.playerName = "Me";
        ASSERT_TRUE(createPhysicsWorld(mapPixels, mapPixels));
    }
};

void expectInside(const sf::Vector2f& position, float margin, const std::string& what)
{
    EXPECT_GE(position.x, margin) << what;
    EXPECT_LE(position.x, mapPixels - margin) << what;
    EXPECT_GE(position.y, margin) << what;
    EXPECT_LE(position.y, mapPixels - margin) << what;
}

// Who plays a new game and what is put down for them, by the game's type and this machine's
// role: the pieces the rules decide only where the game is simulated.
TEST_F(GameSetUpTest, ANewGameHasItsPlayersPlacedAndOnASimulatingMachineTheTokenAndPickups)
{
    struct Case {
        const char* name;
        int32_t gameType;
        int32_t netRole;
        std::size_t players;
        bool token; // and the pickups
    };
    const Case cases[] = {
        {"single player", SinglePlayerGame, NoNetRole, 2, true},
        {"server", MultiplayerGame, ServerRole, 1, true},
        {"client", MultiplayerGame, ClientRole, 1, false},
        {"no game", NoGame, NoNetRole, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp(); // a fresh record and program
        game.gameType = c.gameType;
        program.netRole = c.netRole;
        addPlayer(Colour(1, 2, 3), "Left over", false); // from whatever ran before

        setUpGamePieces();

        ASSERT_EQ(game.players.size(), c.players);
        EXPECT_EQ(game.token.present, c.token);
        EXPECT_EQ(game.pickups.size(), c.token ? static_cast<std::size_t>(pickupTarget()) : 0u);
        EXPECT_GT(pickupTarget(), 0);
        if (c.players == 0) {
            EXPECT_EQ(localPlayer(), nullptr);
            continue;
        }
        const Player& me = *localPlayer();
        EXPECT_EQ(game.localPlayerIndex, 0);
        EXPECT_EQ(me.name, "Me");
        EXPECT_EQ(me.playerId == unassignedPlayerId, c.netRole == ClientRole);
        EXPECT_NE(me.body, nullptr);
        if (c.players == 2) {
            EXPECT_TRUE(game.players[1]->isComputer);
            EXPECT_EQ(game.players[1]->name, "Computer");
            EXPECT_EQ(game.players[1]->body, nullptr);
        }
        for (const auto& player : game.players) {
            const Player& p = *player;
            expectInside({p.x, p.y}, p.radius, p.name);
            EXPECT_EQ(sf::Vector2f(p.renderX, p.renderY), sf::Vector2f(p.x, p.y)) << p.name;
            EXPECT_EQ(sf::Vector2f(p.netTargetX, p.netTargetY), sf::Vector2f(p.x, p.y)) << p.name;
            EXPECT_EQ(p.netTargetAngle, p.angle) << p.name;
            EXPECT_GE(p.angle, 0.0f) << p.name;
            EXPECT_LT(p.angle, 6.2831855f) << p.name;
            EXPECT_EQ(p.speed, 0.0f) << p.name;
        }
        if (c.token)
            expectInside({game.token.x, game.token.y}, 16.0f, "token");
        for (const Pickup& pickup : game.pickups)
            expectInside({pickup.x, pickup.y}, 50.0f, "pickup");
    }
}

// A respawn puts the player anywhere half a ship inside the map, with nothing received yet.
TEST_F(GameSetUpTest, ARespawnPutsThePlayerInsideTheMap)
{
    game.gameType = MultiplayerGame;
    Player& p = *addPlayer(Colour(1, 2, 3), "Them", false);
    p.netTag = 3;
    p.tokens = 4;
    for (int i = 0; i < 50; ++i) {
        const SpawnPose pose = respawnPose();
        respawnPlayer(p, pose);
        expectInside({p.x, p.y}, shipSize.y * 0.5f, "respawn");
        EXPECT_EQ(sf::Vector2f(p.x, p.y), pose.position);
        EXPECT_EQ(p.angle, pose.angle);
        EXPECT_GE(p.angle, 0.0f);
        EXPECT_LT(p.angle, 6.2831855f);
        EXPECT_EQ(p.netTag, 0u);
        EXPECT_EQ(p.tokens, 4);
    }
}

// What one game carried over must not reach the next: the physics' unstepped time and the
// shot lines a second each game's clock opened.
TEST_F(GameSetUpTest, ANewGameRecordStartsThePhysicsTimeAndTheShotLinesAfresh)
{
    const auto firedLines = [](const std::string& log) {
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = log.find(": Fired pulse cannon ", at)) != std::string::npos; ++at)
            ++lines;
        return lines;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first game" : "next game");
        game = GameState{};
        game.gameType = SinglePlayerGame;
        ASSERT_TRUE(createPhysicsWorld(mapPixels, mapPixels));
        // Short of a step: nothing steps, whatever the game before left.
        EXPECT_EQ(stepPhysics(physicsStepSeconds * 0.75f, nullptr), 0);
        testing::internal::CaptureStderr();
        for (uint32_t i = 0; i < shotLinesPerSecond + 3; ++i)
            fireWeapon(WeaponType::PulseCannon, {.origin = {100.0f, 100.0f}, .ownerId = 1});
        clearProjectiles(); // the game's end
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(firedLines(log), shotLinesPerSecond) << log;
        EXPECT_NE(log.find("(3 lines like the last left out)"), std::string::npos) << log;
        stepPhysics(physicsStepSeconds * 0.75f, nullptr); // leaves most of a step for the next game
    }
}

} // namespace
