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

// For a Dear ImGui window's own keys (Enter, Escape): this ImGui frame takes a press of key that
// came after mark (the window's opening, see ImGui::SFML::ReceivedInput). ImGui sees the keys in
// the order they were pressed, maybe a few frames behind the program's keyboard; the keyboard's
// presses of key are taken as well, so that no one else acts on them.
bool imguiKeyTaken(int key, uint32_t mark);

// While a Dear ImGui window runs: the keyboard hands a keystroke out only once ImGui has taken it,
// so the window knows what ImGui made of the keys before it (an Enter that ends typing is ImGui's),
// and the keys ImGui has not reached when the window closes go to the window beneath.
class ImGuiKeysInOrder {
public:
    ImGuiKeysInOrder();
    ~ImGuiKeysInOrder();
    ImGuiKeysInOrder(const ImGuiKeysInOrder&) = delete;
    ImGuiKeysInOrder& operator=(const ImGuiKeysInOrder&) = delete;

private:
    uint32_t (*outer_)();
};

// An ImGui text box (a slider being typed into) has the keyboard now, at the start of a frame:
// the Enter and Escape that end the typing are its own. io.WantTextInput says so a frame late.
bool imguiTyping();

// The place of the Dear ImGui window being built (between its Begin and End), in pixels.
sf::FloatRect imguiWindowArea();

// The room at the bottom of the view that a window as tall as the view leaves for the frame rate
// (kv::frameRateClearance), in window pixels as Dear ImGui places windows; 0 while it is hidden.
float frameRateRoomPixels();

// The flags of the front-end's Dear ImGui windows: fixed in place and size, not saved. ImGui's
// keyboard navigation runs in them (arrows move, Space presses, opens, picks or takes a slider,
// Tab makes the next slider a box for typing its number); Enter and Escape stay the windows' own
// keys, as ImGui 1.86 does not press a button with them.
int frontendImGuiFlags();

} // namespace tvl
