#include "assets/GameAssets.h"
#include "assets/Tileset.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "graphics/RenderLayers.h"
#include "graphics/Shaders.h"
#include "sim/Map.h"
#include "sim/MapWriter.h"
#include "sim/ProgramState.h"
#include "view/MapLoader.h"
#include "view/ShaderParams.h"
#include "view/WorldView.h"

#include <SFML/Graphics.hpp>

#include "support/Display.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// The fixture's tile set: cells 0..4 sand (the ground variants), 10 water, 11 a shore (sand
// left, water right), 12 acid, 13 an acid shore, 14 a conveyor to the right, 15 a shiny plate.
const sf::Color sand(200, 170, 110);
const sf::Color keyA(115, 113, 255);
const sf::Color keyB(131, 255, 131);
const sf::Color plate(120, 120, 130);
const sf::Color waterColour(30, 80, 200);
const sf::Color acidColour(60, 220, 40);
constexpr uint16_t waterTile = 10, shoreTile = 11, acidTile = 12, acidShoreTile = 13, conveyorTile = 14,
                   plateTile = 15;

void paintCell(sf::Image& image, int tile, const std::function<sf::Color(unsigned, unsigned)>& colourAt)
{
    const unsigned left = (tile % 32) * 16, top = (tile / 32) * 16;
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
            image.setPixel(left + x, top + y, colourAt(x, y));
}

sf::Image makeTilesetImage()
{
    sf::Image image;
    image.create(512, 512, sand);
    paintCell(image, waterTile, [](unsigned, unsigned) { return keyA; });
    paintCell(image, shoreTile, [](unsigned x, unsigned) { return x < 8 ? sand : keyA; });
    paintCell(image, acidTile, [](unsigned, unsigned) { return keyB; });
    paintCell(image, acidShoreTile, [](unsigned x, unsigned) { return x < 8 ? sand : keyB; });
    paintCell(image, conveyorTile,
              [](unsigned x, unsigned) { return (x / 4) % 2 ? sf::Color(40, 40, 40) : sf::Color(230, 200, 30); });
    paintCell(image, plateTile, [](unsigned, unsigned) { return plate; });
    return image;
}

// A repeating texture with a little texture of its own, so its movement shows.
void makeLiquidTexture(sf::Texture& texture, sf::Color base)
{
    sf::Image image;
    image.create(512, 512, base);
    for (unsigned y = 0; y < 512; ++y)
        for (unsigned x = 0; x < 512; ++x)
            if ((x / 8 + y / 8) % 5 == 0)
                image.setPixel(x, y, sf::Color(base.r / 2, base.g / 2, base.b / 2 + 60));
    ASSERT_TRUE(texture.loadFromImage(image));
    texture.setRepeated(true);
    texture.setSmooth(true);
}

// 64 x 48 tiles: sand with a water pool behind a shore, an acid pool, a conveyor belt and a
// shiny plate.
tvl::MapFileData makeMap()
{
    tvl::MapFileData map;
    map.width = 64;
    map.height = 48;
    map.tiles.assign(64 * 48, 0);
    auto put = [&](int x, int y, uint16_t tile) { map.tiles[static_cast<size_t>(y) * 64 + x] = tile; };
    for (int y = 5; y <= 12; ++y) {
        put(9, y, shoreTile);
        for (int x = 10; x <= 19; ++x)
            put(x, y, waterTile);
        put(29, y, acidShoreTile);
        for (int x = 30; x <= 37; ++x)
            put(x, y, acidTile);
    }
    for (int x = 5; x <= 20; ++x)
        put(x, 20, conveyorTile);
    for (int y = 20; y <= 27; ++y)
        for (int x = 40; x <= 47; ++x)
            put(x, y, plateTile);
    return map;
}

// One window and one set of programs for the whole suite, as in the game; the liquids, the
// fog and the glint move only when a test moves the clock.
class WorldViewDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY") || chdir(TVL_GAME_DIR) != 0)
            return;
        kv::createWindow(sf::VideoMode(640, 360), "world view test");
        kv::initRenderLayers();
        if (!kv::Shaders::init())
            return;
        tvl::loadGameShaders();
    }
    static void TearDownTestSuite()
    {
        kv::test::closeTestWindow();
    }
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_TRUE(kv::renderWindow->isOpen());
        const tvl::GameShaders& s = tvl::gameShaders;
        for (kv::ShaderId id : {s.waterShader, s.terrainShader, s.spriteShader, s.fogShader, s.grimeShader,
                                s.terrainWornShader})
            ASSERT_TRUE(kv::getShaderSlot(id).loaded);

        dir.write("Base/Tiles/Tileset.ini", "[info]\nnumMats=2\n[mat0]\nname=Grass\nshine=0\n"
                                           "[mat1]\nname=Metal\nshine=1\n[tileMats]\n15=Metal\n"
                                           "[tileSpecials]\n14=ConveyorRight\n");
        ASSERT_TRUE(makeTilesetImage().saveToFile((dir.path() / "Base/Tiles/Tileset.png").string()));
        std::filesystem::create_directories(dir.path() / "Base/Maps");
        ASSERT_TRUE(tvl::writeMapFile((dir.path() / "Base/Maps/Fixture.map").string(), makeMap()));
        dir.enter();
        ASSERT_TRUE(tvl::loadTileset("Base\\Tiles\\Tileset.png"));
        ASSERT_TRUE(tvl::loadMap("Fixture.map")) << tvl::program.loadedMap.mapError;
        makeLiquidTexture(*tvl::gameTextures.waterTexture, waterColour);
        makeLiquidTexture(*tvl::gameTextures.acidTexture, acidColour);
        kv::frameTime = 1.0f / 60.0f;
    }
    void TearDown() override
    {
        tvl::worldView.gameFogDensity = 0.0f;
        tvl::worldView.gameLightLevel = 1.0f;
        tvl::unloadMap();
    }

    // One world frame at scroll and scale, 640x360 at the display's top-left; returns what the
    // display shows there. Onto the window (640x360) the world is drawn straight into it; onto
    // a wider display through the world texture.
    sf::Image frame(const sf::Vector2f& scroll, float scale, sf::RenderTexture* display = nullptr)
    {
        kv::RenderLayer& layer = *kv::getRenderLayer(kv::layerDisplay, false);
        sf::RenderTarget* const window = layer.target;
        if (display)
            layer.target = display;
        tvl::setWorldViewSize(scale, {640, 360}, sf::FloatRect(0, 0, 640, 360));
        tvl::worldView.scroll = scroll;
        layer.target->clear(sf::Color::Magenta);
        tvl::drawWorld();
        layer.target = window;
        sf::Image shown;
        if (display) {
            display->display();
            shown.create(640, 360);
            shown.copy(display->getTexture().copyToImage(), 0, 0, sf::IntRect(0, 0, 640, 360));
            return shown;
        }
        sf::Texture shot;
        EXPECT_TRUE(shot.create(640, 360));
        EXPECT_TRUE(kv::renderWindow->setActive(true));
        shot.update(*kv::renderWindow);
        return shot.copyToImage();
    }
    static void save(const sf::Image& image, const std::string& name)
    {
        const std::filesystem::path out = std::filesystem::path(TVL_GAME_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(out);
        image.saveToFile((out / name).string());
    }
    // The world texture pixel that shows world pixel w.
    static sf::Color at(const sf::Image& image, const sf::Vector2f& world, const sf::Vector2f& scroll, float scale)
    {
        const sf::Vector2f t = tvl::worldToTexture(world, scroll, scale);
        return image.getPixel(static_cast<unsigned>(t.x), static_cast<unsigned>(t.y));
    }

    testsupport::TempDir dir;
    kv::test::TestClock clock;
};

// The centre of map cell (column, row) in world pixels.
sf::Vector2f cell(int column, int row) { return sf::Vector2f(column * 16.0f + 8, row * 16.0f + 8); }

bool isSandy(sf::Color c) { return c.r > c.b + 40 && c.g > c.b + 20 && c.r > 120; }
bool isWatery(sf::Color c) { return c.b > c.r + 60 && c.b > c.g + 20; }
// The liquids flow with the clock: a probe may land on the acid texture's bluish stripe.
bool isAcid(sf::Color c) { return c.g > c.r + 40 && c.g > c.b + 15; }

int difference(const sf::Image& a, const sf::Image& b, sf::IntRect area)
{
    int total = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) {
            const sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return total;
}

} // namespace

TEST_F(WorldViewDisplay, GroundWaterAcidAndShoresAtScrollsAndScales)
{
    struct Case {
        sf::Vector2f scroll;
        float scale;
        const char* file;
    } cases[] = {
        {{0, 0}, 1.0f, "world_0_0_x1.png"},
        {{100, 40}, 1.0f, "world_100_40_x1.png"},
        {{120, 60}, 2.0f, "world_120_60_x2.png"},
        {{600, 280}, 2.0f, "world_600_280_x2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const sf::Image image = frame(c.scroll, c.scale);
        save(image, c.file);
        const sf::FloatRect visible = tvl::visibleWorldRect(c.scroll, {640, 360}, c.scale);
        auto probe = [&](const sf::Vector2f& world, bool (*test)(sf::Color), const char* what) {
            if (!visible.contains(world))
                return;
            const sf::Color p = at(image, world, c.scroll, c.scale);
            EXPECT_TRUE(test(p)) << what << " at " << world.x << "," << world.y << ": " << int(p.r) << ","
                                 << int(p.g) << "," << int(p.b);
        };
        probe(cell(3, 3), isSandy, "sand");
        probe(cell(14, 8), isWatery, "water");
        probe(cell(33, 8), isAcid, "acid");
        // The shore shows sand on its left half and the water through its right half.
        probe(cell(9, 8) - sf::Vector2f(5, 0), isSandy, "shore sand");
        probe(cell(9, 8) + sf::Vector2f(5, 0), isWatery, "shore water");
        probe(cell(29, 8) + sf::Vector2f(5, 0), isAcid, "acid shore");
    }
}

TEST_F(WorldViewDisplay, WaterAcidAndConveyorsMove)
{
    const sf::Vector2f scroll(0, 0);
    const sf::Image first = frame(scroll, 1.0f);
    clock.advance(0.4);
    kv::frameTime = 0.05f; // the belt moves 4.5 texels
    const sf::Image second = frame(scroll, 1.0f);
    save(first, "world_before.png");
    save(second, "world_moved.png");
    auto region = [&](int column, int row, int columns, int rows) {
        return sf::IntRect(column * 16, row * 16, columns * 16, rows * 16);
    };
    EXPECT_GT(difference(first, second, region(11, 6, 4, 4)), 0) << "water";
    EXPECT_GT(difference(first, second, region(31, 6, 4, 4)), 0) << "acid";
    EXPECT_GT(difference(first, second, region(5, 20, 4, 1)), 0) << "conveyor";
    // Plain sand stays as it was (the glint only touches shiny materials).
    EXPECT_EQ(difference(first, second, region(2, 2, 3, 3)), 0) << "sand";
}

TEST_F(WorldViewDisplay, BeyondTheMapIsGroundAndTheWorldShowsAlikeStraightOrThroughItsTexture)
{
    // Scrolled past the map's right edge (1024 world pixels): cells outside the map are tile 0.
    const sf::Vector2f scroll(900, 0);
    const sf::Image image = frame(scroll, 1.0f);
    save(image, "world_window.png");
    EXPECT_TRUE(isSandy(at(image, {1000, 100}, scroll, 1.0f)));
    EXPECT_TRUE(isSandy(at(image, {1200, 100}, scroll, 1.0f)));

    // A display wider than the world takes it through the texture, copied 1:1 over its
    // top-left: the same pixels, and the rest of the display left as it was.
    sf::RenderTexture wider;
    ASSERT_TRUE(wider.create(641, 360));
    const sf::Image throughTexture = frame(scroll, 1.0f, &wider);
    EXPECT_EQ(difference(image, throughTexture, sf::IntRect(0, 0, 640, 360)), 0);
    EXPECT_EQ(wider.getTexture().copyToImage().getPixel(640, 100), sf::Color::Magenta);
    EXPECT_FALSE(tvl::worldCoversTarget(tvl::worldView, wider));
    EXPECT_TRUE(tvl::worldCoversTarget(tvl::worldView, *kv::renderWindow));
    const sf::View unzoomed = kv::renderWindow->getView();
    kv::renderWindow->setView(sf::View(sf::FloatRect(0, 0, 320, 180)));
    EXPECT_FALSE(tvl::worldCoversTarget(tvl::worldView, *kv::renderWindow)) << "a zoomed display";
    kv::renderWindow->setView(unzoomed);
}

TEST_F(WorldViewDisplay, FogCoversTheWorldWithOrWithoutItsProgram)
{
    const sf::Vector2f scroll(0, 0);
    const sf::Image clear = frame(scroll, 1.0f);
    tvl::worldView.gameFogColour = sf::Color(200, 200, 220);
    tvl::worldView.gameFogDensity = 0.8f;
    tvl::worldView.gameLightLevel = 0.3f;
    const sf::Image fog = frame(scroll, 1.0f);
    save(fog, "world_fog_night.png");
    // The water is no longer plainly blue under dense fog.
    const sf::Color water = at(fog, cell(14, 8), scroll, 1.0f);
    EXPECT_GT(difference(clear, fog, sf::IntRect(0, 0, 640, 360)), 640 * 360 * 10);
    EXPECT_LT(water.b - water.r, 100);
    // Fog, like everything else, blends over the opaque clear: the world stays opaque, which is
    // what lets it be copied onto the window without blending.
    int translucent = 0;
    for (unsigned y = 0; y < 360; ++y)
        for (unsigned x = 0; x < 640; ++x)
            translucent += fog.getPixel(x, y).a != 255;
    EXPECT_EQ(translucent, 0);

    // Without the program the fallback rectangle still fogs (alpha = density x 255).
    const kv::ShaderId program = tvl::gameShaders.fogShader;
    tvl::gameShaders.fogShader = -1;
    const sf::Image fallback = frame(scroll, 1.0f);
    tvl::gameShaders.fogShader = program;
    const sf::Color sandUnder = at(fallback, cell(3, 3), scroll, 1.0f);
    EXPECT_GT(sandUnder.b, 150) << "fog colour mixed in";
}

TEST_F(WorldViewDisplay, ViewSizeAndRenderScale)
{
    tvl::WorldView& view = tvl::worldView;
    tvl::setWorldViewSize(1.0f, {640, 360}, sf::FloatRect(0, 0, 640, 360));
    view.resizePending = false;
    tvl::setWorldViewSize(0.05f, {640, 360}, sf::FloatRect(0, 0, 640, 360));
    EXPECT_EQ(view.worldRenderScale, 0.1f);
    EXPECT_TRUE(view.resizePending);
    view.resizePending = false;
    tvl::setWorldViewSize(0.1f, {640, 360}, sf::FloatRect(0, 0, 640, 360));
    EXPECT_FALSE(view.resizePending);
    // At 0.1 the cache holds the 6400 x 3600 visible world.
    EXPECT_GE(view.terrain.halfSize.x * 2, 6400u);
    EXPECT_GE(view.terrain.halfSize.y * 2, 3600u);

    ::testing::internal::CaptureStderr();
    tvl::setWorldViewSize(1.0f, {0, 360}, sf::FloatRect(0, 0, 640, 360));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("zero size"), std::string::npos) << log;
    EXPECT_EQ(view.pixelSize, sf::Vector2u(640, 360));
    EXPECT_EQ(view.worldRenderScale, 0.1f);
}

TEST_F(WorldViewDisplay, AtEveryScaleTheTerrainFitsAndTheGroundIsDrawn)
{
    // From the smallest scale the settings take: the cache's textures within the GL's largest
    // texture and the budget, covering the visible world, and the ground drawn from them.
    const unsigned maxSize = sf::Texture::getMaximumSize();
    const sf::Vector2f scroll(0, 0);
    for (float scale : {tvl::minRenderScale, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        const sf::Image image = frame(scroll, scale);
        const tvl::TerrainCache& cache = tvl::worldView.terrain;
        ASSERT_TRUE(cache.ready());
        const sf::Vector2u size = cache.colourTexture->getSize();
        EXPECT_TRUE(tvl::textureFits(size, maxSize)) << size.x << "x" << size.y;
        EXPECT_LE(uint64_t(size.x) * size.y * 4, tvl::worldTextureBudget);
        const sf::FloatRect visible = tvl::visibleWorldRect(scroll, {640, 360}, scale);
        EXPECT_GE(cache.area.width, visible.width);
        EXPECT_GE(cache.area.height, visible.height);
        const struct {
            sf::Vector2f world;
            bool (*test)(sf::Color);
            const char* what;
        } probes[] = {{cell(3, 3), isSandy, "sand"},
                      {cell(14, 8), isWatery, "water"},
                      {sf::Vector2f(1200, 700), isSandy, "beyond the map"}};
        for (const auto& probe : probes) {
            if (!visible.contains(probe.world))
                continue;
            const sf::Color p = at(image, probe.world, scroll, scale);
            EXPECT_TRUE(probe.test(p)) << probe.what << " at " << probe.world.x << "," << probe.world.y << ": "
                                       << int(p.r) << "," << int(p.g) << "," << int(p.b);
        }
    }
    save(frame(scroll, tvl::minRenderScale), "world_smallest_scale.png");
}

namespace {

// A 256 x 256 quad textured 1:1 with texture, drawn with states into a fresh target.
sf::Image drawQuad(const sf::RenderStates& states)
{
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(256, 256));
    target.clear(sf::Color::Transparent);
    const sf::Vertex quad[6] = {{{0, 0}, {0, 0}},       {{256, 0}, {256, 0}}, {{256, 256}, {256, 256}},
                                {{0, 0}, {0, 0}},       {{256, 256}, {256, 256}}, {{0, 256}, {0, 256}}};
    target.draw(quad, 6, sf::Triangles, states);
    target.display();
    return target.getTexture().copyToImage();
}

struct Extremes {
    int darkest = 255, brightest = 0, transparent = 0;
};

Extremes extremes(const sf::Image& image)
{
    Extremes e;
    for (unsigned y = 0; y < 256; ++y)
        for (unsigned x = 0; x < 256; ++x) {
            const sf::Color c = image.getPixel(x, y);
            if (c.a == 0) {
                ++e.transparent;
                continue;
            }
            e.darkest = std::min<int>(e.darkest, c.r);
            e.brightest = std::max<int>(e.brightest, c.r);
        }
    return e;
}

// A Terrain-style program's uniforms for drawQuad: the 256x256 target shows the world from (0, 0)
// at scale 1, at time 0.7, the map worldSize large.
void setGroundUniforms(kv::CachedShader& program, const sf::Texture& shine, const sf::Vector2f& worldSize)
{
    namespace U = kv::shaderUniforms::Terrain;
    tvl::shaderParams::setCurrentTexture(program, U::texture);
    tvl::shaderParams::set(program, U::shineMap, shine);
    tvl::shaderParams::set(program, U::textureSize, sf::Vector2f(256, 256));
    tvl::shaderParams::set(program, U::mapScroll, sf::Vector2f(0, 0));
    tvl::shaderParams::set(program, U::screenSize, sf::Vector2f(256, 256));
    tvl::shaderParams::set(program, U::screenScale, sf::Vector2f(1, 1));
    tvl::shaderParams::set(program, U::worldSize, worldSize);
    tvl::shaderParams::set(program, U::time, 0.7f);
    tvl::shaderParams::set(program, U::screenOffset, sf::Vector2f(0, 0));
}

} // namespace

TEST_F(WorldViewDisplay, TerrainProgramHonoursItsShineAndGrimeSwitches)
{
    // Grey ground with a clear left column (where water would show), fully shiny.
    sf::Image groundImage;
    groundImage.create(256, 256, sf::Color(128, 128, 128));
    for (unsigned y = 0; y < 256; ++y)
        for (unsigned x = 0; x < 16; ++x)
            groundImage.setPixel(x, y, sf::Color::Transparent);
    sf::Image shineImage;
    shineImage.create(256, 256, sf::Color(255, 0, 0));
    sf::Texture ground, shine;
    ASSERT_TRUE(ground.loadFromImage(groundImage));
    ASSERT_TRUE(shine.loadFromImage(shineImage));

    namespace U = kv::shaderUniforms::Terrain;
    kv::CachedShader& program = *kv::getShaderSlot(tvl::gameShaders.terrainShader).shader;
    setGroundUniforms(program, shine, sf::Vector2f(1024, 1024));
    sf::RenderStates states(&program);
    states.texture = &ground;

    struct Case {
        int shine, grime;
        bool darker, brighter;
    } cases[] = {{0, 0, false, false}, {0, 1, true, false}, {1, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shine " << c.shine << " grime " << c.grime);
        tvl::shaderParams::set(program, U::shineEnabled, c.shine);
        tvl::shaderParams::set(program, U::grimeEnabled, c.grime);
        const sf::Image image = drawQuad(states);
        const Extremes e = extremes(image);
        EXPECT_EQ(e.transparent, 16 * 256) << "the ground's alpha is kept";
        EXPECT_EQ(e.darkest < 124, c.darker) << e.darkest;
        EXPECT_EQ(e.brightest > 132, c.brighter) << e.brightest;
    }
}

TEST_F(WorldViewDisplay, GroundWornOnceLooksLikeGroundGrimedEachFrame)
{
    // Ground with a clear column and some texture to it, shiny in its lower half.
    sf::Image groundImage;
    groundImage.create(256, 256, sf::Color(150, 120, 90));
    for (unsigned y = 0; y < 256; ++y)
        for (unsigned x = 0; x < 256; ++x)
            groundImage.setPixel(x, y, x < 16 ? sf::Color::Transparent
                                              : sf::Color(100 + x % 100, 80 + y % 120, 90, 255));
    sf::Image shineImage;
    shineImage.create(256, 256, sf::Color::Black);
    for (unsigned y = 128; y < 256; ++y)
        for (unsigned x = 0; x < 256; ++x)
            shineImage.setPixel(x, y, sf::Color(200, 0, 0));
    sf::Texture ground, shine;
    ASSERT_TRUE(ground.loadFromImage(groundImage));
    ASSERT_TRUE(shine.loadFromImage(shineImage));
    const sf::Vector2f worldSize(700, 500);

    kv::CachedShader& grime = *kv::getShaderSlot(tvl::gameShaders.grimeShader).shader;
    tvl::shaderParams::setCurrentTexture(grime, kv::shaderUniforms::Grime::texture);
    tvl::shaderParams::set(grime, kv::shaderUniforms::Grime::worldSize, worldSize);
    tvl::shaderParams::set(grime, kv::shaderUniforms::Grime::areaOrigin, sf::Vector2f(0, 0));
    sf::RenderStates wearing(&grime);
    wearing.texture = &ground;
    sf::Texture worn;
    ASSERT_TRUE(worn.loadFromImage(drawQuad(wearing)));

    namespace U = kv::shaderUniforms::Terrain;
    const auto drawGround = [&](kv::ShaderId id, const sf::Texture& texture) {
        kv::CachedShader& program = *kv::getShaderSlot(id).shader;
        setGroundUniforms(program, shine, worldSize);
        tvl::shaderParams::set(program, U::shineEnabled, 1);
        tvl::shaderParams::set(program, U::grimeEnabled, 1);
        sf::RenderStates states(&program);
        states.texture = &texture;
        return drawQuad(states);
    };
    const sf::Image eachFrame = drawGround(tvl::gameShaders.terrainShader, ground);
    const sf::Image once = drawGround(tvl::gameShaders.terrainWornShader, worn);
    int worst = 0, grimed = 0;
    for (unsigned y = 0; y < 256; ++y)
        for (unsigned x = 0; x < 256; ++x) {
            const sf::Color a = eachFrame.getPixel(x, y), b = once.getPixel(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                              std::abs(a.a - b.a)});
            const sf::Color raw = groundImage.getPixel(x, y);
            grimed += y < 128 && raw.a > 0 && a.r + 4 < raw.r;
        }
    EXPECT_LE(worst, 2) << "only rounding between the two";
    EXPECT_GT(grimed, 1000) << "the grime shows";
}

TEST_F(WorldViewDisplay, FogDriftsWithTheWind)
{
    tvl::worldView.gameFogDensity = 0.6f;
    const sf::Vector2f scroll(0, 0);
    const sf::IntRect sandArea(32, 32, 96, 32);
    struct Case {
        float wind;
        bool moves;
    } cases[] = {{0.0f, false}, {10.0f, true}};
    for (const Case& c : cases) {
        tvl::program.loadedMap.windSpeed = c.wind;
        const sf::Image first = frame(scroll, 1.0f);
        clock.advance(0.3);
        const sf::Image second = frame(scroll, 1.0f);
        EXPECT_EQ(difference(first, second, sandArea) > 0, c.moves) << "wind " << c.wind;
    }
    tvl::program.loadedMap.windSpeed = 10.0f;
}

namespace {

// The pixels of a and b inside rect (clipped to both) that differ.
int differingPixels(const sf::Image& a, const sf::Image& b, sf::IntRect rect)
{
    const int right = std::min<int>(rect.left + rect.width, std::min(a.getSize().x, b.getSize().x));
    const int bottom = std::min<int>(rect.top + rect.height, std::min(a.getSize().y, b.getSize().y));
    int count = 0;
    for (int y = std::max(rect.top, 0); y < bottom; ++y)
        for (int x = std::max(rect.left, 0); x < right; ++x)
            count += a.getPixel(x, y) != b.getPixel(x, y);
    return count;
}

} // namespace

TEST_F(WorldViewDisplay, PannedTerrainCacheHoldsWhatAWholeRebuildDraws)
{
    // A pan right and down across the map and beyond its edges, back up, then a jump: each frame
    // the cache must show the area the view would have been rebuilt around, with the pixels a
    // whole rebuild of that area draws wherever the frame reads them.
    tvl::WorldView& view = tvl::worldView;
    tvl::setWorldViewSize(1.0f, {640, 360}, sf::FloatRect(0, 0, 640, 360));
    tvl::TerrainCache& cache = view.terrain;
    static tvl::TerrainCache reference; // never destroyed, as the world view's own
    ASSERT_TRUE(reference.resize(tvl::terrainCacheRequest({640, 360}, 1.0f)));
    const sf::Vector2f world(640, 360);
    const sf::Vector2f half(static_cast<float>(cache.halfSize.x), static_cast<float>(cache.halfSize.y));
    kv::frameTime = 0.0f;

    std::vector<sf::Vector2f> scrolls;
    for (int i = 0; i <= 30; ++i)
        scrolls.emplace_back(-100.0f + 39.5f * i, -60.0f + 22.25f * i);
    for (int i = 1; i <= 15; ++i)
        scrolls.emplace_back(scrolls.back() + sf::Vector2f(-13.5f, -46.0f));
    scrolls.emplace_back(100.0f, 50.0f); // a jump away from the cached area
    for (int i = 1; i <= 10; ++i)
        scrolls.emplace_back(scrolls.back() + sf::Vector2f(61.0f, 7.0f));

    sf::FloatRect expected;
    sf::Image colour, shine; // the reference's, drawn whole around expected
    int moves = 0, framesWithPendingCells = 0;
    for (size_t i = 0; i < scrolls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i << " at " << scrolls[i].x << "," << scrolls[i].y);
        view.scroll = scrolls[i];
        kv::renderWindow->clear(sf::Color::Magenta);
        tvl::drawWorld();
        if (i == 0 || tvl::terrainNeedsRebuild(expected, scrolls[i], world, false)) {
            expected = tvl::terrainAreaAround(scrolls[i] + world / 2.0f, cache.halfSize);
            moves += i > 0;
            reference.rebuild(sf::Vector2f(expected.left, expected.top) + half);
            ASSERT_EQ(reference.area, expected);
            colour = reference.colourTexture->getTexture().copyToImage();
            shine = reference.shineTexture->getTexture().copyToImage();
        }
        ASSERT_EQ(cache.area, expected);
        EXPECT_EQ(cache.hasWater, reference.hasWater);
        EXPECT_EQ(cache.hasAcid, reference.hasAcid);
        EXPECT_EQ(cache.hasConveyors, reference.hasConveyors);
        framesWithPendingCells += cache.cells.pending > 0;
        // What the frame reads, with the smoothing's texel beyond each edge.
        const sf::Vector2f offset = scrolls[i] - sf::Vector2f(expected.left, expected.top);
        const sf::IntRect read(static_cast<int>(std::floor(offset.x)) - 2, static_cast<int>(std::floor(offset.y)) - 2,
                               static_cast<int>(world.x) + 5, static_cast<int>(world.y) + 5);
        EXPECT_EQ(differingPixels(cache.colourTexture->getTexture().copyToImage(), colour, read), 0);
        EXPECT_EQ(differingPixels(cache.shineTexture->getTexture().copyToImage(), shine, read), 0);
    }
    EXPECT_GE(moves, 6);
    EXPECT_GT(framesWithPendingCells, moves) << "moves leave cells for the frames after them";

    // Standing still, the rest is drawn within a few frames, and then all of it matches.
    for (int i = 0; i < 16 && cache.cells.pending > 0; ++i)
        tvl::drawWorld();
    EXPECT_EQ(cache.cells.pending, 0u);
    const sf::IntRect all(0, 0, 1 << 16, 1 << 16);
    EXPECT_EQ(differingPixels(cache.colourTexture->getTexture().copyToImage(), colour, all), 0);
    EXPECT_EQ(differingPixels(cache.shineTexture->getTexture().copyToImage(), shine, all), 0);
}
