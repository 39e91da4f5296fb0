// The rules' side of the map: loaded and decorated without the pictures or a window.
#include "sim/Map.h"
#include "sim/MapFile.h"
#include "sim/MapWriter.h"
#include "sim/TileTable.h"

// Checked before anything else is included: the rules' map headers bring no SFML drawing,
// window or sound with them.
#if defined(SFML_GRAPHICS_EXPORT_HPP) || defined(SFML_WINDOW_EXPORT_HPP) || defined(SFML_AUDIO_EXPORT_HPP)
#error "the map's rules include SFML Graphics, Window or Audio"
#endif

#include "core/Angle.h"
#include "core/Framework.h"
#include "core/Hash.h"
#include "sim/ProgramState.h"
#include "support/FreshProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// A stand-in for the image catalogue: Tree is 1, Sheep 2 (when present), 3 numbers in use.
tvl::MapImageLookup lookupOf(bool withSheep)
{
    // The name is cut at its first '.', so "tree.png" is looked up as "tree" and a name with no
    // dot is used whole, since find then returns npos. The sprite test below expects "tree.png" to
    // get number 1, the same as Tree.
    tvl::MapImageLookup lookup;
    lookup.imageNumber = [withSheep](const std::string& name) {
        std::string key = name.substr(0, name.find('.'));
        if (kv::hashName(key) == kv::hashName("Tree"))
            return 1;
        if (withSheep && kv::hashName(key) == kv::hashName("Sheep"))
            return 2;
        // Any other name gets 0, and the loader treats that as an unknown sprite type. Rock is an
        // example: it is reported and dropped.
        return 0;
    };
    // Numbers must be below imageCount. Lowering it to 2, as the tooFew case does, puts Sheep's 2
    // out of range.
    lookup.imageCount = 3;
    return lookup;
}

// 250 × 200 tiles at 16 px each, a 4000 × 3200 world, all plain ground (0) except one tile.
tvl::MapFileData meadow()
{
    tvl::MapFileData map;
    map.width = 250;
    map.height = 200;
    // Leaving out tile 3 gives 49999 decorated tiles, which is why each of five variants is
    // expected about 10000 times.
    map.tiles.assign(250 * 200, 0);
    map.tiles[3] = 700; // not plain ground: left alone
    map.sprites = {{"Tree", 1, 2, 0}};
    return map;
}

// Copies the tiles and sprites out of the global loaded map, so several decorations can be
// compared after later calls overwrite that map.
struct Decoration {
    std::vector<uint16_t> tiles;
    std::vector<tvl::MapSprite> sprites;
};

// Compares element by element and in order, with exact equality, because the same seed must
// reproduce the same floats.
bool sameSprites(const std::vector<tvl::MapSprite>& a, const std::vector<tvl::MapSprite>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); i++)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].angle != b[i].angle || a[i].imageIndex != b[i].imageIndex)
            return false;
    return true;
}

class MapStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The temporary directory is entered first, so the relative "Base/Maps/..." paths below
        // resolve inside it.
        dir.enter();
        // The map is unloaded before and after each test, so no earlier test's loaded map leaks
        // into program.loadedMap.
        tvl::unloadMap();
    }
    void TearDown() override { tvl::unloadMap(); }

    void write(const std::string& name, const tvl::MapFileData& map)
    {
        std::string bytes;
        ASSERT_TRUE(tvl::encodeMapFile(map, bytes));
        // loadMapState takes names relative to Base/Maps, so "Copy/Meadow.map" ends up in a
        // subfolder of it.
        dir.write("Base/Maps/" + name, bytes);
    }

    // The loaded meadow's tiles before decoration, decorated from seed.
    Decoration decorated(uint64_t seed, bool withSheep)
    {
        // Tiles are reset to the undecorated meadow and sprites cleared, so one decoration never
        // builds on another and every sprite afterwards comes from decorateMap.
        tvl::program.loadedMap.mapTiles = meadow().tiles;
        tvl::program.loadedMap.mapSprites.clear();
        kv::Pcg32 random;
        // Both seed arguments come from the one number, so a single value fixes the whole random
        // sequence.
        random.seed(seed, seed + 12);
        tvl::decorateMap(random, lookupOf(withSheep));
        return {tvl::program.loadedMap.mapTiles, tvl::program.loadedMap.mapSprites};
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(MapStateTest, OneSeedGivesOneDecoration)
{
    write("Meadow.map", meadow());
    ASSERT_TRUE(tvl::loadMapState("Meadow.map", lookupOf(true))) << tvl::program.loadedMap.mapError;

    const Decoration first = decorated(42, true);
    const Decoration again = decorated(42, true);
    const Decoration other = decorated(43, true);
    EXPECT_EQ(first.tiles, again.tiles);
    EXPECT_TRUE(sameSprites(first.sprites, again.sprites));
    EXPECT_NE(first.tiles, other.tiles);
    // Tile 3 still holds 700, so only plain ground was replaced.
    EXPECT_EQ(first.tiles[3], 700) << "only plain ground is decorated";

    // Each of the five variants about as often as the others; a sheep about once in 5000.
    int seen[5] = {};
    for (std::size_t i = 0; i < first.tiles.size(); i++)
        if (i != 3) {
            ASSERT_LT(first.tiles[i], 5);
            seen[first.tiles[i]]++;
        }
    for (int v = 0; v < 5; v++) {
        EXPECT_GT(seen[v], 9000) << v;
        EXPECT_LT(seen[v], 11000) << v;
    }
    // About one sheep per 5000 of the 49999 tiles gives roughly 10. Since the sprites were
    // cleared, every sprite here is a sheep.
    ASSERT_GE(first.sprites.size(), 2u);
    EXPECT_LE(first.sprites.size(), 31u);
    for (const tvl::MapSprite& sheep : first.sprites) {
        EXPECT_EQ(sheep.imageIndex, 2);
        // A remainder of 8 means each sheep sits at the centre of a 16 px tile.
        EXPECT_EQ(std::fmod(sheep.x, 16.0f), 8.0f);
        EXPECT_EQ(std::fmod(sheep.y, 16.0f), 8.0f);
        const float degrees = sheep.angle / kv::degreesToRadians;
        EXPECT_NEAR(degrees, std::round(degrees), 1e-3) << "a whole number of degrees";
        EXPECT_GE(degrees, 0.0f);
        EXPECT_LT(degrees, 360.0f);
    }

    const Decoration noSheep = decorated(42, false);
    EXPECT_TRUE(noSheep.sprites.empty()) << "no sheep without a Sheep image";
}

TEST_F(MapStateTest, EveryMachineLoadingTheMapGetsTheSameDecoration)
{
    // Two machines of a network game load the same file, each from where it keeps it.
    write("Meadow.map", meadow());
    // The same file in another folder must give the same noise seed. Pasture, with the same
    // contents but a different name, must not. So the seed follows the file name, not its folder
    // or contents.
    write("Copy/Meadow.map", meadow());
    write("Pasture.map", meadow());

    // std::rand is seeded, its first value read, then reseeded, so the same first value after the
    // load shows the load drew nothing from it.
    std::srand(7);
    const int before = std::rand();
    std::srand(7);
    ASSERT_TRUE(tvl::loadMapState("Meadow.map", lookupOf(true)));
    EXPECT_EQ(std::rand(), before) << "the load draws nothing from std::rand";
    const Decoration here{tvl::program.loadedMap.mapTiles, tvl::program.loadedMap.mapSprites};
    const uint32_t seed = tvl::program.loadedMap.mapNoiseSeed;

    ASSERT_TRUE(tvl::loadMapState("Copy/Meadow.map", lookupOf(true)));
    EXPECT_EQ(tvl::program.loadedMap.mapNoiseSeed, seed);
    EXPECT_EQ(tvl::program.loadedMap.mapTiles, here.tiles);
    EXPECT_TRUE(sameSprites(tvl::program.loadedMap.mapSprites, here.sprites));
    // The map's own Tree sprite (image 1) is placed after the decoration's sheep.
    EXPECT_EQ(tvl::program.loadedMap.mapSprites.back().imageIndex, 1) << "the map's own sprite comes last";

    // The decoration is the one decorateMap makes from the noise seed.
    EXPECT_EQ(decorated(seed, true).tiles, here.tiles);

    ASSERT_TRUE(tvl::loadMapState("Pasture.map", lookupOf(true)));
    EXPECT_NE(tvl::program.loadedMap.mapTiles, here.tiles) << "another name, another decoration";
}

TEST_F(MapStateTest, SpritesTakeTheirNumbersFromTheLookup)
{
    tvl::MapFileData map;
    map.width = 2;
    map.height = 1;
    map.tiles = {5, 6};
    map.sprites = {{"tree.png", 3, 4, 0}, {"Rock", 1, 1, 0}, {"Sheep", 5, 6, 0}};
    write("Two.map", map);

    struct Case {
        const char* what;
        tvl::MapImageLookup lookup;
        std::size_t sprites;
        const char* error; // printed, or empty
    };
    // Cases: with the catalogue, tree→1, Rock rejected, Sheep→2, giving 2 sprites. With tooFew,
    // Sheep's 2 is out of range, giving 1. With an empty lookup every name is rejected, and
    // tree.png is reported first.
    tvl::MapImageLookup tooFew = lookupOf(true);
    tooFew.imageCount = 2;
    const Case cases[] = {
        {"the catalogue's numbers", lookupOf(true), 2, "addMapSprite: No such sprite type Rock"},
        {"a number past the images", tooFew, 1, "addMapSprite: No such sprite index 2"},
        {"no lookup at all", tvl::MapImageLookup(), 0, "addMapSprite: No such sprite type tree.png"},
    };
    for (const Case& c : cases) {
        // stderr is captured because a rejected sprite is only printed. The load itself still
        // succeeds.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(tvl::loadMapState("Two.map", c.lookup)) << c.what;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(tvl::program.loadedMap.mapSprites.size(), c.sprites) << c.what;
        EXPECT_NE(log.find(c.error), std::string::npos) << c.what << ": " << log;
        // A rejected sprite never stops the load. Tiles 5 and 6 are not plain ground, so they come
        // back as written.
        EXPECT_EQ(tvl::program.loadedMap.mapTiles, (std::vector<uint16_t>{5, 6})) << c.what;
    }
    ASSERT_TRUE(tvl::loadMapState("Two.map", lookupOf(true)));
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[0].imageIndex, 1);
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[0].x, 3.0f);
    EXPECT_EQ(tvl::program.loadedMap.mapSprites[1].imageIndex, 2);
}

TEST_F(MapStateTest, LoadingNeedsNoWindow)
{
    write("Meadow.map", meadow());
    // The test runs in a new process, so unsetting DISPLAY and the window's state cannot affect
    // other tests.
    testsupport::inFreshProcess([] {
        // Without a display anything that opened a window would abort here.
        unsetenv("DISPLAY");
        ASSERT_TRUE(tvl::loadMapState("Meadow.map", lookupOf(true))) << tvl::program.loadedMap.mapError;
        EXPECT_EQ(tvl::program.loadedMap.mapWidth, 250);
        // 250 × 16 = 4000 and 200 × 16 = 3200 px.
        EXPECT_EQ(tvl::program.loadedMap.mapWorldSize, sf::Vector2f(4000, 3200));
        EXPECT_EQ(tvl::program.loadedMap.mapSprites.back().imageIndex, 1);
        sf::Vector2f inside(8, 8);
        // (8, 8) lies in the first tile, a decorated plain-ground tile. The test expects it to map
        // to the table's first material whatever variant it got.
        EXPECT_EQ(tvl::tileMaterialAtWorld(inside), &tvl::tileTable.tileMaterials[0]);
        EXPECT_FALSE(kv::renderWindow.isBuilt());
    });
}
