// The display-mode dialog in a real 1024 x 768 window over a mode list of the test's, answered
// by keys and clicks as a player would.
#include "core/Framework.h"
#include "core/Keyboard.h"
#include "core/Scene.h"
#include "dialogs/DisplayModeDialog.h"
#include "graphics/Text.h"
#include "support/Display.h"
#include "support/Strings.h"
#include "ui/Component.h"
#include "ui/Form.h"

#include "support/UiTestSupport.h"
#include "support/DialogScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kv;
using test::claimedIds;
using test::DialogScript;
using testsupport::countOf;

namespace {

// The mode list the dialog is shown; each case sets it before the dialog opens.
std::vector<sf::VideoMode> shownModes;

// Returns the mode at index, or a 0 x 0 mode at depth 0 for any index before the start or past the
// end of shownModes.
sf::VideoMode shownMode(int index)
{
    return index >= 0 && index < static_cast<int>(shownModes.size()) ? shownModes[static_cast<size_t>(index)]
                                                                        : sf::VideoMode(0, 0, 0);
}

class DisplayModeDialogDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(test::openWidgetWindow());
        Keyboard::buildKeyNames();
        // The dialog reads its modes through this hook from here on. TearDown puts
        // KVCore::getFullscreenMode back.
        fullscreenModeSource = shownMode;
        // Taken before any dialog opens, so TearDown can require that every widget id the dialog
        // claimed has been released.
        idsBefore = claimedIds();
        // The form is centred in the 1024 x 768 view.
        const float formX = (1024 - 640) / 2, formY = (768 - 480) / 2;
        // With formX 192 and formY 144, every point below is derived from this row height plus one
        // pixel.
        rowHeight = standardFont->getLineSpacing(componentTextSize) + 1;
        listTop = formY + Form::titleBarHeight() + 10;
        listLeft = formX + 10;
        // The toggle's point is 16 in from the form's left edge (x 208). Its y is twelve row
        // heights below the list top, then 10 and 8 pixels more.
        toggle = {static_cast<int>(formX + 16), static_cast<int>(listTop + 12 * rowHeight + 10 + 8)};
        const float okWidth = digitsWidth(*standardFont, componentTextSize, 6) + 64;
        // Ok is six digits wide plus 64. Cancel's point lies past Ok, a 10-pixel gap and 20 pixels
        // more. Its y is 144 + 480 - 42 + 16 = 598.
        cancel = {static_cast<int>(formX + 10 + okWidth + 10 + 20), static_cast<int>(formY + 480 - 42 + 16)};
    }
    void TearDown() override
    {
        fullscreenModeSource = KVCore::getFullscreenMode;
        // Checked while the hooks are still in place; the hooks are reset only after the check.
        EXPECT_EQ(claimedIds(), idsBefore) << "the dialog left a widget id behind";
        InputHooks::reset();
        test::closeTestWindow();
    }
    // The point is 40 pixels into the list and half a row down the given visible row, so row 0 is
    // hit at listTop + 0.5 * rowHeight.
    sf::Vector2i onRow(int visibleRow) const
    {
        return {static_cast<int>(listLeft + 40), static_cast<int>(listTop + (visibleRow + 0.5f) * rowHeight)};
    }

    test::FakeInput fake;
    int idsBefore = 0;
    float rowHeight = 0, listTop = 0, listLeft = 0;
    sf::Vector2i toggle, cancel;
};

using M = sf::VideoMode;
// The window is 1024 x 768 and windowed; the list is the display's: best first, each size per
// depth.
const std::vector<M> display = {M(1920, 1080, 32), M(1024, 768, 32), M(800, 600, 32), M(320, 200, 32),
                                M(1920, 1080, 24), M(1024, 768, 24), M(800, 600, 24), M(320, 200, 24)};

// Nineteen 1200-high sizes run from 2000 down to 1280 (2000 - 40 * 18). The window's 1024 x 768
// comes twentieth, so visible row 11 holds it only once the list has scrolled.
std::vector<M> manySizesEndingWithTheWindows()
{
    std::vector<M> modes;
    for (unsigned i = 0; i < 19; ++i)
        modes.push_back(M(2000 - 40 * i, 1200, 32));
    modes.push_back(M(1024, 768, 32));
    return modes;
}

// Every way out of the dialog, each from a fresh one: what it answers, what it fills in, how many
// times it refused a mode too small, and that it leaves the caller's next frame time alone.
TEST_F(DisplayModeDialogDisplay, AnswersFillTheChoiceAndRefuseSmallModes)
{
    // Counted in the captured stderr to learn how many times a mode was turned down.
    const std::string refusal = "Message: Unsupported resolution.  Resolution must be at least 640 x 480.";
    // expected is the dialog's return value, chosen is what mode must hold afterwards, and
    // refusals is how often the refusal text was printed.
    struct Case {
        const char* name;
        std::vector<M> modes;
        std::function<void(DialogScript&)> answer;
        int expected;
        DisplayModeChoice chosen;
        int refusals;
    } cases[] = {
        {"Enter takes the window's size, selected", display,
         [](DialogScript& s) { s.press(3, sf::Keyboard::Enter); }, 1, {1024, 768, true}, 0},
        {"Down then Ok", display,
         [](DialogScript& s) { s.press(3, sf::Keyboard::Down).press(6, sf::Keyboard::Enter); }, 1,
         {800, 600, true}, 0},
        {"the Window toggle clicked off", display,
         [&](DialogScript& s) { s.click(3, toggle).press(9, sf::Keyboard::Enter); }, 1, {1024, 768, false}, 0},
        {"Space ticks the Window toggle off", display,
         [](DialogScript& s) { s.press(3, sf::Keyboard::Space).press(6, sf::Keyboard::Enter); }, 1,
         {1024, 768, false}, 0},
        {"a double-clicked row acts as Ok", display,
         [&](DialogScript& s) { s.click(3, onRow(0)).click(7, onRow(0)); }, 1, {1920, 1080, true}, 0},
        {"the window's size scrolled into view", manySizesEndingWithTheWindows(),
         [&](DialogScript& s) { s.click(3, onRow(11)).click(7, onRow(11)); }, 1, {1024, 768, true}, 0},
        {"Escape", display, [](DialogScript& s) { s.press(3, sf::Keyboard::Escape); }, 0, {1, 2, false}, 0},
        {"Cancel clicked", display, [&](DialogScript& s) { s.click(3, cancel); }, 0, {1, 2, false}, 0},
        {"no row selected: Ok does nothing", {M(1920, 1080, 32), M(800, 600, 32)},
         [](DialogScript& s) { s.press(3, sf::Keyboard::Enter).press(12, sf::Keyboard::Escape); }, 0,
         {1, 2, false}, 0},
        {"too small by Ok: refused, the dialog stays", display,
         [](DialogScript& s) {
             // From the preselected 1024 x 768 row, two Downs reach 800 x 600 and then 320 x 200
             // before Ok. The dialog must still be open for the later Escape, which answers 0.
             s.press(3, sf::Keyboard::Down).press(5, sf::Keyboard::Down).press(7, sf::Keyboard::Enter);
             s.press(15, sf::Keyboard::Enter).press(25, sf::Keyboard::Escape);
         },
         0, {1, 2, false}, 1},
        {"too small by a double-click: refused once", display,
         [&](DialogScript& s) {
             // Visible row 3 is 320 x 200 at depth 32. Two clicks on it must print the refusal
             // once, not once per click.
             s.click(3, onRow(3)).click(7, onRow(3));
             s.press(20, sf::Keyboard::Enter).press(30, sf::Keyboard::Escape);
         },
         0, {1, 2, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shownModes = c.modes;
        // Each case starts from the same pointer and a cleared flag, so a value left by the
        // previous case cannot pass or fail this one.
        fake.pointer = {0, 0};
        SceneManager::zeroDtNextFrame = false;
        // A value no case picks. Cases that end without a choice expect it unchanged.
        DisplayModeChoice mode{1, 2, false};
        testing::internal::CaptureStderr();
        int answer = -1;
        {
            // The script is filled before the dialog runs and goes out of scope with this block,
            // before stderr is read.
            DialogScript script;
            c.answer(script);
            answer = showDisplayModeDialog(mode);
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(mode.width, c.chosen.width);
        EXPECT_EQ(mode.height, c.chosen.height);
        EXPECT_EQ(mode.windowed, c.chosen.windowed);
        EXPECT_EQ(countOf(log, refusal), c.refusals);
        EXPECT_FALSE(SceneManager::zeroDtNextFrame);
    }
}

} // namespace
