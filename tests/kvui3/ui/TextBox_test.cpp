/*
 * Tests single-line editing in two layers: first a bare TextEdit value driven through free editing
 * functions, then the TextBox widget, whose update reads the tick's pressed keys, held modifiers,
 * typed text, pointer and buttons from shared globals. The fixture measures every byte as 10 px
 * and routes the clipboard hooks through a string, and TearDown restores the real measure and
 * clipboard. Focus tests depend on the ids claimed at create, on which boxes update in a tick, and
 * on nextComponentTick marking where one tick ends. The last test feeds timed window events
 * through the frame pump and checks where each typed character lands.
 */
#include "ui/TextBox.h"

#include "support/UiTestSupport.h"
#include "app/FramePump.h"
#include "app/NestedLoop.h"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <initializer_list>
#include <optional>
#include <vector>

using namespace kv;
using Key = sf::Keyboard::Key;

namespace {

// ---- The editing rules over a plain value ----

struct Step {
    // One editing action. shift matters only to the cursor moves, and arg carries the text for
    // type and paste, as apply shows.
    enum Kind { type, backspace, del, home, end, left, right, wordLeft, wordRight, all, paste } kind;
    bool shift = false;
    std::string arg = {};
};

// The state expected after a case's steps. The selection defaults to start 0 and length 0, which
// is what TextEdit reports when nothing is selected.
struct Expect {
    std::string text;
    int32_t cursor;
    uint64_t selectionStart = 0, selectionLength = 0;
};

// Maps each Step onto the free function it names, so the table can drive a TextEdit with no
// widget, input or focus involved.
void apply(TextEdit& edit, const Step& step)
{
    switch (step.kind) {
    case Step::type: typeText(edit, step.arg); break;
    case Step::backspace: backspace(edit); break;
    case Step::del: deleteForward(edit); break;
    case Step::home: moveCursor(edit, CursorMove::home, step.shift); break;
    case Step::end: moveCursor(edit, CursorMove::end, step.shift); break;
    case Step::left: moveCursor(edit, CursorMove::left, step.shift); break;
    case Step::right: moveCursor(edit, CursorMove::right, step.shift); break;
    case Step::wordLeft: moveCursor(edit, CursorMove::wordLeft, step.shift); break;
    case Step::wordRight: moveCursor(edit, CursorMove::wordRight, step.shift); break;
    case Step::all: selectAll(edit); break;
    case Step::paste: paste(edit, step.arg); break;
    }
}

// Typing obeys maxLength and numbersOnly, but paste obeys neither. For example, "123" with a limit
// of 5 and a paste of "4567" becomes "1234567", and "1" with numbers only takes "a b".
TEST(TextEdit, EditingTable)
{
    using S = Step;
    // cursor and selection are byte indexes into text. In the Shift+End then Shift+Left case, the
    // anchor stays at 2 while the cursor goes to 6 and then 5, so the selection is start 2, length
    // 3.
    struct Case {
        const char* what;
        std::string text;
        int32_t cursor;
        unsigned maxLength;
        bool numbersOnly;
        std::vector<Step> steps;
        Expect expect;
    } cases[] = {
        {"typing inserts at the cursor", "ac", 1, 10, false, {{S::type, false, "b"}}, {"abc", 2}},
        {"typing stops at maxLength", "123", 3, 5, false, {{S::type, false, "4567"}}, {"12345", 5}},
        {"a full box refuses typing", "12345", 5, 5, false, {{S::type, false, "6"}}, {"12345", 5}},
        {"a full box refuses typing over a selection", "12345", 5, 5, false,
         {{S::left, true}, {S::type, false, "9"}}, {"12345", 4, 4, 1}},
        {"typing replaces the selection", "hello", 5, 10, false,
         {{S::left, true}, {S::left, true}, {S::type, false, "p!"}}, {"help!", 5}},
        {"ESC is skipped", "", 0, 10, false, {{S::type, false, "a\x1b" "b"}}, {"ab", 2}},
        {"numbers only takes digits, minus and point", "", 0, 10, true, {{S::type, false, "1a-2.b\x1b"}}, {"1-2.", 4}},
        {"Shift+Home from cursor 4 selects 0..3", "abcdef", 4, 10, false, {{S::home, true}}, {"abcdef", 0, 0, 4}},
        {"Shift+End then Shift+Left", "abcdef", 2, 10, false, {{S::end, true}, {S::left, true}}, {"abcdef", 5, 2, 3}},
        {"the selection follows the anchor across it", "abcdef", 3, 10, false,
         {{S::right, true}, {S::left, true}, {S::left, true}}, {"abcdef", 2, 2, 1}},
        {"moving without Shift drops the selection", "abcdef", 4, 10, false, {{S::home, true}, {S::end}},
         {"abcdef", 6}},
        {"Left and Right stop at the ends", "ab", 0, 10, false, {{S::left}, {S::right}, {S::right}, {S::right}},
         {"ab", 2}},
        {"Backspace at 0 does nothing", "abc", 0, 10, false, {{S::backspace}}, {"abc", 0}},
        {"Backspace at the end", "abc", 3, 10, false, {{S::backspace}}, {"ab", 2}},
        {"Backspace deletes a selection with the cursor at 0", "abcdef", 4, 10, false,
         {{S::home, true}, {S::backspace}}, {"ef", 0}},
        {"Backspace deletes a selection", "abcdef", 1, 10, false, {{S::right, true}, {S::right, true}, {S::backspace}},
         {"adef", 1}},
        {"Delete at 0", "abc", 0, 10, false, {{S::del}}, {"bc", 0}},
        {"Delete at the end does nothing", "abc", 3, 10, false, {{S::del}}, {"abc", 3}},
        {"Delete deletes a selection", "abcdef", 4, 10, false, {{S::home, true}, {S::del}}, {"ef", 0}},
        {"word jumps left stop at word starts", "one two  three", 14, 20, false, {{S::wordLeft}}, {"one two  three", 9}},
        {"two word jumps left", "one two  three", 14, 20, false, {{S::wordLeft}, {S::wordLeft}}, {"one two  three", 4}},
        {"a word jump left from inside a word", "one two", 5, 20, false, {{S::wordLeft}, {S::wordLeft}},
         {"one two", 0}},
        {"word jumps right land on the next word", "one two  three", 0, 20, false, {{S::wordRight}, {S::wordRight}},
         {"one two  three", 9}},
        {"a word jump right from the last word goes to the end", "one two", 5, 20, false, {{S::wordRight}},
         {"one two", 7}},
        {"Shift+word jump selects the word", "one two  three", 14, 20, false, {{S::wordLeft, true}},
         {"one two  three", 9, 9, 5}},
        {"Control+A selects all", "abc", 1, 10, false, {{S::all}}, {"abc", 3, 0, 3}},
        {"paste inserts at the cursor", "ad", 1, 10, false, {{S::paste, false, "bc"}}, {"abcd", 3}},
        {"paste replaces the selection", "abcdef", 4, 10, false, {{S::home, true}, {S::paste, false, "X"}},
         {"Xef", 1}},
        {"paste goes past maxLength", "123", 3, 5, false, {{S::paste, false, "4567"}}, {"1234567", 7}},
        {"paste into a full box still inserts", "12345", 5, 5, false, {{S::paste, false, "678"}}, {"12345678", 8}},
        {"an empty paste keeps the selection", "abc", 3, 10, false, {{S::left, true}, {S::paste, false, ""}},
         {"abc", 2, 2, 1}},
        {"paste is not filtered by numbers only", "1", 1, 10, true, {{S::paste, false, "a b"}}, {"1a b", 4}},
    };
    // A fresh TextEdit for each case keeps selection and scroll from carrying over, and each check
    // is tagged with the case's description.
    for (const Case& c : cases) {
        TextEdit edit;
        edit.text = c.text;
        edit.cursor = c.cursor;
        edit.maxLength = c.maxLength;
        edit.numbersOnly = c.numbersOnly;
        for (const Step& step : c.steps)
            apply(edit, step);
        EXPECT_EQ(edit.text, c.expect.text) << c.what;
        EXPECT_EQ(edit.cursor, c.expect.cursor) << c.what;
        EXPECT_EQ(edit.selectionStart, c.expect.selectionStart) << c.what;
        EXPECT_EQ(edit.selectionLength, c.expect.selectionLength) << c.what;
    }
}

// cleanPaste drops ESC and line feeds, turns 0xA0 into a space and keeps CR. The cap is applied
// after cleaning, so 5000 line feeds followed by "ab" still yields "ab".
TEST(TextEdit, PasteIsCleanedAndCappedAt4096Bytes)
{
    EXPECT_EQ(cleanPaste("a\x1b" "b\nc\xa0"), "abc ");
    EXPECT_EQ(cleanPaste("\n\n\x1b"), "");
    EXPECT_EQ(cleanPaste("one\r\ntwo"), "one\rtwo"); // a CR is kept
    // The cap counts what is inserted, after cleaning.
    EXPECT_EQ(cleanPaste(std::string(5000, '\n') + "ab"), "ab");
    EXPECT_EQ(cleanPaste(std::string(5000, 'x')).size(), maxPasteBytes);

    // Pasting 10000 bytes between '<' and '>' inserts exactly maxPasteBytes and moves the cursor
    // past them. Because '>' stays last, the cap trims the pasted text, not the text already
    // there.
    TextEdit edit;
    edit.maxLength = 100000;
    edit.text = "<>";
    edit.cursor = 1;
    paste(edit, std::string(10000, 'x'));
    EXPECT_EQ(edit.text.size(), 2 + maxPasteBytes);
    EXPECT_EQ(edit.cursor, 1 + static_cast<int32_t>(maxPasteBytes));
    EXPECT_EQ(edit.text.back(), '>');
}

// The scroll drops by the number of bytes removed. One backspace takes scroll 3 to 2. Deleting the
// 7-byte selection would take it below zero, and it ends at 0.
TEST(TextEdit, BackspaceAndDeleteDropTheScrollByWhatWent)
{
    TextEdit edit;
    edit.text = "abcdefgh";
    edit.maxLength = 20;
    edit.cursor = 8;
    edit.scroll = 3;
    backspace(edit);
    EXPECT_EQ(edit.scroll, 2);
    moveCursor(edit, CursorMove::home, true); // 7 selected
    deleteForward(edit);
    EXPECT_EQ(edit.scroll, 0);
    EXPECT_EQ(edit.text, "");
}

// Measures every byte as 10 px, so the widths and pointer positions in these tests are plain
// multiples of 10.
float tenPerCharacter(std::string_view text)
{
    return 10.0f * static_cast<float>(text.size());
}

// cursorAtX counts whole characters from edit.scroll and rounds down. At scroll 0, x 9 gives 0 and
// x 10 gives 1. At scroll 2, x 15 is one character in, giving 2 + 1 = 3. Any x past the text
// clamps to the length, 6.
TEST(TextEdit, ClickPlacesTheCursor)
{
    TextEdit edit;
    edit.text = "abcdef";
    struct Case {
        int32_t scroll;
        float x;
        int32_t cursor;
    } cases[] = {
        {0, 0, 0}, {0, 9, 0}, {0, 10, 1}, {0, 35, 3}, {0, 59, 5}, {0, 60, 6}, {0, 500, 6},
        {2, 0, 2}, {2, 15, 3}, {2, 500, 6},
    };
    for (const Case& c : cases) {
        edit.scroll = c.scroll;
        EXPECT_EQ(cursorAtX(edit, c.x, tenPerCharacter), c.cursor) << "scroll " << c.scroll << " x " << c.x;
    }
}

// ---- The widget, with fake input, fixed metrics and a fake clipboard ----

std::string fakeClipboard;

// Every test starts with ids reset, no focus, 10 px characters, the clipboard held in
// fakeClipboard, and pollerTicked set so each update counts as a tick.
class TextBoxTest : public ::testing::Test {
protected:
    test::FakeInput fake;

    void SetUp() override
    {
        resetComponentIds();
        focusedComponentId = noFocusedComponent;
        TextBox::measure = tenPerCharacter;
        fakeClipboard.clear();
        clipboard::getText = [] { return fakeClipboard; };
        clipboard::setText = [](const std::string& text) { fakeClipboard = text; };
        pollerTicked = true;
        mouseCaptured = false;
    }
    void TearDown() override
    {
        TextBox::measure = TextBox::measureWithFont;
        clipboard::reset();
        pollerTicked = false;
        mouseCaptured = false;
        resetComponentIds();
    }

    // One tick with these keys pressed and these held.
    static void tick(TextBox& box, std::initializer_list<int> pressed, std::initializer_list<int> held = {})
    {
        // Held keys go into the fake key state, and their modifiers into the tick. Pressed keys go
        // into the tick's press list. Both are cleared after update so the next call starts with
        // nothing down.
        test::FakeInput::keys = held;
        Keyboard::pressedKeys.assign(pressed.begin(), pressed.end());
        Keyboard::setTickModifiers(test::FakeInput::modifiersOf(held));
        box.update();
        Keyboard::pressedKeys.clear();
        test::FakeInput::keys.clear();
    }

    // Focus is one global id, so giving it to this box takes it from every other.
    static TextBox& focus(TextBox& box)
    {
        focusedComponentId = static_cast<uint32_t>(box.id);
        return box;
    }
};

// Ids are claimed from 0 in create order. A plain box is 10 px wide per allowed character (12
// gives 120) with its frame 1 px inside its corner. A captioned box takes its width as given and
// gets a generated name starting "auto:".
TEST_F(TextBoxTest, CreateSizesTheBoxByMaxLengthAndClaimsAnId)
{
    TextBox box;
    box.create("abc", {100, 50}, 12);
    EXPECT_EQ(box.id, 0u);
    EXPECT_EQ(box.getSize().x, 120);
    EXPECT_EQ(box.edit.cursor, 3);
    EXPECT_EQ(box.edit.maxLength, 12u);
    EXPECT_TRUE(box.name.empty());
    EXPECT_EQ(box.parts.frame.getPosition(), sf::Vector2f(101, 51));

    TextBox captioned;
    captioned.createWithCaption("", "Name", 10, 40, 300, 8);
    EXPECT_EQ(captioned.id, 1u);
    EXPECT_EQ(captioned.getWidth(), 300);
    EXPECT_EQ(captioned.name.rfind("auto:", 0), 0u);
    EXPECT_TRUE(captioned.hasCaption);
    EXPECT_EQ(captioned.parts.caption.getText(), "Name");
}

// Editing needs focus, a tick and enabled all at once. Each of the first three checks lacks one of
// them, so the text stays "abc" even with Backspace pressed and 'x' typed. Once all three hold,
// the keys run before the typed text: Left moves to 2, Backspace removes 'b', and 'x' goes in at
// 1, giving "axc".
TEST_F(TextBoxTest, KeysAndTypedTextEditOnlyOnTicksWhileFocused)
{
    TextBox box;
    box.create("abc", {0, 0}, 10);
    typedText = "x";
    tick(box, {Key::Backspace});
    EXPECT_EQ(box.edit.text, "abc") << "not focused";

    focus(box);
    pollerTicked = false;
    tick(box, {Key::Backspace});
    EXPECT_EQ(box.edit.text, "abc") << "no tick";

    pollerTicked = true;
    box.enabled = false;
    tick(box, {Key::Backspace});
    EXPECT_EQ(box.edit.text, "abc") << "disabled";

    box.enabled = true;
    tick(box, {Key::Left, Key::Backspace});
    EXPECT_EQ(box.edit.text, "axc");
    typedText.clear();

    // Shift+Home, then typing over the selection.
    tick(box, {Key::Home}, {Key::LShift});
    // After the "axc" edit the cursor sits at 2, so Shift+Home selects the two bytes before it.
    // The next tick's typed 'z' replaces them.
    EXPECT_EQ(box.edit.selectionLength, 2u);
    typedText = "z";
    tick(box, {});
    EXPECT_EQ(box.edit.text, "zc");
    // Typing is ignored while Control or left Alt is held.
    tick(box, {}, {Key::LControl});
    tick(box, {}, {Key::LAlt});
    EXPECT_EQ(box.edit.text, "zc");
    typedText.clear();

    // Control+Left jumps words; Delete without Shift deletes.
    box.edit.text = "one two";
    box.edit.cursor = 7;
    // Right Control also makes Left a word jump. From the end of "one two" it stops at the start
    // of "two", byte 4.
    tick(box, {Key::Left}, {Key::RControl});
    EXPECT_EQ(box.edit.cursor, 4);
    tick(box, {Key::Delete});
    EXPECT_EQ(box.edit.text, "one wo");
    // The shown text is rebuilt in the same update as the edit, so it already matches.
    EXPECT_EQ(box.parts.shownText.text.getString().toAnsiString(), "one wo");
}

// Copy, cut and paste reach the clipboard only through clipboard::getText and setText, which the
// fixture points at fakeClipboard.
TEST_F(TextBoxTest, ClipboardKeysGoThroughTheHook)
{
    TextBox box;
    box.create("hello world", {0, 0}, 20);
    focus(box);

    // Control+C copies the selection and leaves the text.
    box.edit.cursor = 5;
    moveCursor(box.edit, CursorMove::home, true);
    tick(box, {Key::C}, {Key::LControl});
    EXPECT_EQ(fakeClipboard, "hello");
    EXPECT_EQ(box.edit.text, "hello world");

    // Control+X cuts.
    tick(box, {Key::X}, {Key::RControl});
    EXPECT_EQ(fakeClipboard, "hello");
    EXPECT_EQ(box.edit.text, " world");
    EXPECT_EQ(box.edit.cursor, 0);

    // Control+V pastes at the cursor, after this tick's cursor keys, and uses the keys up.
    test::FakeInput::keys = {Key::LControl};
    // With End and V in one tick, End moves the cursor to 6 first, and the 5-byte paste then
    // leaves it at 11.
    Keyboard::pressedKeys = {Key::End, Key::V};
    Keyboard::setTickModifiers(test::FakeInput::modifiersOf({Key::LControl}));
    box.update();
    EXPECT_EQ(box.edit.text, " worldhello");
    EXPECT_EQ(box.edit.cursor, 11);
    EXPECT_TRUE(Keyboard::pressedKeys.empty());

    // Shift+Delete cuts, Shift+Insert pastes.
    box.edit.text = "abcd";
    box.edit.cursor = 4;
    moveCursor(box.edit, CursorMove::left, true);
    // With Shift held, Delete cuts the one selected byte to the clipboard instead of only deleting
    // it.
    tick(box, {Key::Delete}, {Key::LShift});
    EXPECT_EQ(fakeClipboard, "d");
    EXPECT_EQ(box.edit.text, "abc");
    tick(box, {Key::Home}, {});
    tick(box, {Key::Insert}, {Key::RShift});
    EXPECT_EQ(box.edit.text, "dabc");

    // Copying nothing leaves the clipboard alone.
    tick(box, {Key::C}, {Key::LControl});
    // Home dropped the selection, so this Control+C had nothing to copy and the clipboard still
    // holds "d".
    EXPECT_EQ(fakeClipboard, "d");
    // The letters without Control are not clipboard keys.
    tick(box, {Key::V}, {});
    EXPECT_EQ(box.edit.text, "dabc");
}

// Only the left Control makes Control+A select all. With the right Control the cursor stays at 1
// with nothing selected.
TEST_F(TextBoxTest, ControlAWorksWithTheLeftControlOnly)
{
    TextBox box;
    box.create("abc", {0, 0}, 10);
    focus(box);
    box.edit.cursor = 1;
    tick(box, {Key::A}, {Key::RControl});
    EXPECT_EQ(box.edit.selectionLength, 0u);
    tick(box, {Key::A}, {Key::LControl});
    EXPECT_EQ(box.edit.selectionLength, 3u);
    EXPECT_EQ(box.edit.cursor, 3);
}

// A box can be reached by Tab only after it has updated in a tick, which the loop below ensures.
// Tab from c, the highest id, wraps to a, the lowest, and the 'x' typed in that tick goes into no
// box.
TEST_F(TextBoxTest, TabWrapsFromTheHighestClaimedIdToTheLowest)
{
    TextBox a, b, c;
    a.create("", {0, 0}, 5);
    b.create("", {0, 40}, 5);
    c.create("", {0, 80}, 5);
    for (TextBox* box : {&a, &b, &c}) // the loop runs all three
        box->update();
    focus(b);
    tick(b, {Key::Tab});
    EXPECT_EQ(focusedComponentId, c.id);
    typedText = "x";
    tick(c, {Key::Tab});
    EXPECT_EQ(focusedComponentId, a.id);
    EXPECT_EQ(c.edit.text, "") << "typing in the tick of a Tab belongs to no box";
    typedText.clear();
    EXPECT_EQ(nextFocusId(static_cast<uint32_t>(a.id)), b.id);
}

// Boxes update one after another in a frame: the one a Tab moved to sees neither the Tab nor
// the tick's typing.
TEST_F(TextBoxTest, TabMovesTheFocusOnceWhenEveryBoxUpdatesInTheSameTick)
{
    TextBox a, b, c;
    a.create("", {0, 0}, 5);
    b.create("", {0, 40}, 5);
    c.create("", {0, 80}, 5);
    for (TextBox* box : {&a, &b, &c}) // the tick before
        box->update();
    // nextComponentTick starts a new tick. a handles the Tab and hands focus to b, and b updates
    // later in this same tick.
    nextComponentTick();
    focus(a);
    Keyboard::pressedKeys = {Key::Tab};
    typedText = "x";
    a.update();
    b.update();
    c.update();
    // Had b also acted on the same Tab, focus would have moved on to c.
    EXPECT_EQ(focusedComponentId, b.id);
    EXPECT_EQ(b.edit.text, "");
    Keyboard::pressedKeys.clear();
    typedText.clear();
}

// Start-up makes the console line (id 0) and the Script Console editor (id 1); the game runs the
// console line once a tick while its console is open, and nothing runs the editor. Each case
// lets its loops run their boxes for a tick, presses Tab once a tick and then types: the focus
// stays among the boxes the active loop runs, in id order, and the typing lands in the last one.
TEST_F(TextBoxTest, TabWalksOnlyTheBoxesTheActiveLoopRuns)
{
    struct Case {
        const char* what;
        int boxes;               // ids 0 .. boxes - 1
        std::vector<int> outer;  // the boxes the outer loop runs, in its order
        std::vector<int> nested; // a loop opened from the outer one; empty: none
        int start;
        std::vector<int> afterTabs;
    } cases[] = {
        {"the in-game console alone", 2, {}, {0}, 0, {0, 0}},
        {"a form's three boxes beside the hidden console line and editor", 5, {2, 3, 4}, {}, 2, {3, 4, 2, 3}},
        {"boxes run in another order than their ids", 5, {4, 2, 3}, {}, 4, {2, 3, 4}},
        {"the bookmark editor over the join window's list", 6, {2}, {3, 4, 5}, 3, {4, 5, 3}},
    };
    // In the form case, focus starts at 2 and Tab goes to 3 and 4, wraps to 2, then goes to 3,
    // skipping ids 0 and 1, which no loop runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TextBox> boxes(static_cast<size_t>(c.boxes));
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i].create("", {0, 40.0f * static_cast<float>(i)}, 5);
        // One tick: a new tick mark, then each listed box in list order sees the given keys and
        // typed text, then the inputs are cleared.
        const auto runTick = [&](const std::vector<int>& runs, std::initializer_list<int> keys, const char* typed) {
            nextComponentTick();
            Keyboard::pressedKeys.assign(keys.begin(), keys.end());
            typedText = typed;
            for (int i : runs)
                boxes[static_cast<size_t>(i)].update();
            Keyboard::pressedKeys.clear();
            typedText.clear();
        };
        focus(boxes[static_cast<size_t>(c.start)]);
        runTick(c.outer, {}, "");
        // Opening a NestedLoop makes the nested list the active one. The outer boxes ran the tick
        // before, but Tab still leaves them out.
        std::optional<NestedLoop> nested;
        if (!c.nested.empty())
            nested.emplace();
        const std::vector<int>& active = nested ? c.nested : c.outer;
        // An untabbed tick of the active boxes comes first, so boxes that only the nested loop
        // runs are known before the first Tab.
        runTick(active, {}, "");
        for (int expected : c.afterTabs) {
            runTick(active, {Key::Tab}, "");
            EXPECT_EQ(focusedComponentId, static_cast<uint32_t>(expected));
        }
        runTick(active, {}, "x");
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i].edit.text, static_cast<int>(i) == c.afterTabs.back() ? "x" : "") << "box " << i;
    }
}

// Focus needs both leftClicked and the pointer inside the box. At x 250 the pointer is past the
// box's right edge at 200.
TEST_F(TextBoxTest, FocusIsTakenOnlyByAClickInsideTheBox)
{
    TextBox box;
    box.create("", {100, 100}, 10); // 100 x 2 px (no font: a line spacing of 0)
    test::FakeInput::pointer = {150, 101};
    box.update();
    EXPECT_NE(focusedComponentId, box.id) << "hovering is not clicking";
    leftClicked = true;
    test::FakeInput::pointer = {250, 101};
    box.update();
    EXPECT_NE(focusedComponentId, box.id) << "a click outside";
    test::FakeInput::pointer = {150, 101};
    box.update();
    EXPECT_EQ(focusedComponentId, box.id);
    leftClicked = false;
}

// The first update with the button held places the cursor and captures the mouse. Later held
// updates extend a selection from where the press landed. x 103 falls in the first character,
// giving 0, and x 135 gives 3, so the selection is 0..3.
TEST_F(TextBoxTest, MousePlacesTheCursorAndDragsASelection)
{
    TextBox box;
    box.create("abcdefgh", {100, 100}, 10);
    focus(box);
    test::FakeInput::buttons = {0};
    test::FakeInput::pointer = {103, 101};
    box.update();
    EXPECT_EQ(box.edit.cursor, 0);
    EXPECT_TRUE(mouseCaptured);
    EXPECT_EQ(box.edit.selectionLength, 0u);

    test::FakeInput::pointer = {135, 101};
    box.update();
    EXPECT_EQ(box.edit.cursor, 3);
    EXPECT_EQ(box.edit.selectionStart, 0u);
    EXPECT_EQ(box.edit.selectionLength, 3u);

    // Releasing the button ends the capture but keeps the selection.
    test::FakeInput::buttons.clear();
    box.update();
    EXPECT_FALSE(mouseCaptured);
    EXPECT_EQ(box.edit.selectionLength, 3u);

    // A new press right of the text puts the cursor at the end and drops the selection.
    test::FakeInput::buttons = {0};
    // x 195 is past the 80 px of text, so the cursor clamps to the length, 8.
    test::FakeInput::pointer = {195, 101};
    box.update();
    EXPECT_EQ(box.edit.cursor, 8);
    EXPECT_EQ(box.edit.selectionLength, 0u);
    test::FakeInput::buttons.clear();
}

// The box shows three characters. After six are typed in one update, scroll stays 0 on that
// update, then grows by one per update to 3. It stops there because "def" then fills the view with
// the cursor at its right edge.
TEST_F(TextBoxTest, ScrollCatchesUpOneCharacterPerTick)
{
    TextBox box;
    box.create("", {0, 0}, 3); // 30 px wide
    focus(box);
    box.edit.maxLength = 20;
    typedText = "abcdef"; // 60 px: three characters past the box
    box.update();
    typedText.clear();
    EXPECT_EQ(box.edit.scroll, 0);
    box.update();
    EXPECT_EQ(box.edit.scroll, 1);
    box.update();
    box.update();
    EXPECT_EQ(box.edit.scroll, 3);
    box.update();
    EXPECT_EQ(box.edit.scroll, 3) << "the cursor shows";
    EXPECT_EQ(box.parts.shownText.text.getString().toAnsiString(), "def");
    EXPECT_EQ(box.parts.cursorBar.getPosition().x, 31);

    // Home puts the cursor left of the view, and the next update sets scroll straight back to 0
    // instead of stepping down.
    tick(box, {Key::Home});
    box.update();
    EXPECT_EQ(box.edit.scroll, 0) << "a cursor left of the view pulls it back at once";
}

} // namespace

// ---- Typing through the frame pump ----

// A player types into three boxes with Tab between them, as xdotool does: a capital comes with
// Shift pressed round it, each key sends its press, its character and its release. The events
// wait in the window's queue until the next tick takes them; the ticks come 30 a second, evenly
// or unevenly (a loaded machine), or not at all while the whole burst arrives (a stall). Every
// character lands in the box that had the focus when it came, in the order typed.
TEST_F(TextBoxTest, TypedBurstsWithTabLandInTheirBoxesWhateverTheTicks)
{
    struct Case {
        const char* what;
        double keySeconds;                 // between two keys
        std::vector<double> tickSeconds;   // between two ticks, repeated
    } cases[] = {
        {"25 keys a second, even ticks", 1.0 / 25, {1.0 / 30}},
        {"25 keys a second, uneven ticks", 1.0 / 25, {0.020, 0.047}},
        {"40 keys a second", 1.0 / 40, {1.0 / 30}},
        {"100 keys a second", 1.0 / 100, {1.0 / 30}},
        {"a stall: the whole burst in one tick", 0.001, {0.5, 1.0 / 30}},
    };
    // Each string holds two tabs, so its three parts are expected in the three boxes in turn.
    const std::string typed[] = {"Fast1\t127.0.1.1\t66661", "Race3\t10.0.0.7\t45672"};
    struct Timed {
        double at;
        sf::Event event;
    };
    // These are static so the captureless lambda given to pollWindowEvent can reach the queue and
    // the clock.
    static std::deque<Timed> events;
    static double now;

    // The frame rate limit and the tick gate are global, so the old limit is put back and the gate
    // stopped when the test ends.
    const unsigned limitBefore = frameRateLimit;
    frameRateLimit = 30; // every pump ticks; the test says when
    startTickGate();
    // The hook gives out one event per call, and only once its time has come. Each pump therefore
    // sees exactly the events sent up to the current clock.
    InputHooks::pollWindowEvent = [](sf::Event& event) {
        if (events.empty() || events.front().at > now)
            return false;
        event = events.front().event;
        events.pop_front();
        return true;
    };
    for (const Case& c : cases) {
        for (const std::string& text : typed) {
            SCOPED_TRACE(testing::Message() << c.what << ": " << text);
            resetComponentIds();
            TextBox boxes[3];
            for (int i = 0; i < 3; ++i)
                boxes[i].create("", {0, 40.0f * static_cast<float>(i)}, 20);
            focus(boxes[0]);

            events.clear();
            const auto add = [](double at, sf::Event::EventType type, Key key) {
                sf::Event e {};
                e.type = type;
                e.key.code = key;
                events.push_back({at, e});
            };
            // Each character becomes a key press and its TextEntered event at time t, and a
            // release half a key interval later. Capitals also get LShift pressed before and
            // released after. At 25 keys a second, the press is at t and the release at t + 0.02.
            double at = 0.010;
            for (char ch : text) {
                const bool upper = ch >= 'A' && ch <= 'Z';
                // Maps only the characters these strings hold: tab, period, digits and letters.
                const Key key = ch == '\t' ? Key::Tab
                                : ch == '.' ? Key::Period
                                : ch >= '0' && ch <= '9' ? static_cast<Key>(Key::Num0 + (ch - '0'))
                                : static_cast<Key>(Key::A + (std::tolower(ch) - 'a'));
                if (upper)
                    add(at, sf::Event::KeyPressed, Key::LShift);
                add(at, sf::Event::KeyPressed, key);
                sf::Event character {};
                character.type = sf::Event::TextEntered;
                character.text.unicode = static_cast<sf::Uint32>(ch);
                events.push_back({at, character});
                add(at + c.keySeconds / 2, sf::Event::KeyReleased, key);
                if (upper)
                    add(at + c.keySeconds / 2, sf::Event::KeyReleased, Key::LShift);
                at += c.keySeconds;
            }

            // The loop's frames: the boxes, then the pump; a tick a keystroke and more past the
            // last key.
            Keyboard::reset();
            now = 0;
            // Each frame updates the boxes and then pumps, so events pumped in one frame reach the
            // boxes in the next. after counts frames whose clock has passed the time following the
            // last key. The loop stops after text.size() + 5 of those, leaving ticks to drain the
            // queue.
            for (size_t tick = 0, after = 0; after < text.size() + 5; ++tick) {
                for (TextBox& box : boxes)
                    box.update();
                now += c.tickSeconds[tick % c.tickSeconds.size()];
                pumpFrame();
                after += now > at;
            }
            // The expected parts are cut from the typed string at its first and last tab.
            EXPECT_EQ(boxes[0].edit.text, text.substr(0, text.find('\t')));
            EXPECT_EQ(boxes[1].edit.text, text.substr(text.find('\t') + 1, text.rfind('\t') - text.find('\t') - 1));
            EXPECT_EQ(boxes[2].edit.text, text.substr(text.rfind('\t') + 1));
            EXPECT_EQ(focusedComponentId, boxes[2].id);
        }
    }
    frameRateLimit = limitBefore;
    stopTickGate();
}
