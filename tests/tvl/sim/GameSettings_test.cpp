/*
 * Tests how game settings are read from INI text, kept in range, written back in a fixed key
 * order, round-tripped through the settings file on disk, and how a failed save is reported.
 * `readFrom` and `sameSettings` are the shared helpers. `readFrom` feeds INI text through
 * `readGameSettings`. `sameSettings` compares every field with `==`, floats included, so a round
 * trip must give back exact values. Tests that touch `tvl.ini` run inside a temporary directory
 * that they enter first, so the working directory decides where the file goes.
 */
#include "core/IniFile.h"
#include "core/Settings.h"
#include "sim/GameSettings.h"
#include "sim/ProgramState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Parses the text, then reads it over settings seeded with odd values. A key that is absent or
// empty must therefore be given its default by the reader itself: an empty `tokensCount=` yields
// 25, not the seeded -77.
tvl::GameSettings readFrom(const std::string& text)
{
    kv::IniFile ini;
    ini.loadFromText(text);
    tvl::GameSettings s;
    s.playerName = "changed"; // every field must be set by the reader
    s.tokensCount = -77;
    tvl::readGameSettings(ini, s);
    return s;
}

// Compares all seventeen fields that the save test expects as keys; a field added to the settings
// but left out here would escape every round-trip check.
bool sameSettings(const tvl::GameSettings& a, const tvl::GameSettings& b)
{
    return a.renderScale == b.renderScale && a.tokensCount == b.tokensCount &&
           a.skillLevel == b.skillLevel && a.itemsDensity == b.itemsDensity &&
           a.ambient == b.ambient && a.wildlife == b.wildlife && a.plants == b.plants &&
           a.plantsWind == b.plantsWind && a.ambientSoundsGain == b.ambientSoundsGain &&
           a.invertMouseWheel == b.invertMouseWheel && a.playerName == b.playerName &&
           a.playerColour == b.playerColour && a.aiColour == b.aiColour &&
           a.localServerPort == b.localServerPort && a.maxNetPlayers == b.maxNetPlayers &&
           a.serverMap == b.serverMap && a.lerpRate == b.lerpRate;
}

} // namespace

// With no `tvl.ini` in the fresh directory, loading replaces whatever the program held (the "left
// over" name) with the defaults, and saving writes the sections and keys in the order checked
// below.
TEST(GameSettings, NoFileGivesDefaultsAndSavesSeventeenKeysInOrder)
{
    testsupport::TempDir dir;
    dir.enter();
    tvl::program.gameSettings.playerName = "left over";
    tvl::loadGameSettings();
    EXPECT_TRUE(sameSettings(tvl::program.gameSettings, tvl::GameSettings()));
    EXPECT_EQ(tvl::program.gameSettings.playerName, "Player");

    tvl::saveGameSettings();
    std::istringstream in(dir.read("tvl.ini"));
    std::string line, lines;
    // Blank lines are dropped, so only keys, values and their order are compared, not the spacing
    // between sections.
    while (std::getline(in, line))
        if (!line.empty())
            lines += line + "\n";
    EXPECT_EQ(lines, "[video]\nrenderScale=1.5\n"
                     "[game]\ntokensCount=25\nskillLevel=1\nitemsDensity=2\n"
                     "[user]\nplayerName=Player\nplayerColour=120,120,120,255\naiColour=135,87,51,255\n"
                     "[sound]\nambientSoundsGain=0.6\n"
                     "[mouse]\ninvertMouseWheel=False\n"
                     "[effects]\nambient=True\nwildlife=True\nplants=True\nplantsWind=True\n"
                     "[network]\nlocalServerPort=5911\nmaxNetPlayers=8\nserverMap=\nlerpRate=10\n");
}

// Each case reads one snippet and checks one field. Tokens are held to 1..500 (0 gives 1, 9999
// gives 500), and "abc" reads as 1, like 0. maxNetPlayers is held to 2..8 and renderScale to
// 0.1..100. A port outside 1..65535 falls back to 5911 rather than being clamped. For booleans,
// "on" reads false, while "YES" and "1" read true. Section and key names match regardless of case.
TEST(GameSettings, ValuesAreReadAndBroughtIntoRange)
{
    struct Case {
        const char* text;
        bool (*check)(const tvl::GameSettings&);
        const char* what;
    };
    const Case cases[] = {
        {"[game]\ntokensCount=0", [](auto& s) { return s.tokensCount == 1; }, "tokens 0"},
        {"[game]\ntokensCount=9999", [](auto& s) { return s.tokensCount == 500; }, "tokens 9999"},
        {"[game]\ntokensCount=abc", [](auto& s) { return s.tokensCount == 1; }, "tokens abc"},
        {"[game]\ntokensCount=", [](auto& s) { return s.tokensCount == 25; }, "tokens empty"},
        {"[game]\ntokensCount=40", [](auto& s) { return s.tokensCount == 40; }, "tokens 40"},
        {"[network]\nmaxNetPlayers=1", [](auto& s) { return s.maxNetPlayers == 2; }, "players 1"},
        {"[network]\nmaxNetPlayers=20", [](auto& s) { return s.maxNetPlayers == 8; }, "players 20"},
        {"[game]\nskillLevel=7", [](auto& s) { return s.skillLevel == 2; }, "skill 7"},
        {"[game]\nskillLevel=0", [](auto& s) { return s.skillLevel == 0; }, "skill 0"},
        {"[game]\nitemsDensity=-3", [](auto& s) { return s.itemsDensity == 0; }, "density -3"},
        {"[game]\nitemsDensity=4", [](auto& s) { return s.itemsDensity == 4; }, "density 4"},
        {"[video]\nrenderScale=0", [](auto& s) { return s.renderScale == 0.1f; }, "scale 0"},
        {"[video]\nrenderScale=abc", [](auto& s) { return s.renderScale == 0.1f; }, "scale abc"},
        {"[video]\nrenderScale=-2", [](auto& s) { return s.renderScale == 0.1f; }, "scale -2"},
        {"[video]\nrenderScale=1e9", [](auto& s) { return s.renderScale == 100.0f; }, "scale 1e9"},
        {"[video]\nrenderScale=2.25", [](auto& s) { return s.renderScale == 2.25f; }, "scale 2.25"},
        {"[sound]\nambientSoundsGain=3", [](auto& s) { return s.ambientSoundsGain == 1.0f; }, "gain 3"},
        {"[network]\nlocalServerPort=70000", [](auto& s) { return s.localServerPort == 5911; }, "port 70000"},
        {"[network]\nlocalServerPort=0", [](auto& s) { return s.localServerPort == 5911; }, "port 0"},
        {"[network]\nlocalServerPort=65535", [](auto& s) { return s.localServerPort == 65535; }, "port 65535"},
        {"[effects]\nwildlife=on", [](auto& s) { return !s.wildlife; }, "on is false"},
        {"[effects]\nwildlife=", [](auto& s) { return s.wildlife; }, "empty keeps true"},
        {"[mouse]\ninvertMouseWheel=YES", [](auto& s) { return s.invertMouseWheel; }, "YES"},
        {"[mouse]\ninvertMouseWheel=1", [](auto& s) { return s.invertMouseWheel; }, "1"},
        {"[user]\nplayerName=", [](auto& s) { return s.playerName.empty(); }, "present empty name"},
        {"[user]\nother=1", [](auto& s) { return s.playerName == "Player"; }, "absent name"},
        {"[user]\nplayerColour=1,2,3,4",
         [](auto& s) { return s.playerColour == tvl::Colour(1, 2, 3, 4); }, "colour"},
        {"[NETWORK]\nSERVERMAP=Forest.map\n[Video]\nRenderScale=3",
         [](auto& s) { return s.serverMap == "Forest.map" && s.renderScale == 3.0f; }, "case"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.check(readFrom(c.text))) << c.what;
}

// The settings keep their own colour value: each of the file's forms must reach it with all
// four channels, and the writer must put every channel back, alpha too.
TEST(GameSettings, ColoursKeepEveryChannelBetweenFileAndSettings)
{
    using tvl::Colour;
    struct Case {
        const char* text;
        Colour player, ai;
    };
    // The defaults that the malformed and absent cases below must fall back to.
    const Colour defaultPlayer(120, 120, 120, 255), defaultAi(135, 87, 51, 255);
    // The accepted forms are: three or four comma-separated channels (alpha 255 when omitted),
    // `#RRGGBBAA` or `#RRGGBB` hex, and one key per channel. A two-channel value or an empty one
    // leaves the default, as an absent key does.
    const Case cases[] = {
        {"[user]\nplayerColour=1,2,3,4\naiColour=250,251,252,0", {1, 2, 3, 4}, {250, 251, 252, 0}},
        {"[user]\nplayerColour=10,20,30", {10, 20, 30, 255}, defaultAi},
        {"[user]\nplayerColour=#0A0B0C0D\naiColour=#FF8001", {10, 11, 12, 13}, {255, 128, 1, 255}},
        {"[user]\nplayerColour.r=5\nplayerColour.g=6\nplayerColour.b=7\nplayerColour.a=8", {5, 6, 7, 8},
         defaultAi},
        {"[user]\nplayerColour=1,2\naiColour=", defaultPlayer, defaultAi},
        {"[user]\nother=1", defaultPlayer, defaultAi},
    };
    for (const Case& c : cases) {
        const tvl::GameSettings s = readFrom(c.text);
        EXPECT_EQ(s.playerColour, c.player) << c.text;
        EXPECT_EQ(s.aiColour, c.ai) << c.text;
    }

    // The writer always emits four decimal channels, so an alpha of 0 survives; `setSection` must
    // come before `getValue` because keys are looked up within the current section.
    tvl::GameSettings s;
    s.playerColour = Colour(9, 8, 7, 6);
    s.aiColour = Colour(0, 255, 1, 0);
    kv::IniFile ini;
    tvl::writeGameSettings(ini, s);
    ini.setSection("user");
    EXPECT_EQ(ini.getValue("playerColour"), "9,8,7,6");
    EXPECT_EQ(ini.getValue("aiColour"), "0,255,1,0");
}

// Every value differs from its default. The name has a leading space and an '=', and the map path
// has a backslash, so quoting and escaping are exercised. lerpRate -4 must come back unchanged,
// which shows the reader does not bring lerpRate into a range.
TEST(GameSettings, SaveThenLoadGivesTheSameValues)
{
    testsupport::TempDir dir;
    dir.enter();
    tvl::GameSettings s;
    s.renderScale = 0.75f;
    s.tokensCount = 123;
    s.skillLevel = 2;
    s.itemsDensity = 0;
    s.ambient = false;
    s.plantsWind = false;
    s.ambientSoundsGain = 0.1f;
    s.invertMouseWheel = true;
    s.playerName = " Spaced = name";
    s.playerColour = tvl::Colour(9, 8, 7, 6);
    s.aiColour = tvl::Colour(255, 0, 128, 255);
    s.localServerPort = 12345;
    s.maxNetPlayers = 3;
    s.serverMap = "Sub\\Island.map";
    s.lerpRate = -4;
    tvl::program.gameSettings = s;
    tvl::saveGameSettings();
    tvl::program.gameSettings = tvl::GameSettings();
    tvl::loadGameSettings();
    EXPECT_TRUE(sameSettings(tvl::program.gameSettings, s));
    // Repeated on its own so that a failure prints the two names, which `sameSettings` alone would
    // hide.
    EXPECT_EQ(tvl::program.gameSettings.playerName, s.playerName);
}

// Every settings file reports a failed save in the same words, as an error (on screen and in
// the log). A folder in the file's place makes the save fail even for root.
TEST(GameSettings, EverySettingsFileReportsAFailedSaveAlike)
{
    struct Case {
        const char* fileName;
        void (*save)();
    };
    // One entry per settings file: the UI's file through `kv::saveSettings` and the game's through
    // `saveGameSettings`. Both must log the same "Error: Unable to save settings to <name>" text.
    const Case cases[] = {
        {"kvui3.ini", [] { kv::saveSettings(); }},
        {tvl::gameSettingsFileName, tvl::saveGameSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        testsupport::TempDir dir;
        dir.enter();
        // Opening a directory as a file fails regardless of permissions, which makes the failure
        // certain even when the tests run as root.
        std::filesystem::create_directory(dir.path() / c.fileName);
        testing::internal::CaptureStderr();
        c.save();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("Error: Unable to save settings to ") + c.fileName), std::string::npos)
            << log;
        // A failed save must leave the blocking directory in place rather than remove it to write
        // the file.
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / c.fileName));
    }
}
