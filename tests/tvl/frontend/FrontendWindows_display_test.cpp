// The front-end windows in a real window, driven through the frame pump's events as a player
// would: what they store is read back from the settings and from ServerList.dat.
#include "app/Compositor.h"
#include "assets/GameAssets.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Keyboard.h"
#include "core/Messages.h"
#include "frontend/Game.h"
#include "frontend/GameLoop.h"
#include "frontend/GameOverWindow.h"
#include "frontend/GameSettingsWindow.h"
#include "frontend/HostWindow.h"
#include "frontend/JoinWindow.h"
#include "frontend/PlayerOptionsWindow.h"
#include "graphics/ImGuiBackend.h"
#include "graphics/Shaders.h"
#include "graphics/Textures.h"
#include "net/ServerBookmarks.h"
#include "sim/GameState.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "support/Display.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"
#include "ui/Component.h"
#include "ui/CoolMenu.h"
#include "view/Hud.h"

#include "support/DialogScript.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

using kv::test::DialogScript;

namespace {

class FrontendWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(kv::test::openWidgetWindow());
        kv::Keyboard::buildKeyNames();
        gametest::resetGameState();
    }
    void TearDown() override
    {
        if (kv::imguiEnabled) {
            kv::imguiEnabled = false;
            ImGui::SFML::Shutdown();
        }
        gametest::endGameState();
        tvl::clearMapList();
        kv::InputHooks::reset();
        kv::test::closeTestWindow();
    }
    static void startImGui()
    {
        ASSERT_TRUE(ImGui::SFML::Init(*kv::renderWindow));
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard; // as start-up does
        kv::imguiEnabled = true;
        ImGui::SFML::Update(*kv::renderWindow, sf::seconds(1.0f / 60));
    }
    static void saveShot(const char* name) { kv::test::shownFrame().saveToFile(std::string(TVL_GAME_DIR "/../") + name); }

    kv::test::FakeInput fake;
};

tvl::ServerBookmarkTable readBookmarks(const std::string& path)
{
    tvl::ServerBookmarkFile file(path);
    file.load();
    return file.bookmarks;
}

// Delete the second of three bookmarks, add one, go back: every change is on disk as soon as it
// is made, so closing the program's window in between would lose nothing.
TEST_F(FrontendWindows, JoinWindowWritesEachBookmarkChangeAtOnce)
{
    kv::Icons::getIcon(0); // loaded from the game folder before the working folder moves
    testsupport::TempDir dir;
    dir.enter();
    tvl::ServerBookmarkTable start;
    for (int i = 1; i <= 3; i++)
        start.add({"B" + std::to_string(i), "10.0.0." + std::to_string(i), ""});
    dir.write(tvl::serverListFileName, tvl::encodeServerBookmarks(start));

    tvl::ServerBookmarkTable afterDelete, afterAdd;
    DialogScript script;
    script.at(3, [](DialogScript&) { saveShot("join-window.png"); });
    script.press(4, sf::Keyboard::Down).press(7, sf::Keyboard::Down); // Move Down twice: B2
    script.press(10, sf::Keyboard::Delete).press(14, sf::Keyboard::Enter); // Yes
    script.at(18, [&](DialogScript&) { afterDelete = readBookmarks(tvl::serverListFileName); });
    script.press(20, sf::Keyboard::Insert);
    script.type(24, "Home").press(26, sf::Keyboard::Tab).type(28, "127.0.0.1");
    script.at(30, [](DialogScript&) { saveShot("join-editor.png"); });
    script.press(31, sf::Keyboard::Enter); // Save
    script.at(35, [&](DialogScript&) { afterAdd = readBookmarks(tvl::serverListFileName); });
    script.press(37, sf::Keyboard::Escape); // Back
    tvl::newClientNetworkGame();

    ASSERT_EQ(afterDelete.size(), 2u);
    EXPECT_EQ(afterDelete[0].description, "B1");
    EXPECT_EQ(afterDelete[1].description, "B3");
    ASSERT_EQ(afterAdd.size(), 3u);
    EXPECT_EQ(afterAdd[2], (tvl::ServerBookmark{"Home", "127.0.0.1", ""}));
    EXPECT_TRUE(readBookmarks(tvl::serverListFileName) == afterAdd);
}

// A field longer than its box keeps its whole text when the player edits another one.
TEST_F(FrontendWindows, TheBookmarkEditorKeepsALongFieldItLeftAlone)
{
    kv::Icons::getIcon(0);
    testsupport::TempDir dir;
    dir.enter();
    const std::string longDescription(30, 'd');
    tvl::ServerBookmarkTable start;
    start.add({longDescription, "10.0.0.1", ""});
    dir.write(tvl::serverListFileName, tvl::encodeServerBookmarks(start));

    DialogScript script;
    script.press(4, sf::Keyboard::Down).press(7, sf::Keyboard::E); // edit the bookmark
    script.press(11, sf::Keyboard::Tab).type(13, "9");             // the host only
    script.press(16, sf::Keyboard::Enter);                           // Save
    script.press(20, sf::Keyboard::Escape);                          // Back
    tvl::newClientNetworkGame();

    const tvl::ServerBookmarkTable saved = readBookmarks(tvl::serverListFileName);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (tvl::ServerBookmark{longDescription, "10.0.0.19", ""}));
}

// The question about deleting a bookmark answered, and Escape pressed at once to leave the join
// window: in the answer's tick, in the next one, or while the answer's key is still held. The
// answer holds and the window closes, without a second Escape.
TEST_F(FrontendWindows, AQuestionAnsweredAndItsWindowClosedByTwoQuickPresses)
{
    kv::Icons::getIcon(0);
    testsupport::TempDir dir;
    dir.enter();
    struct Case {
        const char* what;
        sf::Keyboard::Key answer;
        uint32_t escapeAfter; // ticks after the answer
        bool held;            // the answer's key is down until 5 ticks after it
        size_t bookmarksLeft;
    } cases[] = {
        {"No, then Escape in the same tick", sf::Keyboard::Escape, 0, false, 1},
        {"Yes, then Escape in the same tick", sf::Keyboard::Enter, 0, false, 0},
        {"No, then Escape in the next tick", sf::Keyboard::Escape, 1, false, 1},
        {"Yes, then Escape in the next tick", sf::Keyboard::Enter, 1, false, 0},
        {"Yes held, Escape while it is down", sf::Keyboard::Enter, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tvl::ServerBookmarkTable start;
        start.add({"Home", "127.0.0.1", ""});
        dir.write(tvl::serverListFileName, tvl::encodeServerBookmarks(start));
        bool stillOpen = false;
        {
            DialogScript script;
            script.press(4, sf::Keyboard::Down).press(7, sf::Keyboard::Delete); // the bookmark's question
            script.at(12, [&](DialogScript& s) {
                if (c.held)
                    kv::test::FakeInput::keys = {c.answer};
                s.tapNow(c.answer);
            });
            script.press(12 + c.escapeAfter, sf::Keyboard::Escape);
            script.at(17, [](DialogScript& s) {
                kv::test::FakeInput::keys.clear();
                s.releaseNow(sf::Keyboard::Enter);
                s.releaseNow(sf::Keyboard::Escape);
            });
            script.every(40, 50, [&](DialogScript& s) {
                stillOpen = true;
                s.pressNow(sf::Keyboard::Escape);
            });
            tvl::newClientNetworkGame();
        }
        kv::test::FakeInput::keys.clear();
        kv::Keyboard::reset();
        EXPECT_FALSE(stillOpen) << "the second Escape did not close the join window";
        EXPECT_EQ(readBookmarks(tvl::serverListFileName).size(), c.bookmarksLeft);
    }
}

// An emptied name is refused with a message; the typed one is stored on Done.
TEST_F(FrontendWindows, PlayerOptionsStoresTheNameOnlyWhenOneIsGiven)
{
    tvl::program.gameSettings.playerName = "Player";
    DialogScript script;
    script.every(2, 8, [](DialogScript& s) { s.tapNow(sf::Keyboard::BackSpace); });
    script.press(10, sf::Keyboard::Enter); // Done with no name: the message
    script.press(14, sf::Keyboard::Enter); // its OK
    script.type(18, "Racer X");
    script.at(20, [](DialogScript&) { saveShot("player-options.png"); });
    script.press(21, sf::Keyboard::Enter);
    testing::internal::CaptureStderr();
    tvl::playerOptionsWindow();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tvl::program.gameSettings.playerName, "Racer X");
    EXPECT_NE(log.find("Message: Player Name is required"), std::string::npos) << log;
}

// With a port no socket can take, Launch stops before any game: the chosen map is remembered,
// no role is taken. Escape in the settings window keeps the settings; Enter stores them, each
// within its range.
// F2 opens the colour picker of Player Options from the keyboard, the name box keeping the focus.
TEST_F(FrontendWindows, PlayerOptionsChangesTheColourOnF2)
{
    tvl::program.gameSettings.playerName = "Player";
    DialogScript script;
    script.tap(3, sf::Keyboard::F2);
    script.tap(8, sf::Keyboard::Escape); // the picker, its colour left as it was
    script.type(12, "s");
    script.tap(15, sf::Keyboard::Enter); // Done
    testing::internal::CaptureStderr();
    tvl::playerOptionsWindow();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Showing Player Colour"), std::string::npos) << log;
    EXPECT_EQ(tvl::program.gameSettings.playerName, "Players");
}

TEST_F(FrontendWindows, HostLaunchAndSettingsWindowsAnswerTheirKeys)
{
    ASSERT_NO_FATAL_FAILURE(startImGui());
    ASSERT_GT(tvl::loadMapList(), 0u);
    tvl::program.gameSettings.localServerPort = 70000;
    tvl::program.gameSettings.serverMap = tvl::mapList.mapListEntries.back().mapFilename;
    {
        DialogScript script;
        script.at(4, [](DialogScript&) { saveShot("host-window.png"); });
        script.tap(5, sf::Keyboard::Enter);
        tvl::hostServerWindow();
    }
    EXPECT_EQ(tvl::program.gameSettings.serverMap, tvl::mapList.mapListEntries.back().mapFilename);
    EXPECT_EQ(tvl::program.netRole, tvl::NoNetRole);
    ASSERT_GT(kv::messageList.size(), 0u);
    EXPECT_EQ(kv::messageList.back().text, "Failed to start server on UDP port 70000");

    tvl::program.gameSettings.tokensCount = 9999;
    {
        DialogScript script;
        script.tap(4, sf::Keyboard::Escape);
        tvl::gameSettingsWindow();
    }
    EXPECT_EQ(tvl::program.gameSettings.tokensCount, 9999);
    {
        DialogScript script;
        script.at(3, [](DialogScript&) { saveShot("game-settings.png"); });
        script.tap(4, sf::Keyboard::Enter);
        tvl::gameSettingsWindow();
    }
    EXPECT_EQ(tvl::program.gameSettings.tokensCount, 500);
}

// A keyboard player sets what the mouse would, by ImGui's navigation: the first arrow shows
// where the window opened (its first control), arrows move, Space opens a combo and picks in it,
// or takes a slider that the arrows then move, or goes into the map list; Enter saves or
// launches. Each key is tapped, down and up within one tick, as in fast typing. Each case starts
// from a fresh ImGui, which would otherwise open the window on the control last used.
TEST_F(FrontendWindows, TheImGuiWindowsAreUsedFromTheKeyboard)
{
    using Key = sf::Keyboard::Key;
    struct Case {
        const char* keys;
        std::vector<Key> taps;
        int skill, tokens, density;
    };
    const Case cases[] = {
        {"Down Up Space Down Space Enter", {Key::Down, Key::Up, Key::Space, Key::Down, Key::Space, Key::Enter}, 1, 10, 2},
        {"Down Space Right Right Space Enter", {Key::Down, Key::Space, Key::Right, Key::Right, Key::Space, Key::Enter},
         0, 12, 2},
        {"Down Down Space Up Space Enter", {Key::Down, Key::Down, Key::Space, Key::Up, Key::Space, Key::Enter}, 0, 10, 1},
    };
    const auto tapAll = [](DialogScript& script, const std::vector<Key>& keys) {
        uint32_t tick = 4;
        for (Key key : keys) {
            script.at(tick, [key](DialogScript& s) {
                s.pressNow(key);
                s.releaseNow(key);
            });
            tick += 3;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        if (kv::imguiEnabled)
            ImGui::SFML::Shutdown();
        ASSERT_NO_FATAL_FAILURE(startImGui());
        tvl::program.gameSettings.skillLevel = 0;
        tvl::program.gameSettings.tokensCount = 10;
        tvl::program.gameSettings.itemsDensity = 2;
        DialogScript script;
        tapAll(script, c.taps);
        tvl::gameSettingsWindow();
        EXPECT_EQ(tvl::program.gameSettings.skillLevel, c.skill);
        EXPECT_EQ(tvl::program.gameSettings.tokensCount, c.tokens);
        EXPECT_EQ(tvl::program.gameSettings.itemsDensity, c.density);
    }

    // Tab takes the slider as a text box, its number selected: typed digits replace it, Enter
    // keeps them, and Enter again saves.
    {
        if (kv::imguiEnabled)
            ImGui::SFML::Shutdown();
        ASSERT_NO_FATAL_FAILURE(startImGui());
        tvl::program.gameSettings.tokensCount = 10;
        DialogScript script;
        tapAll(script, {Key::Tab});
        script.type(8, "25");
        script.at(10, [](DialogScript& s) {
            s.pressNow(Key::Enter);
            s.releaseNow(Key::Enter);
        });
        script.at(13, [](DialogScript& s) {
            s.pressNow(Key::Enter);
            s.releaseNow(Key::Enter);
        });
        tvl::gameSettingsWindow();
        EXPECT_EQ(tvl::program.gameSettings.tokensCount, 25);
    }

    // The host window opens on Max Players: one less, then up into the map list, the second
    // map, and Launch (refused on this port, but the map is kept).
    ASSERT_GE(tvl::loadMapList(), 2u);
    tvl::program.gameSettings.localServerPort = 70000;
    tvl::program.gameSettings.serverMap = tvl::mapList.mapListEntries[0].mapFilename;
    tvl::program.gameSettings.maxNetPlayers = 4;
    {
        DialogScript script;
        tapAll(script, {Key::Down, Key::Up, Key::Space, Key::Left, Key::Space, Key::Up, Key::Space, Key::Down, Key::Space,
                        Key::Enter});
        tvl::hostServerWindow();
    }
    EXPECT_EQ(tvl::program.gameSettings.serverMap, tvl::mapList.mapListEntries[1].mapFilename);
    EXPECT_EQ(tvl::program.gameSettings.maxNetPlayers, 3);
    tvl::clearMapList();
}

// Keys tapped faster than the frames, all between two of them: ImGui takes them one a frame in
// their order, and the windows' own Enter and Escape come after what ImGui did with the keys
// before them.
TEST_F(FrontendWindows, KeysTappedBetweenTwoFramesAllCountInTheImGuiWindows)
{
    using Key = sf::Keyboard::Key;
    const auto tapAtOnce = [](DialogScript& script, uint32_t tick, std::vector<Key> keys, const char* text = "") {
        script.at(tick, [keys, text](DialogScript& s) {
            for (Key key : keys) {
                s.pressNow(key);
                if (key >= Key::Num0 && key <= Key::Num9) {
                    sf::Event typed;
                    typed.type = sf::Event::TextEntered;
                    typed.text.unicode = static_cast<sf::Uint32>('0' + (key - Key::Num0));
                    s.queue(typed);
                }
                s.releaseNow(key);
            }
            (void)text;
        });
    };
    struct Case {
        const char* keys;
        std::vector<Key> taps;
        int tokens;
    };
    // Tokens start at 10; a window still open after the taps fails the test.
    const Case cases[] = {
        {"Down Tab 1 5 Return Return", {Key::Down, Key::Tab, Key::Num1, Key::Num5, Key::Enter, Key::Enter}, 15},
        {"Tab 3 Escape Escape", {Key::Tab, Key::Num3, Key::Escape, Key::Escape}, 10},
        {"Down Space Escape Escape", {Key::Down, Key::Space, Key::Escape, Key::Escape}, 10},
        {"Escape Escape", {Key::Escape, Key::Escape}, 10},
        {"Tab 3 Return Escape", {Key::Tab, Key::Num3, Key::Enter, Key::Escape}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        if (kv::imguiEnabled)
            ImGui::SFML::Shutdown();
        ASSERT_NO_FATAL_FAILURE(startImGui());
        tvl::program.gameSettings.tokensCount = 10;
        DialogScript script;
        tapAtOnce(script, 4, c.taps);
        script.at(40, [](DialogScript&) { ADD_FAILURE() << "Game Settings is still open"; });
        tvl::gameSettingsWindow();
        EXPECT_LT(script.tick(), 40u);
        EXPECT_EQ(tvl::program.gameSettings.tokensCount, c.tokens);
    }

    // The host window opens on Max Players: Down then Space opens Game Settings, where Tab, 7 and
    // Return Return set the tokens and save; Escape then closes the host window.
    ASSERT_GE(tvl::loadMapList(), 1u);
    if (kv::imguiEnabled)
        ImGui::SFML::Shutdown();
    ASSERT_NO_FATAL_FAILURE(startImGui());
    tvl::program.gameSettings.localServerPort = 70000;
    tvl::program.gameSettings.tokensCount = 10;
    {
        DialogScript script;
        tapAtOnce(script, 4, {Key::Down, Key::Space, Key::Tab, Key::Num7, Key::Enter, Key::Enter, Key::Escape});
        script.at(60, [](DialogScript&) { ADD_FAILURE() << "Host Network Server is still open"; });
        tvl::hostServerWindow();
        EXPECT_LT(script.tick(), 60u);
    }
    EXPECT_EQ(tvl::program.gameSettings.tokensCount, 7);

    // Tab, 3 and Return type Max Players; Escape, in the frame after, cancels the window.
    tvl::program.gameSettings.maxNetPlayers = 8;
    {
        DialogScript script;
        tapAtOnce(script, 4, {Key::Tab, Key::Num3, Key::Enter, Key::Escape});
        script.at(60, [](DialogScript&) { ADD_FAILURE() << "Host Network Server is still open"; });
        tvl::hostServerWindow();
        EXPECT_LT(script.tick(), 60u);
    }
    EXPECT_EQ(tvl::program.gameSettings.maxNetPlayers, 3);
    tvl::clearMapList();
}

// The host window's map list lets the keyboard out: Down on the last map goes to Max Players, Up
// on the first to the list as a whole, Tab to Max Players as a box for typing; Tab anywhere else
// also types into Max Players. The window opens on Max Players; keys are tapped 3 ticks apart.
TEST_F(FrontendWindows, TheMapListLetsTheKeyboardOutAndMaxPlayersTakesATypedNumber)
{
    using Key = sf::Keyboard::Key;
    ASSERT_GE(tvl::loadMapList(), 2u);
    const int maps = static_cast<int>(tvl::mapList.mapListEntries.size());
    const std::vector<Key> toLastMap(static_cast<size_t>(maps - 1), Key::Down);
    const auto join = [](std::initializer_list<std::vector<Key>> parts) {
        std::vector<Key> all;
        for (const std::vector<Key>& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Case {
        const char* keys;
        std::vector<Key> taps;
        const char* typed; // after the keys
        std::vector<Key> then;
        int map, maxPlayers;
    };
    const Case cases[] = {
        {"Up Space Down... Space Down Space Left Space Enter",
         join({{Key::Up, Key::Space}, toLastMap, {Key::Space, Key::Down, Key::Space, Key::Left, Key::Space, Key::Enter}}),
         "", {}, maps - 1, 3},
        {"Up Space Up Down Space Left Space Enter",
         {Key::Up, Key::Space, Key::Up, Key::Down, Key::Space, Key::Left, Key::Space, Key::Enter}, "", {}, 0, 3},
        {"Up Space Down Space Tab 6 Return Return", {Key::Up, Key::Space, Key::Down, Key::Space, Key::Tab}, "6",
         {Key::Enter, Key::Enter}, 1, 6},
        {"Tab 3 Return Return", {Key::Tab}, "3", {Key::Enter, Key::Enter}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        if (kv::imguiEnabled)
            ImGui::SFML::Shutdown();
        ASSERT_NO_FATAL_FAILURE(startImGui());
        tvl::program.gameSettings.localServerPort = 70000;
        tvl::program.gameSettings.serverMap = tvl::mapList.mapListEntries[0].mapFilename;
        tvl::program.gameSettings.maxNetPlayers = 4;
        DialogScript script;
        uint32_t tick = 4;
        for (Key key : c.taps) {
            script.tap(tick, key);
            tick += 3;
        }
        script.type(tick, c.typed);
        for (Key key : c.then)
            script.tap(tick += 3, key);
        script.at(tick + 60, [](DialogScript&) { ADD_FAILURE() << "Host Network Server is still open"; });
        tvl::hostServerWindow();
        EXPECT_EQ(tvl::program.gameSettings.serverMap,
                  tvl::mapList.mapListEntries[static_cast<size_t>(c.map)].mapFilename);
        EXPECT_EQ(tvl::program.gameSettings.maxNetPlayers, c.maxPlayers);
    }
    tvl::clearMapList();
}

// The winner is named by list index though another has as many tokens; the local player's
// name is light green; Space closes the window.
TEST_F(FrontendWindows, GameOverNamesTheWinnerAndClosesOnItsKey)
{
    ASSERT_NO_FATAL_FAILURE(startImGui());
    tvl::game.roundSettings.tokensCount = 25;
    tvl::addPlayer(tvl::Colour(255, 0, 0), "Winner", true)->tokens = 25;
    tvl::addPlayer(tvl::Colour(0, 0, 255), "Local", false)->tokens = 25;
    tvl::game.localPlayerIndex = 1;
    bool green = false;
    std::string logged;
    {
        DialogScript script;
        script.at(3, [&](DialogScript&) {
            const sf::Image shot = kv::test::shownFrame();
            for (unsigned y = 0; y < shot.getSize().y && !green; ++y)
                for (unsigned x = 0; x < shot.getSize().x && !green; ++x)
                    green = shot.getPixel(x, y) == sf::Color(128, 255, 128);
            saveShot("game-over.png");
        });
        script.press(4, sf::Keyboard::Space);
        tvl::gameOver(0);
    }
    EXPECT_TRUE(green) << "the local player's name in light green";
    EXPECT_EQ(kv::Keyboard::pressedKeys.size(), 0u) << "the closing key is taken";
}

// A key held through the win (Space is the nitro) and repeating: the window waits for it to be
// let go, and closes on the next press of one of its keys.
TEST_F(FrontendWindows, GameOverWaitsOutAKeyHeldThroughItsOpening)
{
    ASSERT_NO_FATAL_FAILURE(startImGui());
    tvl::game.roundSettings.tokensCount = 5;
    tvl::addPlayer(tvl::Colour(255, 0, 0), "Winner", true)->tokens = 5;
    for (sf::Keyboard::Key held : {sf::Keyboard::Space, sf::Keyboard::Enter, sf::Keyboard::Escape}) {
        SCOPED_TRACE(kv::Keyboard::getKeyName(held));
        kv::test::FakeInput::keys = {held};
        uint32_t closedAfter = 0;
        {
            DialogScript script;
            script.every(0, 20, [held](DialogScript& s) { s.pressNow(held); }); // auto-repeat
            script.at(21, [held](DialogScript& s) {
                kv::test::FakeInput::keys.clear();
                s.releaseNow(held);
            });
            script.at(25, [&](DialogScript& s) {
                closedAfter = s.tick();
                s.pressNow(sf::Keyboard::Enter);
            });
            tvl::gameOver(0);
        }
        kv::test::FakeInput::keys.clear();
        kv::Keyboard::reset();
        EXPECT_GE(closedAfter, 25u) << "closed by the held key";
    }

    // After the arrows were used in a settings window, ImGui shows where its keyboard is; Space
    // held through the win still waits to be let go, also when its repeats come as a release and
    // a press in turn (X's pair, split between two polls).
    {
        DialogScript script;
        script.at(4, [](DialogScript& s) {
            s.pressNow(sf::Keyboard::Down);
            s.releaseNow(sf::Keyboard::Down);
        });
        script.press(7, sf::Keyboard::Escape);
        tvl::gameSettingsWindow();
    }
    kv::test::FakeInput::keys = {sf::Keyboard::Space};
    uint32_t closedAfter = 0;
    {
        DialogScript script;
        script.every(0, 15, [](DialogScript& s) { s.pressNow(sf::Keyboard::Space); });
        for (uint32_t tick = 16; tick <= 30; tick += 2) {
            script.at(tick, [](DialogScript& s) { s.releaseNow(sf::Keyboard::Space); });
            script.at(tick + 1, [](DialogScript& s) { s.pressNow(sf::Keyboard::Space); });
        }
        script.at(32, [](DialogScript& s) {
            kv::test::FakeInput::keys.clear();
            s.releaseNow(sf::Keyboard::Space);
        });
        script.at(35, [&](DialogScript& s) {
            closedAfter = s.tick();
            s.pressNow(sf::Keyboard::Enter);
        });
        tvl::gameOver(0);
    }
    kv::Keyboard::reset();
    EXPECT_GE(closedAfter, 35u) << "closed by the held Space through ImGui's keyboard";
}

// The colours a quarter and three quarters along the first scoreboard row's token bar.
struct BarSamples {
    sf::Color quarter, threeQuarters;
};
BarSamples firstTokenBar(const sf::Image& frame)
{
    const tvl::HudMetrics m = tvl::measureHudMetrics();
    const sf::FloatRect bar =
        tvl::scoreRowFor(tvl::hudLayoutFor(kv::renderWindow->getView().getSize(), m), m, 0, 0).bar;
    const unsigned y = unsigned(bar.top + bar.height / 2);
    return {frame.getPixel(unsigned(bar.left + bar.width / 4), y),
            frame.getPixel(unsigned(bar.left + bar.width * 3 / 4), y)};
}

// The token taken in the frame that wins, in a game on a map of the runtime tree: the game-over
// window dims that frame, the winner's bar full, not the frame before it with the bar at half.
TEST_F(FrontendWindows, GameOverOpensOverTheWinningScore)
{
    ASSERT_TRUE(kv::Shaders::init());
    tvl::loadGameAssets();
    ASSERT_NO_FATAL_FAILURE(startImGui());
    tvl::GameStartSettings settings;
    settings.tokensCount = 2;
    settings.itemsDensity = 0;
    ASSERT_TRUE(tvl::setUpGame(tvl::SinglePlayerGame, "Meadow.map", settings));
    tvl::Player& me = *tvl::localPlayer();
    me.tokens = 1;
    tvl::updateGameCamera();
    kv::pollerTicked = true; // the compositor keeps the frames that follow a tick
    tvl::drawGameFrame();
    const BarSamples before = firstTokenBar(kv::test::shownFrame());
    ASSERT_FALSE(kv::test::near(before.quarter, before.threeQuarters, 24)) << "a bar at half before the win";

    tvl::game.token.present = true;
    tvl::game.token.x = me.x;
    tvl::game.token.y = me.y;
    BarSamples behindWindow;
    {
        DialogScript script;
        script.at(6, [&](DialogScript&) {
            behindWindow = firstTokenBar(kv::test::shownFrame());
            saveShot("game-over-final-score.png");
        });
        script.press(7, sf::Keyboard::Space);
        // One frame's time, not whatever the last pump measured: seconds of it (a slow set-up
        // under load) let the computer take the token twice and win beside us.
        kv::frameTime = 1.0f / 60.0f;
        tvl::runGameFrame();
    }
    EXPECT_EQ(me.tokens, 2);
    EXPECT_TRUE(tvl::game.gameEnded);
    EXPECT_TRUE(kv::test::near(behindWindow.quarter, behindWindow.threeQuarters, 24))
        << "the bar behind the window is full: " << int(behindWindow.threeQuarters.r) << ", "
        << int(behindWindow.threeQuarters.g) << ", " << int(behindWindow.threeQuarters.b);
    tvl::tearDownGame();
}

// A player ahead of the winner in the list leaves while the winning score is drawn (its frames
// run ticks): the window still names the winner, not the player now at the winner's old place.
TEST_F(FrontendWindows, GameOverNamesTheWinnerThoughAPlayerLeavesFirst)
{
    ASSERT_TRUE(kv::Shaders::init());
    tvl::loadGameAssets();
    ASSERT_NO_FATAL_FAILURE(startImGui());
    tvl::GameStartSettings settings;
    settings.tokensCount = 3;
    settings.itemsDensity = 0;
    ASSERT_TRUE(tvl::setUpGame(tvl::SinglePlayerGame, "Meadow.map", settings));
    tvl::addPlayer(tvl::Colour(0, 255, 0), "Winner", false)->tokens = 3;
    tvl::addPlayer(tvl::Colour(255, 255, 0), "Next", false);
    ASSERT_EQ(tvl::game.players[1]->name, "Computer");
    tvl::game.token.present = false; // nobody else scores in the frame
    testing::internal::CaptureStderr();
    {
        DialogScript script;
        script.at(1, [](DialogScript&) { tvl::erasePlayer(1); });
        script.press(6, sf::Keyboard::Space);
        kv::pollerTicked = false; // the final score is drawn until a tick has passed
        kv::frameTime = 1.0f / 60.0f;
        tvl::runGameFrame();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Game over: Winner wins!"), std::string::npos) << log;
    EXPECT_EQ(log.find("Next wins"), std::string::npos) << log;
    EXPECT_TRUE(tvl::game.gameEnded);
    tvl::tearDownGame();
}

} // namespace

namespace {

// The frame rate shown over each front-end window at the smallest size and a wide one, over a
// picture of their own and over the menu's footer bar: in a corner that nothing the window shows
// touches.
TEST_F(FrontendWindows, TheFrameRateStandsClearOfEveryWindow)
{
    kv::Icons::getIcon(0); // loaded from the game folder before the working folder moves
    ASSERT_GT(tvl::loadMapList(), 0u);
    testsupport::TempDir dir;
    dir.enter();
    tvl::program.gameSettings.playerName = "Player";
    tvl::addPlayer(tvl::Colour(255, 0, 0), "Winner", true)->tokens = 25;
    tvl::game.roundSettings.tokensCount = 25;
    struct Window {
        const char* name;
        void (*open)();
        sf::Keyboard::Key answer;
    } windows[] = {{"Start Network Game Server", tvl::hostServerWindow, sf::Keyboard::Escape},
                   {"Game Settings", tvl::gameSettingsWindow, sf::Keyboard::Escape},
                   {"Join Network Game", tvl::newClientNetworkGame, sf::Keyboard::Escape},
                   {"Multiplayer Options", tvl::playerOptionsWindow, sf::Keyboard::Enter},
                   {"Game Over", [] { tvl::gameOver(0); }, sf::Keyboard::Space}};
    for (const sf::Vector2u size : {sf::Vector2u(640, 480), sf::Vector2u(1280, 720)}) {
        ASSERT_NO_FATAL_FAILURE(kv::test::openFrameworkWindow(int(size.x), int(size.y)));
        fake.view = sf::Vector2f(size);
        ASSERT_NO_FATAL_FAILURE(startImGui());
        kv::initFpsText();
        kv::showFPS = true;
        kv::fpsCounter.shownRate = 9999; // at its widest
        kv::fpsCounter.secondStart = 1e12;
        for (const float footer : {0.0f, kv::coolMenuFooterHeight})
            for (const Window& w : windows) {
                SCOPED_TRACE(testing::Message() << w.name << " at " << size.x << "x" << size.y
                                                << (footer > 0 ? " over the menu" : ""));
                kv::frameFooterHeight = footer;
                kv::fpsBoxShown = {};
                bool clear = false;
                sf::FloatRect box;
                {
                    DialogScript script;
                    script.at(6, [&](DialogScript&) {
                        box = kv::fpsBoxShown;
                        clear = kv::fpsBoxClear;
                    });
                    script.press(7, w.answer);
                    w.open();
                }
                EXPECT_GT(box.width, 0) << "no frame rate shown";
                EXPECT_TRUE(clear) << "over what the window shows, at " << box.left << ", " << box.top;
            }
        kv::showFPS = false;
        kv::fpsCounter = kv::FpsCounter();
        kv::frameFooterHeight = 0;
        kv::imguiEnabled = false;
        ImGui::SFML::Shutdown();
    }
}

} // namespace
