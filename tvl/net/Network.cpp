/*
 * Runs a UDP network game from the main loop: networkTick receives through the server or client
 * receive, then sends the local player's changed state, and once per keep-alive period it pings
 * peers and drops links that have gone silent. The shared state lives in netGame. Its peers map
 * holds, for each player ID, what was last sent about that player and when it was last heard.
 * shutdownNetwork resets netGame whole and empties the player list. The socket is a function-local
 * static, and netTransport points at it only after a successful bind, so receivePackets reads
 * nothing before then. Kicking, removing and spawning players and printing chat lines round out
 * the session.
 */
#include "net/Network.h"

#include "core/Geometry.h"
#include "core/Log.h"
#include "core/MessagePrint.h"
#include "net/NetworkInternal.h"
#include "net/UdpTransport.h"
#include "platform/Clock.h"
#include "sim/GameRules.h"
#include "sim/Map.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"

#include <cmath>
#include <optional>
#include <vector>

namespace tvl {

NetGameState netGame;

void printNetworkEvent(const std::string& text, const sf::Color& colour)
{
    kv::printMessage(text, colour);
    kv::writeLog(text);
}

// A function pointer rather than a direct call, so a test can swap in its own clock; every silence
// time-out and the unknown-sender window read it.
double (*netClockSeconds)() = kv::steadySeconds;

namespace {

std::string wholeSeconds(double seconds)
{
    // std::lround rounds halves away from zero: 2.5 s of silence prints "3", and 3.4 s prints "3".
    return std::to_string(std::lround(seconds));
}

void sendFlag(int destination, PacketType type, bool value)
{
    // One bool follows the type header; it serves both for the pings (always false) and for the
    // nitro and disabled state.
    sf::Packet packet = makePacket(type);
    packet << value;
    sendPacket(destination, type, packet, -1);
}

void sendFloat(PacketType type, float value)
{
    sf::Packet packet = makePacket(type);
    packet << value;
    // Only the client path calls this, and the float always goes to the server without a player
    // ID; a server sends its own values through the per-player relays instead.
    sendPacket(PacketDestination::Server, type, packet, -1);
}

void sendTokenPosition()
{
    // Called only from the server's keep-alive pass: the token position goes to every client once
    // per period whether or not it moved, and nothing is sent while no token is present.
    if (!game.token.present)
        return;
    sf::Packet packet = makePacket(PacketType::TokenPosition);
    packet << game.token.x << game.token.y;
    sendPacket(PacketDestination::AllClients, PacketType::TokenPosition, packet, -1);
}

// The keep-alive pass of a client; false when the server has been silent too long.
bool clientKeepAlive(double now)
{
    // The ping goes out before the silence check, so even the pass that gives up has sent one.
    // Example with serverHeardAt 100: at now 104 the warning prints "4"; at 130.5 the silence is
    // 30.5 > 30, so the network shuts down and the tick reports the game ended.
    sendFlag(PacketDestination::Server, PacketType::ClientPing, false);
    const double silent = now - netGame.serverHeardAt;
    if (silent > silenceWarningAfter)
        printNetworkEvent("Losing connection to server (no response for " + wholeSeconds(silent) + " seconds)");
    if (silent > silenceDropAfter) {
        shutdownNetwork();
        return false;
    }
    return true;
}

void serverKeepAlive(double now)
{
    // Backwards: a kick removes the player from the list.
    for (int i = static_cast<int>(game.players.size()) - 1; i >= 0; --i) {
        // A reference into the list: kickPlayer below may erase this entry, so nothing is read
        // from player after the kick.
        const Player& player = *game.players[i];
        if (isLocallyControlled(player.playerId))
            continue;
        // Copied out before the kick, because the kick erases the player that the reference points
        // at.
        const auto id = static_cast<int16_t>(player.playerId);
        sendFlag(player.playerId, PacketType::ServerPing, false);
        // Only read here, through operator[], which adds a default entry for an ID that has none.
        const double silent = now - netGame.peers[player.playerId].lastHeard;
        if (silent > silenceWarningAfter)
            printNetworkEvent(player.name + " is losing connection (no response for " + wholeSeconds(silent) +
                             " seconds)");
        if (silent > silenceDropAfter)
            kickPlayer(id, "connection timed out");
    }
}

UdpTransport& gameSocket()
{
    // Made on first use: no socket exists before a network game.
    static UdpTransport socket;
    return socket;
}

} // namespace

wire::MapArea loadedMapArea()
{
    // Received positions are checked against the map loaded at the moment of the call, so the
    // bounds follow a map change.
    return wire::MapArea{program.loadedMap.mapWorldSize};
}

bool bindGameSocket(uint16_t port)
{
    // netTransport is left as it was when the bind fails.
    if (!gameSocket().bind(port))
        return false;
    netTransport = &gameSocket();
    return true;
}

uint16_t gameSocketPort()
{
    return gameSocket().localPort();
}

std::optional<PacketType> readPacketType(sf::Packet& packet)
{
    int32_t type = 0;
    // The type travels as an int32 and is cast exactly as read.
    if (!(packet >> type))
        return std::nullopt;
    return static_cast<PacketType>(type);
}

sf::Packet& receiveBuffer()
{
    // Function-local static: it is created on the first receive and then reused, and each datagram
    // received into it overwrites its contents.
    static sf::Packet packet;
    return packet;
}

bool bindServerSocket(uint16_t port)
{
    // A server has no server of its own, so the address is cleared before binding, whether or not
    // the bind then succeeds.
    netGame.serverAddress = NetAddress{};
    return bindGameSocket(port);
}

void reportUnknownSender(const NetAddress& from)
{
    const double now = netClockSeconds();
    // A sender with no address is stored as ip 0, so all such senders share one entry per port.
    const uint32_t ip = from.address ? from.address->toInteger() : 0;
    std::vector<UnknownSender>& reported = netGame.unknownSenders;
    // Stale entries go first, so an address can be reported again after the quiet period: with
    // reportedAt 10, a packet at 14.9 is not reported, while one at 15.0 erases the entry (5 >= 5)
    // and is printed again.
    std::erase_if(reported, [now](const UnknownSender& s) { return now - s.reportedAt >= unknownSenderQuietSeconds; });
    for (const UnknownSender& s : reported)
        if (s.ip == ip && s.port == from.port)
            return;
    // Once the list is full, new addresses are neither stored nor printed until older entries
    // expire on later calls.
    if (reported.size() >= maxUnknownSenders)
        return;
    reported.push_back({ip, from.port, now});
    kv::printMessage("Received packet from unknown source " + (from.address ? from.address->toString() : "") + ":" +
                     std::to_string(from.port));
}

bool networkTick()
{
    if (program.netRole == NoNetRole) {
        kv::printMessage("networkTick: Not connected");
        return false;
    }
    // The receive drains the queued packets before anything is sent, so any change it applied this
    // tick is part of the state sent below.
    const bool received = program.netRole == ServerRole ? serverReceive() : clientReceive();
    if (!received) {
        // The player is told before the network goes; the session ends it then.
        if (netGame.notice.empty())
            shutdownNetwork();
        return false;
    }
    const double now = netClockSeconds();
    std::optional<double>& keepAliveStart = netGame.keepAliveStart;
    if (!keepAliveStart)
        keepAliveStart = now;
    // The first tick only starts the clock. Example: started at 100.0, a tick at 101.0 is not a
    // pass (the test is strictly greater), one at 101.2 is, and the clock restarts at 101.2 rather
    // than at 101.0.
    const bool keepAlivePass = now - *keepAliveStart > keepAlivePeriod;
    // Nothing is acknowledged: on each pass the state goes again, so a lost last change heals.
    sendLocalPlayerState(keepAlivePass);
    if (!keepAlivePass)
        return true;
    keepAliveStart = now;
    if (program.netRole == ClientRole)
        return clientKeepAlive(now);
    // Token and pings go out only on passes; a client has already returned above and never sends
    // the token.
    sendTokenPosition();
    serverKeepAlive(now);
    return true;
}

void sendLocalPlayerState(bool resendAll)
{
    const bool server = program.netRole == ServerRole;
    if (Player* local = localPlayer()) {
        const auto id = static_cast<int16_t>(local->playerId);
        PeerState& sent = netGame.peers[local->playerId];
        // Each field is compared with what was last sent, not with the previous tick, so slow
        // drift still goes out: x moving 0.5 per tick from a sent 10.0 reaches 11.5 (not beyond
        // 1.5) and is sent at 12.0. Each send then records the value it sent.
        if (resendAll || std::fabs(local->x - sent.lastSentX) > positionThreshold) {
            server ? sendPlayerX(id, local->x) : sendFloat(PacketType::PlayerX, local->x);
            sent.lastSentX = local->x;
        }
        if (resendAll || std::fabs(local->y - sent.lastSentY) > positionThreshold) {
            server ? sendPlayerY(id, local->y) : sendFloat(PacketType::PlayerY, local->y);
            sent.lastSentY = local->y;
        }
        if (resendAll ||
            !kv::anglesWithin(kv::radians(local->angle), kv::radians(sent.lastSentAngle), angleThresholdDegrees)) {
            server ? sendPlayerAngle(id, local->angle)
                   : sendFloat(PacketType::PlayerAngle, local->angle * wireDegreesPerRadian);
            sent.lastSentAngle = local->angle;
        }
        if (resendAll || std::fabs(local->speed - sent.lastSentSpeed) > speedThreshold) {
            server ? sendPlayerSpeed(id, local->speed) : sendFloat(PacketType::PlayerSpeed, local->speed);
            sent.lastSentSpeed = local->speed;
        }
        if (resendAll || local->nitroActive != sent.lastSentNitro) {
            server ? sendPlayerNitro(id, local->nitroActive)
                   : sendFlag(PacketDestination::Server, PacketType::PlayerNitro, local->nitroActive);
            sent.lastSentNitro = local->nitroActive;
        }
        const bool disabled = local->isDisabled();
        if (resendAll || disabled != sent.lastSentDisabled) {
            server ? sendPlayerDisabled(id, disabled)
                   : sendFlag(PacketDestination::Server, PacketType::PlayerDisabled, disabled);
            sent.lastSentDisabled = disabled;
        }
    }
    // The relays of every player's netTag and drone state are server-only and change-driven;
    // resendAll does not apply to them.
    if (!server)
        return;
    for (const auto& player : game.players) {
        const auto id = static_cast<int16_t>(player->playerId);
        PeerState& sent = netGame.peers[player->playerId];
        if (player->netTag != sent.lastSentNetTag) {
            sendPlayerState(id, static_cast<int32_t>(player->netTag));
            sent.lastSentNetTag = player->netTag;
        }
        // When either axis moves beyond the threshold, both coordinates are sent together and both
        // are recorded.
        if (std::fabs(player->droneX - sent.lastSentDroneX) > positionThreshold ||
            std::fabs(player->droneY - sent.lastSentDroneY) > positionThreshold) {
            sendDronePosition(id, player->droneX, player->droneY);
            sent.lastSentDroneX = player->droneX;
            sent.lastSentDroneY = player->droneY;
        }
        if (!kv::anglesWithin(kv::radians(player->droneAngle), kv::radians(sent.lastSentDroneAngle),
                              angleThresholdDegrees)) {
            sendDroneAngle(id, player->droneAngle);
            sent.lastSentDroneAngle = player->droneAngle;
        }
    }
}

void shutdownNetwork()
{
    // The goodbye is sent before the socket is unbound, while it can still send.
    if (program.netRole == ClientRole) {
        sf::Packet packet = makePacket(PacketType::Leave);
        sendPacket(PacketDestination::Server, PacketType::Leave, packet, -1);
        printNetworkEvent("Disconnected from server");
    } else if (program.netRole == ServerRole) {
        sf::Packet packet = makePacket(PacketType::ServerShutdown);
        sendPacket(PacketDestination::AllClients, PacketType::ServerShutdown, packet, -1);
        printNetworkEvent("Shutdown server");
    }
    // Unbinding and clearing the role happen only when a role was set; the reset below runs
    // regardless, so a second call only repeats the reset.
    if (program.netRole != NoNetRole) {
        gameSocket().unbind();
        // Cleared only when it still points at the game socket, so a transport set elsewhere, such
        // as a test's, stays in place.
        if (netTransport == &gameSocket())
            netTransport = nullptr;
        program.netRole = NoNetRole;
    }
    // Resetting netGame drops every peer entry, and clearPlayers then empties the list, so no ID
    // keeps last-sent state.
    netGame = NetGameState{};
    clearPlayers();
}

void kickPlayer(int16_t playerId, const std::string& reason)
{
    // A negative ID would read as a destination code.
    if (playerId >= 0) {
        sf::Packet kicked = makePacket(PacketType::Kicked);
        kicked << reason;
        sendPacket(playerId, PacketType::Kicked, kicked, -1);
    }
    // With an unknown ID the Kicked packet has still gone out (when the ID is non-negative), but
    // there is no printed line and no PlayerLeft; removeDisconnectedPlayer then reports the ID as
    // not found.
    const Player* player = playerId < 0 ? nullptr : findPlayer(static_cast<uint16_t>(playerId));
    if (!player) {
        removeDisconnectedPlayer(playerId);
        return;
    }
    const std::string line = player->name + " was kicked for " + reason;
    printNetworkEvent(line);
    sendTextLine(line);
    sf::Packet left = makePacket(PacketType::PlayerLeft);
    left << playerId;
    // The kicked player's own ID is the last argument here, where the other sends in this file
    // pass -1.
    sendPacket(PacketDestination::AllClients, PacketType::PlayerLeft, left, playerId);
    removeDisconnectedPlayer(playerId);
}

void removeDisconnectedPlayer(int16_t playerId)
{
    // A negative ID skips the lookup and goes straight to the not-found error.
    const int index = playerId < 0 ? -1 : playerIndexOf(static_cast<uint16_t>(playerId));
    if (index < 0) {
        kv::printError("removeDisconnectedPlayer: Player ID " + std::to_string(playerId) + " not found");
        return;
    }
    // The game steps and draws the local player through its index: it stays for the game's end.
    if (index == game.localPlayerIndex)
        return;
    printNetworkEvent(game.players[index]->name + " has left the game", sf::Color::White);
    // The peer entry is erased by ID before the player is erased by index, so the last-sent and
    // last-heard state does not outlive the player.
    netGame.peers.erase(static_cast<uint16_t>(playerId));
    erasePlayer(index);
}

void spawnPlayer(int16_t playerId, const sf::Vector2f& position, float angleRadians)
{
    // The lookup runs before the role check, so a client still prints the error for an unknown ID
    // but leaves a known player untouched.
    Player* player = playerId < 0 ? nullptr : findPlayer(static_cast<uint16_t>(playerId));
    if (!player) {
        kv::printError("spawnPlayer: Player ID " + std::to_string(playerId) + " not found");
        return;
    }
    if (program.netRole != ServerRole)
        return;
    respawnPlayer(*player, {position, angleRadians});
    // For a player driven here, the last-sent pose becomes the spawn pose, so the next
    // sendLocalPlayerState sees no change and sends no jump; the last-sent speed, nitro and
    // disabled values stay as they were.
    if (isLocallyControlled(player->playerId)) {
        PeerState& sent = netGame.peers[player->playerId];
        sent.lastSentX = position.x;
        sent.lastSentY = position.y;
        sent.lastSentAngle = angleRadians;
        sent.lastSentNetTag = 0;
    }
}

void printChatLine(int playerIndex, const std::string& text)
{
    if (playerIndex < 0 || playerIndex >= static_cast<int>(game.players.size()))
        return;
    printNetworkEvent(game.players[playerIndex]->name + ": " + text, sf::Color(255, 255, 0));
}

void handleTextLine(PacketType type, sf::Packet& packet)
{
    if (type != PacketType::TextLine)
        return;
    // readText refuses a failed read or leftover bytes, and then nothing is printed or relayed.
    const auto line = wire::readText(packet);
    if (!line)
        return;
    printNetworkEvent(line->text);
    // The server sends on the cleaned text it printed, not the bytes the sender wrote.
    if (program.netRole == ServerRole)
        sendTextLine(line->text);
}

void printNetworkInfo()
{
    if (program.netRole == NoNetRole) {
        kv::printMessage("Network is not connected");
        return;
    }
    kv::printMessage("Network Information");
    kv::printMessage(std::string("Server: ") + (program.netRole == ServerRole ? "True" : "False"));
    kv::printMessage("NumPlayers: " + std::to_string(game.players.size()));
    for (const auto& player : game.players)
        kv::printMessage("Player ID " + std::to_string(player->playerId) + ": " + player->name);
}

} // namespace tvl
