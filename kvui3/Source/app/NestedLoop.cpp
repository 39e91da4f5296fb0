/*
 * The constructor copies the caller's drawing, clip, cursor, tab-reach and composition state into
 * members, then clears the flags a fresh loop must start without; the destructor writes those
 * copies back. pumpWhile opens its scope only after keepWaiting first holds, so a wait that ends
 * at once touches nothing.
 */
#include "app/NestedLoop.h"

#include "app/Compositor.h"
#include "app/FramePump.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/Scene.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <optional>

namespace kv {

NestedLoop::NestedLoop(Kind kind)
    : drawOffset(currentDrawOffset), drawScale(currentDrawScale), textOutlineThickness(kv::textOutlineThickness),
      textOutlineColour(kv::textOutlineColour), clipDepth(kv::clipDepth()), cursorGrabbed(kv::cursorGrabbed),
      componentTicks(enterComponentLoop()), modalDialog(modalDialogRunning), composed(worldComposed),
      frameLost(composedFrameLost), kind(kind), frameAtStart(frameNumber), footerHeight(frameFooterHeight)
{
    if (kind == window)
        Keyboard::windowOpens();
    else
        Keyboard::spendTick();
    modalDialogRunning = false;
    frameFooterHeight = 0;
    worldComposed = false;
    composedFrameLost = false; // the caller's, not this loop's first frame
    getRenderLayer(layerUI, true)->skipTextureFor(nullptr);
}

NestedLoop::~NestedLoop()
{
    if (kind == window)
        Keyboard::windowCloses();
    else
        Keyboard::spendTick();
    mouseWheelDelta = 0;
    input.wheel = 0;
    // Clips opened inside and never ended are closed until the saved depth is reached; a lower
    // depth is left as it is.
    while (kv::clipDepth() > clipDepth)
        endClipRect();
    currentDrawOffset = drawOffset;
    currentDrawScale = drawScale;
    kv::textOutlineThickness = textOutlineThickness;
    kv::textOutlineColour = textOutlineColour;
    // The window hears of the grab only when it changed and is still open.
    if (kv::cursorGrabbed != cursorGrabbed) {
        kv::cursorGrabbed = cursorGrabbed;
        if (renderWindow.isBuilt() && renderWindow->isOpen())
            renderWindow->setMouseCursorGrabbed(cursorGrabbed);
    }
    leaveComponentLoop(componentTicks);
    modalDialogRunning = modalDialog;
    worldComposed = composed;
    frameFooterHeight = footerHeight;
    // Lost when an earlier loop lost it, or when the caller had composed and a frame was displayed
    // inside: composed, frame 40 at entry and 42 now gives true.
    composedFrameLost = frameLost || (composed && frameNumber != frameAtStart);
    frameTime = 0;
    SceneManager::zeroDtNextFrame = true;
}

void pumpWhile(const std::function<bool()>& keepWaiting, float maxSeconds)
{
    // A wait that pumps no frame leaves the caller's frame as it was.
    std::optional<NestedLoop> scope;
    sf::Clock clock;
    // The limit is checked before each frame, so with maxSeconds 0.5 a frame begun at 0.5 s still
    // runs.
    while (keepWaiting() && clock.getElapsedTime().asSeconds() <= maxSeconds) {
        if (!scope)
            scope.emplace(NestedLoop::keyWait);
        pumpFrame();
        sf::sleep(sf::milliseconds(1));
    }
}

} // namespace kv
