/*
 * Small pieces the front-end windows share: the open-window check, the text buttons, taking a key
 * press so that nothing else acts on it, and bridges to Dear ImGui for its keys, its typing state,
 * its window's place and its flags. ImGuiKeysInOrder swaps the keyboard's read limit for ImGui's
 * fed input while it exists and restores the previous limit when it is destroyed, so instances
 * must end in the reverse order of their creation.
 */
#include "frontend/WindowParts.h"

#include "core/Framework.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "graphics/ImGuiBackend.h"
#include "graphics/Textures.h"

#include <SFML/Window/Keyboard.hpp>
#include <imgui.h>
#include <imgui_internal.h>

namespace tvl {

bool frontendWindowOpen()
{
    return kv::renderWindow.isBuilt() && kv::renderWindow->isOpen();
}

void makeTextButton(kv::Button& button, const std::string& caption, int icon, uint32_t key, sf::Vector2f at)
{
    const kv::sfSprite sprite(kv::Icons::getIcon(icon));
    button.create(caption, &sprite, at, key, "", false);
    button.setSize({150, -1});
    button.setPosition(at);
}

bool keyTaken(int key)
{
    if (!kv::input.focus || !kv::Keyboard::keyPressed(key, true))
        return false;
    // Waits for the key to come up and empties the pressed and repeated lists, so that neither
    // this press nor any other press of the tick is seen again.
    kv::Keyboard::waitForKeyRelease(key);
    kv::Keyboard::pressedKeys.clear();
    kv::Keyboard::repeatedKeys.clear();
    return true;
}

bool imguiKeyTaken(int key, uint32_t mark)
{
    // The keyboard's press is taken first, whatever ImGui then reports, so it is left for no other
    // reader.
    keyTaken(key);
    if (!ImGui::SFML::TakeKeyPress(key, mark))
        return false;
    // ImGui may take a press before the keyboard hands it out: it is nobody else's either.
    kv::Keyboard::dropQueuedPresses(key, ImGui::SFML::FedInput());
    return true;
}

ImGuiKeysInOrder::ImGuiKeysInOrder() : outer_(kv::Keyboard::keysReadUpTo)
{
    // A lambda with no captures converts to the plain function pointer that keysReadUpTo holds and
    // outer_ saved.
    kv::Keyboard::keysReadUpTo = [] { return ImGui::SFML::FedInput(); };
}

ImGuiKeysInOrder::~ImGuiKeysInOrder()
{
    kv::Keyboard::keysReadUpTo = outer_;
}

bool imguiTyping()
{
    const ImGuiContext* g = ImGui::GetCurrentContext();
    // ImGui counts as typing only when its active widget is the one its text state belongs to;
    // without a context nothing is typing.
    return g && g->ActiveId != 0 && g->InputTextState.ID == g->ActiveId;
}

sf::FloatRect imguiWindowArea()
{
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    return {at.x, at.y, size.x, size.y};
}

float frameRateRoomPixels()
{
    const float room = kv::frameRateClearance();
    // Without clearance, or without a window to map through, there is no room.
    if (room <= 0 || !frontendWindowOpen())
        return 0;
    const float viewBottom = kv::renderWindow->getView().getSize().y;
    const sf::Vector2i from = kv::renderWindow->mapCoordsToPixel({0, viewBottom - room});
    const sf::Vector2i to = kv::renderWindow->mapCoordsToPixel({0, viewBottom});
    // The strip's top and bottom are mapped to pixels, and the gap is its height. For example, 20
    // view units in a window scaled 1.5 times give 30 pixels.
    return static_cast<float>(to.y - from.y);
}

int frontendImGuiFlags()
{
    return ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
           ImGuiWindowFlags_NoSavedSettings;
}

} // namespace tvl
