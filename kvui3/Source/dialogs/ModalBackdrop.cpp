/*
 * The backdrop and scope behind each modal dialog. capture darkens the last shown frame into
 * snapshot and keeps an undarkened copy in callerFrame. drawModalBackground lays snapshot, or
 * black, under every dialog frame, and the destructor hands callerFrame back. ModalScope saves the
 * caller's footer height and focus and restores them around the dialog.
 */
#include "dialogs/ModalBackdrop.h"

#include "app/Compositor.h"
#include "core/Framework.h"
#include "graphics/RenderLayers.h"
#include "ui/Component.h"
#include "ui/Hints.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

namespace kv {

void ModalBackdrop::capture()
{
    captured = false;
    if (!renderWindow.isBuilt() || !renderWindow->isOpen())
        return;
    sf::RenderWindow& window = *renderWindow;
    const sf::Vector2u size = window.getSize();
    // A zero-sized window or a failed texture leaves captured false.
    if (size.x == 0 || size.y == 0 || !snapshot.create(size.x, size.y))
        return;

    // The frame last shown, darkened in the back buffer, which the dialog's first frame covers
    // anyway. A window resized since then is taken as it stands.
    const sf::View view = window.getView();
    const sf::Texture& shown = lastShownFrame();
    // After a resize, the old frame is not drawn, and the shade goes over the back buffer as it
    // stands.
    if (shown.getSize() == size) {
        if (callerFrame.create(size.x, size.y))
            callerFrame.update(shown);
        // The default view draws the window-sized texture pixel for pixel; the caller's view is
        // then put back for the shade.
        window.setView(window.getDefaultView());
        window.draw(sf::Sprite(shown));
        window.setView(view);
    }
    sf::RectangleShape shade(view.getSize());
    shade.setPosition(view.getCenter() - view.getSize() / 2.0f);
    shade.setFillColor(backdropShade);
    window.draw(shade);
    if (!window.setActive(true))
        return;
    snapshot.update(window);
    captured = true;
}

ModalBackdrop::~ModalBackdrop()
{
    restoreShownFrame(callerFrame);
}

void drawModalBackground(const ModalBackdrop& backdrop)
{
    clearLayer(sf::Color(0, 0, 0, 0), layerDisplay);
    if (backdrop.captured)
        drawFullScreenTexture(backdrop.snapshot);
    else
        clearLayer(sf::Color(0, 0, 0, 255), layerDisplay);
}

void showClosingFrame(const ModalBackdrop& backdrop)
{
    drawModalBackground(backdrop);
    displayFrame(0);
}

// Members initialise in declaration order, so footerHeight_ reads the caller's value before loop_
// is built, and the body sets it back.
ModalScope::ModalScope() : footerHeight_(frameFooterHeight), focus_(focusedComponentId)
{
    modalDialogRunning = true;
    frameFooterHeight = footerHeight_;
    hints.clear();
}

ModalScope::~ModalScope()
{
    hints.clear();
    focusedComponentId = focus_;
}

} // namespace kv
