/*
 * Implements a bar that edits a uint32_t it does not own, through the pointer given to create.
 * update moves the dragger when the value changed elsewhere. It starts a drag when the left button
 * is down over the bar and mouseCaptured is clear, and while dragging writes valueAt of the
 * pointer back and moves the dragger. updateDragger derives the dragger's length and offset from
 * maximum, pageSize and the track length. destroy clears the pointer, after which update,
 * updateDragger and valueAt leave the value alone.
 */
#include "ui/Scrollbar.h"

#include "core/FrameUpdate.h"
#include "core/Keyboard.h"
#include "core/Theme.h"
#include "graphics/Text.h"
#include "ui/Hints.h"

#include <algorithm>
#include <cmath>

namespace kv {

void Scrollbar::create(const std::string& captionText, const sf::Vector2f& at, const sf::Vector2f& extent,
                       uint32_t maximumValue, bool isVertical, uint32_t draggerLengthWanted,
                       uint32_t* boundValue, uint32_t page)
{
    // Clears any pointer and drag left from an earlier create before the new state is set.
    destroy();
    minimum = 0;
    maximum = maximumValue;
    vertical = isVertical;
    value = boundValue;
    pageSize = page;
    position = at;
    size = extent;
    name = makeAutoName();
    draggerLengthSetting = draggerLengthWanted;
    // A fixed length that would fill the whole track is replaced by oversizedDraggerLength.
    if (draggerLengthSetting != proportionalDragger && static_cast<float>(draggerLengthSetting) >= trackLength())
        draggerLengthSetting = oversizedDraggerLength;
    track.create(at, extent, theme.clScrollBorderLight, theme.clScrollBorderDark, theme.clScrollBack);
    dragger.create(at, extent, theme.clScrollDraggerBorderLight, theme.clScrollDraggerBorderDark, theme.clScrollDraggerBack);
    hasCaption = !captionText.empty();
    hintText_ = "Click to adjust " + captionText;
    caption.create(at, theme.clFormText, captionText, *standardFont, componentTextSize);
    valueLabel.create(at, theme.clFormText, "", *standardFont, componentTextSize);
    layOut();
}

void Scrollbar::destroy()
{
    value = nullptr;
    dragging = false;
}

void Scrollbar::updateDragger()
{
    if (!value)
        return;
    lastShownValue = *value;
    const float length = trackLength();
    if (draggerLengthSetting != proportionalDragger) {
        draggerLength = static_cast<float>(draggerLengthSetting);
    } else if (pageSize != noPageSize) {
        // Example: maximum 15 and pageSize 5 give a span of 16, so the dragger takes 5/16 of the
        // track; pages at least the span's size fill it.
        const uint32_t span = maximum - minimum + 1;
        const float page = static_cast<float>(pageSize) / static_cast<float>(span == 0 ? 1 : span);
        draggerLength = std::min(page, 1.0f) * length;
    } else {
        draggerLength = 0; // nothing to be proportional to: the shortest dragger
    }
    // Every dragger length is raised to at least minDraggerLength.
    draggerLength = std::max(draggerLength, minDraggerLength);

    const float shown = static_cast<float>(std::min(lastShownValue, maximum));
    // Example: track 100, dragger 25, maximum 15 and value 6 give 75 × 6 / 15 = 30. A value above
    // maximum is drawn at the end.
    const float offset = maximum == 0 ? 0 : (length - draggerLength) * shown / static_cast<float>(maximum);
    if (vertical)
        dragger.setBounds({position.x, position.y + offset}, {size.x, draggerLength});
    else
        dragger.setBounds({position.x + offset, position.y}, {draggerLength, size.y});

    if (hasCaption) {
        const std::string text = std::to_string(lastShownValue);
        valueLabel.setText(text);
        // The number is right-aligned to the bar's end, 2 pixels below it.
        valueLabel.setPosition({position.x + size.x - textWidth(*standardFont, componentTextSize, text),
                                position.y + size.y + 2});
    }
}

uint32_t Scrollbar::valueAt(int pointer) const
{
    const float room = trackLength() - draggerLength;
    // With no room (the dragger fills the track) or no bound value, the current value, or minimum,
    // comes back unchanged.
    if (!value || !(room > 0))
        return value ? *value : minimum;
    const float trackStart = vertical ? position.y : position.x;
    // The pointer is measured so that the dragger's centre follows it. Example: track at 0, length
    // 100, dragger 20 and maximum 15 put a pointer at 50 at p = 40, giving 15 × 50 / 100 = 7.5,
    // truncated to 7.
    const double p = static_cast<double>(pointer) - trackStart - draggerLength * 0.5;
    const double wanted = std::trunc(static_cast<double>(maximum) * (p * 100 / room) / 100);
    // Pointers past either end give minimum or maximum.
    return static_cast<uint32_t>(std::clamp(wanted, static_cast<double>(minimum), static_cast<double>(maximum)));
}

void Scrollbar::update()
{
    // With maximum below 1 there is nothing to scroll, so there is no drag and no hint.
    if (!pollerTicked || maximum < 1 || !value)
        return;
    if (*value != lastShownValue)
        updateDragger();

    const bool over = Mouse::isInRect(position.x, position.y, position.x + size.x, position.y + size.y);
    if (Mouse::getButtons() == Mouse::leftButton) {
        // A drag starts only when the button is down over the bar and no other widget holds the
        // mouse; it then continues even when the pointer leaves the bar.
        if (!dragging && !mouseCaptured && over) {
            mouseCaptured = true;
            dragging = true;
        }
    } else {
        // Releasing the button, or holding any other combination of buttons, ends the drag.
        dragging = false;
    }

    const sf::Vector2i pointer = Mouse::pointerInView();
    if (!dragging) {
        if (hasCaption && over) {
            const sf::Vector2f at(static_cast<float>(pointer.x) + 10, position.y + size.y + 10);
            // The hint uses 0 seconds and the bar's name, so it is refreshed on each hovered tick
            // and fades out two ticks after the pointer leaves.
            addHint(name, 0, at, theme.clHintText, theme.clHintBack, hintText_);
        }
        return;
    }
    *value = valueAt(vertical ? pointer.y : pointer.x);
    updateDragger();
}

void Scrollbar::draw()
{
    track.draw();
    dragger.draw();
    if (hasCaption) {
        caption.draw();
        valueLabel.draw();
    }
    drawDebugBounds();
}

void Scrollbar::setPosition(const sf::Vector2f& p)
{
    position = p;
    layOut();
}

void Scrollbar::setSize(const sf::Vector2f& s)
{
    size = s;
    layOut();
}

void Scrollbar::layOut()
{
    // The track takes its new bounds first, because updateDragger reads trackLength from them.
    track.setBounds(position, size);
    updateDragger();
    caption.setPosition({position.x, position.y + size.y + 2});
}

void Scrollbar::setAlpha(uint8_t alpha)
{
    track.setAlpha(alpha);
    dragger.setAlpha(alpha);
    caption.setAlpha(alpha);
    valueLabel.setAlpha(alpha);
}

} // namespace kv
