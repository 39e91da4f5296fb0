/*
 * Display tests that draw vehicles, shaded sprites, map sprites and projectiles into a 128 x 128
 * render texture through the game's sprite and shadow programs, then probe known pixels against
 * the dark blue clear colour. SetUp builds a temporary directory holding the copied shader folders
 * and a 32 x 32 white car image with a left-half mask, opens a test window, loads the programs and
 * registers the car image. TearDown resets the game state, map sprites, projectile drawing state
 * and image tables, so each test starts from an empty world.
 */
#include "support/Display.h"
#include "support/GlDrawCount.h"
#include "support/RedirectedDraw.h"

#include "assets/GameAssets.h"
#include "assets/Images.h"
#include "assets/ProjectileAssets.h"
#include "core/Framework.h"
#include "core/Settings.h"
#include "frontend/Game.h"
#include "graphics/RenderLayers.h"
#include "graphics/Shaders.h"
#include "platform/FileSystem.h"
#include "sim/Map.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "support/PictureFile.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "view/ProjectileDrawing.h"
#include "view/WorldSprites.h"
#include "view/WorldView.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The world sprites drawn into a render texture through the game's own programs (copied from
// the runtime tree), probed at known pixels.
class WorldSpritesDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        // Entering the temporary directory first makes the relative image and shader paths used
        // below resolve inside it.
        dir.enter();
        for (const char* folder : {"kvui3/Shaders", "base/Shaders"}) {
            fs::create_directories(dir.path() / folder);
            // The shader folders are copied from the runtime tree so the game's own programs are
            // the ones loaded and drawn with.
            fs::copy(fs::path(TVL_GAME_DIR) / folder, dir.path() / folder, fs::copy_options::recursive);
        }
        // A 32 x 32 white car whose left half is team-coloured (its mask).
        writePicture("base/images/Car.png", 32, 32, [](unsigned, unsigned) { return sf::Color::White; });
        writePicture("base/images/Car_mask.png", 32, 32,
                     [](unsigned x, unsigned) { return x < 16 ? sf::Color::White : sf::Color::Transparent; });
        kv::clearPathCache();
        ASSERT_NO_FATAL_FAILURE(kv::test::openTestWindow(640, 480));
        // Shaders::init runs only when slot 0 holds no program yet; a program left there by an
        // earlier test is reused as it is.
        if (!kv::shaderSlots[0].shader) {
            ASSERT_TRUE(kv::Shaders::init());
        }
        // drawSpriteShaded needs both programs, so the shadow program must be loaded and the
        // sprite program is loaded into the game's slot from the copied folders.
        ASSERT_TRUE(kv::getShaderSlot(kv::shaderSpriteShadow).loaded);
        tvl::gameShaders.spriteShader = tvl::loadGameShader("Sprite.vert", "Sprite.frag");
        ASSERT_TRUE(kv::getShaderSlot(tvl::gameShaders.spriteShader).loaded);

        tvl::Images::createDefault();
        ASSERT_TRUE(tvl::Images::addTextureFile("base\\images\\Car.png", "Car.png"));
        car = tvl::getImageNumber("Car", false);
        ASSERT_GT(car, 0);
        // The car must have taken Car_mask.png as its mask, because the team-colour checks depend
        // on it.
        ASSERT_TRUE((*tvl::imageCatalogue.textures)[(*tvl::imageCatalogue.images)[car].textureIndex].hasMask);

        // Render scale 1, a 128 x 128 view and zero scroll make world coordinates equal texture
        // pixels, which every probe coordinate below relies on.
        tvl::worldView.worldRenderScale = 1.0f;
        tvl::setWorldViewSize(1.0f, sf::Vector2u(size, size), sf::FloatRect(0, 0, size, size));
        tvl::worldView.scroll = sf::Vector2f(0, 0);
        ASSERT_TRUE(target.create(size, size));
    }
    void TearDown() override
    {
        tvl::clearProjectileDrawing();
        tvl::game = tvl::GameState{};
        tvl::program.loadedMap.mapSprites.clear();
        tvl::resetImageTables();
    }

    template <typename Pixel>
    void writePicture(const std::string& relative, unsigned width, unsigned height, Pixel pixel)
    {
        testsupport::writePicture(dir, relative, width, height, pixel);
    }

    // Runs draw with every layer redirected into the target, as the world frame does; the result.
    template <typename Draw>
    sf::Image drawInto(Draw draw)
    {
        // Every "nothing drawn" probe compares against this clear colour, (0, 0, 128).
        return gametest::drawRedirected(target, sf::Color(0, 0, 128, 255), draw);
    }

    // Loose thresholds leave room for shading and filtering: team red is strongly red, plain light
    // is bright in every channel.
    static bool isTeamRed(const sf::Color& c) { return c.r > 180 && c.g < 90 && c.b < 90; }
    static bool isPlainLight(const sf::Color& c) { return c.r > 150 && c.g > 150 && c.b > 150; }

    static constexpr unsigned size = 128;
    testsupport::TempDir dir;
    sf::RenderTexture target;
    int car = 0;
};

TEST_F(WorldSpritesDisplay, VehiclesTakeTheirTeamColourThroughTheMaskWithAShadow)
{
    // A car of radius 16 centred at (64, 64) covers 48..80 on both axes, with its masked left half
    // at x 48..63.
    auto player = std::make_shared<tvl::Player>();
    player->x = 64;
    player->y = 64;
    player->radius = 16;
    player->colour = tvl::Colour(255, 0, 0, 255);
    player->playerId = 501;
    tvl::game.players.push_back(player);
    // drawPlayers draws each player with the ship image, which here is the car.
    tvl::assetNumbers.shipImageNumber = car;

    const sf::Image image = drawInto([] { tvl::drawPlayers(0.016f); });
    // x 56 lies in the masked left half, x 72 in the unmasked right half.
    EXPECT_TRUE(isTeamRed(image.getPixel(56, 64))) << "masked half";
    EXPECT_TRUE(isPlainLight(image.getPixel(72, 64))) << "unmasked half";
    // The shadow: 10 px down and right, a darkened background beyond the car's corner.
    const sf::Color shadow = image.getPixel(85, 85);
    EXPECT_LT(shadow.b, 100) << "shadow over the blue ground";
    // With the shadow offset by 10 it spans 58..90, so (100, 100) lies past it, (85, 85) lies in
    // it beyond the car's corner at 80, and (40, 40) lies before the car's corner at 48.
    EXPECT_EQ(image.getPixel(100, 100), sf::Color(0, 0, 128, 255)) << "outside car and shadow";
    EXPECT_EQ(image.getPixel(40, 40), sf::Color(0, 0, 128, 255));

    // The sprite is left unturned and unscaled for the next user.
    EXPECT_EQ((*tvl::imageCatalogue.images)[car].sprite.getRotation(), 0.0f);
    EXPECT_EQ((*tvl::imageCatalogue.images)[car].sprite.getScale(), sf::Vector2f(1, 1));
}

// The side colour is given without sideColourSwap, so the masked half must not take it and both
// halves stay light.
TEST_F(WorldSpritesDisplay, WithoutTheSwapTheMaskedPartKeepsItsOwnColour)
{
    const sf::Image image = drawInto([this] {
        tvl::drawSpriteShaded(tvl::worldView, car, sf::Vector2f(64, 64), 0.0f,
                              {.objectId = 100, .sideColour = sf::Color(255, 0, 0, 255)});
    });
    EXPECT_TRUE(isPlainLight(image.getPixel(56, 64)));
    EXPECT_TRUE(isPlainLight(image.getPixel(72, 64)));
}

TEST_F(WorldSpritesDisplay, ScaleTurnAndInvalidImages)
{
    // Scale 2 at render scale 1: 64 x 64 around the centre; a quarter turn puts the masked half on top.
    sf::Image image = drawInto([this] {
        // Scale 2 makes the car 64 x 64, spanning 32..96 around (64, 64); a quarter turn carries
        // the masked left half to the top, so y 40 is red and y 88 plain.
        tvl::drawSpriteShaded(tvl::worldView, car, sf::Vector2f(64, 64), 1.5707964f,
                              {.objectId = 1,
                               .scale = 2.0f,
                               .sideColourSwap = true,
                               .sideColour = sf::Color(255, 0, 0, 255)});
    });
    EXPECT_TRUE(isTeamRed(image.getPixel(64, 40))) << "turned: the left half is now on top";
    EXPECT_TRUE(isPlainLight(image.getPixel(64, 88)));
    // x 35 is covered only because the car is 64 wide; x 28 lies beyond its left edge at 32.
    EXPECT_TRUE(isPlainLight(image.getPixel(35, 88))) << "scaled to 64 wide";
    EXPECT_EQ(image.getPixel(28, 64), sf::Color(0, 0, 128, 255));

    image = drawInto([] {
        // -1 and imageCount sit just outside the valid image range; neither the sprite nor its
        // shadow may be drawn for them.
        for (int bad : {-1, tvl::imageCatalogue.imageCount})
            tvl::drawSpriteShaded(tvl::worldView, bad, sf::Vector2f(64, 64), 0.0f, {.shadowDistance = 10, .objectId = 1});
    });
    EXPECT_EQ(image.getPixel(64, 64), sf::Color(0, 0, 128, 255)) << "nothing drawn";
}

TEST_F(WorldSpritesDisplay, MapSpritesDrawWhereTheyStandAndHoldStillWhilePaused)
{
    (*tvl::imageCatalogue.images)[car].rotateSpeed = 90;
    tvl::MapSprite sprite;
    // World (46, 36) minus the scroll puts the 32 x 32 image over texture 0..32, so (4, 4) is on
    // it and (40, 40) is off it.
    sprite.x = 30 + 16;
    sprite.y = 20 + 16;
    sprite.imageIndex = car;
    tvl::program.loadedMap.mapSprites = {sprite};
    tvl::worldView.scroll = sf::Vector2f(30, 20); // the sprite's centre at texture (16, 16)

    // While the game is paused, drawMapSprites must draw the sprite without advancing its angle.
    tvl::game.paused = true;
    const sf::Image image = drawInto([] { tvl::drawMapSprites(1.0f); });
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[0].angle, 0.0f);
    EXPECT_TRUE(isPlainLight(image.getPixel(4, 4)));
    EXPECT_EQ(image.getPixel(40, 40), sf::Color(0, 0, 128, 255));

    tvl::game.paused = false;
    drawInto([] { tvl::drawMapSprites(1.0f); });
    // Unpaused, a 1.0 s step at 90 degrees per second advances the angle by pi / 2.
    EXPECT_NEAR(tvl::program.loadedMap.mapSprites[0].angle, 1.5707964f, 1e-4);
}

} // namespace

TEST_F(WorldSpritesDisplay, ProjectilesDrawAtTheirPlaceWithTheirLights)
{
    tvl::game.gameType = tvl::SinglePlayerGame;
    // Pulses and the missile both use the 32 x 32 car image, so each shot's drawn extent is known.
    tvl::assetNumbers.energyPulseImageNumber = tvl::assetNumbers.missileImageNumber = car;
    // The scroll shifts every shot 10 pixels left on the texture: world x 42 is drawn at 32, world
    // x 106 at 96.
    tvl::worldView.scroll = sf::Vector2f(10, 0);
    const struct {
        tvl::WeaponType type;
        sf::Vector2f at; // world pixels
        float angle;
    } shots[] = {{tvl::WeaponType::PulseCannon, {42, 64}, 0.0f},
                 {tvl::WeaponType::PulseCannon, {106, 64}, 1.5707964f},
                 {tvl::WeaponType::Missile, {74, 20}, 0.0f},
                 // The 32-pixel pulse 4 pixels into the view's right edge, then wholly beyond it.
                 {tvl::WeaponType::PulseCannon, {10 + size + 12, 64}, 0.0f},
                 {tvl::WeaponType::PulseCannon, {10 + size + 20, 64}, 0.0f}};
    // The per-shot checks below index game.projectiles in firing order, so every shot must be
    // created.
    for (const auto& s : shots)
        ASSERT_NE(tvl::fireWeapon(s.type, {.origin = s.at, .angle = s.angle, .ownerId = 1, .targetId = 2}), nullptr);

    const long drawsBefore = testsupport::glDrawCalls();
    const sf::Image image = drawInto([] { tvl::drawProjectiles(0.016f); });
    // Five shots but four draw calls: the last pulse, at texture x 148, spans 132..164 and lies
    // wholly beyond the 128-wide view, while the one at 140 spans 124..156.
    EXPECT_EQ(testsupport::glDrawCalls() - drawsBefore, 4) << "the shot out of view is not drawn";
    // The pulse at texture x 140 reaches back to 124, so x 126 shows it.
    EXPECT_TRUE(isPlainLight(image.getPixel(size - 2, 64))) << "the shot at the edge";
    EXPECT_TRUE(isPlainLight(image.getPixel(32, 64)));
    EXPECT_TRUE(isPlainLight(image.getPixel(96, 64)));
    EXPECT_TRUE(isPlainLight(image.getPixel(64, 20)));
    EXPECT_EQ(image.getPixel(64, 64), sf::Color(0, 0, 128, 255)) << "between the pulses";
    // At half size the missile at texture (64, 20) is 16 tall and ends at y 28; a full-size one
    // would reach 36 and cover y 34.
    EXPECT_EQ(image.getPixel(64, 34), sf::Color(0, 0, 128, 255)) << "the missile is drawn at half size";
    for (size_t i = 0; i < std::size(shots); ++i) {
        const tvl::ProjectileDrawing* drawing = tvl::findProjectileDrawing(tvl::game.projectiles[i].id);
        ASSERT_NE(drawing, nullptr) << i;
        // Each light's screen position is its shot's world position minus the scroll.
        EXPECT_EQ(drawing->light.screenPosition, shots[i].at - sf::Vector2f(10, 0)) << i;
    }
    // TearDown does not reset the asset numbers, so the test puts them back itself.
    tvl::assetNumbers.energyPulseImageNumber = tvl::assetNumbers.missileImageNumber = 0;
}

// Each shot's light is made from its kind's look when first drawn: the pulse's own size and
// colour, the missile's the size of its (unscaled) image.
TEST_F(WorldSpritesDisplay, AShotsLightComesFromItsKind)
{
    tvl::game.gameType = tvl::SinglePlayerGame;
    tvl::AssetNumbers& numbers = tvl::assetNumbers;
    numbers.energyPulseImageNumber = numbers.dronePulseImageNumber = numbers.missileImageNumber = car;
    const struct {
        tvl::WeaponType type;
        sf::Vector2f halfSize;
        sf::Color colour;
    } cases[] = {{tvl::WeaponType::PulseCannon, {64, 64}, sf::Color(255, 255, 0)},
                 {tvl::WeaponType::DronePulse, {32, 32}, sf::Color(255, 0, 0)},
                 {tvl::WeaponType::Missile, {32, 32}, sf::Color(255, 255, 255)}};
    // All three shots start at the same point; cases lists them in firing order so
    // game.projectiles[i] matches cases[i].
    for (const auto& c : cases)
        ASSERT_NE(tvl::fireWeapon(c.type, {.origin = {64, 64}, .ownerId = 1, .targetId = 2}), nullptr);
    drawInto([] { tvl::drawProjectiles(0.016f); });
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const tvl::ProjectileDrawing* drawing = tvl::findProjectileDrawing(tvl::game.projectiles[i].id);
        ASSERT_NE(drawing, nullptr);
        const kv::LightSource& light = drawing->light;
        EXPECT_TRUE(light.enabled && light.glowByDay && light.visible);
        EXPECT_EQ(sf::Vector2f(light.halfWidth, light.halfHeight), cases[i].halfSize);
        EXPECT_EQ(light.colour, cases[i].colour);
        EXPECT_EQ(light.quad.getVertexCount(), 4u);
    }
    numbers.energyPulseImageNumber = numbers.dronePulseImageNumber = numbers.missileImageNumber = 0;
}

// A long fire keeps drawing state only for the shots in flight: a shot gone is dropped at the
// next draw, and a new shot that takes a used id starts from a fresh state.
TEST_F(WorldSpritesDisplay, DrawingStateFollowsTheShotsInFlight)
{
    tvl::game.gameType = tvl::SinglePlayerGame;
    tvl::assetNumbers.energyPulseImageNumber = car;
    tvl::loadProjectileAssets();
    // fire hands back the new shot's id, or -1 when fireWeapon makes no projectile.
    const auto fire = [] {
        const tvl::Projectile* shot = tvl::fireWeapon(tvl::WeaponType::PulseCannon, {.origin = {64, 64}, .ownerId = 1});
        return shot ? shot->id : -1;
    };
    // Firing one shot per frame and trimming the list to three over 600 frames removes hundreds of
    // shots, and every draw must leave exactly one drawing state per shot in flight.
    for (int frame = 0; frame < 600; ++frame) {
        fire();
        // Each shot lives three frames.
        while (tvl::game.projectiles.size() > 3)
            tvl::removeProjectile(tvl::game.projectiles.front().id);
        drawInto([] { tvl::drawProjectiles(0.016f); });
        ASSERT_EQ(tvl::projectileDrawingCount(), tvl::game.projectiles.size()) << frame;
        for (const tvl::Projectile& p : tvl::game.projectiles)
            ASSERT_NE(tvl::findProjectileDrawing(p.id), nullptr) << frame;
    }

    // With every shot cleared, the next draw must drop all drawing state.
    tvl::clearProjectiles();
    drawInto([] { tvl::drawProjectiles(0.016f); });
    EXPECT_EQ(tvl::projectileDrawingCount(), 0u);

    // The id comes round again (ids wrap) for a shot after the first one went.
    tvl::setLastProjectileId(40);
    const int32_t id = fire();
    drawInto([] { tvl::drawProjectiles(0.001f); });
    tvl::ProjectileDrawing* first = tvl::findProjectileDrawing(id);
    ASSERT_NE(first, nullptr);
    // The first state is altered so that any leftover would show in the reused id's state; its
    // puffTimer holds the single 0.001 s frame it was drawn.
    first->light.enabled = false;
    first->light.colour = sf::Color::Green;
    EXPECT_FLOAT_EQ(first->puffTimer, 0.001f);
    tvl::removeProjectile(id);
    drawInto([] { tvl::drawProjectiles(0.001f); });
    // Removing the shot and drawing once must drop its state.
    EXPECT_EQ(tvl::findProjectileDrawing(id), nullptr);

    tvl::setLastProjectileId(40);
    ASSERT_EQ(fire(), id);
    drawInto([] { tvl::drawProjectiles(0.002f); });
    const tvl::ProjectileDrawing* again = tvl::findProjectileDrawing(id);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->light.enabled);
    EXPECT_EQ(again->light.colour, sf::Color(255, 255, 0));
    // The reused id's state must be fresh: light enabled, the pulse's yellow, and a puffTimer of
    // just this frame's 0.002 s rather than 0.003.
    EXPECT_FLOAT_EQ(again->puffTimer, 0.002f);
    tvl::assetNumbers.energyPulseImageNumber = 0;
}
