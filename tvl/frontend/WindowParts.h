#pragma once
// What the front-end windows share: whether they can run, their text buttons and keys.
#include "ui/Button.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>

namespace tvl {

// The program's window exists and is open; the windows do not run without it.
bool frontendWindowOpen();

// A text button 150 wide at `at` with icon and shortcut key.
void makeTextButton(kv::Button& button, const std::string& caption, int icon, uint32_t key, sf::Vector2f at);

// This tick's press of key, taken like a button's shortcut: consumed, its release waited for and
// the tick's other presses dropped. False without the focus.
bool keyTaken(int key);

// The place of the Dear ImGui window being built (between its Begin and End), in pixels.
sf::FloatRect imguiWindowArea();

// The room at the bottom of the view that a window as tall as the view leaves for the frame rate
// (kv::frameRateClearance), in window pixels as Dear ImGui places windows; 0 while it is hidden.
float frameRateRoomPixels();

// The flags of the front-end's Dear ImGui windows: fixed in place and size, not saved. ImGui's
// keyboard navigation runs in them (arrows move, Space presses, opens, picks or takes a slider);
// Enter and Escape stay the windows' own keys, as ImGui 1.86 does not press a button with them.
int frontendImGuiFlags();

} // namespace tvl
