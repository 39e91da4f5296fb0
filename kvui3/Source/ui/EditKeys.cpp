/*
 * Helpers the one-line and many-line editors share: turning Latin-1 bytes into an sf::String,
 * reading this tick's modifier keys from Keyboard::tickModifiers, and draining held keys after a
 * clipboard key.
 */
#include "ui/EditKeys.h"

#include "core/Input.h"
#include "core/Keyboard.h"

namespace kv::editKeys {

using Key = sf::Keyboard::Key;

sf::String fromLatin1(std::string_view text)
{
    sf::String result;
    // Going through unsigned char keeps bytes 128 to 255 as code points 128 to 255; a plain signed
    // char would turn them into negative, then huge, values.
    for (unsigned char c : text)
        result += sf::Uint32(c);
    return result;
}

bool controlHeld()
{
    return Keyboard::tickModifiers().control;
}

bool shiftDown()
{
    return Keyboard::tickModifiers().shift;
}

bool altHeld()
{
    return Keyboard::tickModifiers().alt;
}

void waitOut(std::initializer_list<Key> keys)
{
    for (Key key : keys)
        Keyboard::waitForKeyRelease(key);
    // The lists are cleared only after every listed key is up, so no press or repeat queued
    // earlier in this tick reaches the editor.
    Keyboard::pressedKeys.clear();
    Keyboard::repeatedKeys.clear();
}

} // namespace kv::editKeys
