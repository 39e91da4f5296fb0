/*
 * Tests the console's helper functions and its input without a real display: tokenizing, the caps
 * on lines and history, how many rows fit, the layout and the wrapping of long lines. The
 * ConsoleInput fixture swaps both measure hooks for 10 units per character, builds the console,
 * gives its edit line the focus, and puts the font-based measures back in TearDown. Its tick
 * helper raises pollerTickCount before it fills the pressed keys and the typed text and calls
 * Console::handleInput, because a second call with the same tick count does nothing.
 */
#include "ui/Console.h"

#include "core/FrameUpdate.h"
#include "support/FakeInput.h"

#include "support/UiTestSupport.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <SFML/Graphics/Text.hpp>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(ConsoleTokenize, SplitsAtBlanksAndKeepsQuotedTextWhole)
{
    // Blanks (space, tab, CR, LF) split words. A quote opens or closes a run that stays whole,
    // even in the middle of a word. An empty quoted pair gives no word, and an unclosed quote runs
    // on to the end of the line.
    const struct {
        std::string line;
        Words words;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"help", {"help"}},
        {"kick\t 12 ", {"kick", "12"}},
        {"say \"Hello all!\"", {"say", "Hello all!"}},
        {"ab\"cd ef\"gh", {"ab", "cd ef", "gh"}},
        {"say \"\" x", {"say", "x"}},
        {"say \"open to the end", {"say", "open to the end"}},
        {"giveitem \"time warp\" 3", {"giveitem", "time warp", "3"}},
        {"exit\r\n", {"exit"}},
        {"a \n b", {"a", "b"}},
    };
    for (const auto& c : cases) {
        kv::ConsoleTokens tokens;
        // reserved is set before the call and checked after it, so tokenize must fill only words
        // and leave this field as it was.
        tokens.reserved = 77;
        kv::Console::tokenize(tokens, c.line);
        EXPECT_EQ(tokens.words, c.words) << c.line;
        EXPECT_EQ(tokens.reserved, 77u) << c.line;
    }
}

TEST(ConsoleLines, KeepsTheNewest512)
{
    kv::clearConsoleLines();
    for (int i = 0; i < 600; ++i)
        kv::Console::addLine(sf::Color::White, std::to_string(i));
    ASSERT_EQ(kv::consoleLines.size(), kv::maxConsoleLines);
    // 600 lines against the cap of 512 drop the oldest 88 (0 to 87), so "88" comes first.
    EXPECT_EQ(kv::consoleLines.front().text, "88");
    EXPECT_EQ(kv::consoleLines.back().text, "599");
    kv::clearConsoleLines();
}

TEST(ConsoleHistory, SkipsCaseInsensitiveRepeatsAndKeepsTheNewest32)
{
    kv::consoleHistory.clear();
    // Only a repeat of the newest entry is skipped. "HELP" after "help" keeps one entry, while
    // "help" after "fps" is added again.
    const struct {
        std::string submitted;
        std::size_t size;
        std::string last;
    } steps[] = {
        {"help", 1, "help"},
        {"HELP", 1, "help"},
        {"fps", 2, "fps"},
        {"help", 3, "help"},
    };
    for (const auto& s : steps) {
        kv::pendingCommand = s.submitted;
        kv::Console::addToHistory();
        ASSERT_EQ(kv::consoleHistory.size(), s.size) << s.submitted;
        EXPECT_EQ(kv::consoleHistory.back(), s.last) << s.submitted;
    }
    for (int i = 0; i < 40; ++i) {
        kv::pendingCommand = "c" + std::to_string(i);
        kv::Console::addToHistory();
    }
    ASSERT_EQ(kv::consoleHistory.size(), kv::maxConsoleHistory);
    // 3 + 40 = 43 entries against the cap of 32 drop the 11 oldest, which are the three early
    // commands and c0 to c7, so c8 leads.
    EXPECT_EQ(kv::consoleHistory.front(), "c8");
    EXPECT_EQ(kv::consoleHistory.back(), "c39");
    kv::consoleHistory.clear();
    kv::pendingCommand.clear();
}

TEST(ConsoleLines, ShowOnlyTheRowsThatFitNewestFirst)
{
    // The cases fit floor(innerHeight / rowHeight) + 1 rows, capped by count. At 100/20 the rows
    // start at 80 down to 0 and at -20; a seventh would lie wholly below 0. At 120/20 a seventh
    // row starting at -20 still counts, and a height of 0 still shows one row. A negative height
    // or a zero row height shows none.
    const struct {
        float innerHeight, rowHeight;
        std::size_t count, shown;
    } cases[] = {
        {100, 20, 0, 0},   {100, 20, 3, 3},    {100, 20, 512, 6}, // rows at 80 .. 0, and -20 partly shown
        {110, 20, 512, 6}, {119, 20, 512, 6},  {120, 20, 512, 7},
        {0, 20, 512, 1},   {-50, 20, 512, 0},  {100, 0, 512, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::shownConsoleLines(c.innerHeight, c.rowHeight, c.count), c.shown)
            << c.innerHeight << " / " << c.rowHeight << " x " << c.count;
}

// With the frame rate shown the console ends above its room (clearance).
TEST(ConsoleLayout, FillsTheViewWithTheEditLineUnderThePanel)
{
    const struct {
        sf::Vector2f view;
        float clearance;
    } cases[] = {{{640, 480}, 0}, {{1280, 720}, 0}, {{1920, 1080}, 0}, {{640, 480}, 53}, {{1280, 720}, 117}};
    // For 640x480 with no clearance: the form is 630x470 at (5,5), the panel is (620, 412) at
    // (10,35), and the edit line starts at y 447 and ends at 470, which is 5 above the form's
    // bottom at 475.
    const float title = 25, edit = 23;
    for (const auto& c : cases) {
        const kv::ConsoleLayout l = kv::consoleLayout(c.view, title, edit, c.clearance);
        EXPECT_EQ(l.formPosition, sf::Vector2f(5, 5));
        EXPECT_EQ(l.formPosition + l.formSize, c.view - sf::Vector2f(5, 5 + c.clearance));
        EXPECT_EQ(l.panelPosition, sf::Vector2f(10, 5 + title + 5));
        EXPECT_EQ(l.panelSize, sf::Vector2f(c.view.x - 20, c.view.y - 20 - c.clearance - title - edit));
        EXPECT_EQ(l.editPosition, l.panelPosition + sf::Vector2f(0, l.panelSize.y));
        EXPECT_EQ(l.editSize, sf::Vector2f(l.panelSize.x, edit));
        // The edit line ends 5 units above the form's bottom edge, inside the body.
        EXPECT_EQ(l.editPosition.y + edit, l.formPosition.y + l.formSize.y - 5);
    }
}

class ConsoleInput : public ::testing::Test {
protected:
    kv::test::FakeInput fake;

    void SetUp() override
    {
        // With 10 units per character, every width is known without a font: "fps" measures 30.
        kv::TextBox::measure = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
        kv::Console::measureLine = [](const std::string& text) { return 10.0f * static_cast<float>(text.size()); };
        kv::resetComponentIds();
        kv::createConsole();
        // The edit line keeps its own measure, which is pointed at the stub only after
        // createConsole has built it.
        kv::consoleWidgets->consoleEdit.ownMeasure = kv::TextBox::measure;
        kv::Console::takeFocus();
        kv::consoleHistory.clear();
        kv::consoleHistoryIndex = 0;
        kv::pendingCommand.clear();
        // pollerTicked stays raised through every test in this fixture and is lowered in TearDown.
        kv::pollerTicked = true;
    }
    void TearDown() override
    {
        // The font-based measures come back so that later tests in the run measure with fonts.
        kv::TextBox::measure = kv::TextBox::measureWithFont;
        kv::Console::measureLine = kv::Console::measureLineWithFont;
        kv::consoleHistory.clear();
        kv::pendingCommand.clear();
        kv::pollerTicked = false;
        kv::resetComponentIds();
    }

    // Returns a reference, so tests both set the line before a tick and read it after.
    static std::string& line() { return kv::consoleWidgets->consoleEdit.edit.text; }

    struct DrawnText {
        std::string text;
        sf::Color colour;
        float y;
    };
    // The texts one Console::draw records, in drawing order.
    static std::vector<DrawnText> drawnTexts()
    {
        // Console::draw runs while a RecordingLayer is alive, and only its deferredText records
        // are read back, each cast to the sf::Text it holds.
        kv::test::RecordingLayer ui;
        kv::Console::draw();
        std::vector<DrawnText> drawn;
        for (const kv::DeferredDraw& r : ui.layer.records) {
            if (r.kind != kv::deferredText)
                continue;
            const auto& text = static_cast<const sf::Text&>(*r.drawable);
            drawn.push_back({text.getString().toAnsiString(), text.getFillColor(), text.getPosition().y});
        }
        return drawn;
    }

    // A new tick with these keys pressed and this text typed.
    static void tick(std::initializer_list<uint32_t> keys, const std::string& typed = "")
    {
        // The count goes up first, since handleInput ignores a call that comes with a tick count
        // it has already handled.
        ++kv::pollerTickCount;
        kv::Keyboard::pressedKeys.assign(keys.begin(), keys.end());
        kv::typedText = typed;
        kv::Console::handleInput();
        // Keys and typed text are emptied so the next tick starts with none.
        kv::Keyboard::pressedKeys.clear();
        kv::typedText.clear();
    }

    // Leaves the state a submitted command needs here: the command is in the history, the index
    // points one past the newest entry (where Up starts), and pendingCommand is empty.
    static void submit(const std::string& command)
    {
        kv::pendingCommand = command;
        kv::Console::addToHistory();
        kv::consoleHistoryIndex = static_cast<int>(kv::consoleHistory.size());
        kv::pendingCommand.clear();
    }
};

TEST_F(ConsoleInput, OpeningTakesTheFocusFromAnotherWidget)
{
    // 7 stands for some other widget that holds the focus; once takeFocus moves it, the typed text
    // reaches the console's line.
    kv::focusedComponentId = 7;
    kv::Console::takeFocus();
    EXPECT_EQ(kv::focusedComponentId, kv::consoleWidgets->consoleEdit.id);
    tick({}, "fps");
    EXPECT_EQ(line(), "fps");
}

TEST_F(ConsoleInput, EnterAnywhereInTheTickSubmitsTheWholeLine)
{
    using Key = sf::Keyboard;
    // The tick's typed text is added before Enter takes the line, whatever the key order, so "hel"
    // with P and Enter submits "help". Keys after Enter in the same tick do not act, and a tick
    // without Enter leaves the text in the line.
    const struct {
        std::string before;
        std::vector<uint32_t> keys;
        std::string typed;
        std::string submitted, left;
    } cases[] = {
        {"help", {Key::Enter}, "", "help", ""},
        {"hel", {Key::P, Key::Enter}, "p", "help", ""},
        {"", {Key::F, Key::P, Key::S, Key::Enter}, "fps", "fps", ""},
        {"say", {Key::Space, Key::Enter, Key::Up}, " ", "say ", ""}, // the first of the three counts
        {"fps", {Key::A}, "a", "", "fpsa"},
        {"", {Key::Enter}, "", "", ""},
    };
    for (const auto& c : cases) {
        kv::pendingCommand.clear();
        line() = c.before;
        // The cursor is put at the end so that the typed text is appended.
        kv::consoleWidgets->consoleEdit.edit.cursor = static_cast<int32_t>(c.before.size());
        // Each case needs a tick of its own, or handleInput would skip it.
        ++kv::pollerTickCount;
        kv::Keyboard::pressedKeys = c.keys;
        kv::typedText = c.typed;
        kv::Console::handleInput();
        EXPECT_EQ(kv::pendingCommand, c.submitted) << c.before << "+" << c.typed;
        EXPECT_EQ(line(), c.left) << c.before << "+" << c.typed;
        EXPECT_EQ(kv::Keyboard::pressedKeys, c.keys) << "the keys stay in the tick's list";
    }
    kv::Keyboard::pressedKeys.clear();
    kv::typedText.clear();
}

TEST_F(ConsoleInput, ASecondCallInTheSameTickDoesNothing)
{
    line() = "help";
    tick({sf::Keyboard::Enter});
    EXPECT_EQ(kv::pendingCommand, "help");
    kv::pendingCommand.clear();
    line() = "fps";
    kv::Keyboard::pressedKeys = {sf::Keyboard::Enter};
    kv::typedText = "x";
    // The typed "x" is not added either, so the whole call is skipped, not just Enter.
    kv::Console::handleInput(); // same tick count
    EXPECT_EQ(kv::pendingCommand, "");
    EXPECT_EQ(line(), "fps");
    kv::Keyboard::pressedKeys.clear();
    kv::typedText.clear();
}

TEST_F(ConsoleInput, UpAndDownWalkTheHistory)
{
    using Key = sf::Keyboard;
    for (const char* command : {"help", "fps", "gameInfo"})
        submit(command);
    // Each step gives the index and the line after one arrow: Up stops at entry 0, and Down stops
    // at the count (3), where the line is empty.
    const struct {
        uint32_t key;
        int index;
        std::string shown;
    } steps[] = {
        {Key::Up, 2, "gameInfo"}, {Key::Up, 1, "fps"},      {Key::Up, 0, "help"},
        {Key::Up, 0, "help"}, // at entry 0 Up stays
        {Key::Down, 1, "fps"},    {Key::Down, 2, "gameInfo"},
        {Key::Down, 3, ""}, // past the newest: an empty line
        {Key::Down, 3, ""},       {Key::Up, 2, "gameInfo"},
    };
    for (const auto& s : steps) {
        // A is pressed with no typed text, so only the arrow changes the line, even though the key
        // list holds more than the arrow.
        tick({Key::A, s.key});
        EXPECT_EQ(kv::consoleHistoryIndex, s.index) << s.shown;
        EXPECT_EQ(line(), s.shown) << s.index;
        // After each step the cursor sits at the end of the text recalled into the line.
        EXPECT_EQ(kv::consoleWidgets->consoleEdit.edit.cursor, static_cast<int32_t>(s.shown.size()));
    }
    // Down on a typed line that was never submitted clears it.
    tick({Key::Down});
    // The index is already past the newest entry here, and Down still clears the typed "x".
    tick({Key::X}, "x");
    ASSERT_EQ(line(), "x");
    tick({Key::Down});
    EXPECT_EQ(line(), "");
}

TEST_F(ConsoleInput, WithoutTheWindowsFocusNoKeyActs)
{
    submit("help");
    line() = "fps";
    kv::test::FakeInput::focus = false;
    tick({sf::Keyboard::Enter});
    tick({sf::Keyboard::Up});
    // There is "help" in the history for Up to recall, yet neither key changed anything.
    EXPECT_EQ(kv::pendingCommand, "");
    EXPECT_EQ(line(), "fps");
}

TEST_F(ConsoleInput, DrawsOnlyTheLinesThatFitNewestFirstInTheirColours)
{
    kv::clearConsoleLines();
    // Odd lines are red and even ones black, so the newest line, 511, is red and the one before it
    // is plain.
    for (int i = 0; i < 512; ++i)
        kv::Console::addLine(i % 2 ? sf::Color::Red : sf::Color(0, 0, 0, 255), "line " + std::to_string(i));
    kv::consoleDrawn = false;
    std::vector<std::string> texts;
    std::vector<sf::Color> colours;
    for (const DrawnText& drawn : drawnTexts()) {
        // Only texts starting with "line " are kept, so any other text the console draws is left
        // out.
        if (drawn.text.rfind("line ", 0) == 0) {
            texts.push_back(drawn.text);
            colours.push_back(drawn.colour);
        }
    }
    EXPECT_TRUE(kv::consoleDrawn);
    const float inner = kv::consoleWidgets->consoleLinePanel.getHeight() - 12;
    const float row = kv::monoFont->getLineSpacing(kv::consoleTextSize) + 2;
    // Row height and inner height are computed the same way as in the display test, from the
    // panel's height less 12.
    const std::size_t fit = kv::shownConsoleLines(inner, row, 512);
    ASSERT_LT(fit, 512u);
    ASSERT_EQ(texts.size(), fit);
    EXPECT_EQ(texts.front(), "line 511");
    EXPECT_EQ(colours.front(), sf::Color::Red);
    EXPECT_EQ(texts[1], "line 510");
    EXPECT_EQ(colours[1], kv::consoleTextColour) << "plain lines show in the console's own colour";
    // The drawn lines run from 511 down to 512 - fit; with 30 rows that is 511 down to 482.
    EXPECT_EQ(texts.back(), "line " + std::to_string(512 - fit));
    kv::clearConsoleLines();
}

// A line wider than the panel ran on under the console's right edge, cut off by the clip; it
// is drawn in rows that fit, the first above the next.
TEST_F(ConsoleInput, ALongLineIsDrawnInRowsWithinThePanel)
{
    kv::clearConsoleLines();
    // 10 words of 6 characters and 50 of 7 make 410 characters, 4100 units at the stub's measure,
    // which is far wider than the panel.
    std::string longLine;
    for (int i = 0; i < 60; ++i)
        longLine += "word" + std::to_string(i) + " ";
    kv::Console::addLine(sf::Color::Red, longLine);
    std::vector<std::string> texts;
    std::vector<float> ys;
    for (const DrawnText& drawn : drawnTexts()) {
        // The long line is the only line added after the clear, so the red texts are exactly its
        // rows.
        if (drawn.colour == sf::Color::Red) {
            texts.push_back(drawn.text);
            ys.push_back(drawn.y);
        }
    }
    const float inner = kv::consoleWidgets->consoleLinePanel.getSize().x - 12;
    ASSERT_GE(texts.size(), 3u);
    std::string joined;
    // Rows are drawn bottom up, so walking from the last drawn text back to the first rejoins the
    // line in order, with each earlier row placed higher.
    for (size_t i = texts.size(); i-- > 0;) {
        EXPECT_LE(kv::Console::measureLine(texts[i]), inner) << texts[i];
        joined += texts[i];
        if (i > 0) {
            EXPECT_LT(ys[i], ys[i - 1]) << "the earlier row stands higher";
        }
    }
    // Joining the rows gives the whole line back, so wrapping drops no character, not even the
    // trailing blank.
    EXPECT_EQ(joined, longLine);
    kv::clearConsoleLines();
}

} // namespace

namespace {

TEST(ConsoleRows, LinesWrapWithinTheWidthAndDropTheirLineFeeds)
{
    const kv::TextMeasure tenEach = [](const std::string& text) { return 10.0f * static_cast<float>(text.size()); };
    // A blank stays at the end of its row: "one two " is 80, and adding "three " would make 140,
    // which is over 100. A word wider than the width is cut at the width (6 characters of 10 in
    // 60). Line feeds end a row and are dropped, and a final one adds no empty row. An empty text
    // gives one empty row.
    const struct {
        std::string text;
        float width;
        std::vector<std::string> rows;
    } cases[] = {
        {"", 100, {""}},
        {"short line", 200, {"short line"}},
        {"one two three four five", 100, {"one two ", "three ", "four five"}},
        {"abcdefghijklmnop", 60, {"abcdef", "ghijkl", "mnop"}},
        {"first\nsecond\n", 200, {"first", "second"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kv::consoleRows(c.text, c.width, tenEach), c.rows);
    }
}

} // namespace
