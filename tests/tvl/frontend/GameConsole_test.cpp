/*
 * Tests the console's per-tick handling: the grave key toggles the console and gives its edit the
 * focus, Enter hands the edited line to the command runner and files it in the history, and an
 * open console holds back the driving and item-use input. Each test rebuilds the console with a
 * fixed text measure and an empty history. recordLine replaces the runner so that nextResult picks
 * how each entered line ends. tick loads the pressed keys and typed text for one poll, runs
 * runConsoleTick, then clears both so they cannot carry into a later tick.
 */
#include "frontend/Game.h"

#include "core/Keyboard.h"
#include "frontend/ConsoleCommands.h"
#include "frontend/GameSession.h"
#include "support/FakeInput.h"
#include "support/GameFixture.h"
#include "ui/Console.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tvl;
using Key = sf::Keyboard;

// Every line the console handed to the runner, in order; emptied in SetUp.
std::vector<std::string> ranLines;
// What recordLine returns, so a test chooses whether a line counts as ran, unknown or exit; reset
// to consoleCommandRan in each SetUp.
int nextResult = consoleCommandRan;

int recordLine(const std::string& line)
{
    ranLines.push_back(line);
    return nextResult;
}

class GameConsole : public ::testing::Test {
protected:
    kv::test::FakeInput fake;

    void SetUp() override
    {
        gametest::resetGameState();
        // Ten units per character make text widths independent of any font; TearDown puts
        // measureWithFont back.
        kv::TextBox::measure = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
        kv::resetComponentIds();
        kv::createConsole();
        // Set after createConsole, because the edit only exists once the console has been built.
        kv::consoleWidgets->consoleEdit.ownMeasure = kv::TextBox::measure;
        kv::consoleHistory.clear();
        kv::consoleHistoryIndex = 0;
        kv::pendingCommand.clear();
        kv::pollerTicked = true;
        ranLines.clear();
        nextResult = consoleCommandRan;
        // Every entered line now reaches recordLine instead of a real command.
        consoleCommandRunner = recordLine;
    }
    void TearDown() override
    {
        consoleCommandRunner = nullptr;
        kv::TextBox::measure = kv::TextBox::measureWithFont;
        kv::consoleHistory.clear();
        kv::pollerTicked = false;
        kv::resetComponentIds();
        gametest::endGameState();
    }

    static std::string& line() { return kv::consoleWidgets->consoleEdit.edit.text; }

    // The keys and text last for this single tick only: they are cleared after runConsoleTick so
    // no later tick sees them.
    static void tick(std::initializer_list<uint32_t> keys, const std::string& typed = "")
    {
        ++kv::pollerTickCount;
        kv::Keyboard::pressedKeys.assign(keys.begin(), keys.end());
        kv::typedText = typed;
        runConsoleTick();
        kv::Keyboard::pressedKeys.clear();
        kv::typedText.clear();
    }
};

TEST_F(GameConsole, TheGraveKeyAnywhereOpensAndClosesWithoutTypingItself)
{
    kv::focusedComponentId = 5; // a dialog left the focus elsewhere
    // W and the grave key arrive in the same tick as the typed "w`", yet the line stays empty, and
    // the focus moves from 5 to the edit.
    tick({Key::W, Key::Tilde}, "w`");
    ASSERT_TRUE(session.consoleOpen);
    EXPECT_EQ(kv::focusedComponentId, kv::consoleWidgets->consoleEdit.id);
    EXPECT_EQ(line(), "");

    tick({Key::H}, "h");
    // Closing keeps the "h" typed while open; the shifted key (typed "~") then reopens without
    // adding to it.
    tick({Key::Tilde}, "`");
    EXPECT_FALSE(session.consoleOpen);
    EXPECT_EQ(line(), "h");
    tick({Key::Tilde, Key::LShift}, "~");
    EXPECT_TRUE(session.consoleOpen);
    EXPECT_EQ(line(), "h");

    // With the fake window unfocused, the grave key leaves the console as it was.
    kv::test::FakeInput::focus = false;
    tick({Key::Tilde}, "`");
    EXPECT_TRUE(session.consoleOpen) << "without the window's focus the key does nothing";
}

TEST_F(GameConsole, AnEnteredLineRunsAndGoesIntoTheHistory)
{
    session.consoleOpen = true;
    kv::Console::takeFocus();
    line() = "hel";
    kv::consoleWidgets->consoleEdit.edit.cursor = 3;
    // "p" typed at cursor 3 of "hel" makes "help", which Enter runs, adds to the history, and
    // moves the history index past (0 to 1).
    tick({Key::P, Key::Enter}, "p");
    EXPECT_EQ(ranLines, std::vector<std::string>{"help"});
    EXPECT_EQ(kv::consoleHistory, std::vector<std::string>{"help"});
    EXPECT_EQ(kv::consoleHistoryIndex, 1);
    EXPECT_TRUE(kv::pendingCommand.empty());
    EXPECT_FALSE(game.gameEnded);

    nextResult = consoleCommandUnknown;
    testing::internal::CaptureStderr();
    // The typed text and Enter come in one tick, so "bogus 1" is the line reported on stderr as
    // unknown.
    tick({Key::Enter}, "bogus 1");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No command or game variable \"bogus 1\""),
              std::string::npos);
    EXPECT_FALSE(game.gameEnded);

    nextResult = consoleCommandExit;
    tick({Key::E, Key::X, Key::I, Key::T, Key::Enter}, "exit");
    EXPECT_TRUE(game.gameEnded);

    // A closed console reads nothing.
    game = GameState{};
    session = GameSession{};
    ranLines.clear();
    // After the reset the console is closed, so the typed "a" and Enter reach no runner.
    tick({Key::A, Key::Enter}, "a");
    EXPECT_TRUE(ranLines.empty());
}

TEST_F(GameConsole, AnOpenConsoleKeepsTheDrivingKeys)
{
    kv::test::FakeInput::keys = {Key::W, Key::D, Key::Space};
    EXPECT_EQ(gameFrameInput(kv::input).throttle, 1);
    // The same held W, D and Space give no throttle, steering or nitro once the console is open.
    session.consoleOpen = true;
    const PlayerInput none = gameFrameInput(kv::input);
    EXPECT_EQ(none.throttle, 0);
    EXPECT_EQ(none.steering, 0);
    EXPECT_FALSE(none.nitro);
    EXPECT_TRUE(none.keyboardTaken);
}

TEST_F(GameConsole, TheFrameInputTakesTheItemUsePressOnce)
{
    // The first call takes the LControl press out of pressedKeys, so a second call in the same
    // tick reports no use, and with the console open the press does not count at all.
    kv::Keyboard::pressedKeys = {Key::LControl};
    EXPECT_TRUE(gameFrameInput(kv::input).useItemPressed);
    EXPECT_TRUE(kv::Keyboard::pressedKeys.empty()) << "the press is taken from the tick's keys";
    EXPECT_FALSE(gameFrameInput(kv::input).useItemPressed) << "a later frame of the tick";

    kv::Keyboard::pressedKeys = {Key::LControl};
    session.consoleOpen = true;
    EXPECT_FALSE(gameFrameInput(kv::input).useItemPressed);
    kv::Keyboard::pressedKeys.clear();
}

} // namespace
