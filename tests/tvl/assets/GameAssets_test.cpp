/*
 * Tests the asset loading: the map list read from Base/MapList.ini, the items density names, and
 * the order in which loadGameAssets runs its steps over a small tree. MapListTest works in a
 * temporary directory, writes maps with encodeMapFile and MapList.ini text, and reads the list
 * back while capturing stderr, so each test checks both the entries and the log.
 * LoadGameAssetsTest builds on it. It swaps in a shader compile function that always succeeds and
 * empties the global sound, image, particle and shader tables before and after each test. The
 * graphics steps run through a runner the test passes in, which records their order.
 */
#include "assets/GameAssets.h"

#include "assets/Images.h"
#include "assets/Particles.h"
#include "audio/Audio.h"
#include "core/Hash.h"
#include "core/Log.h"
#include "graphics/ShaderUniforms.h"
#include "graphics/Shaders.h"
#include "platform/FileSystem.h"
#include "sim/MapWriter.h"
#include "sim/ProgramState.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"
#include "view/WorldView.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// The header an accepted MapList.ini starts with. HeaderAndFileFailuresLeaveTheListEmpty shows
// that version 2 or another id rejects the file, while the id matches in any letter case.
const char* const header = "[info]\nid=TVL Map List\nversion=1\n";

class MapListTest : public testing::Test {
protected:
    // Each test runs inside its own temporary directory. The path cache is cleared once that
    // directory is entered.
    void SetUp() override
    {
        dir.enter();
        kv::clearPathCache();
    }
    // mapList is global, so it is cleared for the next test.
    void TearDown() override { tvl::clearMapList(); }

    void writeMap(const std::string& name, uint16_t width, uint16_t height)
    {
        // An all-zero map of width x height tiles, encoded as the game writes maps. loadMapList
        // takes an entry's size from this file: writeMap("Island.map", 40, 30) gives width 40 and
        // height 30.
        tvl::MapFileData map;
        map.width = width;
        map.height = height;
        map.tiles.assign(size_t(width) * height, 0);
        std::string bytes;
        ASSERT_TRUE(tvl::encodeMapFile(map, bytes));
        dir.write("Base/Maps/" + name, bytes);
    }

    // Reads text as MapList.ini; the log it wrote.
    std::string load(const std::string& text)
    {
        // Writes the text, clears the path cache so the new file is found, and returns all that
        // this one loadMapList call wrote to stderr.
        dir.write("Base/MapList.ini", text);
        kv::clearPathCache();
        testing::internal::CaptureStderr();
        tvl::loadMapList();
        return testing::internal::GetCapturedStderr();
    }

    testsupport::TempDir dir;
};

TEST_F(MapListTest, ReadsEntriesWithDefaultsAndMapSizes)
{
    writeMap("Island.map", 40, 30);
    // mapCount=2 with only [map0] present, so entry 1 is built from defaults alone.
    const std::string log = load(std::string(header) +
                                 "[mapList]\nmapCount=2\ndefaultMusicFilename=Calm.ogg\n"
                                 "[map0]\nmapTitle=Island\nmapFilename=Island.map\nmusicFilename=\n"
                                 "lightLevel=0.5\nlightColour=10,20,30,40\nfogDensity=0.25\n"
                                 "fogColour=#102030\nwindSpeed=7\nwindDir=90\n");
    ASSERT_EQ(tvl::mapList.mapListEntries.size(), 2u) << log;
    const tvl::MapListEntry& first = tvl::mapList.mapListEntries[0];
    EXPECT_EQ(first.title, "Island");
    EXPECT_EQ(first.mapFilename, "Island.map");
    // A present but empty musicFilename stays empty.
    EXPECT_EQ(first.musicFilename, "");
    EXPECT_FLOAT_EQ(first.lightLevel, 0.5f);
    EXPECT_EQ(first.lightColour, sf::Color(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(first.fogDensity, 0.25f);
    // lightColour takes four comma-separated numbers including alpha; fogColour takes #RRGGBB and
    // gets alpha 255.
    EXPECT_EQ(first.fogColour, sf::Color(0x10, 0x20, 0x30, 255));
    EXPECT_FLOAT_EQ(first.windSpeed, 7.0f);
    // windDir is written in degrees and stored in radians: 90 becomes π/2.
    EXPECT_FLOAT_EQ(first.windDir, 1.5707964f);
    EXPECT_EQ(first.width, 40u);
    EXPECT_EQ(first.height, 30u);
    EXPECT_EQ(tvl::mapList.defaultMusicFilename, "Calm.ogg");

    // [map1] is absent: every default, and a size of 0 x 0 with a warning.
    const tvl::MapListEntry& second = tvl::mapList.mapListEntries[1];
    EXPECT_EQ(second.title, "");
    EXPECT_EQ(second.mapFilename, "");
    EXPECT_FLOAT_EQ(second.lightLevel, 1.0f);
    EXPECT_EQ(second.lightColour, sf::Color(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(second.fogDensity, 0.0f);
    EXPECT_EQ(second.fogColour, sf::Color(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(second.windSpeed, 3.0f);
    EXPECT_FLOAT_EQ(second.windDir, 3.4906585f);
    EXPECT_EQ(second.width, 0u);
    EXPECT_EQ(second.height, 0u);
    EXPECT_NE(log.find("Warning: "), std::string::npos) << log;
}

TEST_F(MapListTest, EmptyNumbersTakeTheirDefaultAndEmptyStringsStay)
{
    // Empty number keys get the same defaults as the absent [map1] in the test above, while empty
    // string keys keep "".
    load(std::string(header) + "[mapList]\nmapCount=1\ndefaultMusicFilename=\n"
                               "[map0]\nlightLevel=\nwindSpeed=\nwindDir=\nmapTitle=\n");
    ASSERT_EQ(tvl::mapList.mapListEntries.size(), 1u);
    EXPECT_EQ(tvl::mapList.defaultMusicFilename, "") << "a present empty value is kept";
    EXPECT_FLOAT_EQ(tvl::mapList.mapListEntries[0].lightLevel, 1.0f);
    EXPECT_FLOAT_EQ(tvl::mapList.mapListEntries[0].windSpeed, 3.0f);
    EXPECT_FLOAT_EQ(tvl::mapList.mapListEntries[0].windDir, 3.4906585f);

    // A second load in the same test replaces the first list. With no defaultMusicFilename key at
    // all, the default name is used.
    load(std::string(header) + "[mapList]\nmapCount=0\n");
    EXPECT_EQ(tvl::mapList.defaultMusicFilename, "BurningSoul.mus") << "absent: the default";
}

TEST_F(MapListTest, CountsThatAreNotPositiveGiveNoMapsSilently)
{
    // Zero, negative, non-numeric and empty counts each give an empty list and an empty log, even
    // with a [map0] section present.
    for (const char* count : {"0", "-3", "x", ""}) {
        const std::string log = load(std::string(header) + "[mapList]\nmapCount=" + count + "\n[map0]\nmapTitle=A\n");
        EXPECT_TRUE(tvl::mapList.mapListEntries.empty()) << count;
        EXPECT_EQ(log, "") << count;
    }
}

TEST_F(MapListTest, AHugeCountIsCappedWithOneWarning)
{
    writeMap("A.map", 2, 2);
    // 100000000 is far above maxMapListEntries, which the message gives as 4096. The list is cut
    // to that many entries.
    std::string text = std::string(header) + "[mapList]\nmapCount=100000000\n";
    // Every capped entry names a readable map, so the only warning is the cap's.
    for (int n = 0; n < tvl::maxMapListEntries; ++n)
        text += "[map" + std::to_string(n) + "]\nmapFilename=A.map\n";
    const std::string log = load(text);
    EXPECT_EQ(tvl::mapList.mapListEntries.size(), size_t(tvl::maxMapListEntries));
    // The last kept entry still read its map's size, so entries up to the cap are read in full.
    EXPECT_EQ(tvl::mapList.mapListEntries.back().width, 2u);
    EXPECT_NE(log.find("Warning: MapList.ini: mapCount 100000000 is more than 4096"), std::string::npos) << log;
    size_t warnings = 0;
    // Counts each occurrence of "Warning: ", resuming the search one character past the last
    // match.
    for (size_t at = log.find("Warning: "); at != std::string::npos; at = log.find("Warning: ", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(MapListTest, HeaderAndFileFailuresLeaveTheListEmpty)
{
    struct Case {
        const char* text; // nullptr: no file
        const char* message;
    };
    // A missing file, a version above 1, and an unknown id. Each gives an error naming the file,
    // with backslash paths.
    const Case cases[] = {
        {nullptr, "Error: Failed to load MapList.ini"},
        {"[info]\nid=TVL Map List\nversion=2\n[mapList]\nmapCount=1\n",
         "Error: MapList.ini: IniFile::checkHeader: Advanced file version: Base\\MapList.ini"},
        {"[info]\nid=Other List\nversion=1\n[mapList]\nmapCount=1\n",
         "Error: MapList.ini: IniFile::checkHeader: Invalid file: "},
    };
    for (const Case& c : cases) {
        // Three stale entries go in before each load, so an empty list afterwards shows that the
        // load dropped them.
        tvl::mapList.mapListEntries.resize(3); // a stale list is always dropped
        // Removes the previous case's file, so the nullptr case finds no MapList.ini at all.
        std::filesystem::remove(dir.path() / "Base/MapList.ini");
        std::string log;
        if (c.text) {
            log = load(c.text);
        } else {
            kv::clearPathCache();
            testing::internal::CaptureStderr();
            tvl::loadMapList();
            log = testing::internal::GetCapturedStderr();
        }
        EXPECT_TRUE(tvl::mapList.mapListEntries.empty()) << c.message;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }

    // Upper-case section and key names and a lower-case id are accepted and give one entry.
    const std::string log = load("[INFO]\nID=tvl map list\nversion=1\n[mapList]\nmapCount=1\n");
    EXPECT_EQ(tvl::mapList.mapListEntries.size(), 1u) << "the id matches in any case: " << log;
}

TEST(ItemsDensityName, NamesTheFiveLevels)
{
    // Values 0 to 4 have names. -1 and 5, just outside that range, both give "Unknown".
    const char* const expected[] = {"Unknown", "None", "Low", "Medium", "High", "Ultra", "Unknown"};
    for (int value = -1; value <= 5; ++value)
        EXPECT_EQ(tvl::itemsDensityName(value), expected[value + 1]) << value;
}

// The load order over a small tree: the GL steps are stand-ins that write their name into the
// log, so the log shows every step and message in the order they happened.
class LoadGameAssetsTest : public MapListTest {
protected:
    void SetUp() override
    {
        MapListTest::SetUp();
        // Empties every global table the load fills. The compile function is replaced by one that
        // succeeds without compiling, so shaders register without a GL context.
        kv::Audio::soundTable.clear();
        kv::Shaders::clearSlots();
        kv::Shaders::setCompileFunction([](kv::ShaderSlot&, const std::string&, const std::string&) { return true; });
        tvl::resetImageTables();
        tvl::clearParticleDefinitions();
        tvl::gameShaders = tvl::GameShaders{};
    }
    void TearDown() override
    {
        // Takes the compile function back out and empties the tables again, so later tests start
        // with nothing loaded.
        kv::Shaders::setCompileFunction(nullptr);
        kv::Shaders::clearSlots();
        kv::Audio::shutdown();
        tvl::resetImageTables();
        tvl::clearParticleDefinitions();
        MapListTest::TearDown();
    }
};

TEST_F(LoadGameAssetsTest, RunsItsStepsInOrder)
{
    // One short sine wave written under four names, the last one as .ogg. Contact/BombHit is not
    // written, so its lookup fails and program.bombHitSound stays -1.
    const std::string wav = testsupport::makeSineWav(100, 22050);
    for (const char* name : {"up.wav", "Vehicles/NitroBoost.wav", "Contact/LaserHit.wav", "Contact/MissileHit.ogg"})
        dir.write(std::string("base/sound/") + name, wav);
    // Types are read in any case and from subfolders: wildlife, Plant and tree load, giving the 3
    // in the log. bush is reported as unknown, and Notes.txt is not read as a definition.
    dir.write("base/Particles/Bird.ini", "[particle]\ntype=wildlife\n");
    dir.write("base/Particles/Flora/Grass.ini", "[particle]\ntype=Plant\n");
    dir.write("base/Particles/Oak.ini", "[particle]\ntype=tree\n");
    dir.write("base/Particles/Shrub.ini", "[particle]\ntype=bush\n");
    dir.write("base/Particles/Notes.txt", "not a definition");
    for (const kv::ProgramInfo& program : kv::shaderUniforms::gamePrograms) {
        dir.write(std::string("base/Shaders/") + program.vertexFile, "void main() {}\n");
        dir.write(std::string("base/Shaders/") + program.fragmentFile, "void main() {}\n");
    }
    writeMap("One.map", 8, 4);
    dir.write("Base/MapList.ini", std::string(header) + "[mapList]\nmapCount=1\n[map0]\nmapFilename=One.map\n");
    kv::clearPathCache();

    std::vector<tvl::GraphicsStep> steps;
    // Stands in for the GL steps. It records each step and logs "step N" so its place among the
    // messages can be checked, and at some steps it checks state that earlier stages must already
    // have set.
    auto runner = [&](tvl::GraphicsStep step) {
        steps.push_back(step);
        kv::writeLog("step " + std::to_string(int(step)));
        if (step == tvl::GraphicsStep::defaultImage) {
            // What Images::createDefault and the images folder would leave: the placeholder and
            // a ship.
            tvl::imageCatalogue.imageIndexByName[kv::hashName("(none)")] = 0;
            tvl::imageCatalogue.imageIndexByName[kv::hashName("Ship03")] = 1;
            tvl::imageCatalogue.imageCount = 2;
        }
        if (step == tvl::GraphicsStep::shipTexture) {
            // Index 1 is the "Ship03" entry made at the defaultImage step.
            EXPECT_EQ(tvl::assetNumbers.shipImageNumber, 1) << "the image numbers are looked up first";
        }
        if (step == tvl::GraphicsStep::textures) {
            // -1 means no water shader is registered yet.
            EXPECT_EQ(tvl::gameShaders.waterShader, -1) << "the shaders come after the textures";
            // Still the 5 stale entries put in below, so the map list has not been read yet.
            EXPECT_EQ(tvl::mapList.mapListEntries.size(), 5u) << "the map list comes last";
        }
    };
    // Stale entries that the load's map list must replace; this is checked at the end.
    tvl::mapList.mapListEntries.resize(5);
    testing::internal::CaptureStderr();
    tvl::loadGameAssets(runner);
    const std::string log = testing::internal::GetCapturedStderr();

    using tvl::GraphicsStep;
    EXPECT_EQ(steps, (std::vector<GraphicsStep>{GraphicsStep::tileset, GraphicsStep::defaultImage,
                                                GraphicsStep::imagesFolder, GraphicsStep::effectTextures,
                                                GraphicsStep::shipTexture, GraphicsStep::textures}));
    // Each expected line, in this order.
    const char* const order[] = {
        "Error: Audio::getSoundNumber: No such sound \"Contact\\BombHit\"",
        "Loaded sounds",
        "step 0",
        "step 1",
        "step 2",
        "step 3",
        "Error: Shrub.ini: unknown particle type",
        "Loaded 3 particle(s) from base\\Particles",
        "getImageNumber: Unable to find image Nitro", // the item assets
        "step 4",
        "step 5",
    };
    // Each line is searched for from where the previous one was found, so a line that appears only
    // earlier in the log fails as out of order.
    size_t at = 0;
    for (const char* line : order) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find("No such sound \"Contact\\MissileHit\""), std::string::npos) << "an .ogg counts";

    // A sound that was found gets a number above 0; the missing BombHit gets -1.
    EXPECT_GT(tvl::program.upSound, 0);
    EXPECT_GT(tvl::assetNumbers.missileHitSound, 0);
    EXPECT_EQ(tvl::program.bombHitSound, -1);
    // No "Token" image was registered, so the lookup falls back to index 0, the "(none)"
    // placeholder.
    EXPECT_EQ(tvl::assetNumbers.tokenImageNumber, 0) << "a missing image is the placeholder";
    EXPECT_EQ(tvl::particleDefinitions.wildlifeDefinitions.size(), 1u);
    EXPECT_EQ(tvl::particleDefinitions.plantDefinitions.size(), 1u);

    // The shaders in registration order, from base\Shaders\.
    const tvl::GameShaders& shaders = tvl::gameShaders;
    const kv::ShaderId ids[] = {shaders.waterShader, shaders.terrainShader, shaders.spriteShader, shaders.fogShader,
                                shaders.grimeShader, shaders.terrainWornShader};
    const auto& programs = kv::shaderUniforms::gamePrograms;
    ASSERT_EQ(std::size(ids), std::size(programs));
    for (size_t i = 0; i < std::size(ids); ++i) {
        ASSERT_GT(ids[i], 0) << programs[i].name;
        if (i > 0) {
            EXPECT_GT(ids[i], ids[i - 1]);
        }
        EXPECT_EQ(kv::getShaderSlot(ids[i]).vertexPath, std::string("base\\Shaders\\") + programs[i].vertexFile);
        EXPECT_EQ(kv::getShaderSlot(ids[i]).fragmentPath, std::string("base\\Shaders\\") + programs[i].fragmentFile);
    }

    // The 5 stale entries are replaced by the single map in MapList.ini; width 8 comes from
    // One.map.
    ASSERT_EQ(tvl::mapList.mapListEntries.size(), 1u) << "the old list is replaced";
    EXPECT_EQ(tvl::mapList.mapListEntries[0].width, 8u);
}

// A pack that is there but damaged is reported with its own reason; a missing one is optional.
TEST_F(LoadGameAssetsTest, ReportsADamagedPackAndPassesOverAMissingOne)
{
    // A real pack cut to its first 10 bytes: the header promises 42 entries and nothing follows.
    const std::string cut("KPAK\x01\x01\x2a\x00\x00\x00", 10);
    struct Case {
        const char* file; // nullptr: no packs at all
        std::string bytes;
        const char* report;
    };
    // Either pack cut short, music.pak holding only "RIFF", and no packs. Only the damaged cases
    // expect a report.
    const Case cases[] = {
        {"base/sound.pak", cut, "Error: Unable to read pack base\\sound.pak: Invalid entry count"},
        {"base/music.pak", cut, "Error: Unable to read pack base\\music.pak: Invalid entry count"},
        {"base/music.pak", "RIFF", "Error: Unable to read pack base\\music.pak: Magic mismatch"},
        {nullptr, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no packs");
        // Both packs are removed before each case, so only that case's pack exists.
        std::filesystem::remove(dir.path() / "base/sound.pak");
        std::filesystem::remove(dir.path() / "base/music.pak");
        if (c.file)
            dir.write(c.file, c.bytes);
        kv::clearPathCache();
        testing::internal::CaptureStderr();
        // A runner that does nothing, since only the pack messages are checked here.
        tvl::loadGameAssets([](tvl::GraphicsStep) {});
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.report) {
            EXPECT_NE(log.find(c.report), std::string::npos) << log;
        }
        size_t reports = 0;
        // Exactly one "read pack" report for a damaged pack, and none when both packs are absent.
        for (size_t at = log.find("read pack"); at != std::string::npos; at = log.find("read pack", at + 1))
            ++reports;
        EXPECT_EQ(reports, c.report ? 1u : 0u) << log;
    }
}

TEST_F(LoadGameAssetsTest, StopsReadingParticlesAtTheLimit)
{
    for (int i = 0; i < 3; ++i)
        dir.write("base/Particles/P" + std::to_string(i) + ".ini", "[particle]\ntype=plant\n");
    kv::clearPathCache();
    // Fills the plant table to two short of maxParticleDefinitions. Of the three files, two load
    // and the third hits the limit error, which names 2048.
    tvl::particleDefinitions.plantDefinitions.resize(tvl::maxParticleDefinitions - 2);
    testing::internal::CaptureStderr();
    EXPECT_EQ(tvl::loadParticlesFolder(), 2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tvl::particleDefinitions.plantDefinitions.size(), size_t(tvl::maxParticleDefinitions));
    EXPECT_NE(log.find("Error: Cannot load more than 2048 particles"), std::string::npos) << log;
    EXPECT_NE(log.find("Loaded 2 particle(s) from base\\Particles"), std::string::npos) << log;
}

} // namespace
