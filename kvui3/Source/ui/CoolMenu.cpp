/*
 * Lays out, drives and draws the full-screen icon menu. create resets a menu's state, looks up its
 * three sounds and builds the bars and labels; addItem appends rows and places them again with
 * placeRows. Each frame, update clears chosen and cancelled, then updateInput turns the pointer
 * and keys into select and activate calls, and updateLook recolours the rows and advances the
 * caption pulse, the big icon's size and the hint's slide. draw renders everything on layerUI and
 * puts back the render layer it found. The last pointer reading, the pulse, the icon direction and
 * the big icon's sprite are file-level state that every menu shares, so those animations carry on
 * from one menu to the next.
 */
#include "ui/CoolMenu.h"

#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/Theme.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "graphics/Textures.h"
#include "ui/Colours.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>

namespace kv {

std::string menuSelectSoundName;
std::string menuMoveSoundName;
std::string menuCancelSoundName;

std::optional<sf::Vector2i> coolMenuLastMouse;
float coolMenuPulseLevel = 128;
bool coolMenuPulseRising = true;
bool coolMenuIconGrowing = true;
LazyObject<sfSprite> coolMenuIconSprite;

namespace {

// The caption label's fixed x, and also the x where a hint's slide ends.
constexpr float hintRestX = 104;
constexpr float footerHeight = coolMenuFooterHeight;
constexpr float pulseLow = 140, pulseHigh = 250;
constexpr float iconSmallest = 32, iconLargest = 96;

void playAtListener(Audio::SoundNumber number)
{
    Audio::playSound(number, Audio::listenerPosition);
}

// Numbers outside the table (a sound that was not found is -1) stay silent.
void playIfKnown(Audio::SoundNumber number)
{
    // Zero and negative numbers are silent too: with a table of 10 entries, only 1..9 reach
    // playMenuSound.
    if (number >= 1 && static_cast<size_t>(number) < Audio::soundTable.size())
        playMenuSound(number);
}

sf::Vector2f viewSize()
{
    return InputHooks::currentViewSize();
}

// A window made again maps the resting pointer to other view units: that is no move.
void forgetPointerOnNewWindow()
{
    // The static flag makes the subscription happen once per program, however many menus call
    // create.
    static bool subscribed = false;
    if (!subscribed) {
        displayModeChanged.subscribe([] { coolMenuLastMouse.reset(); });
        subscribed = true;
    }
}

} // namespace

void (*playMenuSound)(Audio::SoundNumber) = playAtListener;

void restCoolMenuPointer()
{
    if (!coolMenuLastMouse)
        return;
    // With the focus, the pointer's present position becomes the rest. Without it, the reading is
    // dropped, so the next focused reading is taken as a rest and not as a move.
    if (input.focus)
        coolMenuLastMouse = Mouse::pointerInView();
    else
        coolMenuLastMouse.reset();
}

void stepCaptionPulse(float& level, bool& rising, float dt)
{
    // At start the clamp lifts the level to the band at once: 128 plus 1.6 for a 0.016 s frame
    // gives 129.6, which is clamped to 140. Near the top, 245 rising with dt 0.1 gives 255, flips
    // to falling and is clamped to 250.
    if (rising) {
        level += dt * 100;
        if (level >= pulseHigh)
            rising = false;
    } else {
        level -= dt * 100;
        if (level <= pulseLow)
            rising = true;
    }
    level = std::clamp(level, pulseLow, pulseHigh);
}

float stepIconSize(float size, bool& growing, bool animate, float dt)
{
    // Without animation the size is 64 on every call, and growing is left as it was for when
    // animation resumes.
    if (!animate) {
        size = 64;
    } else if (growing) {
        size += dt * 65;
        if (size >= iconLargest)
            growing = false;
    } else {
        size -= dt * 65;
        if (size <= iconSmallest)
            growing = true;
    }
    return std::clamp(size, iconSmallest, iconLargest);
}

float stepHintX(float x, float dt)
{
    // A hint at x 1280 with dt 0.1 moves to max(104, 980) = 980. A hint already at 104 or left of
    // it stays where it is.
    return x > hintRestX ? std::max(hintRestX, x - dt * 3000) : x;
}

float coolMenuRowHeight(float preferred, float top, float bottom, std::size_t rows)
{
    if (rows == 0)
        return preferred;
    // With top 50, bottom 624 and 20 rows, 574 / 20 = 28.7 is floored to 28, so a preferred height
    // of 48 becomes 28.
    return std::min(preferred, std::floor((bottom - top) / static_cast<float>(rows)));
}

CoolMenu::~CoolMenu()
{
    destroyItems();
}

void CoolMenu::create(const std::string& title, const std::string& text, const std::string& heading)
{
    // The preferred row height is the line spacing, raised to at least 32, times 1.5 (32 gives
    // 48). placeRows works it out again from the same formula whenever rows are placed.
    rowHeight = std::max(componentLineSpacing(), 32.0f) * 1.5f;
    current = 0;
    hovered = -1;
    chosen = -1;
    cancelled = false;
    listWidth = 320;
    // The hint starts at the view's right edge and slides left to hintRestX in updateLook.
    hintX = viewSize().x;
    captionX = rowHeight + 15 + 2;
    iconSize = 96;
    // Dropping the rows here lets create rebuild a menu that already had rows.
    destroyItems();
    forgetPointerOnNewWindow();

    selectSound = Audio::getSoundNumber(menuSelectSoundName, false);
    moveSound = Audio::getSoundNumber(menuMoveSoundName, false);
    cancelSound = Audio::getSoundNumber(menuCancelSoundName, false);

    titleBar.create({0, 0}, {0, 0});
    titleBar.shape.setFillColor(theme.clCoolMenuTitleBack);
    titleBar.shape.setOutlineThickness(0);
    titleLabel.create({0, 0}, theme.clCoolMenuTitleText, title, *mediumFont, 24);
    headingLabel.create({0, 0}, theme.clCoolMenuTitleText, heading, *mediumFont, 24);

    footerBar.create({0, 0}, {0, 0});
    footerBar.shape.setFillColor(coolMenuFooterBack);
    footerBar.shape.setOutlineThickness(0);

    captionLabel.create({0, 0}, colourWhite, "", *standardFont, componentTextSize);
    hintLabel.create({0, 0}, colourWhite, "", *standardFont, componentTextSize);
    textLabel.create({0, 0}, colourWhite, text, *standardFont, componentTextSize);
    // This creates footerTextLabel, which updateLayout positions next, so it has to come first.
    setFooterText("");
    updateLayout();
}

void CoolMenu::updateLayout()
{
    const sf::Vector2f view = viewSize();
    const float ls18 = componentLineSpacing();
    titleBar.setPosition({0, 8});
    // The title bar is the medium font's line spacing at size 24, plus 10 units.
    titleBar.setSize({view.x, mediumFont->getLineSpacing(24) + 8 + 2});
    titleLabel.setPosition({15, 8});
    // Right-aligned with a 32-unit margin; it uses the width of the text set in create.
    headingLabel.setPosition({view.x - headingLabel.getWidth() - 32, 8});
    footerBar.setPosition({0, view.y - footerHeight});
    footerBar.setSize({view.x, footerHeight});
    captionLabel.setPosition({hintRestX, view.y - footerHeight + 1});
    textLabel.setPosition({view.x - textLabel.getWidth() - 16, view.y - footerHeight + 1});
    footerTextLabel.setPosition({view.x - footerTextLabel.getWidth() - 16, view.y - footerHeight + ls18 + 1});
    placeRows();
}

void CoolMenu::placeRows()
{
    // The footer's big icon rises above the footer at its largest; the rows end above both.
    const float top = titleBar.getPosition().y + titleBar.getHeight();
    // The bottom is view height minus max(64, 96), which is 96 units above the view's foot. On a
    // 720-high view it is 624.
    const float bottom = viewSize().y - std::max(footerHeight, iconLargest);
    rowHeight = coolMenuRowHeight(std::max(componentLineSpacing(), 32.0f) * 1.5f, top, bottom, items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        CoolMenuItem& row = items[i];
        // Rows stack from the title bar's bottom edge, each rowHeight apart. The background is 3
        // units shorter than the row, which leaves a gap between rows.
        const float y = top + static_cast<float>(i) * rowHeight;
        row.background.setPosition({15, y});
        row.background.setSize({listWidth, rowHeight - 3});
        // This centres the icon vertically, taking it as 32 units tall.
        row.icon.setPosition(20, y + (rowHeight - 32) / 2);
        row.caption.setPosition({captionX, y + (rowHeight - componentLineSpacing()) / 2});
    }
}

void CoolMenu::setFooterText(const std::string& text)
{
    const sf::Vector2f view = viewSize();
    // The label is built again on every call. Its position repeats updateLayout's formula so that
    // text set later is still right-aligned.
    footerTextLabel.create({0, 0}, colourWhite, text, *standardFont, componentTextSize);
    footerTextLabel.setPosition(
        {view.x - footerTextLabel.getWidth() - 16, view.y - footerHeight + componentLineSpacing() + 1});
}

void CoolMenu::addItem(const std::string& caption, int iconNumber, const std::string& hint)
{
    addItem(caption, iconNumber, hint, Icons::getIcon(iconNumber), textWidth(*standardFont, componentTextSize, caption));
}

void CoolMenu::addItem(const std::string& caption, int iconNumber, const std::string& hint, const sf::Sprite& icon,
                       float captionWidth)
{
    CoolMenuItem row;
    row.background.create({0, 0}, {0, 0});
    row.background.shape.setOutlineThickness(0);
    row.icon = icon;
    row.caption.create({0, 0}, colourWhite, caption, *standardFont, componentTextSize);
    row.hint = hint;
    row.iconNumber = iconNumber;
    items.push_back(std::move(row));
    // listWidth only ever grows: a 300-wide caption makes every row at least 396 wide. Rows
    // already placed pick up the width through placeRows.
    listWidth = std::max(listWidth, captionWidth + 96);
    placeRows();
    // current is 0 after create, so the first row's caption and hint fill the footer straight
    // away.
    if (items.size() == 1) {
        captionLabel.setText(caption);
        hintLabel.setText(hint);
    }
}

void CoolMenu::select(int index)
{
    if (items.empty())
        return;
    const int last = static_cast<int>(items.size()) - 1;
    // The index wraps: with 5 rows, select(-1) gives 4 and select(5) gives 0.
    if (index < 0)
        index = last;
    else if (index > last)
        index = 0;
    current = index;
    playIfKnown(moveSound);
    // Resetting hintX restarts the hint's slide from the right edge on every move.
    hintX = viewSize().x;
    captionLabel.text.setString(items[static_cast<size_t>(index)].caption.text.getString());
    hintLabel.setText(items[static_cast<size_t>(index)].hint);
    writeLog("Menu cursor: " + captionLabel.text.getString().toAnsiString());
}

void CoolMenu::activate()
{
    // Without rows there is nothing to choose; an owner would index a row that is not there.
    if (items.empty())
        return;
    playIfKnown(selectSound);
    chosen = current;
}

bool CoolMenu::hintSliding() const
{
    return hintX > hintRestX;
}

void CoolMenu::finishHintSlide()
{
    hintX = hintRestX;
    placeHint();
}

void CoolMenu::update(float dt)
{
    // Both are cleared first, so after update they describe only this frame.
    chosen = -1;
    cancelled = false;
    updateInput();
    updateLook(dt);
}

void CoolMenu::updateInput()
{
    const sf::Vector2i pointer = Mouse::pointerInView();
    // Only a move between two readings with the focus held selects: a pointer resting where it
    // was at start, when the focus came back (to a new window, say) or when the window was made
    // again selects nothing. Without the focus there is no reading.
    const bool moved = input.focus && coolMenuLastMouse && pointer != *coolMenuLastMouse;
    if (input.focus)
        coolMenuLastMouse = pointer;
    else
        coolMenuLastMouse.reset();
    const float px = static_cast<float>(pointer.x), py = static_cast<float>(pointer.y);

    hovered = -1;
    // Only the first row whose background contains the pointer counts; the loop stops there.
    for (size_t i = 0; i < items.size(); ++i) {
        const Rectangle& back = items[i].background;
        if (px < back.position.x || px > back.position.x + back.size.x || py < back.position.y ||
            py > back.position.y + back.size.y)
            continue;
        const int row = static_cast<int>(i);
        hovered = row;
        // A resting pointer does not undo keyboard navigation; a click always takes its row.
        if (row != current && (moved || leftClicked))
            select(row);
        if (leftClicked) {
            Mouse::waitForButtonRelease();
            activate();
        }
        break;
    }

    // Keys are handled after the pointer, so a key move in the same frame wins over a hover.
    if (Keyboard::keyPressedOrRepeated(sf::Keyboard::Up, true))
        select(current - 1);
    else if (Keyboard::keyPressedOrRepeated(sf::Keyboard::Down, true))
        select(current + 1);

    // Escape is checked first, so in a frame with Escape, Enter and Space are not acted on.
    if (Keyboard::keyPressed(sf::Keyboard::Escape, true)) {
        playIfKnown(cancelSound);
        cancelled = true;
    } else if (Keyboard::keyPressed(sf::Keyboard::Enter, true) || Keyboard::keyPressed(sf::Keyboard::Space, true)) {
        // Activation comes on release (or after the wait's cap); a key still held then is not
        // taken as a new press.
        Keyboard::waitForKeyRelease(sf::Keyboard::Enter);
        Keyboard::waitForKeyRelease(sf::Keyboard::Space);
        activate();
    }
}

void CoolMenu::updateLook(float dt)
{
    titleBar.update();
    titleLabel.update();
    headingLabel.update();
    footerBar.update();
    captionLabel.update();
    hintLabel.update();
    textLabel.update();
    footerTextLabel.update();

    for (size_t i = 0; i < items.size(); ++i) {
        CoolMenuItem& row = items[i];
        const bool selected = static_cast<int>(i) == current;
        sf::Color back = selected ? theme.clCoolMenuItemBackSelected : theme.clCoolMenuItemBack;
        // Alpha 192 keeps the row backgrounds translucent over whatever is beneath.
        back.a = 192;
        // Each setter runs only when the value differs from what the shape or text already has.
        if (row.background.shape.getFillColor() != back)
            row.background.shape.setFillColor(back);
        sf::Text& caption = row.caption.text;
        const sf::Color& text = selected ? theme.clCoolMenuItemTextSelected : theme.clCoolMenuItemText;
        const float outline = selected ? 0.75f : 0.0f;
        if (caption.getFillColor() != text)
            caption.setFillColor(text);
        if (caption.getOutlineThickness() != outline)
            caption.setOutlineThickness(outline);
        if (caption.getOutlineColor() != colourBlack)
            caption.setOutlineColor(colourBlack);
        row.background.update();
        row.caption.update();
    }

    stepCaptionPulse(coolMenuPulseLevel, coolMenuPulseRising, dt);
    // After stepCaptionPulse the level lies in 140..250, so the int always fits a byte.
    const uint8_t level = static_cast<uint8_t>(static_cast<int>(coolMenuPulseLevel) & 0xFF);
    const sf::Color pulse(level, level, level, 255);
    if (captionLabel.text.getFillColor() != pulse)
        captionLabel.text.setFillColor(pulse);

    iconSize = stepIconSize(iconSize, coolMenuIconGrowing, theme.coolMenuAnimateCurrentIcon, dt);
    hintX = stepHintX(hintX, dt);
    placeHint();
}

void CoolMenu::placeHint()
{
    // A row with an empty hint leaves the hint label where it last was.
    if (current >= 0 && static_cast<size_t>(current) < items.size() &&
        !items[static_cast<size_t>(current)].hint.empty()) {
        const sf::Vector2f at(hintX, viewSize().y - componentLineSpacing() - 4);
        if (hintLabel.getPosition() != at)
            hintLabel.setPosition(at);
    }
}

void CoolMenu::draw()
{
    frameFooterHeight = footerHeight;
    // The caller's render layer is saved here and put back at the end.
    RenderLayer* previous = currentRenderLayer;
    currentRenderLayer = getRenderLayer(layerUI, true);
    RenderLayer* layer = componentLayer();

    titleBar.draw();
    titleLabel.draw();
    headingLabel.draw();

    const sf::RenderStates iconStates = uiIconStates(true);
    for (CoolMenuItem& row : items) {
        row.background.draw();
        layer->draw(row.icon, iconStates);
        row.caption.draw();
    }

    footerBar.draw();

    if (current >= 0 && static_cast<size_t>(current) < items.size()) {
        const sf::Sprite& icon = items[static_cast<size_t>(current)].icon;
        const sf::FloatRect bounds = icon.getLocalBounds();
        // A sprite with no area is skipped, which also avoids dividing by a zero width or height.
        if (bounds.width > 0 && bounds.height > 0) {
            sfSprite& big = *coolMenuIconSprite;
            // The current row's icon is copied into the shared sprite, which is then scaled and
            // placed.
            static_cast<sf::Sprite&>(big) = icon;
            // The edge is floored to whole units: a 32x32 icon with iconSize 64.7 gets edge 64 and
            // scale 2.
            const float edge = std::floor(iconSize);
            big.setScale(edge / bounds.width, edge / bounds.height);
            // The icon's centre is at x 49 and 48 units above the view's foot. At its largest size
            // (96) its top is view.y - 96, the same bottom that placeRows keeps the rows above.
            big.setPosition(49 - iconSize / 2, viewSize().y - (iconSize + 96) / 2);
            layer->draw(big);
        }
    }

    captionLabel.draw();
    hintLabel.draw();
    textLabel.draw();
    footerTextLabel.draw();

    currentRenderLayer = previous;
}

void CoolMenu::destroyItems()
{
    items.clear();
}

} // namespace kv
