// A player holds textures, and SFML opens the display for the first one: the rules that
// need players run here.
#include "frontend/Game.h"

#include "support/GameFixture.h"

#include "sim/Map.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "ui/Hints.h"
#include "view/WorldView.h"

#include "support/Display.h"

#include <gtest/gtest.h>

namespace {

using namespace tvl;

using gametest::useMap;

// The display check comes before FreshGame::SetUp, so a run without a display goes no further than
// the check and never builds the fresh game's state.
class GameTest : public gametest::FreshGame {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        FreshGame::SetUp();
    }
};

// Eight players get IDs 501 to 508. Each one's radius is 32, half of the ship image's larger side
// of 64, and each starts with no tokens.
TEST_F(GameTest, AddPlayerRefusesTheNinthAndNumbersFrom501)
{
    program.gameImageSizes.ship = {40.0f, 64.0f};
    for (int i = 0; i < 8; ++i) {
        auto p = addPlayer(Colour(1, 2, 3), "P" + std::to_string(i), i == 1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->playerId, 501 + i);
        EXPECT_EQ(p->radius, 32.0f);
        EXPECT_EQ(p->tokens, 0);
        EXPECT_EQ(p->isComputer, i == 1);
    }
    // The ninth is refused with nullptr and leaves the list as it was, with P7 still last.
    EXPECT_EQ(addPlayer(Colour(255, 0, 0), "Ninth", false), nullptr);
    EXPECT_EQ(game.players.size(), 8u);
    EXPECT_EQ(game.players.back()->name, "P7");

    // The counter outlives the list: the next game goes on from 509.
    clearPlayers();
    // Clearing the list does not reset the ID counter, so the next player gets 509.
    EXPECT_EQ(addPlayer(Colour(255, 0, 0), "Again", false)->playerId, 509);
}

// Player 502 is already in the list. The counter gives 501, then passes over 502 to 503.
TEST_F(GameTest, AddPlayerSkipsIdsInUse)
{
    // A player that kept its ID all game, met again by the counter.
    auto kept = std::make_shared<Player>();
    kept->playerId = 502;
    game.players.push_back(kept);
    EXPECT_EQ(addPlayer(Colour(255, 0, 0), "A", false)->playerId, 501);
    EXPECT_EQ(addPlayer(Colour(255, 0, 0), "B", false)->playerId, 503);
}

// The counter runs 501 upward, so the 499th player gets 501 + 498 = 999. The 500th wraps to 0 and
// the 501st gets 1.
TEST_F(GameTest, PlayerIdsWrapAfter999ToZero)
{
    uint16_t id = 0;
    for (int added = 1; added <= 501; ++added) {
        // The list is cleared every eight players so the eight-player limit never returns nullptr
        // to the dereference below.
        if (game.players.size() == 8)
            clearPlayers();
        id = addPlayer(Colour(255, 0, 0), "P", false)->playerId;
        if (added == 499) {
            EXPECT_EQ(id, 999);
        }
        if (added == 500) {
            EXPECT_EQ(id, 0) << "the 500th player of a run";
        }
    }
    EXPECT_EQ(id, 1);
}

// 1280 x 720 pixels at scale 2 shows 640 x 360 world pixels, and a 100-tile side is 1600 pixels.
// Centred on (800, 800), the scroll is (800 - 320, 800 - 180) = (480, 620). At the far corner it
// is capped at (1600 - 640 - 1, 1600 - 360 - 1) = (959, 1239). A 320 x 160 map is smaller than the
// view, so the scroll stays at (0, 0).
TEST_F(GameTest, CameraFollowsTheLocalPlayerAndStaysOnTheMap)
{
    // The world view is shared state, so its size and scale are saved here and put back, along
    // with a zero scroll, at the end.
    const sf::Vector2u savedPixels = worldView.pixelSize;
    const float savedScale = worldView.worldRenderScale;
    worldView.pixelSize = {1280, 720};
    worldView.worldRenderScale = 2.0f; // 640 x 360 world pixels in view
    auto p = addPlayer(Colour(255, 0, 0), "Me", false);
    game.localPlayerIndex = 0;

    struct Case {
        int mapW, mapH; // tiles
        sf::Vector2f at;
        sf::Vector2f scroll;
    };
    const Case cases[] = {
        {100, 100, {800, 800}, {480, 620}},      // centred
        {100, 100, {10, 10}, {0, 0}},            // top-left corner
        {100, 100, {1590, 1590}, {959, 1239}},   // far corner: map - view - 1
        {20, 10, {160, 80}, {0, 0}},             // map smaller than the view: never negative
        {20, 10, {319, 159}, {0, 0}},
    };
    for (const Case& c : cases) {
        useMap(c.mapW, c.mapH);
        p->x = c.at.x;
        p->y = c.at.y;
        updateGameCamera();
        EXPECT_EQ(worldView.scroll, c.scroll) << c.mapW << " x " << c.mapH << " at " << c.at.x << ", " << c.at.y;
    }
    worldView.pixelSize = savedPixels;
    worldView.worldRenderScale = savedScale;
    worldView.scroll = {0, 0};
}

// Without control the wheel changes the item. From Nitro, -1 selects the Bomb the player holds,
// and the render scale stays at the default 1.5.
TEST_F(GameTest, WheelWithoutControlPicksItems)
{
    program.gameSettings = GameSettings();
    auto p = addPlayer(Colour(255, 0, 0), "Me", false);
    game.localPlayerIndex = 0;
    p->itemCounts[Bomb] = 1;
    p->currentItem = Nitro;
    handleMouseWheel(-1.0f, false);
    EXPECT_EQ(p->currentItem, Bomb);
    EXPECT_EQ(program.gameSettings.renderScale, 1.5f);

}

} // namespace
