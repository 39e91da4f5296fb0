/*
 * A single-line text box. Its editing rules are free functions on a TextEdit (text, cursor,
 * anchor, selection, scroll), and TextBox drives them from the keyboard, the mouse and the
 * clipboard. On each polled tick, update refreshes the cached layout, scrolls toward the cursor,
 * takes focus on a click, and for a focused box runs keys, typed text, clipboard chords and mouse,
 * then refreshes again for draw. Clipboard access and text measuring go through replaceable
 * function pointers. Text is kept as Latin-1 bytes and turned into sf::String only for display.
 */
#include "ui/TextBox.h"

#include "core/FrameUpdate.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/Theme.h"
#include "graphics/DrawPrimitives.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "ui/EditKeys.h"
#include "ui/Hints.h"

#include <SFML/Window/Clipboard.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <initializer_list>

namespace kv {

namespace {

using Key = sf::Keyboard::Key;
using namespace editKeys;

// Opaque blue, drawn behind the text.
const sf::Color selectionColour(0, 0, 255, 255);

bool isWordChar(char c)
{
    // Only a space separates words; punctuation counts as part of a word.
    return c != ' ';
}

// The cursor goes to cursor; the selection spans from the anchor to it.
void selectToAnchor(TextEdit& edit, int32_t cursor)
{
    // Example: anchor 5, cursor 2 gives start 2, length 3; anchor 2, cursor 5 gives the same. Only
    // the start is clamped to the text length.
    edit.cursor = cursor;
    const uint64_t to = static_cast<uint64_t>(cursor);
    edit.selectionStart = std::min<uint64_t>(std::min(edit.anchor, to), edit.text.size());
    edit.selectionLength = edit.anchor > to ? edit.anchor - to : to - edit.anchor;
}

void setCursor(TextEdit& edit, int32_t cursor, bool extend)
{
    // The first shifted move records the anchor at the old cursor, and later ones keep it.
    // Example: cursor 4, Shift+Left twice: anchor 4, then selection 3..4, then 2..4.
    cursor = std::clamp(cursor, 0, static_cast<int32_t>(edit.text.size()));
    if (!extend) {
        edit.cursor = cursor;
        edit.selectionStart = edit.selectionLength = 0;
        return;
    }
    if (edit.selectionLength == 0)
        edit.anchor = static_cast<uint64_t>(edit.cursor);
    selectToAnchor(edit, cursor);
}

void dropScroll(TextEdit& edit, uint64_t by)
{
    // Worked in 64 bits, so a large by cannot wrap; the scroll never goes below 0.
    edit.scroll = static_cast<int32_t>(std::max<int64_t>(0, edit.scroll - static_cast<int64_t>(by)));
}

std::string sfClipboardText()
{
    const sf::String clip = sf::Clipboard::getString();
    std::string text;
    text.reserve(clip.getSize());
    // Code points above 255 become '?', so the result keeps one byte per character like the box's
    // Latin-1 text.
    for (sf::Uint32 c : clip)
        text += c < 256 ? static_cast<char>(c) : '?';
    return text;
}

void sfSetClipboardText(const std::string& text)
{
    sf::Clipboard::setString(fromLatin1(text));
}

} // namespace

// ---- Editing rules ----

std::string selectedText(const TextEdit& edit)
{
    // substr clips the length at the text's end.
    if (edit.selectionLength == 0 || edit.selectionStart >= edit.text.size())
        return {};
    return edit.text.substr(edit.selectionStart, edit.selectionLength);
}

bool deleteSelection(TextEdit& edit)
{
    // Returns false and changes nothing without a selection. Otherwise the cursor lands on the old
    // start, clamped to the shortened text.
    if (edit.selectionLength == 0)
        return false;
    if (edit.selectionStart < edit.text.size())
        edit.text.erase(edit.selectionStart, edit.selectionLength);
    edit.cursor = static_cast<int32_t>(std::min<uint64_t>(edit.selectionStart, edit.text.size()));
    edit.anchor = edit.selectionStart = edit.selectionLength = 0;
    return true;
}

void backspace(TextEdit& edit)
{
    // Read before deleteSelection zeroes it, so the scroll drops by the number of characters
    // removed.
    const uint64_t selected = edit.selectionLength;
    if (deleteSelection(edit)) {
        dropScroll(edit, selected);
    } else if (edit.cursor > 0) {
        edit.text.erase(static_cast<size_t>(edit.cursor - 1), 1);
        --edit.cursor;
        dropScroll(edit, 1);
    }
}

void deleteForward(TextEdit& edit)
{
    // Removing the character after the cursor leaves the scrolled-off part unchanged, so the
    // scroll is untouched.
    const uint64_t selected = edit.selectionLength;
    if (deleteSelection(edit))
        dropScroll(edit, selected);
    else if (static_cast<size_t>(edit.cursor) < edit.text.size())
        edit.text.erase(static_cast<size_t>(edit.cursor), 1);
}

void moveCursor(TextEdit& edit, CursorMove move, bool extend)
{
    const std::string& t = edit.text;
    int32_t to = edit.cursor;
    switch (move) {
    case CursorMove::home: to = 0; break;
    case CursorMove::end: to = static_cast<int32_t>(t.size()); break;
    case CursorMove::left: to = std::max(0, to - 1); break;
    case CursorMove::right: to = std::min(static_cast<int32_t>(t.size()), to + 1); break;
    // Example on "ab  cd": from 6 it skips "cd" to 4; from 4 it skips the spaces to 2, then "ab"
    // to 0.
    case CursorMove::wordLeft:
        while (to > 0 && !isWordChar(t[static_cast<size_t>(to - 1)]))
            --to;
        while (to > 0 && isWordChar(t[static_cast<size_t>(to - 1)]))
            --to;
        break;
    // Example on "ab  cd": from 0 it skips "ab" to 2, then the spaces to 4, the start of the next
    // word.
    case CursorMove::wordRight:
        while (static_cast<size_t>(to) < t.size() && isWordChar(t[static_cast<size_t>(to)]))
            ++to;
        while (static_cast<size_t>(to) < t.size() && !isWordChar(t[static_cast<size_t>(to)]))
            ++to;
        break;
    }
    setCursor(edit, to, extend);
}

void selectAll(TextEdit& edit)
{
    // Anchor 0 and cursor at the end, so a shifted move afterwards shrinks the selection from the
    // end.
    edit.anchor = edit.selectionStart = 0;
    edit.selectionLength = edit.text.size();
    edit.cursor = static_cast<int32_t>(edit.text.size());
}

void typeText(TextEdit& edit, const std::string& typed)
{
    for (char c : typed) {
        // Checked before each character, so typing stops at maxLength. With a selection present,
        // the first kept character replaces it.
        if (edit.text.size() >= edit.maxLength)
            break;
        // numbersOnly keeps only digits, '-' and '.'; otherwise only ESC (27) is dropped.
        if (edit.numbersOnly ? !((c >= '0' && c <= '9') || c == '-' || c == '.') : c == 27)
            continue;
        deleteSelection(edit);
        edit.text.insert(static_cast<size_t>(edit.cursor), 1, c);
        ++edit.cursor;
    }
}

std::string cleanPaste(const std::string& clip)
{
    std::string result;
    for (char c : clip) {
        // The cap counts kept bytes. ESC and newline are dropped, and 0xA0, the Latin-1 no-break
        // space, becomes a plain space.
        if (result.size() == maxPasteBytes)
            break;
        if (c == 27 || c == '\n')
            continue;
        result += static_cast<unsigned char>(c) == 0xA0 ? ' ' : c;
    }
    return result;
}

void paste(TextEdit& edit, const std::string& clip)
{
    // An empty clipboard leaves the selection in place. Only cleanPaste limits what is inserted;
    // maxLength and numbersOnly are not consulted.
    if (clip.empty())
        return;
    deleteSelection(edit);
    const std::string insert = cleanPaste(clip);
    edit.text.insert(static_cast<size_t>(edit.cursor), insert);
    edit.cursor += static_cast<int32_t>(insert.size());
}

int32_t cursorAtX(const TextEdit& edit, float x, float (*width)(std::string_view))
{
    // Returns the boundary left of the first shown character that the x falls on. Example: scroll
    // 0, 10-wide characters, x = 25: the prefix widths are 10, 20, 30, so it returns 2. Past the
    // text it returns the text length.
    const std::string_view shown = std::string_view(edit.text).substr(
        std::min<size_t>(static_cast<size_t>(std::max(edit.scroll, 0)), edit.text.size()));
    for (size_t i = 1; i <= shown.size(); ++i)
        if (width(shown.substr(0, i)) > x)
            return edit.scroll + static_cast<int32_t>(i) - 1;
    return static_cast<int32_t>(edit.text.size());
}

// ---- Clipboard ----

namespace clipboard {
// Replaceable hooks; reset puts back the SFML clipboard functions.
std::string (*getText)() = sfClipboardText;
void (*setText)(const std::string& text) = sfSetClipboardText;

void reset()
{
    getText = sfClipboardText;
    setText = sfSetClipboardText;
}
} // namespace clipboard

// ---- TextBox ----

float (*TextBox::measure)(std::string_view text) = TextBox::measureWithFont;

float TextBox::measureWithFont(std::string_view text)
{
    // textWidth takes UTF-8; the box's bytes are Latin-1.
    const std::basic_string<sf::Uint8> utf8 = fromLatin1(text).toUtf8();
    return textWidth(*standardFont, componentTextSize, std::string(utf8.begin(), utf8.end()));
}

void TextBox::create(std::string text, const sf::Vector2f& p, unsigned maxLength)
{
    position = p;
    // The width fits maxLength zeros. Example: maxLength 5 measures "00000". The height is one
    // line plus 2.
    size = {measure(std::string(maxLength, '0')), componentLineSpacing() + 2};
    hasCaption = false;
    captionOffset = {};
    edit = TextEdit();
    edit.text = std::move(text);
    edit.maxLength = maxLength;
    edit.cursor = static_cast<int32_t>(edit.text.size());
    claimId();
    enabled = true;
    // Clears the cache so refreshLayout compares against the new edit state.
    layout_ = Layout();
    parts.caption.create(p, theme.clButtonText, "", *standardFont, componentTextSize);
    parts.shownText.create(p, theme.clEditText, "", *standardFont, componentTextSize);
    parts.frame.create(p, size, theme.clEditBorderLight, theme.clEditBorderDark, theme.clEditBack);
    parts.cursorBar.create(p);
    setPosition(position);
    setSize(size);
    refreshLayout();
}

void TextBox::createWithCaption(std::string text, std::string caption, float x, float y, float width,
                                unsigned maxLength)
{
    create(std::move(text), {x, y}, maxLength);
    // A positive width replaces the measured one; the height stays.
    if (width > 0)
        setSize({width, size.y});
    // The caption sits one line plus 2 above the box.
    captionOffset = {0, -(componentLineSpacing() + 2)};
    parts.caption.setPosition(position + captionOffset);
    hasCaption = true;
    parts.caption.setText(caption);
    // The name is the key of the hover hint added in draw.
    name = makeAutoName();
}

void TextBox::setPosition(const sf::Vector2f& p)
{
    position = p;
    parts.caption.setPosition(p + captionOffset);
    // The frame is inset by 1, and setSize shrinks it by 1, so it still ends at the box's far
    // edge.
    parts.frame.setPosition(p + sf::Vector2f(1, 1));
    parts.shownText.setPosition(p + sf::Vector2f(1, 1));
}

void TextBox::setSize(const sf::Vector2f& s)
{
    size = s;
    parts.frame.setSize(s - sf::Vector2f(1, 1));
}

void TextBox::setAlpha(uint8_t alpha)
{
    parts.caption.setAlpha(alpha);
    parts.frame.setAlpha(alpha);
    parts.shownText.setAlpha(alpha);
    parts.cursorBar.setAlpha(alpha);
}

void TextBox::copySelection()
{
    // Without a selection the clipboard keeps its content.
    if (edit.selectionLength != 0)
        clipboard::setText(selectedText(edit));
}

void TextBox::cut()
{
    copySelection();
    deleteSelection(edit);
}

void TextBox::pasteClipboard()
{
    paste(edit, clipboard::getText());
}

void TextBox::refreshLayout()
{
    Layout& l = layout_;
    // Measuring is skipped when no field that affects the layout has changed since the last call.
    if (l.scroll == edit.scroll && l.cursor == edit.cursor && l.selectionStart == edit.selectionStart &&
        l.selectionLength == edit.selectionLength && l.text == edit.text)
        return;
    l.text = edit.text;
    l.scroll = edit.scroll;
    l.cursor = edit.cursor;
    l.selectionStart = edit.selectionStart;
    l.selectionLength = edit.selectionLength;

    const std::string_view text(edit.text);
    const size_t scroll = std::min<size_t>(static_cast<size_t>(std::max(edit.scroll, 0)), text.size());
    // Negative when to lies before from. Example: a selection starting 3 characters left of the
    // scroll gets a negative x and is clipped at the frame.
    const auto widthBetween = [&](size_t from, size_t to) {
        from = std::min(from, text.size());
        to = std::min(to, text.size());
        return from < to ? measured(text.substr(from, to - from)) : -measured(text.substr(to, from - to));
    };
    // A cursor left of the scroll gets 0; update then moves the scroll back to the cursor.
    l.cursorX = edit.cursor >= edit.scroll ? widthBetween(scroll, static_cast<size_t>(edit.cursor)) : 0;
    if (edit.selectionLength != 0) {
        const size_t start = static_cast<size_t>(edit.selectionStart);
        l.selectionX = widthBetween(scroll, start);
        l.selectionWidth = widthBetween(start, start + static_cast<size_t>(edit.selectionLength));
    }
    parts.shownText.text.setString(fromLatin1(text.substr(scroll)));
}

void TextBox::update()
{
    // Runs on every call, before the tick check.
    markComponentRunning(id);
    if (!pollerTicked)
        return;
    parts.caption.update();
    parts.frame.update();
    parts.shownText.update();
    if (enabled && focused())
        parts.cursorBar.update();

    refreshLayout();
    // The scroll grows one character per tick while the cursor is past the width, but jumps
    // straight back when the cursor moves before it. Example: cursor 3, scroll 7 sets scroll to 3.
    if (edit.cursor >= edit.scroll && layout_.cursorX > size.x)
        ++edit.scroll;
    else if (edit.cursor < edit.scroll)
        edit.scroll = edit.cursor;

    // A click inside an unfocused box focuses it, and the focused branch below runs in the same
    // tick.
    if (!focused() && leftClicked && Mouse::isInRect(position.x, position.y, position.x + size.x, position.y + size.y))
        focusedComponentId = static_cast<uint32_t>(id);

    if (focused() && enabled) {
        // An empty box puts the caret 2 in; otherwise it goes 1 past the measured cursor x.
        const sf::Vector2f barAt(edit.text.empty() ? position.x + 2 : position.x + layout_.cursorX + 1,
                                 position.y + 1);
        if (parts.cursorBar.getPosition() != barAt)
            parts.cursorBar.setPosition(barAt);
        // Read once per tick and shared by handleKeys and handleClipboardKeys.
        shiftHeld = shiftDown();
        Keyboard::typingIntoText();
        Keyboard::takeTickInput();
        handleKeys();
        // Checked again because Tab in handleKeys may have moved the focus to another component.
        if (focused()) {
            // Control or Alt chords do not type their characters.
            if (!controlHeld() && !altHeld())
                typeText(edit, typedText);
            handleClipboardKeys();
            handleMouse();
        }
    }
    refreshLayout();
}

void TextBox::handleKeys()
{
    const bool control = controlHeld();
    // Each list in editKeyLists is walked, so one key may be seen more than once a tick.
    for (const std::vector<uint32_t>* keys : editKeyLists) {
        for (uint32_t key : *keys) {
            switch (key) {
            case Key::Backspace:
                backspace(edit);
                break;
            case Key::Tab:
                if (keys != &Keyboard::pressedKeys)
                    break; // Tab moves the focus once a press
                focusedComponentId = nextFocusId(focusedComponentId);
                writeLog("Tab: focus on component " + std::to_string(focusedComponentId));
                if (!focused()) {
                    // The Tab's keystroke has its tick to itself; the box it moved to may update
                    // later in the same frame, and takes nothing of it.
                    Keyboard::keyPressed(Key::Tab, true);
                    // The typed text is cleared too, so the next box gets no characters this tick.
                    typedText.clear();
                    return;
                }
                break;
            case Key::Home: moveCursor(edit, CursorMove::home, shiftHeld); break;
            case Key::End: moveCursor(edit, CursorMove::end, shiftHeld); break;
            case Key::Left: moveCursor(edit, control ? CursorMove::wordLeft : CursorMove::left, shiftHeld); break;
            case Key::Right: moveCursor(edit, control ? CursorMove::wordRight : CursorMove::right, shiftHeld); break;
            case Key::Delete:
                if (!shiftHeld) // Shift+Delete cuts
                    deleteForward(edit);
                break;
            default: break;
            }
        }
    }
}

void TextBox::handleClipboardKeys()
{
    const bool control = controlHeld();
    // Cut answers Ctrl+X or Shift+Delete, paste answers Ctrl+V or Shift+Insert, and only one chord
    // is handled per tick.
    if ((control && Keyboard::keyPressed(Key::X, true)) || (shiftHeld && Keyboard::keyPressed(Key::Delete, true))) {
        cut();
        waitOut({Key::X, Key::Delete});
    } else if (control && Keyboard::keyPressed(Key::C, true)) {
        copySelection();
        waitOut({Key::C});
    } else if ((control && Keyboard::keyPressed(Key::V, true)) ||
               (shiftHeld && Keyboard::keyPressed(Key::Insert, true))) {
        pasteClipboard();
        waitOut({Key::V, Key::Insert});
    } else if (Keyboard::tickModifiers().leftControl && Keyboard::keyPressed(Key::A, true)) {
        selectAll(edit);
    }
}

void TextBox::handleMouse()
{
    if (input.buttonDown(0) && Mouse::isInRect(position.x, position.y, position.x + size.x, position.y + size.y)) {
        // The pointer is mapped to view units, then both it and the box's left are truncated to
        // whole numbers before subtracting. ownMeasure is used when set.
        const float x = static_cast<float>(static_cast<int>(InputHooks::mapPixelToView(input.pointer).x)) -
                        static_cast<float>(static_cast<int>(position.x));
        const int32_t cursor = cursorAtX(edit, x, ownMeasure ? ownMeasure : measure);
        if (mouseCaptured) {
            selectToAnchor(edit, cursor);
        } else {
            // setCursor clears the selection; the anchor is set after it so the drag that follows
            // extends from the press point.
            setCursor(edit, cursor, false);
            edit.anchor = static_cast<uint64_t>(cursor);
            mouseCaptured = true;
        }
    } else if (mouseCaptured) {
        mouseCaptured = false;
    }
}

void TextBox::draw()
{
    if (hasCaption)
        parts.caption.draw();
    parts.frame.draw();
    const sf::Vector2f framePosition = parts.frame.getPosition();
    // Clipped to the frame, so scrolled-off text and selection are hidden.
    beginClipRect(componentLayer(), framePosition, parts.frame.getSize(), false);
    if (edit.selectionLength != 0) {
        const sf::Vector2f at(static_cast<float>(static_cast<int>(framePosition.x + layout_.selectionX)),
                              static_cast<float>(static_cast<int>(framePosition.y)));
        // One line spacing scaled by the text's own line-spacing factor.
        const float height = componentLineSpacing() * parts.shownText.text.getLineSpacing();
        drawRect(at, {layout_.selectionWidth, height}, selectionColour, true, 2);
    }
    parts.shownText.draw();
    if (enabled && focused())
        parts.cursorBar.draw();
    endClipRect();
    // While the box is hovered, a non-empty hint is placed 4 below it.
    if (!hintText.empty() && Mouse::isInRect(position.x, position.y, position.x + size.x, position.y + size.y)) {
        const sf::Vector2f hintAt(position.x, position.y + size.y + 4);
        addHint(name, 0, hintAt, theme.clHintText, theme.clHintBack, hintText);
    }
    drawDebugBounds();
}

} // namespace kv
