/*
 * Exercises map loading through files in a temporary directory: MapWriter encodes MapFileData, the
 * test writes the bytes under Base/Maps, and loadMap decodes them into the shared
 * program.loadedMap state, the minimap image and the sprite list. Because the loaded map and the
 * image tables are global, the fixture enters the temporary directory, unloads any map and
 * registers two image names before each test, and clears them again afterwards. Other tests cover
 * refused files and names, generated ground and sheep, material lookups by position, the
 * header-only size reader, the cached wind vector, the writer's limits and minimap sizing.
 */
#include "assets/Images.h"
#include "assets/Tileset.h"
#include "core/Hash.h"
#include "sim/Map.h"
#include "sim/MapWriter.h"
#include "sim/ProgramState.h"
#include "support/TempDir.h"
#include "view/MapLoader.h"
#include "view/Minimap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class MapTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Entering the directory first makes the relative Base/Maps paths resolve inside it.
        dir.enter();
        tvl::unloadMap();
        tvl::resetImageTables();
        // Only "(none)" and "Tree" are known, at indices 0 and 1, so the sample's Rock sprite has
        // no image.
        tvl::imageCatalogue.imageIndexByName[kv::hashName("(none)")] = 0;
        tvl::imageCatalogue.imageIndexByName[kv::hashName("Tree")] = 1;
        tvl::imageCatalogue.imageCount = 2;
    }
    void TearDown() override
    {
        tvl::unloadMap();
        tvl::resetImageTables();
    }

    void write(const std::string& name, const tvl::MapFileData& map)
    {
        std::string bytes;
        // ASSERT in a void helper returns only from the helper, so the calling test goes on after
        // a refused encode.
        ASSERT_TRUE(tvl::encodeMapFile(map, bytes));
        dir.write("Base/Maps/" + name, bytes);
    }

    static tvl::MapFileData sample()
    {
        tvl::MapFileData map;
        map.width = 3;
        map.height = 2;
        // A 3 x 2 map whose last tile is 1023, with four sprites: a known name, an unknown one, a
        // differently cased name with an extension, and a name holding a NUL followed by more
        // bytes.
        map.tiles = {5, 6, 7, 8, 9, 1023};
        map.sprites = {{"Tree", 10.0f, 20.0f, 90.0f},
                       {"Rock", 1.0f, 2.0f, 0.0f},
                       {"tree.PNG", -4.5f, 1e6f, -180.0f},
                       {std::string("Tree\0junk", 9), 7.0f, 8.0f, 0.0f}};
        return map;
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(MapTest, LoadsTilesAndSpritesInFileOrder)
{
    write("Sample.map", sample());
    // Tile 9 gets a minimap colour so that one minimap pixel can be checked; it is reset at the
    // end because the table is global.
    tvl::tilesetPictures.tileMinimapColours[9] = sf::Color(200, 10, 20, 255);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(tvl::loadMap("Sample.map")) << tvl::program.loadedMap.mapError;
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("addMapSprite: No such sprite type Rock"), std::string::npos) << log;

    EXPECT_TRUE(tvl::program.loadedMap.mapLoaded);
    EXPECT_EQ(tvl::program.loadedMap.mapWidth, 3);
    EXPECT_EQ(tvl::program.loadedMap.mapHeight, 2);
    // World size is 16 px per tile: 3 x 2 tiles give 48 x 32.
    EXPECT_EQ(tvl::program.loadedMap.mapWorldSize, sf::Vector2f(48, 32));
    EXPECT_EQ(tvl::program.loadedMap.mapTiles, (std::vector<uint16_t>{5, 6, 7, 8, 9, 1023}));
    EXPECT_EQ(tvl::program.loadedMap.currentMapFile, "Sample.map");
    ASSERT_EQ(tvl::program.loadedMap.mapSprites.size(), 3u) << "the unknown type is skipped, the rest load";
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[0].x, 10.0f);
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[0].y, 20.0f);
    // Angles are stored in radians, so 90 degrees becomes about 1.5707963, and the target angle
    // starts equal to it.
    EXPECT_NEAR(tvl::program.loadedMap.mapSprites[0].angle, 1.5707963f, 1e-6);
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[0].targetAngle, tvl::program.loadedMap.mapSprites[0].angle);
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[0].turnTimer, 0.0f);
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[0].imageIndex, 1);
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[1].y, 1e6f);
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[2].x, 7.0f) << "the name ends at its NUL";
    EXPECT_EQ(tvl::minimapImage.getSize(), sf::Vector2u(3, 2));
    EXPECT_EQ(tvl::minimapImage.getPixel(1, 1), sf::Color(200, 10, 20, 255)) << "tile (1,1) is 9";
    tvl::tilesetPictures.tileMinimapColours[9] = sf::Color();
}

TEST_F(MapTest, RefusedFilesAndNamesLeaveTheMapAsItWas)
{
    write("Good.map", sample());
    ASSERT_TRUE(tvl::loadMap("Good.map"));
    const std::vector<uint16_t> tiles = tvl::program.loadedMap.mapTiles;

    std::string good;
    ASSERT_TRUE(tvl::encodeMapFile(sample(), good));
    std::string badSignature = good;
    // Each damaged copy changes the good bytes in one place. The expected messages show that a bad
    // signature or version reads as not a map file, while a claimed size larger than the bytes
    // reads as truncated.
    badSignature[11] = '\0';
    std::string version2 = good;
    version2[12] = 2;
    std::string huge = good.substr(0, 14) + std::string("\xFF\xFF\xFF\xFF", 4) + good.substr(18);
    tvl::MapFileData nan = sample();
    nan.sprites[1].y = std::numeric_limits<float>::quiet_NaN();
    std::string nanBytes;
    ASSERT_TRUE(tvl::encodeMapFile(nan, nanBytes));
    std::string manySprites = good.substr(0, 30) + "\xFF\xFF";
    // Encodes a map with one sprite and no tiles, so that zero widths and heights are refused when
    // loading.
    auto noTiles = [](uint16_t width, uint16_t height) {
        tvl::MapFileData map;
        map.width = width;
        map.height = height;
        map.sprites = {{"Tree", 1, 2, 0}};
        std::string bytes;
        EXPECT_TRUE(tvl::encodeMapFile(map, bytes));
        return bytes;
    };

    struct Case {
        std::string name;
        std::string bytes; // empty: no file written
        std::string error;
    };
    const Case cases[] = {
        {"Sig.map", badSignature, "Sig.map is not a valid map file"},
        {"Ver.map", version2, "Ver.map is not a valid map file"},
        {"Short.map", good.substr(0, 10), "Short.map is not a valid map file"},
        {"Body.map", good.substr(0, 25), "Body.map is truncated"},
        {"Sprite.map", good.substr(0, good.size() - 3), "Sprite.map is truncated"},
        {"Huge.map", huge, "Huge.map is truncated"},
        {"Many.map", manySprites, "Many.map is truncated"},
        {"Nan.map", nanBytes, "Nan.map is not a valid map file"},
        {"Empty.map", noTiles(0, 0), "Empty.map is not a valid map file"},
        {"Flat.map", noTiles(3, 0), "Flat.map is not a valid map file"},
        {"Thin.map", noTiles(0, 2), "Thin.map is not a valid map file"},
        {"Missing.map", "", "Unable to open Missing.map"},
        {"../Good.map", "", "../Good.map is not a valid map file name"},
        {"Sub\\..\\..\\Good.map", "", "Sub\\..\\..\\Good.map is not a valid map file name"},
        {"/etc/passwd", "", "/etc/passwd is not a valid map file name"},
        {"\\Good.map", "", "\\Good.map is not a valid map file name"},
        {"C:Good.map", "", "C:Good.map is not a valid map file name"},
        {"..", "", ".. is not a valid map file name"},
        {"", "", " is not a valid map file name"},
    };
    // Every refusal (bad bytes, a missing file, or a name with "..", a leading slash or backslash,
    // or a drive prefix) must set mapError and leave the good map's tiles, sprites and file name
    // as they were.
    for (const Case& c : cases) {
        if (!c.bytes.empty())
            dir.write("Base/Maps/" + c.name, c.bytes);
        EXPECT_FALSE(tvl::loadMap(c.name)) << c.name;
        EXPECT_EQ(tvl::program.loadedMap.mapError, c.error);
        EXPECT_TRUE(tvl::program.loadedMap.mapLoaded);
        EXPECT_EQ(tvl::program.loadedMap.mapTiles, tiles) << c.name;
        EXPECT_EQ(tvl::program.loadedMap.mapSprites.size(), 3u) << c.name;
        EXPECT_EQ(tvl::program.loadedMap.currentMapFile, "Good.map") << c.name;
    }

    // Dots inside a file name are allowed, and a backslash finds a file written under a / path.
    write("Sub/Deep..er.map", sample());
    EXPECT_TRUE(tvl::loadMap("Sub\\Deep..er.map")) << tvl::program.loadedMap.mapError;
}

TEST_F(MapTest, GroundVariantsAndSheepAtTheFront)
{
    tvl::MapFileData map;
    map.width = 250;
    map.height = 200;
    // All 50,000 tiles are 0; after loading, every tile must be one of 0..4 and each of the five
    // values must appear.
    map.tiles.assign(250 * 200, 0);
    map.sprites = {{"Tree", 1, 2, 0}};
    write("Meadow.map", map);

    ASSERT_TRUE(tvl::loadMap("Meadow.map"));
    int seen[5] = {};
    for (uint16_t t : tvl::program.loadedMap.mapTiles) {
        ASSERT_LT(t, 5);
        seen[t]++;
    }
    for (int v = 0; v < 5; v++)
        EXPECT_GT(seen[v], 0) << v;
    EXPECT_EQ(tvl::program.loadedMap.mapSprites.size(), 1u) << "no sheep without a Sheep image";

    // Once a sheep image is known, sheep come before the map's own sprite, each at a tile centre
    // (x and y are 8 mod 16).
    tvl::imageCatalogue.imageIndexByName[kv::hashName("sheep")] = 2;
    tvl::imageCatalogue.imageCount = 3;
    ASSERT_TRUE(tvl::loadMap("Meadow.map"));
    ASSERT_GT(tvl::program.loadedMap.mapSprites.size(), 1u);
    EXPECT_EQ(tvl::program.loadedMap.mapSprites.back().imageIndex, 1) << "the map's own sprite comes last";
    for (std::size_t i = 0; i + 1 < tvl::program.loadedMap.mapSprites.size(); i++) {
        const tvl::MapSprite& s = tvl::program.loadedMap.mapSprites[i];
        EXPECT_EQ(s.imageIndex, 2);
        EXPECT_EQ(std::fmod(s.x, 16.0f), 8.0f);
        EXPECT_EQ(std::fmod(s.y, 16.0f), 8.0f);
    }
}

TEST_F(MapTest, NoMapAndNoiseSeed)
{
    tvl::MapFileData tiny;
    tiny.width = 1;
    tiny.height = 1;
    tiny.tiles = {0};
    write("Tiny.map", tiny);
    ASSERT_TRUE(tvl::loadMap("Tiny.map"));
    tvl::unloadMap();
    // After unloadMap the world size and tiles are cleared, and lookups anywhere fall back to
    // material 0.
    EXPECT_EQ(tvl::program.loadedMap.mapWorldSize, sf::Vector2f(0, 0));
    EXPECT_TRUE(tvl::program.loadedMap.mapTiles.empty());
    sf::Vector2f anywhere(0, 0);
    EXPECT_EQ(tvl::tileMaterialAtWorld(anywhere), &tvl::tileTable.tileMaterials[0]);

    write("Maps/Forest.map", tiny);
    write("forest.MAP", tiny);
    ASSERT_TRUE(tvl::loadMap("Maps/Forest.map"));
    uint32_t seed = tvl::program.loadedMap.mapNoiseSeed;
    ASSERT_TRUE(tvl::loadMap("forest.MAP"));
    EXPECT_EQ(tvl::program.loadedMap.mapNoiseSeed, seed);
    // The seed hashes the file name lowercased and without its folder, so "Maps/Forest.map" and
    // "forest.MAP" give the same seed.
    EXPECT_EQ(seed, kv::hashName("forest.map"));
}

TEST_F(MapTest, TileMaterialLookups)
{
    tvl::MapFileData map;
    map.width = 2;
    map.height = 2;
    map.tiles = {10, 1024, 12, 0xFFFF};
    write("Small.map", map);
    ASSERT_TRUE(tvl::loadMap("Small.map"));
    // Tiles 10 and 12 map to materials 1 and 2 only for this test; both are reset at the end.
    tvl::tileTable.tileMaterialIndex[10] = 1;
    tvl::tileTable.tileMaterialIndex[12] = 2;

    struct Case {
        sf::Vector2f position;
        int material;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // (-5, 20) divides by 16 to (-0.31, 1.25), which truncates to tile (0, 1), value 12, material
    // 2. Tile values 1024 and 0xFFFF, and positions at or past an edge, NaN or huge, all give
    // material 0.
    const Case cases[] = {
        {{-5, 20}, 2},     {{0, 0}, 1},        {{31.9f, 0}, 0} /* 1024 */,
        {{16, 16}, 0} /* negative as i16 */,   {{32, 0}, 0} /* world width */,
        {{0, -16}, 0},     {{nan, 0}, 0},      {{1e30f, 1e30f}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tvl::tileMaterialAtWorld(c.position), &tvl::tileTable.tileMaterials[c.material])
            << c.position.x << "," << c.position.y;
    sf::Vector2i outside(-1, 0);
    // A negative whole-tile index also falls back to material 0.
    EXPECT_EQ(tvl::tileMaterialAt(outside), &tvl::tileTable.tileMaterials[0]);
    tvl::tileTable.tileMaterialIndex[10] = 0;
    tvl::tileTable.tileMaterialIndex[12] = 0;
}

TEST_F(MapTest, ReadMapSizeFromTheHeader)
{
    write("Sample.map", sample());
    dir.write("Base/Maps/Text.map", "not a map at all, just text");
    tvl::MapFileData empty;
    // Empty.map has width 7 but no height or tiles, so readMapSize refuses it.
    empty.width = 7;
    write("Empty.map", empty);
    EXPECT_EQ(tvl::readMapSize("Sample.map"), sf::Vector2u(3, 2));

    testing::internal::CaptureStderr();
    EXPECT_EQ(tvl::readMapSize("Nope.map"), sf::Vector2u(0, 0));
    EXPECT_EQ(tvl::readMapSize("Text.map"), sf::Vector2u(0, 0));
    EXPECT_EQ(tvl::readMapSize("Empty.map"), sf::Vector2u(0, 0));
    std::string log = testing::internal::GetCapturedStderr();
    // The open failure names the relative path with backslashes.
    EXPECT_NE(log.find("Unable to open map file: Base\\Maps\\Nope.map"), std::string::npos) << log;
    EXPECT_NE(log.find("Text.map is not a valid map file"), std::string::npos) << log;
    EXPECT_NE(log.find("Empty.map is not a valid map file"), std::string::npos) << log;
}

TEST(MapWind, FollowsSpeedAndDirectionAtOnce)
{
    tvl::program.loadedMap.windDirection = 0;
    tvl::program.loadedMap.windSpeed = 3;
    // The wind is speed x (-sin d, cos d): direction 0 gives (0, speed), and -pi/2 gives (speed,
    // 0). A new speed shows at once, even at the same time.
    EXPECT_EQ(tvl::getWindVector(10.0f), sf::Vector2f(0, 3));
    tvl::program.loadedMap.windSpeed = 5;
    EXPECT_EQ(tvl::getWindVector(10.0f), sf::Vector2f(0, 5));
    tvl::program.loadedMap.windDirection = -1.5707964f; // a quarter turn back: wind towards +x
    sf::Vector2f w = tvl::getWindVector(10.0f);
    EXPECT_NEAR(w.x, 5.0f, 1e-5);
    EXPECT_NEAR(w.y, 0.0f, 1e-5);
}

TEST(MapWind, KeptForASecondOfTheGivenTime)
{
    tvl::program.loadedMap.windDirection = 0;
    tvl::program.loadedMap.windSpeed = 2;
    EXPECT_EQ(tvl::getWindVector(100.0f), sf::Vector2f(0, 2));
    tvl::program.loadedMap.windVector = sf::Vector2f(9, 9); // stands out if the cache is kept
    struct Case {
        float now;
        sf::Vector2f wind;
    };
    const Case cases[] = {
        {100.5f, {9, 9}}, {101.0f, {9, 9}}, {50.0f, {9, 9}} /* an earlier time keeps it too */,
        {101.25f, {0, 2}},
    };
    // With speed and direction unchanged, times up to 101.0 after the call at 100.0 return the
    // stored windVector, and so does an earlier time; 101.25 computes it afresh.
    for (const Case& c : cases)
        EXPECT_EQ(tvl::getWindVector(c.now), c.wind) << c.now;
}

TEST(MapWriter, RefusesWhatTheFormatCannotHold)
{
    tvl::MapFileData map;
    map.width = 2;
    map.height = 2;
    map.tiles = {1, 2, 3};
    std::string out = "kept", error;
    // Three tiles for a 2 x 2 map are refused, and out keeps its old contents.
    EXPECT_FALSE(tvl::encodeMapFile(map, out, &error));
    EXPECT_EQ(out, "kept");
    map.tiles.push_back(4);
    // A sprite name of 70000 characters is refused as well.
    map.sprites = {{std::string(70000, 'x'), 0, 0, 0}};
    EXPECT_FALSE(tvl::encodeMapFile(map, out, &error));
    map.sprites.clear();
    ASSERT_TRUE(tvl::encodeMapFile(map, out));
    // Accepted with no sprites, the file is 18 + 8 + 2 = 28 bytes, the 8 being four 16-bit tiles.
    EXPECT_EQ(out.size(), 18u + 8u + 2u);
}

TEST(Minimap, LayoutFitsTheView)
{
    struct Case {
        int w, h;
        sf::Vector2f view;
        sf::Vector2u size;
    };
    // A 100 x 60 map keeps its size, 500 x 500 shrinks to the view height 1080, 128 x 64 grows 15
    // times to 1920 x 960, and a zero dimension gives 0 x 0.
    const Case cases[] = {
        {100, 60, {1920, 1080}, {100, 60}},
        {500, 500, {1920, 1080}, {1080, 1080}},
        {128, 64, {1920, 1080}, {1920, 960}},
        {0, 10, {1920, 1080}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tvl::minimapLayoutFor(c.w, c.h, c.view).size, c.size) << c.w << "x" << c.h;
}
