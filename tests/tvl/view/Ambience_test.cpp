// The ambience's decisions over small fake maps, and the plants of a real map file.
#include "view/Ambience.h"

#include "support/SimFixture.h"

#include "assets/Particles.h"
#include "core/Hash.h"
#include "platform/FileSystem.h"
#include "sim/GameSettings.h"
#include "sim/Map.h"
#include "sim/MapFile.h"
#include "sim/ProgramState.h"
#include "sim/TileTable.h"
#include "view/Effects.h"
#include "view/WorldView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace tvl;

namespace {

// Tile index = ground: 0 grass, 1 water, 2 tree, 3 anything else.
struct FakeMap {
    // Owns the tile indices. map.tiles points into this vector, so a FakeMap must stay where it
    // was built, and the vector must not be resized while map is in use.
    std::vector<uint16_t> tiles;
    AmbienceMap map;

    // Every tile starts as fill. The stored index is the ground value less one, and the
    // groundByTile entries below turn it back into that ground, so a Grass fill stores index 0.
    FakeMap(int width, int height, Ground fill = Ground::Grass)
        : tiles(size_t(width) * size_t(height), uint16_t(fill) - 1)
    {
        map.width = width;
        map.height = height;
        map.tiles = tiles.data();
        // Indices without an entry of their own read as Other, so only 0, 1 and 2 stand for grass,
        // water and tree.
        map.groundByTile.fill(Ground::Other);
        map.groundByTile[0] = Ground::Grass;
        map.groundByTile[1] = Ground::Water;
        map.groundByTile[2] = Ground::Tree;
        // Positions off the map count as Other, which is neither grass nor water. The corner case
        // below relies on this for its meadow share of 225/625.
        map.outside = Ground::Other;
    }
    // Tiles x0 <= x < x1, y0 <= y < y1 become ground.
    void paint(int x0, int y0, int x1, int y1, Ground ground)
    {
        // Rows are the outer loop and columns the inner, row-major like the map. There is no
        // bounds check, so the rectangle must lie on the map.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                tiles[size_t(y) * size_t(map.width) + size_t(x)] = uint16_t(uint8_t(ground) - 1);
    }
};

// The centre whose box is exactly tiles 0 .. 24 both ways.
const sf::Vector2f boxAtOrigin(200.0f, 200.0f);

// Each case measures the 25 x 25 tile box round its centre. Meadow and water are shares of those
// 625 tiles. The expected wind levels agree with the wind divided by 33 and capped at 1: 20 gives
// 0.606, and 50 gives 1.
TEST(AmbienceLevels, SharesOfGrassWaterAndTheWind)
{
    FakeMap allGrass(50, 50);
    FakeMap leftWater(50, 50);
    leftWater.paint(0, 0, 10, 50, Ground::Water); // 10 of the box's 25 columns
    // The corner centre 40,40 puts the box from -160 to 240 pixels, which is tiles -10 to 14. So
    // 15 columns and 15 rows lie on the map, and the other 400 tiles read as outside.
    FakeMap offMap(50, 50);
    struct Case {
        const char* name;
        const FakeMap* map;
        sf::Vector2f centre;
        float wind;
        float meadow, water, windLevel;
    } cases[] = {
        {"all grass", &allGrass, boxAtOrigin, 20.0f, 1.0f, 0.0f, 0.606f},
        {"water on the left", &leftWater, boxAtOrigin, 0.0f, 0.6f, 0.4f, 0.0f},
        // A box reaching past the top-left corner: 15 x 15 of its tiles lie on the map.
        {"corner", &offMap, {40.0f, 40.0f}, 50.0f, 225.0f / 625.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sf::Vector2f shore;
        // The shore point is written through the pointer but not checked here;
        // ShoreProximityFindsTheNearestEdge covers it.
        const AmbienceLevels l = measureAmbience(c.map->map, c.centre, c.wind, &shore);
        EXPECT_FLOAT_EQ(l.meadow, c.meadow);
        EXPECT_FLOAT_EQ(l.water, c.water);
        EXPECT_NEAR(l.wind, c.windLevel, 0.0005f);
        // Levels that these maps give no ground for stay exactly zero, whatever the wind.
        EXPECT_EQ(l.jungle, 0.0f);
        EXPECT_EQ(l.city, 0.0f);
        EXPECT_EQ(l.underwater, 0.0f);
        EXPECT_EQ(l.rain, 0.0f);
    }
}

// Cover is the share of tree tiles in the box, plus the sprite area inside the box over its 400 x
// 400 = 160000 pixels, capped at 1. Five tree rows of 25 give 0.2.
TEST(AmbienceLevels, TreeCoverFromTilesAndTreeSprites)
{
    const sf::FloatRect inside(100, 100, 100, 100); // 10000 px inside the box
    const sf::FloatRect onCorner(-50, -50, 100, 100); // a quarter of it inside
    // Two of these cover far more than the box, so the "clamped" case checks the cap rather than a
    // sum.
    const sf::FloatRect huge(-1000, -1000, 3000, 3000);
    struct Case {
        const char* name;
        int treeRows; // of the box's 25
        std::vector<sf::FloatRect> trees;
        float cover;
    } cases[] = {
        {"nothing", 0, {}, 0.0f},
        {"tiles only", 5, {}, 0.2f},
        {"tiles and a sprite", 5, {inside}, 0.2f + 10000.0f / 160000.0f},
        {"a sprite over the edge", 0, {onCorner}, 2500.0f / 160000.0f},
        {"clamped", 5, {huge, huge}, 1.0f},
        {"all tree tiles", 25, {inside}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMap fake(50, 50);
        // Paints whole rows from the top. With no tree rows the loop paints nothing.
        fake.paint(0, 0, 50, c.treeRows, Ground::Tree);
        fake.map.trees = c.trees;
        EXPECT_FLOAT_EQ(treeCover(fake.map, boxAtOrigin), c.cover);
    }
}

// Proximity is 1 less the distance from the centre to the last sample before the ground changes,
// over 400. Samples lie 40 pixels apart, and the point returned is the first sample past the
// change.
TEST(AmbienceLevels, ShoreProximityFindsTheNearestEdge)
{
    FakeMap lake(60, 60);
    lake.paint(15, 0, 60, 60, Ground::Water); // water from x = 240 on
    FakeMap meadow(60, 60);
    struct Case {
        const char* name;
        const FakeMap* map;
        sf::Vector2f centre, point;
        float proximity;
    } cases[] = {
        // East: 140, 180, 220 are grass, 260 is water: three steps before the change.
        {"grass towards water", &lake, {100, 480}, {260, 480}, 1.0f - 120.0f / 400.0f},
        // West from 300: 260 is water, 220 grass: one step before the change.
        {"water towards grass", &lake, {300, 480}, {220, 480}, 1.0f - 40.0f / 400.0f},
        // On the water's edge: the first step finds the change.
        {"at the edge", &lake, {230, 480}, {270, 480}, 1.0f},
        {"no edge", &meadow, {480, 480}, {0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts away from every expected point, so the "no edge" case proves the call writes 0,0
        // rather than leaving the point alone.
        sf::Vector2f point(-1, -1);
        EXPECT_FLOAT_EQ(shoreProximity(c.map->map, c.centre, &point), c.proximity);
        EXPECT_NEAR(point.x, c.point.x, 0.01f);
        EXPECT_NEAR(point.y, c.point.y, 0.01f);
    }
}

// Levels are listed in the order meadow, forest, jungle, city, water, shore, underwater, rain,
// wind, the order the game test reads them in. Light 0.021 keeps the day's bees and butterflies,
// while 0.02 swaps them for fireflies. Half water gives half the fish and no crab; the crab needs
// full water.
TEST(AmbienceWildlife, TargetsFollowTheLevelsAndTheLight)
{
    AmbienceLevels meadow{1, 0, 0, 0, 0, 0, 0, 0, 0};
    AmbienceLevels halfWater{0, 0, 0, 0, 0.5f, 0, 0, 0, 0};
    AmbienceLevels fullWater{0, 0, 0, 0, 1, 0, 0, 0, 0};
    // A forest level of 0.5 gives half the meadow's 40 flies and one of its two birds.
    AmbienceLevels wood{0, 0.5f, 0, 0, 0, 0, 0, 0, 0};
    using Targets = std::array<int, wildlifeKindCount>;
    struct Case {
        const char* name;
        AmbienceLevels levels;
        float light;
        Targets targets; // Fly, Bee, Butterfly, Firefly, Fish, Crab, Bird
    } cases[] = {
        {"meadow by day", meadow, 1.0f, {40, 10, 3, 0, 0, 0, 2}},
        {"meadow at dusk", meadow, 0.021f, {40, 10, 3, 0, 0, 0, 2}},
        {"meadow by night", meadow, 0.02f, {40, 0, 0, 5, 0, 0, 2}},
        {"half water", halfWater, 1.0f, {0, 0, 0, 0, 15, 0, 0}},
        {"all water", fullWater, 1.0f, {0, 0, 0, 0, 30, 1, 0}},
        {"wood by night", wood, 0.0f, {20, 0, 0, 2, 0, 0, 1}},
        {"before the first measure", AmbienceLevels{}, 1.0f, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two std::arrays compare element by element, so a failure prints all seven counts.
        EXPECT_EQ(wildlifeTargets(c.levels, c.light), c.targets);
    }
}

TEST(AmbienceWildlife, GroupsNameTheirDefinitionFiles)
{
    // Each group holds the hashed names of its kind's definition files, idCount of them, so
    // Butterfly's ids[2] is its third file.
    const auto groups = wildlifeGroups();
    EXPECT_EQ(groups[Butterfly].idCount, 3);
    EXPECT_EQ(groups[Butterfly].ids[2], kv::hashName("Wildlife_Butterfly03.ini"));
    EXPECT_EQ(groups[Fish].idCount, 2);
    EXPECT_EQ(groups[Fish].ids[1], kv::hashName("Wildlife_Fish02.ini"));
    EXPECT_EQ(groups[Crab].ids[0], kv::hashName("Wildlife_Crab01.ini"));
    EXPECT_EQ(groups[Bird].minDistance, 750.0f);
    EXPECT_EQ(groups[Fly].minDistance, 0.0f);
    int ids = 0;
    for (const WildlifeGroup& g : groups)
        ids += g.idCount;
    // Ten ids in all across the seven kinds.
    EXPECT_EQ(ids, 10);
}

TEST(AmbienceLoops, VolumesFollowTheLevels)
{
    // The sound handles are small distinct numbers, so each voice can be traced back to its loop.
    AmbienceSounds sounds;
    sounds.rain = 1, sounds.meadow = 2, sounds.forest = 3, sounds.jungle = 4, sounds.city = 5;
    sounds.water = 6, sounds.shore = 7, sounds.underwater = 8;
    sounds.wind = {10, 11, 12, 13, 14};
    // Meadow 0.5, water 0.25, shore 0.8 and wind 20/33; every other level is zero.
    AmbienceLevels levels{0.5f, 0, 0, 0, 0.25f, 0.8f, 0, 0, 20.0f / 33.0f};
    std::array<AmbientVoice, ambientChannelCount> voices;
    // Levels of zero give no voice. The four voices come out in the order wind, meadow, water,
    // shore.
    ASSERT_EQ(ambientLoopVoices(levels, sounds, 0.6f, voices), 4);
    struct Expected {
        const char* name;
        int32_t sound;
        float volume;
        bool positional;
    } expected[] = {
        {"AMB_WIND_LOOP", 13, 20.0f / 33.0f * 0.6f, false}, // Wind_D
        {"AMB_MEADOW_LOOP", 2, 0.5f * 0.6f, false},
        {"AMB_WATER_LOOP", 6, 0.25f * 0.6f, false},
        {"AMB_SHORE_LOOP", 7, 0.8f * 0.25f, true}, // shore x water, no gain
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(ambientVoiceNames[voices[i].channel], expected[i].name);
        EXPECT_EQ(voices[i].sound, expected[i].sound);
        EXPECT_FLOAT_EQ(voices[i].volume, expected[i].volume);
        EXPECT_EQ(voices[i].positional, expected[i].positional);
    }

    // Each wind strength has its sound.
    const std::pair<float, int32_t> winds[] = {{0.1f, 10}, {0.2f, 11}, {0.45f, 12}, {0.79f, 13}, {0.8f, 14}, {1.0f, 14}};
    for (const auto& [level, sound] : winds) {
        const AmbienceLevels wind{0, 0, 0, 0, 0, 0, 0, 0, level};
        ASSERT_EQ(ambientLoopVoices(wind, sounds, 1.0f, voices), 1);
        EXPECT_EQ(voices[0].sound, sound) << level;
    }
    // A missing sound stays silent; so does every channel before the first measure.
    AmbienceSounds missing = sounds;
    // A handle of -1 counts as no sound, so the meadow voice drops out and three remain.
    missing.meadow = -1;
    EXPECT_EQ(ambientLoopVoices(levels, missing, 0.6f, voices), 3);
    // Default-constructed levels, as before any measurement, give no voice at all.
    EXPECT_EQ(ambientLoopVoices(AmbienceLevels{}, sounds, 0.6f, voices), 0);
}

TEST(AmbiencePlants, GrassPlantTableLayout)
{
    // The table is 126 entries of 0, 1 and 2 in runs of 42, then 13 further entries, 139 in all.
    // The test checks the layout byte for byte.
    const auto table = makeGrassPlantTable();
    std::vector<uint8_t> expected;
    for (uint8_t grass = 0; grass < 3; ++grass)
        expected.insert(expected.end(), 42, grass);
    expected.insert(expected.end(), {10, 10, 10, 11, 11, 11, 12, 13, 14, 15, 15, 16, 20});
    EXPECT_EQ(std::vector<uint8_t>(table.begin(), table.end()), expected);
}

TEST(AmbiencePlants, RadiusIsSixTenthsOfTheViewDiagonal)
{
    // The diagonal of 800 x 600 is 1000 pixels, and six tenths of it is 600. A 1024 x 768 view has
    // a 1280 diagonal, giving 768, and dividing by the scale of 1.5 gives 512. A 4000 x 3000 view
    // would give 3000 but is capped at 1000.
    EXPECT_EQ(plantRadius({800, 600}, 1.0f), 600.0f);
    EXPECT_EQ(plantRadius({1024, 768}, 1.5f), 512.0f);
    EXPECT_EQ(plantRadius({4000, 3000}, 1.0f), 1000.0f);
}

// One plant as the placement callback reports it.
struct Placed {
    uint32_t id;
    sf::Vector2f position;
};

void collect(uint32_t id, sf::Vector2f position, void* context)
{
    // context is the vector<Placed> passed to placePlants. Plants are appended in the order they
    // are placed.
    static_cast<std::vector<Placed>*>(context)->push_back({id, position});
}

// A grass plant sits 8 to 16 pixels down and right of its grid point.
sf::Vector2f gridPointOf(sf::Vector2f q) { return {std::floor((q.x - 8) / 16) * 16, std::floor((q.y - 8) / 16) * 16}; }

// A move of 31 pixels leaves the plants alone and returns false. A move of 32 replants, and only
// grid points at least the radius from the previous planting centre get plants.
TEST(AmbiencePlants, ShortMovesPlantNothingAndLongerOnesOnlyTheNewGround)
{
    FakeMap grass(200, 200);
    const PlantIds ids = plantIds();
    const auto table = makeGrassPlantTable();
    // The same ground serves every call below, so any difference between the calls comes from the
    // placement state alone.
    const PlantGround ground{&grass.map, &ids, table.data(), 12345u, 0.0f};
    const float radius = 160.0f;
    const sf::Vector2f first(1000, 1000), near(1031, 1000), far(1032, 1000);

    PlantPlacementState state;
    std::vector<Placed> placed;
    ASSERT_TRUE(placePlants(ground, state, first, radius, collect, &placed));
    EXPECT_GT(placed.size(), 20u);

    placed.clear();
    // The move is too short, so nothing is placed and lastPlantCentre keeps first. The next move
    // is then measured from first, which is why far, one pixel past near, still counts as a
    // 32-pixel move.
    EXPECT_FALSE(placePlants(ground, state, near, radius, collect, &placed));
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(state.lastPlantCentre, first);

    ASSERT_TRUE(placePlants(ground, state, far, radius, collect, &placed));
    EXPECT_EQ(state.lastPlantCentre, far);
    // Exactly what a fresh placement at far puts outside the first circle.
    PlantPlacementState fresh;
    std::vector<Placed> all;
    placePlants(ground, fresh, far, radius, collect, &all);
    std::vector<Placed> ring;
    for (const Placed& p : all) {
        const sf::Vector2f g = gridPointOf(p.position);
        if (std::hypot(g.x - first.x, g.y - first.y) >= radius)
            ring.push_back(p);
    }
    ASSERT_FALSE(ring.empty());
    ASSERT_EQ(placed.size(), ring.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(placed[i].id, ring[i].id);
        EXPECT_EQ(placed[i].position, ring[i].position);
    }
}

// Two fresh placements at 40000,40000 must agree plant for plant, so the wrapped seeds stay
// deterministic. Here 26755 squared times 3 is 2147490075, which exceeds 2^31 - 1.
TEST(AmbiencePlants, FarGroundPlantsTheSameOnEveryRun)
{
    // Beyond 26755 pixels x * y * 3 no longer fits in 31 bits: the seeds wrap instead.
    FakeMap tiny(1, 1);
    // The only tile is far away, so setting the outside ground to Grass makes the whole circle
    // grass.
    tiny.map.outside = Ground::Grass;
    const PlantIds ids = plantIds();
    const auto table = makeGrassPlantTable();
    const PlantGround ground{&tiny.map, &ids, table.data(), 777u, 1.0f};
    std::vector<Placed> runs[2];
    for (std::vector<Placed>& placed : runs) {
        PlantPlacementState state;
        ASSERT_TRUE(placePlants(ground, state, {40000, 40000}, 64.0f, collect, &placed));
    }
    ASSERT_GT(runs[0].size(), 10u);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].id, runs[1][i].id);
        EXPECT_EQ(runs[0][i].position, runs[1][i].position);
    }
}

// "Plant_Grass02.ini" for an id of plantIds().
std::string plantName(uint32_t id)
{
    // Built once, on the first call. Every family's file names from 01 up to its count are keyed
    // by their hash; ids outside these families come back as "?".
    static const std::map<uint32_t, std::string> names = [] {
        std::map<uint32_t, std::string> n;
        const std::pair<const char*, int> families[] = {
            {"Grass", 3}, {"Flower", 7}, {"Stone", 7}, {"WaterStone", 7}, {"WaterSeaweed", 2},
            {"WaterCoral", 2}, {"WaterStarfish", 1}, {"Bluebell", 2}, {"Fern", 1}, {"FirCone", 1},
            {"Leaf", 7}, {"Mushroom", 3}, {"Toadstool", 3}};
        for (const auto& [family, count] : families)
            for (int i = 1; i <= count; ++i) {
                char file[48];
                std::snprintf(file, sizeof file, "Plant_%s%02d.ini", family, i);
                n[kv::hashName(file)] = file;
            }
        return n;
    }();
    auto it = names.find(id);
    return it == names.end() ? "?" : it->second;
}

// The content tool's lake map, its materials as the game reads them.
struct LakeMap : testing::Test {
    MapFileData data;
    AmbienceMap map;
    void SetUp() override
    {
        std::string bytes;
        // If reading or parsing fails, SetUp stops there and the test body does not run.
        ASSERT_TRUE(kv::readWholeFile(TVL_GAME_DIR "/base/Maps/Meadow.map", bytes));
        ASSERT_EQ(parseMapFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), data), MapFileStatus::Ok);
        // The materials are loaded before the ground is filled from them below.
        loadTileMaterials(TVL_GAME_DIR "/base/Tiles/Tileset.ini");
        map.width = data.width;
        map.height = data.height;
        // map.tiles points into data, so both are fixture members and live equally long.
        map.tiles = data.tiles.data();
        fillGroundFromMaterials(map);
    }
    void TearDown() override { loadTileMaterials(""); }
};

TEST_F(LakeMap, TheSameMapGrowsTheSamePlants)
{
    // A stretch of the lake's west shore, with the forest floor let in: written from a first
    // run and checked by eye (grass and flowers on the grass, a water stone in the lake).
    const struct {
        const char* name;
        float x, y;
    } golden[] = {
        {"Plant_Grass02.ini", 508.492f, 780.492f},    {"Plant_Leaf07.ini", 526.600f, 798.600f},
        {"Plant_Grass03.ini", 568.392f, 776.392f},    {"Plant_Bluebell01.ini", 495.944f, 799.945f},
        {"Plant_Grass01.ini", 506.979f, 794.979f},    {"Plant_Grass03.ini", 571.996f, 795.996f},
        {"Plant_Grass03.ini", 472.517f, 808.517f},    {"Plant_Flower06.ini", 508.333f, 812.333f},
        {"Plant_Grass01.ini", 472.629f, 824.629f},    {"Plant_Grass03.ini", 489.258f, 825.258f},
        {"Plant_Bluebell02.ini", 494.311f, 830.312f}, {"Plant_WaterStone07.ini", 555.625f, 827.625f},
        {"Plant_Flower01.ini", 473.233f, 841.233f},   {"Plant_Flower02.ini", 488.779f, 840.779f},
        {"Plant_Grass01.ini", 504.558f, 840.558f},    {"Plant_Grass01.ini", 478.217f, 878.217f},
        {"Plant_Bluebell01.ini", 477.666f, 877.666f}, {"Plant_Grass02.ini", 488.271f, 872.271f},
        {"Plant_Grass01.ini", 507.900f, 875.900f},    {"Plant_Grass01.ini", 493.575f, 893.575f},
    };
    const PlantIds ids = plantIds();
    const auto table = makeGrassPlantTable();
    // Seeded with the hash of the map's file name, so the golden list holds only for this seed and
    // the 0.6 in the last field.
    const PlantGround ground{&map, &ids, table.data(), kv::hashName("Meadow.map"), 0.6f};
    // Two runs, each with a fresh state, must both match the golden list, so nothing may carry
    // over between placements.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::vector<Placed> placed;
        PlantPlacementState state;
        ASSERT_TRUE(placePlants(ground, state, {528, 832}, 80.0f, collect, &placed));
        ASSERT_EQ(placed.size(), std::size(golden));
        for (size_t i = 0; i < placed.size(); ++i) {
            const std::string name = plantName(placed[i].id);
            SCOPED_TRACE(name);
            EXPECT_EQ(name, golden[i].name);
            EXPECT_NEAR(placed[i].position.x, golden[i].x, 0.01f);
            EXPECT_NEAR(placed[i].position.y, golden[i].y, 0.01f);
            // rfind at position 0 is a starts-with test. Plants named Plant_Water must stand on
            // water, and every other plant on grass.
            const bool watery = name.rfind("Plant_Water", 0) == 0;
            EXPECT_EQ(map.atWorld(placed[i].position), watery ? Ground::Water : Ground::Grass);
        }
    }
}

} // namespace

namespace {

// Runs the real update three times, once with the setting off and once with it on. Off must leave
// all nine levels at -1; on must leave none of them there.
TEST(AmbienceGame, TheAmbientSettingOffLeavesTheLevelsAtMinusOne)
{
    // The globals are saved and restored by hand. Only EXPECT checks follow, so the restore at the
    // end always runs.
    const GameSettings savedSettings = program.gameSettings;
    const sf::Vector2u savedPixels = worldView.pixelSize;
    program.gameSettings = GameSettings();
    worldView.pixelSize = {800, 600};
    program.loadedMap.mapWidth = program.loadedMap.mapHeight = 100;
    // A 100 x 100 map of tile 0 gives the update something to measure.
    program.loadedMap.mapTiles.assign(100 * 100, 0);
    for (bool ambient : {false, true}) {
        SCOPED_TRACE(ambient ? "on" : "off");
        clearEffects();
        program.gameSettings.ambient = ambient;
        initAmbience();
        for (int tick = 0; tick < 3; ++tick)
            updateAmbience();
        const AmbienceLevels& l = effects.ambience.ambienceLevels;
        const float levels[] = {l.meadow, l.forest, l.jungle, l.city, l.water, l.shore, l.underwater, l.rain, l.wind};
        for (float level : levels)
            EXPECT_EQ(level == -1.0f, !ambient);
        if (!ambient) {
            EXPECT_TRUE(effects.wildlifeParticles.empty());
            EXPECT_TRUE(effects.plantParticles.empty());
            AmbienceSounds every;
            // Even with every loop sound present, levels of -1 give no voice.
            every.meadow = every.forest = every.water = every.shore = every.rain = 1;
            every.wind = {1, 1, 1, 1, 1};
            std::array<AmbientVoice, ambientChannelCount> voices;
            EXPECT_EQ(ambientLoopVoices(effects.ambience.ambienceLevels, every, 1.0f, voices), 0);
        }
    }
    clearEffects();
    program.loadedMap.mapTiles.clear();
    program.loadedMap.mapWidth = program.loadedMap.mapHeight = 0;
    program.gameSettings = savedSettings;
    worldView.pixelSize = savedPixels;
}

// An all-grass map of 400 x 400 tiles whose grass, flowers and stones are all known, seen
// through an 800 x 600 view at scale 1 (plants within 600 pixels of the view's centre).
class PlantsAroundTheView : public gametest::FreshSim {
protected:
    // FreshSim's SetUp runs first. Wildlife is switched off so effects hold only plants, and each
    // grass, flower and stone id gets a one-frame 8 x 12 definition.
    void SetUp() override
    {
        FreshSim::SetUp();
        gametest::useMap(400, 400);
        program.loadedMap.mapTiles.assign(400 * 400, 0);
        program.loadedMap.mapNoiseSeed = 4242;
        program.gameSettings.wildlife = false;
        // Names tile 0's material Grass; the whole map is tile 0.
        kv::HashedName::set(tileTable.tileMaterials[0].name, "Grass");
        const PlantIds ids = plantIds();
        for (const auto& family : {std::vector<uint32_t>(std::begin(ids.grass), std::end(ids.grass)),
                                   std::vector<uint32_t>(std::begin(ids.flower), std::end(ids.flower)),
                                   std::vector<uint32_t>(std::begin(ids.stone), std::end(ids.stone))})
            for (uint32_t id : family) {
                PlantDefinition plant;
                plant.id.hash = id;
                plant.frames = {{sf::IntRect(0, 0, 8, 12), 0.0f}};
                // The index is taken before push_back, so it is the new definition's position.
                particleDefinitions.plantDefinitionIndex[id] = int(particleDefinitions.plantDefinitions.size());
                particleDefinitions.plantDefinitions.push_back(plant);
            }
        // The view settings are saved here and restored in TearDown.
        saved = worldView.scroll;
        savedPixels = worldView.pixelSize;
        savedScale = worldView.worldRenderScale;
        worldView.pixelSize = {800, 600};
        worldView.worldRenderScale = 1.0f;
        clearEffects();
        initAmbience();
    }
    void TearDown() override
    {
        // Undoes SetUp: effects, definitions and materials are cleared, the map is emptied and the
        // view restored, with FreshSim's TearDown last.
        clearEffects();
        clearParticleDefinitions();
        loadTileMaterials("");
        program.loadedMap.mapTiles.clear();
        worldView.scroll = saved;
        worldView.pixelSize = savedPixels;
        worldView.worldRenderScale = savedScale;
        FreshSim::TearDown();
    }

    // One tick of the game with the view at scroll.
    static void tickAt(sf::Vector2f scroll)
    {
        // Each tick follows the same order: the ambience update, then the plants advanced by a
        // thirtieth of a second.
        worldView.scroll = scroll;
        updateAmbience();
        updatePlants(1.0f / 30.0f);
    }

    // The plants whose centre the view shows, in a fixed order.
    static std::vector<std::tuple<uint32_t, float, float>> plantsInView()
    {
        // The 600-pixel radius reaches past the view's 500-pixel half-diagonal, so only plants
        // whose centre lies inside the view are compared.
        const sf::FloatRect view = visibleWorldRect(worldView.scroll, worldView.pixelSize, worldView.worldRenderScale);
        std::vector<std::tuple<uint32_t, float, float>> shown;
        for (const PlantParticle& p : effects.plantParticles)
            if (view.contains(p.position))
                shown.emplace_back(p.id, p.position.x, p.position.y);
        // Sorting lets set_difference compare the two lists, since it needs sorted input.
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    sf::Vector2f saved;
    sf::Vector2u savedPixels;
    float savedScale = 1;
};

// Eight directions, including diagonals, where each step moves about 45 pixels.
TEST_F(PlantsAroundTheView, AViewMovedAnyWayShowsWhatAFreshPlacementThereShows)
{
    const struct {
        const char* name;
        float dx, dy;
    } directions[] = {{"right", 1, 0},      {"left", -1, 0},    {"down", 0, 1},       {"up", 0, -1},
                      {"down right", 1, 1}, {"down left", -1, 1}, {"up right", 1, -1}, {"up left", -1, -1}};
    const sf::Vector2f start(2800, 2900);
    for (const auto& d : directions) {
        SCOPED_TRACE(d.name);
        clearEffects();
        // The placement state is reset too, so the first tick plants a full circle rather than a
        // ring around the previous case's centre.
        effects.ambience.placement = PlantPlacementState{};
        sf::Vector2f scroll = start;
        tickAt(scroll);
        // 40 steps of 32 pixels: well past the placement radius, each step plants a new ring.
        for (int step = 0; step < 40; ++step) {
            // 40 steps of 32 pixels make 1280 pixels, past the 600-pixel radius. From 2800,2900
            // the view stays well inside the map's 400 tiles of 16 pixels.
            scroll += sf::Vector2f(32 * d.dx, 32 * d.dy);
            tickAt(scroll);
        }
        const auto moved = plantsInView();

        clearEffects();
        effects.ambience.placement = PlantPlacementState{};
        tickAt(scroll);
        const auto fresh = plantsInView();
        // A fresh placement must show more than 500 plants, so a comparison of two empty lists
        // cannot pass.
        ASSERT_GT(fresh.size(), 500u);
        std::vector<std::tuple<uint32_t, float, float>> missing, extra;
        // missing holds plants a fresh placement shows that the moved view lacks, and extra holds
        // the reverse; both must be empty.
        std::set_difference(fresh.begin(), fresh.end(), moved.begin(), moved.end(), std::back_inserter(missing));
        std::set_difference(moved.begin(), moved.end(), fresh.begin(), fresh.end(), std::back_inserter(extra));
        EXPECT_EQ(missing.size(), 0u) << "of " << fresh.size();
        EXPECT_EQ(extra.size(), 0u);
    }
}

} // namespace
