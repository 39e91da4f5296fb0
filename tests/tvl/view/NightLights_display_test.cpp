// A real single-player game on the night map: the vehicle's, the token's and a missile's lights show in the
// dark, read back from the shown frame. The frame is saved beside the game folder for a look.
#include "app/KVCore.h"
#include "assets/GameAssets.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Settings.h"
#include "frontend/Game.h"
#include "graphics/Lights.h"
#include "graphics/RenderLayers.h"
#include "graphics/Shaders.h"
#include "graphics/Text.h"
#include "platform/FileSystem.h"
#include "sim/GameState.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "sim/Projectiles.h"
#include "view/ProjectileDrawing.h"
#include "view/WorldSprites.h"
#include "view/WorldView.h"

#include "support/Display.h"
#include "support/GameFixture.h"
#include "support/GameWindow.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using gametest::drawnFrame;

// The summed brightness of a box of the frame around centre.
long brightness(const sf::Image& frame, sf::Vector2f centre, int half)
{
    // Sums r + g + b over a square (2 * half + 1) pixels on a side, so half 6 covers 13 x 13
    // pixels. The box must lie inside the frame.
    long sum = 0;
    for (int y = int(centre.y) - half; y <= int(centre.y) + half; y++)
        for (int x = int(centre.x) - half; x <= int(centre.x) + half; x++) {
            const sf::Color c = frame.getPixel(unsigned(x), unsigned(y));
            sum += c.r + c.g + c.b;
        }
    return sum;
}

TEST(NightLightsDisplay, VehicleTokenAndMissileLightTheNightMap)
{
    REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(gametest::openGameWindow(640, 480));

    tvl::GameStartSettings settings;
    ASSERT_TRUE(tvl::setUpGame(tvl::SinglePlayerGame, "Forest.map", settings));
    ASSERT_LT(kv::ambientLightLevel, 0.5f) << "the night map";
    tvl::Player& me = *tvl::localPlayer();
    const sf::Vector2f middle = tvl::program.loadedMap.mapWorldSize * 0.5f;
    // The position, its render copy and its step copy all move, so the drawn vehicle sits at the
    // map's middle.
    me.x = me.renderX = me.stepX = middle.x;
    me.y = me.renderY = me.stepY = middle.y;
    tvl::updateGameCamera();
    tvl::placeToken(middle + sf::Vector2f(150, 0));
    tvl::updateGameWorld(0);
    const sf::Vector2f missileAt = middle + sf::Vector2f(-150, -100);
    ASSERT_NE(tvl::fireWeapon(tvl::WeaponType::Missile, {.origin = missileAt, .ownerId = int16_t(me.playerId + 1)}),
              nullptr);
    ASSERT_EQ(tvl::game.projectiles.size(), 1u);

    const tvl::WorldView& view = tvl::worldView;
    // Converts a world point to window pixels with the view's current scroll and scale, so the
    // boxes sampled below sit where those lights are drawn.
    auto onWindow = [&](sf::Vector2f world) { return tvl::worldToTexture(world, view.scroll, view.worldRenderScale); };
    // Beside the token (outside its sprite) and just behind the missile.
    const sf::Vector2f besideToken = onWindow(middle + sf::Vector2f(150, 60));
    const sf::Vector2f byMissile = onWindow(missileAt);
    // The beam is sampled where the light placement puts it, given the vehicle's middle, angle and
    // radius.
    const sf::Vector2f behindVehicle = onWindow(tvl::vehicleLightPlacement(middle, me.angle, me.radius).position);

    // The frame with every light on. The same scene is drawn again below with the three lights
    // off, so any difference in the sampled boxes comes from those lights.
    const sf::Image lit = drawnFrame();
    lit.saveToFile(std::string(TVL_GAME_DIR "/../night_forest.png"));
    tvl::tokenLight().enabled = false;
    tvl::ProjectileDrawing* missile = tvl::findProjectileDrawing(tvl::game.projectiles[0].id);
    ASSERT_NE(missile, nullptr);
    missile->light.enabled = false;
    tvl::vehicleLight(false).enabled = false;
    const sf::Image dark = drawnFrame();
    // The vehicle and token lights are switched back on before the checks and the teardown.
    tvl::vehicleLight(false).enabled = true;
    tvl::tokenLight().enabled = true;

    // The token and the beam must brighten their box by more than half. The product is taken
    // before the division, so integer rounding loses little. The missile only has to brighten its
    // smaller box at all.
    EXPECT_GT(brightness(lit, besideToken, 6), brightness(dark, besideToken, 6) * 3 / 2) << "the token's light";
    EXPECT_GT(brightness(lit, byMissile, 3), brightness(dark, byMissile, 3)) << "the missile's light";
    EXPECT_GT(brightness(lit, behindVehicle, 4), brightness(dark, behindVehicle, 4) * 3 / 2) << "the vehicle's beam";

    tvl::tearDownGame();
    // Tearing the game down must bring the ambient light back to full.
    EXPECT_EQ(kv::ambientLightLevel, 1.0f);
    gametest::endGameState();
    kv::renderWindow->close();
}

} // namespace
