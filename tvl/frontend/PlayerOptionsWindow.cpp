/*
 * Runs the modal window where the player's name and colour for multiplayer are set, in its own
 * frame loop over a picture of the screen beneath. The frame is redrawn every time round the loop.
 * A colour confirmed in the colour dialog goes into the game settings at once, while the name is
 * stored only when Done is pressed. The loop returns only through Done with a name that still has
 * text after cleaning, or at once when the program's window is not open.
 */
#include "frontend/PlayerOptionsWindow.h"
#include "frontend/WindowParts.h"

#include "app/Compositor.h"
#include "app/WindowLog.h"
#include "assets/SfColour.h"
#include "core/Framework.h"
#include "core/Theme.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalBackdrop.h"
#include "net/PacketReaders.h"
#include "sim/GameSettings.h"
#include "sim/ProgramState.h"
#include "ui/Form.h"
#include "ui/TextBox.h"

#include <SFML/Window/Keyboard.hpp>

namespace tvl {

namespace {
constexpr int iconChange = 17, iconDone = 175;
} // namespace

void playerOptionsWindow()
{
    if (!frontendWindowOpen())
        return;
    kv::ModalScope scope;
    const sf::Vector2f view = kv::renderWindow->getView().getSize();
    // Centres the 420 by 300 form in the view. In a 1280 by 720 view its corner is at 430, 210.
    const sf::Vector2f at((view.x - 420) / 2, (view.y - 300) / 2);
    kv::Form form;
    form.create(at, {420, 300}, "Multiplayer Options");
    kv::TextBox name;
    name.createWithCaption(program.gameSettings.playerName, "Player Name", at.x + 10, at.y + 70, 0,
                           static_cast<unsigned>(wire::maxNameLength));
    // Gives the name box the keyboard focus, but only when its id fits the focus range, so typing
    // goes to the box from the first frame.
    if (name.id < kv::maxComponentIds)
        kv::focusedComponentId = static_cast<uint32_t>(name.id);
    kv::Label colourCaption;
    colourCaption.create({at.x + 10, at.y + 135}, kv::theme.clButtonText, "Player Colour", *kv::standardFont,
                         kv::componentTextSize);
    kv::Rectangle swatch;
    swatch.create({at.x + 140, at.y + 130}, {at.x + 210, at.y + 164});
    kv::Button change, done;
    // The name box takes Space and the letters: F2, shown in the button's hint, changes the colour.
    makeTextButton(change, "Change", iconChange, sf::Keyboard::F2, {at.x + 230, at.y + 130});
    makeTextButton(done, "Done", iconDone, sf::Keyboard::Enter, {at.x + 265, at.y + 260});

    kv::ModalBackdrop backdrop;
    // Captured once, before the loop; every frame draws this picture dimmed in place of the menu.
    backdrop.capture();
    kv::WindowLog log("Multiplayer Options");
    log.shown({form.getPosition(), form.getSize()});
    for (;;) {
        kv::drawModalBackground(backdrop);
        form.update();
        form.draw();
        name.update();
        name.draw();
        colourCaption.draw();
        // The swatch is refilled each frame, so a colour picked in the dialog shows on the next
        // frame.
        swatch.shape.setFillColor(toSfColor(program.gameSettings.playerColour));
        swatch.draw();
        change.update();
        change.draw();
        done.update();
        done.draw();
        kv::displayFrame(0);
        if (change.clicked) {
            sf::Color picked = toSfColor(program.gameSettings.playerColour);
            // The dialog works on a copy, so the settings change only when it reports a choice.
            if (kv::showColourDialog("Player Colour", picked))
                program.gameSettings.playerColour = toColour(picked);
        }
        if (!done.clicked)
            continue;
        // The typed text is cleaned first. A name that cleans down to nothing shows a message,
        // keeps the window open and leaves the stored name as it was.
        const std::string chosen = wire::cleanPlayerName(name.edit.text);
        if (chosen.empty()) {
            kv::showMessage("Player Name is required");
            continue;
        }
        program.gameSettings.playerName = chosen;
        return;
    }
}

} // namespace tvl
