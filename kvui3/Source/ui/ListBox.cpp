/*
 * Implements a list widget whose rows are ListBoxItems, drawn through a pool of reused Labels
 * sized to the visible rows plus one. create resets the state and sizes the pool. addItem and
 * addWrappedText append rows and mark the list dirty. The next ticked update rebuilds the scroll
 * bars, which then write top and hScroll directly through pointers. update then re-places the
 * labels when the scroll changed, keeps the selection in range and handles clicks, keys and the
 * wheel. draw clips to the box and shows items from top onward, passing text and colour to a label
 * only when they differ.
 */
#include "ui/ListBox.h"

#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Keyboard.h"
#include "core/Messages.h"
#include "core/Theme.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "graphics/Textures.h"
#include "platform/FileSystem.h"
#include "ui/WordWrap.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace kv {

namespace {

// The scroll bars write through an unsigned pointer; top and hScroll are kept non-negative,
// and a signed and an unsigned int may alias.
uint32_t* asUnsigned(int32_t& value)
{
    return reinterpret_cast<uint32_t*>(&value);
}

// Line feeds (and the carriage return of a CRLF file) belong to the break, not to the row.
std::string stripLineBreaks(std::string text)
{
    // Example: "abc\r\n" becomes "abc"; only one leading "\n", left over from the previous line's
    // break, is removed.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!text.empty() && text.front() == '\n')
        text.erase(0, 1);
    return text;
}

} // namespace

float (*ListBox::measureText)(const sf::Font&, uint32_t, const std::string&) = textWidth;

void ListBox::create(const std::string& captionText, const sf::Vector2f& at, const sf::Vector2f& extent,
                     const sf::Font& textFont, unsigned textSize)
{
    // clear runs first, so bars from an earlier create are destroyed before the flags below are
    // reset to false.
    clear();
    font = textFont;
    characterSize = textSize;
    position = at;
    size = extent;
    hBarShown = vBarShown = false;
    hBarAllowed = true;
    dirty = hasCaption = false;
    // Row 0 is selected even with no items; update then clamps selected to count() - 1, which is
    // -1 for an empty list.
    selected = 0;
    hScroll = lastHScroll_ = 0;
    selectable = true;
    activated = -1;
    followScroll = false;
    showPanel = true;
    // top is never negative, so -1 makes the first update place the row labels.
    lastTop = -1;
    textColour = theme.clListBoxText;
    selectedTextColour = theme.clListBoxSelectText;

    panel.create(at, extent, theme.clListBoxBorderLight, theme.clListBoxBorderDark, theme.clListBoxBack);
    selection.create({0, 0}, {0, 0});
    selection.shape.setFillColor(theme.clListBoxSelectBack);
    selection.shape.setOutlineThickness(0);
    if (!captionText.empty()) {
        // A whole line above the panel, as a text box's caption: one a character size above had
        // its foot under the panel's border.
        caption.create({at.x, at.y - (componentLineSpacing() + 2)}, theme.clButtonText, captionText, *standardFont,
                       componentTextSize);
        hasCaption = true;
    }
    // Labels made for another font or size must be made again.
    rowLabels.clear();
    rowTexts_.clear();
    // This must follow the font and characterSize assignments, because the new labels are created
    // with them.
    resizeRowLabels();

    setPosition(at);
    setAlpha(255);
    claimId();
}

void ListBox::createWithRows(const sf::Vector2f& at, float width, unsigned rows)
{
    // Uses the same sum as rowHeight, so the box is rows row heights tall.
    const float rowSpan = standardFont->getLineSpacing(componentTextSize) + 1;
    create("", at, {width, static_cast<float>(rows) * rowSpan}, *standardFont, componentTextSize);
}

int32_t ListBox::visibleRows() const
{
    // A partial row is not counted: a 100-high box with 21-pixel rows gives 4.
    return static_cast<int32_t>(std::floor(size.y / rowHeight()));
}

void ListBox::addItem(const std::string& text, const std::string& iconName, const std::string& tag)
{
    ListBoxItem item;
    item.text = text;
    if (!item.text.empty() && item.text.back() == '\n')
        item.text.pop_back();
    if (!iconName.empty()) {
        const size_t index = static_cast<size_t>(InternalTextures::getTextureIndex(iconName));
        // An index past the texture table leaves the icon default-constructed.
        if (index < internalTextures->size())
            item.icon = sfSprite((*internalTextures)[index].texture);
    }
    item.tag = tag;
    item.textColour = textColour;
    item.selectedTextColour = selectedTextColour;
    items.push_back(std::move(item));
    resizeRowLabels();
    // The bars are not rebuilt here, so many adds in a row cost one rebuild on the next ticked
    // update.
    dirty = true;
}

void ListBox::addWrappedText(const std::string& text)
{
    // The width leaves characterSize for a vertical bar and 1 pixel more; for example, 300 wide at
    // size 18 wraps at 281. A box narrower than that wraps at 0.
    const int32_t maxWidth = static_cast<int32_t>(size.x) - static_cast<int32_t>(characterSize) - 1;
    std::vector<TextLineRange> lines;
    wrapText(lines, text, static_cast<unsigned>(std::max(maxWidth, 0)),
             [this](const std::string& part) { return measureText(font, characterSize, part); });
    // Line ranges are inclusive, and an end past the text is clamped to its last index.
    const int32_t last = static_cast<int32_t>(text.size()) - 1;
    for (const TextLineRange& line : lines) {
        const int32_t end = std::min(line.end, last);
        // An empty or inverted range gives "", which becomes " " below so a blank line still takes
        // a row.
        std::string row = line.start == line.end || end < line.start
            ? std::string()
            : stripLineBreaks(text.substr(static_cast<size_t>(line.start), static_cast<size_t>(end - line.start + 1)));
        addItem(row.empty() ? " " : row, "", "");
    }
}

bool ListBox::loadFromTextFile(const std::string& path)
{
    const std::string diskPath = resolvePath(path);
    std::ifstream file;
    // A directory is never opened, so it fails through the is_open check below.
    if (!getFileStatus(path).isDirectory)
        file.open(diskPath, std::ios::binary);
    if (!file.is_open()) {
        printError("ListBox::loadFromTextFile: Unable to open " + path);
        return false;
    }
    // Read in binary, so CRLF files keep their CR until stripLineBreaks removes it from each row.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Both failures return before addWrappedText, so the list is left unchanged.
    if (file.bad()) {
        printError("ListBox::loadFromTextFile: Unable to open " + path);
        return false;
    }
    addWrappedText(text);
    return true;
}

void ListBox::clear()
{
    items.clear();
    selected = 0;
    hideScrollbars();
}

void ListBox::hideScrollbars()
{
    if (vBarShown)
        vBar.destroy();
    if (hBarShown)
        hBar.destroy();
    vBarShown = hBarShown = false;
    hScroll = 0;
}

void ListBox::scrollToSelection()
{
    const int32_t rows = visibleRows();
    // Nothing moves when nothing is selected, when the selection is out of range or when every row
    // fits.
    if (selected < 0 || selected >= count() || count() <= rows)
        return;
    if (selected < top)
        top = selected;
    else if (selected >= top + rows)
        top = selected - rows + 1;
}

void ListBox::moveSelection(int32_t step)
{
    if (items.empty())
        return;
    const int32_t rows = visibleRows();
    if (selectable) {
        // With no selection, the move starts from the first visible row.
        if (selected == -1) {
            if (top >= count())
                return;
            selected = top;
        }
        // A step that would pass the last row is ignored, not clamped: with 10 items, selected 8
        // and step 3, the check 8 < 7 fails and nothing moves.
        if (selected < count() - step) {
            selected += step;
            if (selected >= top + rows)
                top = selected - rows + 1;
        }
    } else if (vBarShown) {
        // Without a selection bar the list only scrolls, and only while the vertical bar exists;
        // count() - rows keeps the last page full.
        top = std::min(top + step, count() - rows);
    }
}

void ListBox::moveUp(int32_t step)
{
    if (items.empty())
        return;
    if (selectable) {
        if (selected == -1 && top >= count())
            return;
        const int32_t from = selected == -1 ? top : selected;
        // Unlike moving down, moving up is clamped at row 0, and top follows only when the
        // selection passes above it.
        selected = std::max(from - step, 0);
        top = std::min(top, selected);
    } else if (vBarShown) {
        top = std::max(top - step, 0);
    }
}

void ListBox::rebuildScrollbars()
{
    hideScrollbars();
    // Keeps top on an existing row after items were removed; an empty list gives -1, which the
    // next line turns into 0.
    top = std::min(top, count() - 1);
    if (top < 0 || items.empty())
        top = 0;

    const float width = size.x, height = size.y;
    const int32_t rows = visibleRows();
    const float cs = static_cast<float>(characterSize);
    if (rowHeight() * static_cast<float>(count()) > height) {
        const float fitting = static_cast<float>(rows);
        // This works out to cs × rows² / count. Example: cs 18, 5 visible of 20 rows gives 22.5,
        // passed as 22. Scrollbar::create swaps a length that fills the track for its own
        // oversized length.
        const float dragger = cs * fitting / 100 * (fitting / static_cast<float>(count()) * 100);
        // The maximum is count() - rows, so the largest top puts the last row at the bottom.
        vBar.create("", {position.x + width - cs, position.y}, {cs, height}, static_cast<uint32_t>(count() - rows),
                    true, static_cast<uint32_t>(dragger), asUnsigned(top), static_cast<uint32_t>(rows));
        vBarShown = true;
    }

    float widest = 0;
    // Widths are measured in the standard font and size, not the list's, with 3 pixels of margin
    // added after.
    for (const ListBoxItem& item : items)
        widest = std::max(widest, measureText(*standardFont, componentTextSize, item.text));
    widest += 3;
    if (hBarAllowed && widest > width) {
        // The bar sits under the box, outside size. Example: width 200 and widest 400 give maximum
        // 200 and a dragger of 100 (width² / widest).
        hBar.create("", {position.x, position.y + height}, {width, cs},
                    static_cast<uint32_t>(static_cast<int32_t>(widest - width)), false,
                    static_cast<uint32_t>(width / (widest / width)), asUnsigned(hScroll),
                    static_cast<uint32_t>(static_cast<int32_t>(width)));
        hBarShown = true;
    }
}

void ListBox::resizeRowLabels()
{
    // The extra label shows the partly visible row at the bottom, which the clip cuts.
    const size_t wanted = static_cast<size_t>(std::max(visibleRows(), 0)) + 1;
    // When the count is unchanged the labels are kept; otherwise only the new ones are created,
    // and create clears the pool first so all are remade.
    if (rowLabels.size() == wanted)
        return;
    const size_t had = rowLabels.size();
    rowLabels.resize(wanted);
    rowTexts_.resize(wanted);
    for (size_t r = had; r < wanted; ++r)
        rowLabels[r].create({0, 0}, textColour, "", font, characterSize);
    placeRowLabels();
}

void ListBox::placeRowLabels()
{
    const float height = rowHeight();
    for (size_t r = 0; r < rowLabels.size(); ++r)
        rowLabels[r].setPosition({1 - static_cast<float>(hScroll), static_cast<float>(r) * height});
}

bool ListBox::hasFocus() const
{
    return focusedComponentId == id;
}

void ListBox::handleClicks()
{
    if (!leftClicked)
        return;
    const int32_t rows = visibleRows();
    const float height = rowHeight();
    // The right edge stops short of the vertical bar, so clicks on the bar pick no row.
    const float right = position.x + size.x - 1 - (vBarShown ? static_cast<float>(characterSize) : 0);
    for (int32_t r = 0; r < rows && top + r < count(); ++r) {
        const float rowTop = position.y + static_cast<float>(r) * height;
        if (!Mouse::isInRect(position.x + 1, rowTop, right, rowTop + height))
            continue;
        const int32_t row = top + r;
        const double now = programClockSeconds();
        // Example: a click on row 3 at 10.0 s and another at 10.3 s (300 ms) activate row 3; a
        // click at 10.6 s counts as a new first click. lastClickSeconds stays at the first click,
        // so a third click within 500 ms of it activates again.
        if (row != lastClickRow || (now - lastClickSeconds) * 1000 >= doubleClickMilliseconds) {
            selected = lastClickRow = row;
            lastClickSeconds = now;
        } else {
            selected = activated = row;
        }
        // Only the first row under the pointer is handled.
        return;
    }
}

void ListBox::handleKeys()
{
    if (!keyboard || !hasFocus() || items.empty())
        return;
    const int32_t rows = visibleRows();
    // Up and Down exclude each other within a tick, but the page keys are tested separately, so
    // one of each can act in the same tick.
    if (Keyboard::keyPressedOrRepeated(sf::Keyboard::Up, true))
        moveUp(1);
    else if (Keyboard::keyPressedOrRepeated(sf::Keyboard::Down, true))
        moveSelection(1);

    if (Keyboard::keyPressedOrRepeated(sf::Keyboard::PageUp, true)) {
        // With no selection, PageUp selects row 0.
        selected = std::max(selected - rows, 0);
        top = std::max(top - rows, 0);
    } else if (Keyboard::keyPressedOrRepeated(sf::Keyboard::PageDown, true)) {
        selected = std::min(selected + rows, count() - 1);
        // top moves a page and is then clamped so the last page stays full, and to 0 when all rows
        // fit.
        top += rows;
        if (top + rows >= count())
            top = count() - rows;
        if (top < 0)
            top = 0;
    }

    const int32_t wheel = static_cast<int32_t>(mouseWheelDelta);
    // A positive wheel moves up by that many rows and a negative one moves down.
    if (wheel > 0)
        moveUp(wheel);
    else if (wheel < 0)
        moveSelection(-wheel);
}

void ListBox::update()
{
    markComponentRunning(id);
    if (!pollerTicked)
        return;
    // The focus is taken before handleKeys runs, so the click that focuses the list also lets keys
    // act on this tick.
    if (!hasFocus() && leftClicked &&
        Mouse::isInRect(position.x, position.y, position.x + size.x, position.y + size.y))
        focusedComponentId = static_cast<uint32_t>(id);

    // The rebuild runs before the labels are placed because it can change top and resets hScroll
    // to 0.
    if (dirty) {
        dirty = false;
        rebuildScrollbars();
    }
    if (top != lastTop || hScroll != lastHScroll_) {
        placeRowLabels();
        lastTop = top;
        lastHScroll_ = hScroll;
    }
    caption.update();

    const int32_t rows = visibleRows();
    if (selectable) {
        // Keeps the selection on an existing row after items were removed; an empty list gives -1.
        if (selected >= count())
            selected = count() - 1;
        if (followScroll && selected != -1) {
            // Example: with top 10 and selected 3, the selection jumps to 10, the first visible
            // row.
            if (selected < top && top >= 1)
                selected = top;
            else if (selected >= top + rows && top < count() - rows)
                selected = top + rows - 1;
        }
    }

    // Clicks run before keys, so this tick's keys move from the clicked row. The bars update last
    // and may change top again.
    handleClicks();
    handleKeys();

    if (vBarShown)
        vBar.update();
    if (hBarShown)
        hBar.update();
}

void ListBox::draw()
{
    if (showPanel)
        panel.draw();
    // A refused clip (too deep) must not make us close the clip around us.
    const int outerClips = clipDepth();
    beginClipRect(componentLayer(), position, size, true);
    const float height = rowHeight();
    const uint8_t alpha = getAlpha();
    // Rows are drawn by pool slot, so the bottom partial row comes from the extra label.
    for (size_t r = 0; r < rowLabels.size() && top >= 0; ++r) {
        const size_t index = static_cast<size_t>(top) + r;
        if (index >= items.size())
            break;
        const ListBoxItem& item = items[index];
        const float rowTop = static_cast<float>(r) * height;
        sf::Color colour = item.textColour;
        if (selectable && static_cast<int32_t>(index) == selected) {
            // The bar is inset 1 pixel from the border and spans the width inside it.
            selection.setPosition({1, rowTop + 1});
            selection.setSize({size.x - 2, height});
            selection.draw();
            colour = item.selectedTextColour;
        }
        colour.a = alpha;

        Label& label = rowLabels[r];
        if (rowTexts_[r] != item.text) {
            rowTexts_[r] = item.text;
            // setText is called only when the row under this slot changed, for example after
            // scrolling.
            label.setText(item.text);
        }
        if (label.text.getFillColor() != colour)
            label.text.setFillColor(colour);
        if (!item.text.empty())
            label.draw();
        // The extra columns are drawn directly on layerUI at their offsets, shifted by hScroll
        // like the labels, up to maxColumns of them.
        for (int c = 0; c < std::min<int>(item.columnCount, ListBoxItem::maxColumns); ++c)
            drawText(layerUI, {1 - static_cast<float>(hScroll) + item.columnX[c], rowTop}, colour, item.columns[c],
                     font, characterSize);
    }
    if (clipDepth() > outerClips)
        endClipRect();
    if (hasCaption)
        caption.draw();
    if (vBarShown)
        vBar.draw();
    if (hBarShown)
        hBar.draw();
    drawDebugBounds();
}

void ListBox::setAlpha(uint8_t alpha)
{
    panel.setAlpha(alpha);
    selection.setAlpha(alpha);
    caption.setAlpha(alpha);
    vBar.setAlpha(alpha);
    hBar.setAlpha(alpha);
}

} // namespace kv
