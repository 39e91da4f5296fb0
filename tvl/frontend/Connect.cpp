// Joining a server: the wait screen over the network's poll of the server's answer, and the
// game the server takes this machine into.
#include "app/Compositor.h"
#include "app/NestedLoop.h"
#include "assets/GameAssets.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/Scene.h"
#include "dialogs/Dialogs.h"
#include "frontend/GameLoop.h"
#include "frontend/JoinWindow.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "net/Network.h"
#include "platform/Ascii.h"
#include "sim/GameState.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>

namespace tvl {

namespace {

constexpr unsigned waitTextSize = 50;
constexpr float escapeWaitOutSeconds = 0.5f;

// Without a map list nothing can be checked: loading the map decides.
bool mapIsKnown(const std::string& mapFile)
{
    return mapList.mapListEntries.empty() ||
           std::any_of(mapList.mapListEntries.begin(), mapList.mapListEntries.end(),
                       [&](const MapListEntry& entry) { return kv::equalsIgnoreCase(entry.mapFilename, mapFile); });
}

void drawWaitScreen(const std::string& connecting)
{
    kv::getRenderLayer(kv::layerDisplay, false)->clear(sf::Color::Black);
    kv::resizeLayerTextures();
    const sf::Font& font = *kv::largeFont;
    kv::drawText(kv::layerUI, {10.0f, 10.0f}, sf::Color::White, connecting, font, waitTextSize);
    const float bottom = kv::renderWindow->getView().getSize().y - font.getLineSpacing(waitTextSize) - 2.0f;
    kv::drawText(kv::layerUI, {10.0f, bottom}, sf::Color::White, "Press escape to cancel", font, waitTextSize);
    kv::displayFrame(2);
}

bool escapeHeld()
{
    return kv::input.keyDown(sf::Keyboard::Escape);
}

} // namespace

std::optional<wire::ConnectAccepted> waitForServer(const NetAddress& server)
{
    if (!sendConnectRequest(server))
        return std::nullopt;
    const std::string connecting =
        "Connecting to " + server.address->toString() + ":" + std::to_string(server.port) + "...";
    wire::ConnectAccepted accepted;
    ConnectAnswer answer = ConnectAnswer::None;
    {
        kv::NestedLoop scope;
        while (answer == ConnectAnswer::None) {
            if (kv::SceneManager::quitRequested)
                return std::nullopt;
            if (kv::pollerTicked) {
                // Escape pressed or held cancels. The keys typed meanwhile are taken here, one a
                // tick, so that none reaches the menu or the game afterwards.
                if (kv::Keyboard::keyPressedOrHeld(sf::Keyboard::Escape)) {
                    kv::pumpWhile(escapeHeld, escapeWaitOutSeconds);
                    return std::nullopt;
                }
                answer = receiveConnectAnswer(server, accepted);
            }
            drawWaitScreen(connecting);
        }
    }
    if (answer == ConnectAnswer::Refused) {
        kv::showMessage("Connection refused");
        shutdownNetwork();
        return std::nullopt;
    }
    std::string unusable;
    if (answer == ConnectAnswer::Unusable)
        unusable = "Unable to join: the server's answer names no map that can be loaded here";
    else if (!mapIsKnown(accepted.mapFile))
        unusable = "The server's map " + accepted.mapFile + " is not installed";
    if (!unusable.empty()) {
        // The server has taken us in: the Leave of the shutdown tells it otherwise.
        shutdownNetwork();
        kv::showMessage(unusable);
        return std::nullopt;
    }
    return accepted;
}

bool connectToServer(const NetAddress& server)
{
    const std::optional<wire::ConnectAccepted> accepted = waitForServer(server);
    return accepted && playGame(MultiplayerGame, accepted->mapFile,
                                {accepted->tokensCount, accepted->skillLevel, accepted->itemsDensity});
}

} // namespace tvl
