/*
 * Checks the game frontend's rules one at a time on a fresh game: how many pickups a map gets and
 * who places them, how pickup IDs count and wrap, pause and Escape, the zoom steps and their hint,
 * random map positions and the token, the tick in a single-player game, when the step's smoke is
 * made, and what ending a game clears. Every GameTest case starts from the FreshGame fixture.
 * Tests that change state shared beyond the game, such as the world view, the effects' random
 * source or the light and hint globals, set it back before they end.
 */
#include "frontend/Game.h"

#include "support/GameFixture.h"

#include "frontend/GameLoop.h"
#include "graphics/Lights.h"
#include "net/Network.h"
#include "sim/Map.h"
#include "sim/Physics.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "ui/Hints.h"
#include "view/Effects.h"
#include "view/Hud.h"
#include "view/WorldSprites.h"
#include "view/WorldView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace tvl;

using gametest::useMap;

using GameTest = gametest::FreshGame;

// The cases pin the rule through whole ten-thousands of tiles. A 100 x 100 map holds one, so
// density 2 gives 3 and density 4 gives 32. At 200 x 100 there are two, so density 3 gives 12, or
// 6 each. At 2000 x 2000 there are 400, giving 12800, which the cap cuts to 5000. Any nonzero
// result below 1 is raised to 1, as on 50 x 50 with 2500 tiles or on 0 x 0. Density 0 always stays
// at 0.
TEST(PickupTarget, ScalesWithDensityAndMapSizeWithinItsLimits)
{
    struct Case {
        int density;
        int width, height;
        int expected;
    };
    const Case cases[] = {
        {0, 100, 100, 0},        // None never places any
        {0, 10000, 10000, 0},
        {1, 50, 50, 1},          // under 10000 tiles still gets one
        {1, 100, 100, 1},
        {2, 100, 100, 3},
        {3, 200, 100, 12},
        {4, 100, 100, 32},
        {4, 199, 100, 32},       // whole ten-thousands only
        {4, 1000, 1000, 3200},
        {4, 2000, 2000, 5000},   // the cap
        {7, 100, 100, 1},        // an unknown density counts for nothing but the lower clamp
        {-1, 100, 100, 1},
        {4, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickupTargetFor(c.density, c.width, c.height), c.expected)
            << "density " << c.density << " on " << c.width << " x " << c.height;
}

// Density 4 on the fixture's map, 1600 x 1600 pixels or 100 x 100 tiles, tops up to 32. Every
// pickup gets a type from 0 to 6 and lies at least 50 pixels inside each edge.
TEST_F(GameTest, PickupsAreToppedUpOnASimulatingMachineOnly)
{
    game.roundSettings.itemsDensity = 4;
    topUpPickups();
    ASSERT_EQ(game.pickups.size(), 32u);
    for (const Pickup& p : game.pickups) {
        EXPECT_GE(p.type, 0);
        EXPECT_LE(p.type, 6);
        EXPECT_GE(p.x, 50.0f);
        EXPECT_LE(p.x, program.loadedMap.mapWorldSize.x - 50.0f);
        EXPECT_GE(p.y, 50.0f);
        EXPECT_LE(p.y, program.loadedMap.mapWorldSize.y - 50.0f);
    }
    // The removed pickup's ID is kept to show that a different pickup now sits in slot 5.
    const int32_t taken = game.pickups[5].id;
    removePickup(5);
    removePickup(-1);  // ignored
    // After the first removal only 31 are left, so index 31 is one past the end, and it changes
    // nothing, just like -1.
    removePickup(31);  // one past the end now: ignored
    ASSERT_EQ(game.pickups.size(), 31u);
    EXPECT_NE(game.pickups[5].id, taken);
    topUpPickups();
    EXPECT_EQ(game.pickups.size(), 32u);

    game.pickups.clear();
    // A client in a multiplayer game adds none, whether by top-up or by a single spawn, but a
    // server does.
    game.gameType = MultiplayerGame;
    program.netRole = ClientRole;
    topUpPickups();
    spawnRandomPickup();
    EXPECT_TRUE(game.pickups.empty()) << "a client only shows the server's pickups";
    program.netRole = ServerRole;
    topUpPickups();
    EXPECT_EQ(game.pickups.size(), 32u);
    program.netRole = NoNetRole;

    // With density 0 the target is 0, so a top-up on an empty list adds nothing.
    game.roundSettings.itemsDensity = 0;
    game.gameType = SinglePlayerGame;
    game.pickups.clear();
    topUpPickups();
    EXPECT_TRUE(game.pickups.empty());
}

// Local pickups take the counter's 1 and then 2. A pickup given a server's ID of 77 keeps that ID
// and does not move the counter.
TEST_F(GameTest, PickupIdsCountFromOneAndWrapToZeroAfter999999)
{
    addPickup({10, 10}, Bomb, -1);
    addPickup({20, 20}, Gun, 77); // a server's ID is kept and does not move the counter
    addPickup({30, 30}, Nitro, -1);
    ASSERT_EQ(game.pickups.size(), 3u);
    EXPECT_EQ(game.pickups[0].id, 1);
    EXPECT_EQ(game.pickups[1].id, 77);
    EXPECT_EQ(game.pickups[2].id, 2);
    EXPECT_EQ(game.pickups[2].angle, 0.0f);

    int32_t id = 2;
    // Running the counter up to maxPickupId and expecting 999999 also pins that constant's value.
    // The two calls after it wrap to 0 and then 1.
    while (id < maxPickupId)
        id = nextPickupId();
    EXPECT_EQ(id, 999999);
    EXPECT_EQ(nextPickupId(), 0);
    EXPECT_EQ(nextPickupId(), 1);
}

// Only a single-player game pauses. Escape while paused returns false and resumes. In a
// multiplayer game, pressPause leaves paused false even after it was set to true by hand.
TEST_F(GameTest, PauseTogglesInSinglePlayerOnly)
{
    pressPause();
    EXPECT_TRUE(game.paused);
    EXPECT_FALSE(pressEscape()) << "Escape while paused resumes";
    EXPECT_FALSE(game.paused);
    pressPause();
    pressPause();
    EXPECT_FALSE(game.paused);
    // Running, Escape asks first; with no window to ask in, the answer is No.
    EXPECT_FALSE(pressEscape()) << "Escape while running ends the game only on a Yes";

    game.gameType = MultiplayerGame;
    pressPause();
    EXPECT_FALSE(game.paused);
    game.paused = true;
    pressPause();
    EXPECT_FALSE(game.paused);
}

// Each step is 0.5 within the 1 to 8 range: from 1.5 up gives 2 and down gives 1. A step is taken
// whenever the start is inside the limit, so 7.75 goes to 8.25. A start already past the limit
// stays where it is, as 8 up and 0.5 down show.
TEST_F(GameTest, ZoomStepsStopAtOneAndEight)
{
    EXPECT_EQ(zoomedRenderScale(1.5f, 1), 2.0f);
    EXPECT_EQ(zoomedRenderScale(1.5f, -1), 1.0f);
    EXPECT_EQ(zoomedRenderScale(8.0f, 1), 8.0f);
    EXPECT_EQ(zoomedRenderScale(1.0f, -1), 1.0f);
    EXPECT_EQ(zoomedRenderScale(7.75f, 1), 8.25f) << "a step starts below the limit";
    EXPECT_EQ(zoomedRenderScale(0.5f, -1), 0.5f);

    struct Case {
        float start;
        float delta;
        bool invert;
        float expected;
    };
    const Case cases[] = {
        {8.0f, 1.0f, false, 8.0f},  // up at the top
        {1.0f, -1.0f, false, 1.0f}, // down at the bottom
        {1.5f, 1.0f, false, 2.0f},
        {1.5f, -1.0f, false, 1.0f},
        {1.5f, 1.0f, true, 1.0f},   // inverted wheel
        {8.0f, -1.0f, true, 8.0f},
    };
    // With control held the wheel zooms. An inverted wheel turns +1 into a step down, so 1.5
    // becomes 1.
    for (const Case& c : cases) {
        program.gameSettings.renderScale = c.start;
        program.gameSettings.invertMouseWheel = c.invert;
        handleMouseWheel(c.delta, true);
        EXPECT_EQ(program.gameSettings.renderScale, c.expected)
            << c.start << " delta " << c.delta << " invert " << c.invert;
    }

    // The console has the wheel while it is open.
    program.gameSettings = GameSettings();
    // While the console is open the wheel changes nothing, and the scale stays at the default 1.5.
    session.consoleOpen = true;
    handleMouseWheel(1.0f, true);
    EXPECT_EQ(program.gameSettings.renderScale, 1.5f);
}

// Only 1.5 is marked as the default, and trailing zeros are dropped, so the texts read 2x and 1x.
// Showing the hint also applies the setting's scale to the world view and asks for a resize, so
// both are put back afterwards.
TEST_F(GameTest, RenderScaleHintNamesTheDefault)
{
    EXPECT_EQ(renderScaleHintText(1.5f), "Scale: 1.5x (Default)");
    EXPECT_EQ(renderScaleHintText(2.0f), "Scale: 2x");
    EXPECT_EQ(renderScaleHintText(1.0f), "Scale: 1x");

    worldView.worldRenderScale = 1.5f;
    worldView.resizePending = false;
    program.gameSettings.renderScale = 2.0f;
    showRenderScaleHint();
    // A second call refreshes the hint under the same ID, so the list still holds one hint.
    showRenderScaleHint(); // refreshes the one hint
    ASSERT_EQ(kv::hints.size(), 1u);
    EXPECT_EQ(kv::hints[0].id, "RENDER_SCALE_HINT");
    EXPECT_EQ(kv::hints[0].text, "Scale: 2x");
    EXPECT_EQ(kv::hints[0].secondsLeft, 2.0f);
    EXPECT_EQ(kv::hints[0].position, sf::Vector2f(50.0f, 50.0f));
    EXPECT_EQ(worldView.worldRenderScale, 2.0f);
    EXPECT_TRUE(worldView.resizePending);
    worldView.resizePending = false;
    worldView.worldRenderScale = 1.5f;
}

// On the fixture's 1600-pixel map every position keeps the 40-pixel margin.
TEST_F(GameTest, TokenAndRandomPositionsStayInsideTheMap)
{
    for (int i = 0; i < 200; ++i) {
        const sf::Vector2f p = randomMapPosition(40.0f);
        ASSERT_GE(p.x, 40.0f);
        ASSERT_LE(p.x, 1600.0f - 40.0f);
        ASSERT_GE(p.y, 40.0f);
        ASSERT_LE(p.y, 1600.0f - 40.0f);
    }
    // 4 x 2 tiles are 64 x 32 pixels, 16 per tile. With no room for the margin the result is the
    // map's centre, (32, 16).
    useMap(4, 2); // 64 x 32 pixels: no room for a 40-pixel margin
    EXPECT_EQ(randomMapPosition(40.0f), sf::Vector2f(32.0f, 16.0f));

    placeToken({100.0f, 200.0f});
    EXPECT_TRUE(game.token.present);
    EXPECT_EQ(game.token.x, 100.0f);
    EXPECT_EQ(game.token.y, 200.0f);
    EXPECT_EQ(game.token.angle, 0.0f);
}

// The token's light is one shared record returned by reference, so two calls give the same
// address.
TEST_F(GameTest, TheTokensLightIsBlueAndGlowsByDay)
{
    const kv::LightSource& light = tokenLight();
    EXPECT_TRUE(light.enabled);
    EXPECT_TRUE(light.glowByDay);
    EXPECT_TRUE(light.visible);
    EXPECT_EQ(light.halfWidth, 256.0f);
    EXPECT_EQ(light.halfHeight, 256.0f);
    EXPECT_EQ(light.colour, sf::Color(64, 64, 255, 192));
    EXPECT_EQ(light.quad.getVertexCount(), 4u);
    EXPECT_EQ(&tokenLight(), &light) << "one record";
}

// In a single-player game the tick leaves both network flags as they were set.
TEST_F(GameTest, TickCallbackLeavesASinglePlayerGameAlone)
{
    session.netTicked = false;
    session.netAlive = true;
    gameTick(1.0f / 30.0f);
    EXPECT_FALSE(session.netTicked);
    EXPECT_TRUE(session.netAlive);
}

// The rules only report the exhaust's smoke; the frame loop makes it after the step, so it
// waits for the next frame's update before it is drawn, as a puff made inside the step did.
TEST_F(GameTest, TheStepsSmokeIsMadeInItsFrameAndAgesFromTheNext)
{
    // simulateGameFrame needs a physics world. The effects' random source is fixed at 1 so each
    // frame makes its puff the same way; it is set back to std::rand at the end.
    ASSERT_TRUE(createPhysicsWorld(1600.0f, 1600.0f));
    effects.effectRandom = [] { return 1; };
    auto ai = std::make_shared<Player>();
    ai->isComputer = true;
    ai->x = ai->y = 800.0f;
    ai->radius = 24.0f;
    game.players.push_back(ai);
    simulateGameFrame(0.016f);
    // The smoke the rules report does not stay in the event list after the frame; it becomes a
    // particle. That particle has delay 1 in its own frame and 0 in the next, when a new puff with
    // delay 1 joins it.
    EXPECT_TRUE(game.events.empty());
    ASSERT_EQ(effects.smokeParticles.size(), 1u);
    EXPECT_EQ(effects.smokeParticles[0].delay, 1);
    simulateGameFrame(0.016f);
    ASSERT_EQ(effects.smokeParticles.size(), 2u);
    EXPECT_EQ(effects.smokeParticles[0].delay, 0);
    EXPECT_EQ(effects.smokeParticles[1].delay, 1);
    clearEffects();
    effects.effectRandom = std::rand;
    destroyPhysicsWorld();
}

// The zoom's hint lasts two seconds: a game ended within them must not leave it over the menu.
TEST_F(GameTest, EndingAGameEndsItsHints)
{
    program.gameSettings.renderScale = 2.0f;
    showRenderScaleHint();
    ASSERT_GE(kv::findHint("RENDER_SCALE_HINT"), 0);
    // Ending the game removes the zoom hint. The world view's scale and resize flag, changed by
    // showRenderScaleHint, are put back after it.
    tearDownGame();
    EXPECT_TRUE(kv::hints.empty());
    worldView.resizePending = false;
    worldView.worldRenderScale = 1.5f;
}

// Starting from a night level of 0.2 and one queued light, ending the game sets the ambient level
// to full daylight (1.0) and empties the display layer's queue.
TEST_F(GameTest, EndingAGameBringsDaylightBackAndDropsQueuedLights)
{
    kv::ambientLightLevel = 0.2f; // a night map
    kv::LightSource light;
    light.enabled = light.visible = true;
    light.halfWidth = light.halfHeight = 8.0f;
    light.buildQuad();
    kv::submitLight(kv::layerDisplay, light, {5, 5}, 0.0f, {1, 1});
    ASSERT_EQ(kv::queuedLights(kv::layerDisplay).size(), 1u);

    tearDownGame();
    EXPECT_EQ(kv::ambientLightLevel, 1.0f);
    EXPECT_TRUE(kv::queuedLights(kv::layerDisplay).empty());
}

} // namespace
