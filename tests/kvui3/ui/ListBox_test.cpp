/*
 * Tests the list box widget: what create sets up, how items are added, wrapped and loaded from a
 * file, and how clicks, keys, the wheel and both scroll bars move the selection, activation, top
 * and horizontal scroll. The fixture swaps text measuring for a fixed ten pixels a byte, so widths
 * are exact without GL, and takes row height from a real font. Each test builds a list with make
 * and then drives update() through frame, click and press. These helpers set shared input globals
 * (leftClicked, Keyboard::pressedKeys, mouseWheelDelta, the fake pointer) before each call.
 * TearDown puts those globals and the measurer back so no state leaks into later tests.
 */
#include "ui/ListBox.h"

#include "support/UiTestSupport.h"
#include "core/FrameUpdate.h"
#include "core/Keyboard.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <memory>

using namespace kv;

namespace {

// Font size for every list here; the tests also expect the vertical bar to be this many pixels
// wide.
constexpr unsigned textSize = 16;

// A fixed-pitch stand-in for text measuring (which needs GL): 10 pixels a byte.
float tenPerByte(const sf::Font&, uint32_t, const std::string& text)
{
    // Byte count times ten: "row 0" measures 50 and a 31-byte row 310, whatever the glyphs.
    return static_cast<float>(text.size()) * 10;
}

// Tick frames with faked input, the real font for row metrics and fixed-pitch measuring; the
// clock moves only when a test moves it.
class ListBoxTest : public ::testing::Test {
protected:
    // An assertion failing here ends the test before any list is built, so no test runs without
    // its font.
    void SetUp() override
    {
        ASSERT_TRUE(font.loadFromFile(TVL_GAME_DIR "/kvui3/fonts/Roboto-Regular.ttf"));
        fake = std::make_unique<test::FakeInput>();
        resetComponentIds();
        // Set before any list measures text; TearDown restores textWidth, because the member is
        // shared by every list.
        ListBox::measureText = tenPerByte;
        // Left on for the whole test so each update() runs as a ticked frame; TearDown turns it
        // off.
        pollerTicked = true;
        mouseCaptured = false;
        mouseWheelDelta = 0;
        // The tests place pointers with this value, so it must match the pitch of the list's
        // labels (row r at r times rowHeight).
        rowHeight = font.getLineSpacing(textSize) + 1;
    }
    void TearDown() override
    {
        ListBox::measureText = textWidth;
        pollerTicked = false;
        mouseCaptured = false;
        leftClicked = false;
        mouseWheelDelta = 0;
        focusedComponentId = noFocusedComponent;
        fake.reset();
    }
    // At (100, 50), 300 wide, five and a half rows tall: five whole rows.
    void make(ListBox& list, int rows)
    {
        // The box spans x 100 to 400 and y 50 to 50 + 5.5 rows; half a row gives five whole
        // visible rows and a sixth label for the partial one.
        list.create("", {100, 50}, {300, rowHeight * 5.5f}, font, textSize);
        for (int i = 0; i < rows; ++i)
            list.addItem("row " + std::to_string(i), "", std::to_string(i));
        // One frame after adding, so the list rebuilds its labels and bars before the test looks
        // at them.
        frame(list);
    }
    void frame(ListBox& list)
    {
        // Cleared first so a plain frame never counts as a click left over from earlier.
        leftClicked = false;
        list.update();
    }
    // A click completed on visible row r (pointer in the row's middle).
    void click(ListBox& list, int r, int x = 150)
    {
        // Absolute screen position: for r = 2 this is y = 50 + 2.5 * rowHeight, the middle of the
        // third visible row, and x = 150 lies inside the box.
        fake->pointer = {x, static_cast<int>(50 + (static_cast<float>(r) + 0.5f) * rowHeight)};
        leftClicked = true;
        list.update();
        // The click is reported for this one update only.
        leftClicked = false;
    }
    void press(ListBox& list, int key)
    {
        // The key stays queued unless the list takes it; callers clear the queue themselves.
        Keyboard::pressedKeys.push_back(static_cast<uint32_t>(key));
        list.update();
    }
    sf::Font font;
    float rowHeight = 0;
    std::unique_ptr<test::FakeInput> fake;
    test::TestClock clock;
};

TEST_F(ListBoxTest, CreateSelectsRowZeroAndKeepsOneLabelMoreThanTheVisibleRows)
{
    ListBox list;
    make(list, 3);
    EXPECT_EQ(list.visibleRows(), 5);
    // Five whole rows plus the half row at the bottom need six labels, even with only three items.
    EXPECT_EQ(list.rowLabels.size(), 6u); // a half row shows at the bottom
    for (size_t r = 0; r < list.rowLabels.size(); ++r)
        EXPECT_EQ(list.rowLabels[r].getPosition(), sf::Vector2f(1, static_cast<float>(r) * rowHeight));
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.activated, -1);
    EXPECT_TRUE(list.selectable);
    EXPECT_FALSE(list.keyboard);
    EXPECT_FALSE(list.vBarShown);
    EXPECT_FALSE(list.hBarShown);
    EXPECT_NE(list.id, noComponentId);
}

// With no items the selection is -1, and no key may move it or top.
TEST_F(ListBoxTest, EmptyListHasNoBarsSelectsNothingAndIgnoresKeys)
{
    ListBox list;
    make(list, 0);
    EXPECT_EQ(list.selected, -1);
    EXPECT_FALSE(list.vBarShown);
    EXPECT_FALSE(list.hBarShown);
    list.keyboard = true;
    focusedComponentId = static_cast<uint32_t>(list.id);
    for (int key : {sf::Keyboard::Down, sf::Keyboard::Up, sf::Keyboard::PageDown, sf::Keyboard::PageUp}) {
        press(list, key);
        EXPECT_EQ(list.selected, -1);
        EXPECT_EQ(list.top, 0);
    }
}

// Only one trailing line feed is dropped: "two\n\n" keeps one.
TEST_F(ListBoxTest, AddItemDropsOneTrailingLineFeedAndKeepsTheTag)
{
    ListBox list;
    make(list, 0);
    list.addItem("one\n", "", "a");
    list.addItem("two\n\n", "", "b");
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].text, "one");
    EXPECT_EQ(list.items[1].text, "two\n");
    EXPECT_EQ(list.items[0].tag, "a");
    EXPECT_EQ(list.items[1].tag, "b");
    EXPECT_EQ(list.items[0].columnCount, 0);
    EXPECT_EQ(list.items[0].textColour, list.textColour);
    EXPECT_EQ(list.items[0].selectedTextColour, list.selectedTextColour);
    EXPECT_TRUE(list.dirty);
}

// Wrapping follows these cases: an empty line becomes a single space, a final line feed adds
// nothing, and a word longer than a line is cut at 11 bytes.
TEST_F(ListBoxTest, WrappedTextBecomesRows)
{
    // 127 wide, size 16: lines up to 110 pixels, 11 bytes.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"lines", "one\ntwo", {"one", "two"}},
        {"an empty line is a space", "one\n\ntwo", {"one", " ", "two"}},
        {"a leading empty line", "\none", {" ", "one"}},
        {"a final line feed adds no row", "one\ntwo\n", {"one", "two"}},
        {"CRLF", "one\r\ntwo\r\n", {"one", "two"}},
        {"long lines wrap at a space", "hello there world", {"hello ", "there world"}},
        {"a long word is broken", "abcdefghijklmnop", {"abcdefghijk", "lmnop"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        ListBox list;
        list.create("", {0, 0}, {127, 100}, font, textSize);
        list.addWrappedText(c.text);
        std::vector<std::string> rows;
        for (const ListBoxItem& item : list.items)
            rows.push_back(item.text);
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST_F(ListBoxTest, LoadsATextFileAndRefusesAMissingOne)
{
    testsupport::TempDir dir;
    // Written as Help.txt but loaded as help.txt below.
    dir.write("Help.txt", "Torvale help\n\nPress Escape to leave.\n");
    ListBox list;
    list.create("Help", {0, 20}, {400, 200}, font, textSize);
    list.addItem("kept", "", "");

    // Stderr is captured to check the message printed for the missing file.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(list.loadFromTextFile((dir.path() / "missing.txt").string()));
    EXPECT_FALSE(list.loadFromTextFile(dir.path().string())); // a folder is no text file
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ListBox::loadFromTextFile: Unable to open " + (dir.path() / "missing.txt").string()),
              std::string::npos)
        << log;
    // Failed loads leave the existing items as they were.
    ASSERT_EQ(list.items.size(), 1u);

    ASSERT_TRUE(list.loadFromTextFile((dir.path() / "help.txt").string())); // names match without case
    // Loading appends: the earlier "kept" item stays at index 0, followed by the file's three
    // lines.
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[1].text, "Torvale help");
    EXPECT_EQ(list.items[2].text, " ");
    EXPECT_EQ(list.items[3].text, "Press Escape to leave.");
}

// A click selects top plus the visible row: with top 3, row 2 selects item 5.
TEST_F(ListBoxTest, ClicksSelectAndASecondQuickClickActivates)
{
    ListBox list;
    make(list, 20);
    list.top = 3;
    frame(list);

    click(list, 2);
    EXPECT_EQ(list.selected, 5);
    EXPECT_EQ(list.activated, -1);
    EXPECT_EQ(focusedComponentId, list.id); // a click inside takes the focus
    click(list, 1);
    EXPECT_EQ(list.selected, 4);
    EXPECT_EQ(list.activated, -1);
    // The second click comes 10 ms inside the double-click window, so it activates the row.
    clock.advance(ListBox::doubleClickMilliseconds / 1000.0 - 0.01);
    click(list, 1);
    EXPECT_EQ(list.selected, 4);
    EXPECT_EQ(list.activated, 4);

    // Outside the rows: the scroll bar's strip, left of the box, below the five whole rows.
    list.activated = -1;
    // x = 392 lies in the 16-pixel bar strip at the box's right edge, x = 99 is left of the box,
    // and row 6 is below the box; none of these may select.
    click(list, 0, 400 - 8);
    click(list, 0, 99);
    click(list, 6);
    EXPECT_EQ(list.selected, 4);
    EXPECT_EQ(list.activated, -1);
}

// A gap of exactly doubleClickMilliseconds is too long, so the click only selects; the next,
// immediate click pairs with it and activates.
TEST_F(ListBoxTest, ASecondClickAfterHalfASecondOnlySelects)
{
    ListBox list;
    make(list, 3);
    click(list, 1);
    clock.advance(ListBox::doubleClickMilliseconds / 1000.0);
    list.selected = 0;
    click(list, 1);
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(list.activated, -1);
    click(list, 1); // and that click starts a new pair
    EXPECT_EQ(list.activated, 1);
}

// Worked cases: the wheel moves the selection by the whole rows in its delta (2.5 moves two),
// positive upward, and top follows so the selection stays visible. From selection 3 and top 0, a
// delta of -4 selects 7 and sets top 3, since 7 - 5 + 1 = 3.
TEST_F(ListBoxTest, KeysAndWheelMoveSelectionAndTop)
{
    // 20 rows, 5 visible.
    struct Case {
        const char* name;
        int32_t selected, top;
        int key;      // -1: the wheel instead
        float wheel;
        int32_t wantSelected, wantTop;
    } cases[] = {
        {"down", 0, 0, sf::Keyboard::Down, 0, 1, 0},
        {"down past the last visible row scrolls", 4, 0, sf::Keyboard::Down, 0, 5, 1},
        {"down at the end stays", 19, 15, sf::Keyboard::Down, 0, 19, 15},
        {"down with nothing selected starts at top", -1, 4, sf::Keyboard::Down, 0, 5, 4},
        {"up", 3, 0, sf::Keyboard::Up, 0, 2, 0},
        {"up above top scrolls", 3, 3, sf::Keyboard::Up, 0, 2, 2},
        {"up at the start stays", 0, 0, sf::Keyboard::Up, 0, 0, 0},
        {"up with nothing selected starts at top", -1, 4, sf::Keyboard::Up, 0, 3, 3},
        {"page down", 0, 0, sf::Keyboard::PageDown, 0, 5, 5},
        {"page down near the end", 17, 14, sf::Keyboard::PageDown, 0, 19, 15},
        {"page up", 12, 10, sf::Keyboard::PageUp, 0, 7, 5},
        {"page up near the start", 2, 1, sf::Keyboard::PageUp, 0, 0, 0},
        {"page up with nothing selected selects row 0", -1, 0, sf::Keyboard::PageUp, 0, 0, 0},
        {"wheel up", 5, 5, -1, 2.5f, 3, 3},
        {"wheel down", 0, 0, -1, -3, 3, 0},
        {"wheel down past the visible rows", 3, 0, -1, -4, 7, 3},
        {"wheel down too far stays", 18, 15, -1, -2, 18, 15},
    };
    for (const Case& c : cases) {
        ListBox list;
        make(list, 20);
        list.keyboard = true;
        focusedComponentId = static_cast<uint32_t>(list.id);
        list.selected = c.selected;
        list.top = c.top;
        frame(list);
        if (c.key >= 0) {
            press(list, c.key);
        } else {
            // Set for one update only, then cleared so later cases start still.
            mouseWheelDelta = c.wheel;
            list.update();
            mouseWheelDelta = 0;
        }
        EXPECT_EQ(list.selected, c.wantSelected) << c.name;
        EXPECT_EQ(list.top, c.wantTop) << c.name;
        // Every key the focused, keyboard-enabled list handles is taken from the shared queue.
        EXPECT_TRUE(Keyboard::pressedKeys.empty()) << c.name << ": the key is taken";
        Keyboard::pressedKeys.clear();
    }
}

// Each pass lacks one of the two conditions: no keyboard switch, or no focus.
TEST_F(ListBoxTest, KeysNeedTheSwitchAndTheFocus)
{
    for (bool keyboard : {false, true}) {
        ListBox list;
        make(list, 20);
        list.keyboard = keyboard;
        focusedComponentId = keyboard ? noFocusedComponent : static_cast<uint32_t>(list.id);
        press(list, sf::Keyboard::Down);
        EXPECT_EQ(list.selected, 0);
        EXPECT_EQ(Keyboard::pressedKeys.size(), 1u) << "a key the list ignores stays for others";
        Keyboard::pressedKeys.clear();
    }
}

// With selection off, keys move top alone; eight rows with five visible limit top to 3.
TEST_F(ListBoxTest, WithoutSelectionKeysScrollWithinTheRows)
{
    ListBox list;
    make(list, 8);
    list.selectable = false;
    list.keyboard = true;
    focusedComponentId = static_cast<uint32_t>(list.id);
    press(list, sf::Keyboard::Down);
    press(list, sf::Keyboard::Down);
    EXPECT_EQ(list.top, 2);
    press(list, sf::Keyboard::Down);
    EXPECT_EQ(list.top, 3); // count - visible rows
    press(list, sf::Keyboard::Down);
    EXPECT_EQ(list.top, 3);
    press(list, sf::Keyboard::Up);
    EXPECT_EQ(list.top, 2);
    EXPECT_EQ(list.selected, 0);
}

// Bar maximum is item count minus visible rows: 6 rows give 1, 20 give 15, with a page of 5.
TEST_F(ListBoxTest, VerticalBarIsBoundToTopAndDraggingScrolls)
{
    ListBox list;
    make(list, 5);
    EXPECT_FALSE(list.vBarShown) << "five rows fit";
    list.addItem("row 5", "", "");
    frame(list);
    ASSERT_TRUE(list.vBarShown);
    EXPECT_EQ(list.vBar.maximum, 1u);

    for (int i = 6; i < 20; ++i)
        list.addItem("row " + std::to_string(i), "", "");
    frame(list);
    ASSERT_TRUE(list.vBarShown);
    EXPECT_EQ(list.vBar.maximum, 15u);
    EXPECT_EQ(list.vBar.pageSize, 5u);
    EXPECT_EQ(list.vBar.position, sf::Vector2f(400 - textSize, 50));
    EXPECT_EQ(list.vBar.size, sf::Vector2f(textSize, rowHeight * 5.5f));

    // The owner's top moves the dragger; dragging to the bar's end moves top to the last page.
    list.top = 7;
    frame(list);
    EXPECT_EQ(list.vBar.lastShownValue, 7u);
    // The pointer goes on the dragger in the middle of the bar's 16-pixel strip; the button is
    // held across two updates, and moving to y = 2000 drags past the end.
    fake->pointer = {400 - 8, static_cast<int>(list.vBar.dragger.getPosition().y) + 2};
    input.buttons = Mouse::leftButton;
    list.update();
    fake->pointer.y = 2000;
    list.update();
    input.buttons = 0;
    EXPECT_EQ(list.top, 15);
    frame(list);
    // Labels keep box-relative positions however far top has moved.
    EXPECT_EQ(list.rowLabels[0].getPosition(), sf::Vector2f(1, 0)) << "labels stay relative to the box";

    list.clear();
    // clear() also unbinds the bar from top, leaving its value pointer null.
    EXPECT_FALSE(list.vBarShown);
    EXPECT_EQ(list.vBar.value, nullptr);
    list.addItem("alone", "", "");
    frame(list);
    EXPECT_EQ(list.top, 0) << "a rebuild keeps top within the rows";
}

TEST_F(ListBoxTest, HorizontalBarOnlyForRowsWiderThanTheBox)
{
    ListBox list;
    make(list, 0);
    // 29 bytes give 290 + 3 = 293 pixels, which fits the 300-wide box; 31 give 313, an overhang of
    // 13, which becomes the bar's maximum.
    list.addItem(std::string(29, 'x'), "", ""); // 290 + 3 pixels in a 300-wide box
    frame(list);
    EXPECT_FALSE(list.hBarShown);
    list.addItem(std::string(31, 'x'), "", ""); // 313 pixels
    frame(list);
    ASSERT_TRUE(list.hBarShown);
    EXPECT_EQ(list.hBar.maximum, 13u);
    EXPECT_EQ(list.hBar.position, sf::Vector2f(100, 50 + rowHeight * 5.5f));

    // Dragging it to the end scrolls the rows left by the overhang.
    fake->pointer = {static_cast<int>(list.hBar.dragger.getPosition().x) + 2, static_cast<int>(list.hBar.position.y) + 2};
    input.buttons = Mouse::leftButton;
    list.update();
    fake->pointer.x = 2000;
    list.update();
    input.buttons = 0;
    frame(list);
    EXPECT_EQ(list.hScroll, 13);
    // Labels shift left by hScroll: 1 - 13.
    EXPECT_EQ(list.rowLabels[1].getPosition(), sf::Vector2f(1 - 13, rowHeight));

    ListBox narrowOff;
    make(narrowOff, 0);
    // Turning this off suppresses the bar even for a 403-pixel row.
    narrowOff.hBarAllowed = false;
    narrowOff.addItem(std::string(40, 'x'), "", "");
    frame(narrowOff);
    EXPECT_FALSE(narrowOff.hBarShown);
}

TEST_F(ListBoxTest, ScrollToSelectionAndFollowScroll)
{
    struct Case {
        int32_t selected, top, wantTop;
    } cases[] = {{2, 6, 2}, {12, 0, 8}, {9, 5, 5}, {-1, 6, 6}, {25, 6, 6}};
    for (const Case& c : cases) {
        ListBox list;
        make(list, 20);
        list.selected = c.selected;
        list.top = c.top;
        list.scrollToSelection();
        EXPECT_EQ(list.top, c.wantTop) << c.selected << " from " << c.top;
    }

    ListBox list;
    make(list, 20);
    // Following the scroll keeps the selection among the visible rows: with top 10 selection 0
    // becomes 10, and with top 4 selection 18 becomes 4 + 4 = 8.
    list.followScroll = true;
    list.top = 10;
    frame(list);
    EXPECT_EQ(list.selected, 10);
    list.selected = 18;
    list.top = 4;
    frame(list);
    EXPECT_EQ(list.selected, 8);
}

} // namespace
