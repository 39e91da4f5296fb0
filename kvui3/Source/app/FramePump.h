#pragma once
// The frame pump: frame time, the 30-per-second tick, the window's events and the close road.
#include "core/FrameUpdate.h"

#include <SFML/Window/Event.hpp>

#include <string>

namespace kv {

// The windowed close question (text is the question; true closes). The dialogs layer sets it at
// start-up (connectCloseQuestion): asked in the window, its frames go on pumping, so the tick
// callbacks and a quit signal run while it waits. Unset, the platform's box asks, and nothing
// runs until it is answered.
extern bool (*closeQuestion)(const std::string& text);

// Starts the tick gate at ticksPerSecond (once).
void startTickGate();
void stopTickGate();

// Xlib's errors no longer end the program with code 1 (platform/WindowControl.h): a window
// destroyed from outside takes the close road at the next frame, a lost display connection at
// once. KVCore::init calls it before the first window.
void takeCloseRoadOnDisplayLoss();

// The frame update, run after every displayed frame and from every wait loop. A quit signal
// received since the last one (platform/Signals.h), or the window's destruction from outside,
// takes the close road here.
void pumpFrame();
// One tick of input: callbacks, per-tick resets, the window's events.
void pollEvents();
// Handles one window event as the pump does (exposed for tests fed with built events).
void handleEvent(const sf::Event& event);

} // namespace kv
