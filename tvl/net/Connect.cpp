// Joining a server: the handshake and its wait screen.
#include "app/Compositor.h"
#include "app/NestedLoop.h"
#include "assets/GameAssets.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Keyboard.h"
#include "core/Messages.h"
#include "core/Scene.h"
#include "dialogs/Dialogs.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "net/Network.h"
#include "net/NetworkInternal.h"
#include "platform/Ascii.h"
#include "sim/ProgramState.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>

namespace tvl {

// Set elsewhere to the routine that plays a joined game. While it is null, a join that succeeds
// still returns false.
bool (*playClientGame)(const std::string& mapFile, const GameStartSettings& settings) = nullptr;

namespace {

constexpr unsigned waitTextSize = 50;
// The longest time, in seconds, that a held Escape is waited out after the wait is cancelled.
constexpr float escapeWaitOutSeconds = 0.5f;

// Without a map list nothing can be checked: loading the map decides.
bool mapIsKnown(const std::string& mapFile)
{
    // An empty map list accepts any name; otherwise the name must match an entry, ignoring case.
    return mapList.mapListEntries.empty() ||
           std::any_of(mapList.mapListEntries.begin(), mapList.mapListEntries.end(),
                       [&](const MapListEntry& entry) { return kv::equalsIgnoreCase(entry.mapFilename, mapFile); });
}

void drawWaitScreen(const std::string& connecting)
{
    // Clears the display layer to black, then draws the connecting line at the top. The cancel
    // hint goes one line's height plus 2 units above the view's bottom.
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

// Reads at most one datagram a call. It gives None for no datagram, another sender, or an
// unreadable or unexpected type. It gives Refused for a ConnectRefused with no fields, and
// Unusable when ConnectAccepted's fields fail to read. Only Accepted fills in accepted.
ConnectAnswer receiveConnectAnswer(const NetAddress& server, wire::ConnectAccepted& accepted)
{
    if (!netTransport)
        return ConnectAnswer::None;
    sf::Packet packet;
    const std::optional<NetAddress> from = netTransport->receive(packet);
    if (!from)
        return ConnectAnswer::None;
    if (*from != server) {
        reportUnknownSender(*from);
        return ConnectAnswer::None;
    }
    int32_t type = 0;
    if (!(packet >> type))
        return ConnectAnswer::None;
    // A refusal carrying extra fields does not count as one and comes out as None.
    if (type == static_cast<int32_t>(PacketType::ConnectRefused) && wire::readNoFields(packet))
        return ConnectAnswer::Refused;
    if (type != static_cast<int32_t>(PacketType::ConnectAccepted))
        return ConnectAnswer::None;
    const auto fields = wire::readConnectAccepted(packet);
    if (!fields)
        return ConnectAnswer::Unusable;
    accepted = *fields;
    printNetworkEvent("Connection accepted");
    // The packets after this one may be lost: silence counts from here.
    serverHeardAt = netClockSeconds();
    return ConnectAnswer::Accepted;
}

bool connectToServer(const NetAddress& server)
{
    if (!server.address)
        return false;
    // Any network role from before is shut down first.
    if (program.netRole != NoNetRole)
        shutdownNetwork();
    if (!bindGameSocket(0)) {
        kv::printMessage("Failed to bind UDP socket");
        return false;
    }
    kv::printMessage("UDP socket bound on local port " + std::to_string(gameSocketPort()));
    sf::Packet request = makeConnectRequest({program.gameSettings.playerName, program.gameSettings.playerColour});
    // The request is sent handshakeAttempts times, since any one datagram may be lost.
    sendPacketWithRetries(server, request, handshakeAttempts);

    const std::string connecting =
        "Connecting to " + server.address->toString() + ":" + std::to_string(server.port) + "...";
    wire::ConnectAccepted accepted;
    ConnectAnswer answer = ConnectAnswer::None;
    {
        kv::NestedLoop scope;
        // Loops until an answer other than None arrives, redrawing the wait screen every time.
        // Input and the socket are read only on loops where the poller ticked.
        while (answer == ConnectAnswer::None) {
            if (kv::SceneManager::quitRequested)
                return false;
            if (kv::pollerTicked) {
                // Escape pressed or held cancels. The keys typed meanwhile are taken here, one a
                // tick, so that none reaches the menu or the game afterwards.
                if (kv::Keyboard::keyPressed(sf::Keyboard::Escape, true) || escapeHeld()) {
                    // Pumps frames while Escape stays down, for at most escapeWaitOutSeconds, then
                    // gives up the join.
                    kv::pumpWhile(escapeHeld, escapeWaitOutSeconds);
                    return false;
                }
                answer = receiveConnectAnswer(server, accepted);
            }
            drawWaitScreen(connecting);
        }
    }
    // A refusal shows a message, shuts the network down and returns false.
    if (answer == ConnectAnswer::Refused) {
        kv::showMessage("Connection refused");
        shutdownNetwork();
        return false;
    }
    // Set for every answer that accepted the join, usable or not, before the checks below.
    program.netRole = ClientRole;
    serverAddress = server;
    std::string unusable;
    if (answer == ConnectAnswer::Unusable)
        unusable = "Unable to join: the server's answer names no map that can be loaded here";
    else if (!mapIsKnown(accepted.mapFile))
        unusable = "The server's map " + accepted.mapFile + " is not installed";
    if (!unusable.empty()) {
        // The server has taken us in: the Leave of the shutdown tells it otherwise.
        shutdownNetwork();
        kv::showMessage(unusable);
        return false;
    }
    // The server's token count, skill level and item density become the game's settings.
    const GameStartSettings settings{accepted.tokensCount, accepted.skillLevel, accepted.itemsDensity};
    // False when no routine to play the game is set; otherwise the game's own result.
    return playClientGame && playClientGame(accepted.mapFile, settings);
}

} // namespace tvl
