/*
 * Lays out the framework colour dialog: a form centred in the current view, Ok and Cancel along
 * its bottom right, and the picker filling the space between the title bar and the buttons. update
 * and draw forward to each part, and update does nothing off poller ticks.
 */
#include "dialogs/ColourPickerDialog.h"

#include "core/Framework.h"
#include "core/FrameUpdate.h"
#include "graphics/Text.h"
#include "graphics/Textures.h"

#include <SFML/Window/Keyboard.hpp>

namespace kv {

namespace {
constexpr int iconOk = 175, iconCancel = 10;

void makeButton(Button& button, const std::string& caption, int icon, uint32_t key)
{
    const sfSprite sprite(Icons::getIcon(icon));
    const sf::Vector2f origin(0, 0);
    button.create(caption, &sprite, origin, key, "", false);
    // The width is the caption's text width plus 64 units, so Ok and Cancel come out different
    // widths.
    button.setSize({textWidth(*standardFont, componentTextSize, caption) + 64, -1});
}
} // namespace

void ColourPickerDialog::create(const sf::Color& colour)
{
    const sf::Vector2f view = renderWindow->getView().getSize();
    const sf::Vector2f at((view.x - width) / 2, (view.y - height) / 2);
    form.create(at, {width, height}, "Select Colour");
    makeButton(ok, "Ok", iconOk, sf::Keyboard::Enter);
    makeButton(cancel, "Cancel", iconCancel, sf::Keyboard::Escape);
    // Cancel sits margin from the right edge and Ok 10 units left of it, so Cancel must be sized
    // and placed first.
    const float row = at.y + height - margin - cancel.getHeight();
    cancel.setPosition({at.x + width - margin - cancel.getWidth(), row});
    ok.setPosition({cancel.getPosition().x - 10 - ok.getWidth(), row});
    const sf::Vector2f pickerAt(at.x + margin, at.y + Form::titleBarHeight() + margin);
    picker.create(pickerAt, {width - 2 * margin, row - margin - pickerAt.y}, colour);
}

void ColourPickerDialog::destroy()
{
    ok.destroy();
    cancel.destroy();
    picker.destroy();
}

void ColourPickerDialog::update()
{
    if (!pollerTicked)
        return;
    form.update();
    ok.update();
    cancel.update();
    picker.update();
}

void ColourPickerDialog::draw()
{
    form.draw();
    ok.draw();
    cancel.draw();
    picker.draw();
    Dialog::draw();
}

} // namespace kv
