/*
 * Implements a toolbar: a titled form, a row of buttons laid out left to right under the title
 * bar, and a status label beside them. addButton appends to the deque and calls layout, which
 * places each button from position and widens the toolbar to fit the row or the title. update runs
 * only on poller ticks. In each tick it nudges an off-screen toolbar back toward the view, then
 * lets titleBarHint drag the toolbar or pick a hint, then updates the buttons and posts the hint
 * near the pointer. It stores the pointer in lastMouse last, so the next tick's drag step is
 * measured from it. setPosition moves the form and status label and then re-lays the row, so every
 * move keeps the buttons under the title.
 */
#include "ui/Toolbar.h"

#include "core/FrameUpdate.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/Theme.h"
#include "graphics/Text.h"
#include "graphics/Textures.h"
#include "ui/Hints.h"

#include <algorithm>

namespace kv {

namespace {

// Pixels per tick that slideIntoView moves the toolbar. A toolbar 70 pixels past the left edge
// comes back in three ticks: 30, 30, then 10 when clamped at 0.
constexpr float slideStep = 30;

// Built once: the hint is refreshed on every hovered tick.
const std::string dockedHint = "This toolbar is docked and cannot be dragged";
// titleBarHint returns pointers to these two strings, so they must outlive the call.
const std::string dragHint = "Drag";

} // namespace

void Toolbar::create(const sf::Vector2f& at)
{
    // Calling create again first drops the earlier buttons.
    destroy();
    docked = titled = true;
    dragging = moved = false;
    const float height = barHeight();
    // size is set before setPosition below, because setPosition places the status label from
    // size.y.
    size = {height * 3, height};
    form.create(at, size, "Toolbar");
    status.create(at, theme.clMenuText, "", *standardFont, componentTextSize);
    setPosition(at);
    // Wider than the empty row until the first button lays the row out.
    setSize({height * 3, height});
    // update passes this name as the key when it posts the toolbar's hint.
    name = makeAutoName();
}

Button* Toolbar::addButton(const std::string& text, int iconNumber, uint32_t shortcutKey, const std::string& hint,
                           bool narrow)
{
    // The sprite is a local copy; the other overload uses it only during the call.
    const sf::Sprite icon = Icons::getIcon(iconNumber);
    return addButton(text, &icon, shortcutKey, hint, narrow);
}

Button* Toolbar::addButton(const std::string& text, const sf::Sprite* icon, uint32_t shortcutKey,
                           const std::string& hint, bool narrow)
{
    // Every new button starts at the origin; layout moves it into the row right after.
    const sf::Vector2f origin(0, 0);
    // emplace_back on a deque leaves earlier buttons where they are, so pointers returned before
    // stay valid.
    Button& button = buttons.emplace_back();
    if (icon) {
        const sfSprite sprite(*icon);
        button.create(text, &sprite, origin, shortcutKey, hint, narrow);
    } else {
        button.create(text, nullptr, origin, shortcutKey, hint, narrow);
    }
    layout();
    return &button;
}

Button* Toolbar::addSeparator()
{
    // Narrow, so layout advances the row by a fixed 16 pixels.
    return addButton("", Icons::iconSeparator, Keyboard::noKey, "", true);
}

void Toolbar::setTitle(const std::string& title)
{
    form.title.setText(title);
    layout();
}

void Toolbar::layout()
{
    float x = position.x + 2;
    // Titled toolbars start the row below the title bar, line spacing + 8 down; untitled ones
    // start at the top.
    const float y = titled ? position.y + componentLineSpacing() + 8 : position.y;
    for (Button& button : buttons) {
        button.setPosition({x, y});
        // With two 32-wide buttons and then a narrow one, the buttons sit at +2 and +38, and x
        // ends at +90.
        x += button.style == buttonNarrow ? 16 : button.getWidth() + 4;
    }
    const float titleWidth = textWidth(*standardFont, componentTextSize, form.title.getText()) + 6;
    // Only the width changes. For x ending at +90 the row asks for 92, and a longer title wins.
    setSize({std::max(titleWidth, x + 2 - position.x), size.y});
}

void Toolbar::destroy()
{
    // Pointers handed out by addButton dangle after this.
    for (Button& button : buttons)
        button.destroy();
    buttons.clear();
}

void Toolbar::slideIntoView()
{
    // Nothing slides while any mouse button is held, including during a title-bar drag.
    if (Mouse::getButtons() != 0)
        return;
    const sf::Vector2f view = InputHooks::currentViewSize();
    const float band = barHeight();
    sf::Vector2f p = position;
    // The pointer must touch the one-pixel left column, within the toolbar's band of rows. The
    // toolbar then moves right toward 0: at -50 it goes to -20, then 0.
    if (Mouse::isInRect(0, p.y, 1, p.y + band) && p.x < 0)
        p.x = std::min(p.x + slideStep, 0.0f);
    else if (Mouse::isInRect(view.x - 2, p.y, view.x - 1, p.y + band) && p.x + size.x > view.x)
        p.x = std::max(p.x - slideStep, view.x - size.x);
    // The vertical check is independent of the horizontal one, so a toolbar in a corner can move
    // on both axes in one tick.
    if (Mouse::isInRect(0, 0, view.x - 1, 1) && p.y < 0)
        p.y = std::min(p.y + slideStep, 0.0f);
    else if (Mouse::isInRect(0, view.y - 2, view.x - 1, view.y - 1) && p.y + size.y > view.y)
        p.y = std::max(p.y - slideStep, view.y - size.y);
    // moved is raised only on a real change; update clears it at the start of each tick.
    if (p != position) {
        setPosition(p);
        moved = true;
    }
}

// The hint the title bar asks for in this tick, if any; drags an undocked toolbar.
const std::string* Toolbar::titleBarHint()
{
    // The title strip is inset by one pixel and is line spacing + 2 tall.
    const bool overTitle = Mouse::isInRect(position.x + 1, position.y + 1, position.x + size.x - 1,
                                           position.y + componentLineSpacing() + 2);
    const uint8_t held = Mouse::getButtons(); // 0 without focus
    // A docked toolbar never drags. Its hint shows only while the left button is held alone over
    // the title.
    if (docked)
        return overTitle && held == Mouse::leftButton ? &dockedHint : nullptr;

    // During a drag the toolbar follows the pointer's change since last tick's lastMouse.
    // Releasing the left button ends the drag.
    if (dragging) {
        if (held & Mouse::leftButton) {
            const sf::Vector2i step = Mouse::pointerInView() - lastMouse;
            if (step != sf::Vector2i(0, 0))
                setPosition(position + sf::Vector2f(step));
        } else {
            dragging = false;
        }
        return nullptr;
    }
    if (!overTitle)
        return nullptr;
    // Pressing only the left button over the title starts a drag unless the mouse is already
    // captured. The toolbar first moves on the next tick.
    if (held == Mouse::leftButton && !mouseCaptured) {
        dragging = mouseCaptured = true;
        return nullptr;
    }
    // The drag hint shows only when no button is held.
    return held == 0 ? &dragHint : nullptr;
}

void Toolbar::update()
{
    if (!pollerTicked)
        return;
    // Cleared every tick, so moved reports only this tick's slide.
    moved = false;
    // The pointer is read before the slide and the drag, and is kept as lastMouse at the end.
    const sf::Vector2i mouse = Mouse::pointerInView();
    slideIntoView();
    const std::string* hint = titleBarHint();
    for (Button& button : buttons)
        button.update();
    if (hint) {
        // The hint appears 16 pixels right of the pointer and 16 below the toolbar's top edge.
        const sf::Vector2f at(static_cast<float>(mouse.x) + 16, position.y + 16);
        addHint(name, 0, at, theme.clHintText, theme.clHintBack, *hint);
    }
    lastMouse = mouse;
}

void Toolbar::draw()
{
    if (titled)
        form.draw();
    status.draw();
    for (Button& button : buttons)
        button.draw();
    const BackgroundDraw background; // its form; the buttons and the status reported themselves
    drawDebugBounds();
}

void Toolbar::setPosition(const sf::Vector2f& p)
{
    position = p;
    form.setPosition(p);
    // The status sits 36 pixels per button plus 2 from the left, with three buttons at p.x + 110.
    // Its top is line spacing + 10 above the bottom edge.
    status.setPosition({p.x + 36 * static_cast<float>(buttons.size()) + 2, p.y + size.y - (componentLineSpacing() + 10)});
    // The buttons are placed from position, so layout runs after position is stored.
    layout();
}

void Toolbar::setSize(const sf::Vector2f& s)
{
    size = s;
    form.setSize(s);
}

void Toolbar::setAlpha(uint8_t alpha)
{
    // Buttons, form and status all take the same alpha.
    for (Button& button : buttons)
        button.setAlpha(alpha);
    form.setAlpha(alpha);
    status.setAlpha(alpha);
}

} // namespace kv
