#pragma once
// What the one-line and the many-line text editors share: their text is Latin-1 bytes, and they
// read the same modifier keys: those held at the press of the tick's keystroke.
#include "core/Keyboard.h"

#include <SFML/System/String.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace kv::editKeys {

// Each byte as the code point of the same number.
sf::String fromLatin1(std::string_view text);
bool controlHeld();
bool shiftDown();
bool altHeld();
// The editing keys handed out this tick: presses, then the auto-repeats of a held key.
inline const std::vector<uint32_t>* editKeyLists[] = {&Keyboard::pressedKeys, &Keyboard::repeatedKeys};
// After a clipboard key: waits for keys to be released, so they do not repeat into the next
// ticks, and spends this tick's pressed keys.
void waitOut(std::initializer_list<sf::Keyboard::Key> keys);

} // namespace kv::editKeys
