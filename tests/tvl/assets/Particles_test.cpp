/*
 * Checks how particle definition files are read into the global tvl::particleDefinitions.
 * readParticleDefinition takes a parsed kv::IniFile and the file's relative path, which becomes
 * the definition's id. Going by the [particle] type key, it appends a wildlife or plant definition
 * to its list and records it in a hash index. The fixture clears the definitions before and after
 * each test, and its read helper returns the logged errors without their time stamps. The tests
 * cover clamping, defaults, frames and lights, name lookups, refused types, duplicate ids and
 * loading from disk.
 */
#include "assets/Particles.h"

#include "core/IniFile.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The log's lines without their "hh:mm:ss: " stamps.
std::string unstamped(const std::string& log)
{
    std::string out;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        end = end == std::string::npos ? log.size() : end + 1;
        const std::string line = log.substr(start, end - start);
        // A line is unstamped only when it is longer than 10 characters and has ':' at positions 2
        // and 5 and ": " at 8. For example, "12:00:00: Error: x\n" becomes "Error: x\n", and any
        // other line passes through unchanged.
        out += line.size() > 10 && line[2] == ':' && line[5] == ':' && line.compare(8, 2, ": ") == 0 ? line.substr(10) : line;
        start = end;
    }
    return out;
}

class ParticleDefinitions : public testing::Test {
protected:
    void SetUp() override { tvl::clearParticleDefinitions(); }
    void TearDown() override { tvl::clearParticleDefinitions(); }

    // Reads text as the file relativePath; the error log it wrote.
    std::string read(const std::string& text, const std::string& relativePath, bool expectRead = true)
    {
        kv::IniFile ini;
        ini.loadFromText(text);
        testing::internal::CaptureStderr();
        // The return value is checked against expectRead here, so callers pass false only for text
        // that should be refused.
        EXPECT_EQ(tvl::readParticleDefinition(ini, relativePath), expectRead) << text;
        return unstamped(testing::internal::GetCapturedStderr());
    }

    const tvl::WildlifeDefinition& wildlife(const std::string& keys)
    {
        read("[particle]\ntype=wildlife\n" + keys, "Test.ini");
        // Exactly one wildlife definition is expected and the last one is returned, so callers
        // must clear the definitions before each call.
        EXPECT_EQ(tvl::particleDefinitions.wildlifeDefinitions.size(), 1u);
        return tvl::particleDefinitions.wildlifeDefinitions.back();
    }
};

} // namespace

TEST_F(ParticleDefinitions, ClampsKeepEveryRangeInOrder)
{
    struct Case {
        const char* keys;
        float minScale, maxScale, minSpeed, maxSpeed, minLifetime, maxLifetime;
    };
    // Scale is held to 0..100, speed to 0..2000 and lifetime only to at least 0. Then min is
    // lowered to max when it is larger. For example, minScale=2 with maxScale=-5 gives max 0, and
    // then min 0.
    const Case cases[] = {
        {"", 1, 1, 0, 0, 0, 0},
        {"minScale=3\nmaxScale=2\n", 2, 2, 0, 0, 0, 0},
        {"minScale=-1\n", 0, 1, 0, 0, 0, 0},
        {"maxScale=500\n", 1, 100, 0, 0, 0, 0},
        {"minScale=300\nmaxScale=500\n", 100, 100, 0, 0, 0, 0},
        {"minScale=2\nmaxScale=-5\n", 0, 0, 0, 0, 0, 0},
        {"maxSpeed=5000\n", 1, 1, 0, 2000, 0, 0},
        {"minSpeed=3000\nmaxSpeed=5000\n", 1, 1, 2000, 2000, 0, 0},
        {"minSpeed=30\nmaxSpeed=10\n", 1, 1, 10, 10, 0, 0},
        {"minLifetime=4\nmaxLifetime=2\n", 1, 1, 0, 0, 2, 2},
        {"minLifetime=-4\nmaxLifetime=90000\n", 1, 1, 0, 0, 0, 90000},
    };
    for (const Case& c : cases) {
        tvl::clearParticleDefinitions();
        const tvl::WildlifeDefinition& d = wildlife(c.keys);
        EXPECT_EQ(d.minScale, c.minScale) << c.keys;
        EXPECT_EQ(d.maxScale, c.maxScale) << c.keys;
        EXPECT_EQ(d.minSpeed, c.minSpeed) << c.keys;
        EXPECT_EQ(d.maxSpeed, c.maxSpeed) << c.keys;
        EXPECT_EQ(d.minLifetime, c.minLifetime) << c.keys;
        EXPECT_EQ(d.maxLifetime, c.maxLifetime) << c.keys;
    }
}

TEST_F(ParticleDefinitions, CountsChancesAndDurationsAreClamped)
{
    struct Case {
        const char* keys;
        size_t frames, lights;
        float duration, randomAngleChance, windInfluence;
    };
    // framesCount is held to 1..64 and lightsCount to 0..8. A frame's duration is held to
    // -1..3600, randomAngleChance to 0..1 and windInfluence to at least 0.
    const Case cases[] = {
        {"", 1, 0, 0, 0, 0},
        {"framesCount=0\n", 1, 0, 0, 0, 0},
        {"framesCount=100\n", 64, 0, 0, 0, 0},
        {"lightsCount=12\n", 1, 8, 0, 0, 0},
        {"lightsCount=-2\n", 1, 0, 0, 0, 0},
        {"[frame0]\nduration=-5\n", 1, 0, -1, 0, 0},
        {"[frame0]\nduration=99999\n", 1, 0, 3600, 0, 0},
        {"[frame0]\nduration=0.25\n", 1, 0, 0.25f, 0, 0},
        {"randomAngleChance=2\nwindInfluence=-1\n", 1, 0, 0, 1, 0},
        {"randomAngleChance=-1\nwindInfluence=0.5\n", 1, 0, 0, 0, 0.5f},
    };
    for (const Case& c : cases) {
        tvl::clearParticleDefinitions();
        const tvl::WildlifeDefinition& d = wildlife(c.keys);
        EXPECT_EQ(d.frames.size(), c.frames) << c.keys;
        EXPECT_EQ(d.lights.size(), c.lights) << c.keys;
        ASSERT_FALSE(d.frames.empty());
        EXPECT_EQ(d.frames[0].duration, c.duration) << c.keys;
        EXPECT_EQ(d.randomAngleChance, c.randomAngleChance) << c.keys;
        EXPECT_EQ(d.windInfluence, c.windInfluence) << c.keys;
    }
}

TEST_F(ParticleDefinitions, WildlifeReadsEveryKeyFramesAndLights)
{
    const tvl::WildlifeDefinition& d = wildlife(
        "name=Firefly\nminScale=0.5\nmaxScale=1.5\nuniformScale=no\ncolour=10,20,30,40\nalpha=0.8\n"
        "terrainType=AIR\nminSpeed=5\nmaxSpeed=25\nminLifetime=3\nmaxLifetime=9\nrandomAngleChance=0.1\n"
        "turnSpeed=90\ncastShadow=YES\nwindInfluence=0.3\nframesCount=2\nlightsCount=2\n"
        "[frame0]\nrect=144, 32, 16, 16\nduration=0.2\n"
        "[frame1]\nrect=160,32,16\n"
        "[light0]\npos=1.5,-2\ncolour=200,255,90,120\nsize=24,16\neffectLight=0\n"
        "[light1]\npos=1,2,3\nsize=7\n");
    // The id keeps the relative path as given, with its hash from kv::hashName.
    EXPECT_EQ(d.id.name, "Test.ini");
    EXPECT_EQ(d.id.hash, kv::hashName("Test.ini"));
    EXPECT_EQ(d.name, "Firefly");
    EXPECT_EQ(d.minScale, 0.5f);
    EXPECT_EQ(d.maxScale, 1.5f);
    EXPECT_FALSE(d.uniformScale);
    EXPECT_EQ(d.colour, sf::Color(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(d.alpha, 0.8f);
    EXPECT_EQ(d.medium, tvl::ParticleMedium::air);
    EXPECT_EQ(d.minSpeed, 5);
    EXPECT_EQ(d.maxSpeed, 25);
    EXPECT_EQ(d.minLifetime, 3);
    EXPECT_EQ(d.maxLifetime, 9);
    EXPECT_FLOAT_EQ(d.randomAngleChance, 0.1f);
    EXPECT_EQ(d.turnSpeed, 90);
    EXPECT_TRUE(d.castShadow);
    EXPECT_FLOAT_EQ(d.windInfluence, 0.3f);
    ASSERT_EQ(d.frames.size(), 2u);
    EXPECT_EQ(d.frames[0].rect, sf::IntRect(144, 32, 16, 16));
    EXPECT_FLOAT_EQ(d.frames[0].duration, 0.2f);
    EXPECT_EQ(d.frames[1].rect, sf::IntRect(0, 0, 0, 0)) << "three parts are no rectangle";
    ASSERT_EQ(d.lights.size(), 2u);
    const tvl::ParticleLight& lit = d.lights[0];
    EXPECT_EQ(lit.x, 1.5f);
    EXPECT_EQ(lit.y, -2);
    EXPECT_EQ(lit.colour, sf::Color(200, 255, 90, 120));
    EXPECT_EQ(lit.width, 24);
    EXPECT_EQ(lit.height, 16);
    EXPECT_FALSE(lit.effectLight);
    EXPECT_TRUE(lit.light.enabled);
    // The light's half sizes are half the size key, so 24 by 16 gives 12 by 8. The light also
    // takes the particle light's colour.
    EXPECT_EQ(lit.light.halfWidth, 12);
    EXPECT_EQ(lit.light.halfHeight, 8);
    EXPECT_EQ(lit.light.colour, lit.colour);
    // pos and size that are not exactly two numbers read as (0, 0); the defaults stand.
    const tvl::ParticleLight& plain = d.lights[1];
    EXPECT_EQ(plain.x, 0);
    EXPECT_EQ(plain.y, 0);
    EXPECT_EQ(plain.width, 0);
    EXPECT_EQ(plain.height, 0);
    EXPECT_EQ(plain.colour, sf::Color::White);
    EXPECT_TRUE(plain.effectLight);
}

TEST_F(ParticleDefinitions, AbsentAndEmptyKeysTakeTheDefaults)
{
    // Empty values count as absent, giving turnSpeed 10, uniformScale true and alpha 1. The name,
    // colour, medium and shadow defaults come from keys left out.
    const tvl::WildlifeDefinition& d = wildlife("turnSpeed=\nuniformScale=\nalpha=\n");
    EXPECT_EQ(d.name, "None");
    EXPECT_EQ(d.turnSpeed, 10);
    EXPECT_TRUE(d.uniformScale);
    EXPECT_EQ(d.alpha, 1);
    EXPECT_EQ(d.colour, sf::Color::White);
    EXPECT_EQ(d.medium, tvl::ParticleMedium::land);
    EXPECT_FALSE(d.castShadow);
}

TEST_F(ParticleDefinitions, MediumAndKindNames)
{
    const std::pair<const char*, tvl::ParticleMedium> media[] = {
        {"AIR", tvl::ParticleMedium::air}, {"water", tvl::ParticleMedium::water},
        {"Water", tvl::ParticleMedium::water}, {"land", tvl::ParticleMedium::land},
        {"", tvl::ParticleMedium::land}, {"sky", tvl::ParticleMedium::land}};
    // Medium names match in any case, and empty or unknown names fall back to land.
    for (const auto& [name, medium] : media)
        EXPECT_EQ(tvl::particleMediumFromName(name), medium) << name;
    EXPECT_EQ(static_cast<int>(tvl::ParticleMedium::air), 3);
    EXPECT_EQ(static_cast<int>(tvl::ParticleMedium::water), 1);

    // Kind names match in any case and map to 1, 2 and 3. Anything else is 0, including the bush
    // and empty types that readParticleDefinition refuses below.
    const std::pair<const char*, int> kinds[] = {{"wildlife", 1}, {"PLANT", 2}, {"Tree", 3}, {"bush", 0}, {"", 0}};
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(tvl::particleKindFromName(name), kind) << name;
}

TEST_F(ParticleDefinitions, PlantReadsItsKeysWithTheScaleClampOnly)
{
    // The plant's scale pair is reconciled, so 3 and 2 become 2 and 2, but its windInfluence of 4
    // is kept. The colour key also takes #RRGGBB, which gives alpha 255.
    read("[particle]\ntype=Plant\nname=Seaweed\nminScale=3\nmaxScale=2\nuniformScale=false\n"
         "colour=#80FF80\nalpha=0.5\nrandomiseAngle=true\nunderwater=Yes\nwindInfluence=4\nframesCount=1\n"
         "minSpeed=50\n[frame0]\nrect=0,16,16,16\nduration=2\n",
         "Plant_WaterSeaweed01.ini");
    ASSERT_EQ(tvl::particleDefinitions.plantDefinitions.size(), 1u);
    EXPECT_TRUE(tvl::particleDefinitions.wildlifeDefinitions.empty());
    const tvl::PlantDefinition& d = tvl::particleDefinitions.plantDefinitions[0];
    EXPECT_EQ(d.id.hash, kv::hashName("Plant_WaterSeaweed01.ini"));
    EXPECT_EQ(d.name, "Seaweed");
    EXPECT_EQ(d.minScale, 2);
    EXPECT_EQ(d.maxScale, 2);
    EXPECT_FALSE(d.uniformScale);
    EXPECT_EQ(d.colour, sf::Color(0x80, 0xFF, 0x80, 255));
    EXPECT_EQ(d.alpha, 0.5f);
    EXPECT_TRUE(d.randomiseAngle);
    EXPECT_TRUE(d.underwater);
    EXPECT_EQ(d.windInfluence, 4) << "a plant's sway is not clamped";
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0].rect, sf::IntRect(0, 16, 16, 16));
    EXPECT_EQ(d.frames[0].duration, 2);
    // The plant index maps the id's hash to its position in plantDefinitions.
    EXPECT_EQ(tvl::particleDefinitions.plantDefinitionIndex.at(d.id.hash), 0);
}

TEST_F(ParticleDefinitions, TreeIsAcceptedAndKeepsNothingUnknownTypesAreRefused)
{
    // A tree is accepted with nothing logged and stores nothing. A missing type key, an empty file
    // or a type outside [particle] is refused with an error naming the relative path.
    EXPECT_EQ(read("[particle]\ntype=Tree\nname=Oak\n", "Oak.ini"), "");
    for (const char* text : {"[particle]\ntype=bush\n", "[particle]\nname=Shrub\n", "", "[other]\ntype=plant\n"})
        EXPECT_EQ(read(text, "Flora\\Shrub.ini", false), "Error: Flora\\Shrub.ini: unknown particle type\n");
    EXPECT_TRUE(tvl::particleDefinitions.wildlifeDefinitions.empty());
    EXPECT_TRUE(tvl::particleDefinitions.plantDefinitions.empty());
    EXPECT_TRUE(tvl::particleDefinitions.wildlifeDefinitionIndex.empty());
    EXPECT_TRUE(tvl::particleDefinitions.plantDefinitionIndex.empty());
}

TEST_F(ParticleDefinitions, DuplicateIdFindsTheLaterFileAndKeepsBoth)
{
    read("[particle]\ntype=wildlife\nname=First\n", "Bird.ini");
    read("[particle]\ntype=plant\nname=Grass\n", "Grass.ini");
    // BIRD.INI hashes like Bird.ini. Both definitions are kept in order, but the index holds one
    // entry, pointing at the later one. The plant index is kept apart.
    read("[particle]\ntype=wildlife\nname=Second\n", "BIRD.INI");
    ASSERT_EQ(tvl::particleDefinitions.wildlifeDefinitions.size(), 2u);
    EXPECT_EQ(tvl::particleDefinitions.wildlifeDefinitionIndex.size(), 1u);
    const int found = tvl::particleDefinitions.wildlifeDefinitionIndex.at(kv::hashName("Bird.ini"));
    EXPECT_EQ(tvl::particleDefinitions.wildlifeDefinitions[size_t(found)].name, "Second");
    EXPECT_EQ(tvl::particleDefinitions.wildlifeDefinitions[0].name, "First");
    EXPECT_EQ(tvl::particleDefinitions.plantDefinitionIndex.at(kv::hashName("Grass.ini")), 0);
}

TEST_F(ParticleDefinitions, LoadReadsAFileAndReportsAnUnreadableOne)
{
    testsupport::TempDir dir;
    dir.enter();
    dir.write("base/Particles/Wildlife_Bee01.ini", "[particle]\ntype=wildlife\nname=Bee\n");
    // The path cache is cleared around the load, so the temporary directory's files are looked up
    // fresh and none are left for later tests.
    kv::clearPathCache();
    EXPECT_TRUE(tvl::loadParticleDefinition("base\\Particles\\Wildlife_Bee01.ini", "Wildlife_Bee01.ini"));
    ASSERT_EQ(tvl::particleDefinitions.wildlifeDefinitions.size(), 1u);
    EXPECT_EQ(tvl::particleDefinitions.wildlifeDefinitions[0].name, "Bee");

    testing::internal::CaptureStderr();
    // An unreadable file returns false, logs the IniFile::load error and adds nothing.
    EXPECT_FALSE(tvl::loadParticleDefinition("base\\Particles\\Missing.ini", "Missing.ini"));
    EXPECT_EQ(unstamped(testing::internal::GetCapturedStderr()),
              "Error: IniFile::load: Unable to read from base\\Particles\\Missing.ini\n");
    EXPECT_EQ(tvl::particleDefinitions.wildlifeDefinitions.size(), 1u);
    kv::clearPathCache();
}
