#pragma once
// Nested frame loops: modal dialogs and input waits that run frames inside a caller's frame.
// A loop that draws ends each frame with displayFrame, which pumps; closing the window inside
// takes the same close road as in the main loop.
#include "ui/Component.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>

namespace kv {

// The scope of one nested loop. It saves what the loop's frames may change under its caller --
// the render layers' draw offset, scale and text outline, the clip depth, the cursor grab and
// which widgets Tab can reach (ComponentTicks), whether the caller is a modal dialog (the loop
// itself starts as none, modalDialogRunning) and whether it composed its world already
// (worldComposed; its interface then goes into the UI layer's texture again; a loop that showed
// frames over a composed world leaves that frame lost, composedFrameLost, which the loop's own
// frames do not see) and the caller's footer bar (frameFooterHeight) -- and on leaving
// puts it back (clips the loop left open are ended), empties the per-tick input (pressed keys,
// typed text, wheel: the loop's own ticks took it, and the press that opened the loop must not be
// handled again by its caller) and gives the caller's next frame a frame time of 0, so the time
// spent inside does not land on the caller's world as one long step. Opening and leaving spend
// the tick (Keyboard::spendTick). A window's loop (a dialog, a game, a wait for the server) acts
// only on what was pressed after it opened (Keyboard::windowOpens), and leaves what was typed
// after the key that closed it to its caller (Keyboard::windowCloses); a key held through either
// is waited out. A key wait is no window: what is typed during it waits for the caller's next tick.
class NestedLoop {
public:
    enum Kind { window, keyWait };
    explicit NestedLoop(Kind kind = window);
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

private:
    sf::Vector2f drawOffset;
    sf::Vector2f drawScale;
    float textOutlineThickness;
    sf::Color textOutlineColour;
    int clipDepth;
    bool cursorGrabbed;
    ComponentTicks componentTicks;
    bool modalDialog;
    bool composed;
    bool frameLost; // the caller's frame was lost to an earlier loop already
    Kind kind;
    uint32_t frameAtStart;
    float footerHeight;
};

// Pumps frames 1 ms apart inside a NestedLoop while keepWaiting() holds, for at most maxSeconds
// (asked before every frame; the scope opens with the first frame). KVCore::init makes it the
// key and button waits' loop.
void pumpWhile(const std::function<bool()>& keepWaiting, float maxSeconds);

} // namespace kv
