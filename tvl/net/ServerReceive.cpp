// The server's half of the network tick: joins, and what the clients send, applied and relayed.
#include "core/MessagePrint.h"
#include "net/Network.h"
#include "net/NetworkInternal.h"
#include "sim/GameRules.h"
#include "sim/Map.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"

#include <algorithm>

namespace tvl {

namespace {

// Builds a packet of the given type and streams the fields into it in argument order with a fold
// expression. The handlers below pass the sender's own id as excludeId when relaying its news to
// AllClients, and -1 otherwise.
template <typename... Fields>
void sendFields(int destination, PacketType type, int16_t excludeId, const Fields&... fields)
{
    sf::Packet packet = makePacket(type);
    (packet << ... << fields);
    sendPacket(destination, type, packet, excludeId);
}

// why is appended right after name, so it starts with its own comma and space.
void refuse(const std::string& name, const char* why, const NetAddress& from)
{
    printNetworkEvent("Refused connection attempt from " + name + why);
    // Straight to the sender: it has no player to be addressed by.
    sf::Packet refused = makePacket(PacketType::ConnectRefused);
    // Sent handshakeAttempts times by sendPacketWithRetries, as the acceptance in admit() is.
    sendPacketWithRetries(from, refused, handshakeAttempts);
}

// What a newcomer is told of a player already in the game.
void introduce(const Player& other, int16_t newId)
{
    // The ID of the player being described. newId is only the destination.
    const auto id = static_cast<int16_t>(other.playerId);
    sendFields(newId, PacketType::ExistingPlayer, -1, id, other.name, other.colour.r, other.colour.g,
               other.colour.b, static_cast<int32_t>(other.netTag));
    sendPlayerX(id, other.x);
    sendPlayerY(id, other.y);
    sendPlayerAngle(id, other.angle);
    sendPlayerSpeed(id, other.speed);
    sendPlayerNitro(id, other.nitroActive);
    // The drone state is always sent as false here, whatever the player's drone is doing.
    sendFields(newId, PacketType::DroneState, -1, id, false);
    sendDronePosition(id, other.droneX, other.droneY);
    sendDroneAngle(id, other.droneAngle);
    sendPlayerState(id, static_cast<int32_t>(other.netTag));
    sendPlayerTokens(id, static_cast<int16_t>(other.tokens));
}

void admit(const wire::ConnectRequest& request, const NetAddress& from)
{
    printNetworkEvent(request.name + " is connecting");
    // Made before it is answered, so the answer never promises a player that could not be made.
    const auto player = addPlayer(request.colour, request.name, false);
    if (!player)
        return;
    const auto newId = static_cast<int16_t>(player->playerId);
    // A fresh PeerState replaces whatever the slot for this ID held before.
    PeerState& peer = netGame.peers[player->playerId] = PeerState{};
    peer.address = from;
    peer.lastHeard = netClockSeconds();
    // netTag stays 2 while the handshake and introductions below are sent, and becomes 3 once
    // every other player has been described.
    player->netTag = 2;

    // The acceptance carries the loaded map file and the round's token count, skill level and item
    // density.
    sf::Packet accepted = makeConnectAccepted({program.loadedMap.currentMapFile, game.roundSettings.tokensCount,
                                               game.roundSettings.skillLevel, game.roundSettings.itemsDensity});
    sendPacketWithRetries(from, accepted, handshakeAttempts);
    sendFields(newId, PacketType::YourPlayerId, -1, newId);
    sendFields(newId, PacketType::ServerVersion, -1, kv::getAppNameAndVersion());
    // newId is passed as excludeId, and the newcomer hears of the others through introduce()
    // instead.
    sendFields(PacketDestination::AllClients, PacketType::PlayerJoined, newId, newId, request.name, request.colour.r,
               request.colour.g, request.colour.b);
    // Every other player is introduced, compared by pointer so the newcomer is skipped.
    for (const auto& other : game.players)
        if (other != player)
            introduce(*other, newId);
    player->netTag = 3;
    // The token position goes to all clients, not only the newcomer.
    if (game.token.present)
        sendFields(PacketDestination::AllClients, PacketType::TokenPosition, -1, game.token.x, game.token.y);
    // The newcomer is sent each pickup already on the map.
    for (const Pickup& pickup : game.pickups)
        sendPickupAdded(newId, pickup.id, pickup.x, pickup.y, pickup.type);
    printNetworkEvent(request.name + " has joined the game");
}

void handleJoin(sf::Packet& packet, const NetAddress& from)
{
    const auto request = wire::readConnectRequest(packet);
    // A malformed request is dropped without a refusal.
    if (!request)
        return;
    // The lower of the settings' cap and maxPlayers. For example, maxNetPlayers 8 and maxPlayers 6
    // give a limit of 6, so a join arriving with 6 players present is refused.
    const std::size_t limit = static_cast<std::size_t>(std::min(program.gameSettings.maxNetPlayers, maxPlayers));
    if (game.players.size() >= limit)
        refuse(request->name, ", server is full", from);
    else if (findPlayerByAddress(from) >= 0)
        refuse(request->name, ", duplicate connection", from);
    else
        admit(*request, from);
}

void respawn(Player& player)
{
    const auto id = static_cast<int16_t>(player.playerId);
    const SpawnPose pose = respawnPose();
    spawnPlayer(id, pose.position, pose.angle);
    // The pose angle is turned into degrees for the wire.
    const float degrees = pose.angle * wireDegreesPerRadian;
    // The respawning player is told to spawn itself, and the others (id passed as excludeId) that
    // it spawned.
    sendFields(id, PacketType::SpawnLocalPlayer, -1, pose.position.x, pose.position.y, degrees);
    sendFields(PacketDestination::AllClients, PacketType::PlayerSpawned, id, id, pose.position.x, pose.position.y,
               degrees);
}

void useItem(Player& player, ItemType item)
{
    // The server awarded every item a client holds: one it never had is not used.
    if (!takeItem(player, item))
        return;
    // Used only after takeItem succeeded, and only then reported to the clients.
    player.useItem(item);
    sendPlayerUsedItem(static_cast<int16_t>(player.playerId), item);
}

// ---- One handler a packet type of a known sender ----
// The sender is player (id, its ID on the wire); a packet its reader refuses changes nothing.
// Positions are read within area, the loaded map. Most take the sender's word and tell the
// other clients.

void onPlayerCoordinate(Player& player, int16_t id, sf::Packet& packet, const wire::MapArea& area, wire::Axis axis)
{
    const auto v = wire::readCoordinate(packet, area, axis);
    if (!v)
        return;
    if (axis == wire::Axis::X) {
        // Sets the target, not x or y, and relays the value as received.
        player.netTargetX = v->value;
        sendPlayerX(id, v->value);
    } else {
        player.netTargetY = v->value;
        sendPlayerY(id, v->value);
    }
}

void onPlayerAngle(Player& player, int16_t id, sf::Packet& packet)
{
    if (const auto v = wire::readFloatValue(packet)) {
        // The wire carries degrees. The angle is stored and relayed in radians, as introduce()
        // sends the angle field.
        player.netTargetAngle = v->value * wireRadiansPerDegree;
        sendPlayerAngle(id, player.netTargetAngle);
    }
}

void onPlayerSpeed(Player& player, int16_t id, sf::Packet& packet)
{
    if (const auto v = wire::readFloatValue(packet)) {
        // Unlike position and angle, speed is set directly rather than as a target.
        player.speed = v->value;
        sendPlayerSpeed(id, v->value);
    }
}

void onPlayerNitro(Player& player, int16_t id, sf::Packet& packet)
{
    if (const auto v = wire::readFlag(packet)) {
        player.nitroActive = v->value;
        sendPlayerNitro(id, v->value);
    }
}

void onPlayerDisabled(Player& player, int16_t id, sf::Packet& packet)
{
    if (const auto v = wire::readFlag(packet)) {
        player.disabledReceived = v->value;
        sendPlayerDisabled(id, v->value);
    }
}

void onUseItem(Player& player, sf::Packet& packet)
{
    if (const auto v = wire::readUseItem(packet))
        useItem(player, v->item);
}

void onLeave(int16_t id, sf::Packet& packet)
{
    if (wire::readNoFields(packet)) {
        // PlayerLeft goes to the others before the player is removed, while its id is still in
        // use.
        sendFields(PacketDestination::AllClients, PacketType::PlayerLeft, id, id);
        removeDisconnectedPlayer(id);
    }
}

void onRespawnRequest(Player& player, sf::Packet& packet)
{
    if (wire::readNoFields(packet))
        respawn(player);
}

void onFireWeapon(int16_t id, sf::Packet& packet, const wire::MapArea& area)
{
    if (const auto v = wire::readFireWeapon(packet, area)) {
        // The shot's owner is always the sender, whatever the packet names.
        fireWeapon(v->weapon, {.origin = v->origin,
                               .angle = v->angleDegrees * wireRadiansPerDegree,
                               .ownerId = id,
                               .targetId = v->targetId,
                               .inherited = v->inherited});
    }
}

void onDebrisRequest(sf::Packet& packet, const wire::MapArea& area)
{
    // The burst is passed on as read, with no owner attached.
    if (const auto v = wire::readDebris(packet, area))
        reportDebrisBurst(*v);
}

void onChatRequest(int senderIndex, int16_t id, sf::Packet& packet)
{
    if (const auto v = wire::readText(packet)) {
        printChatLine(senderIndex, v->text);
        // -1 is passed as excludeId rather than the sender's id, unlike the relays above.
        sendFields(PacketDestination::AllClients, PacketType::ChatMessage, -1, id, v->text);
    }
}

void onClientPing(const Player& player, int16_t id, sf::Packet& packet)
{
    if (const auto v = wire::readFlag(packet)) {
        if (v->value)
            kv::printMessage("Received a ping from " + player.name);
        // The reply carries back the flag as received, whether it is true or false; only a true
        // flag is printed.
        sendFields(id, PacketType::ServerPingReply, -1, v->value);
    }
}

void onClientPingReply(const Player& player, sf::Packet& packet)
{
    if (const auto v = wire::readFlag(packet); v && v->value)
        kv::printMessage("Received a ping reply from " + player.name);
}

// A known sender's packet, by its type.
void dispatch(PacketType type, sf::Packet& packet, int senderIndex)
{
    // senderIndex indexes game.players, as found by findPlayerByAddress in takeFromClient.
    Player& player = *game.players[senderIndex];
    const auto id = static_cast<int16_t>(player.playerId);
    // Computed once per packet for the handlers that read positions.
    const wire::MapArea area = loadedMapArea();
    switch (type) {
    case PacketType::PlayerX: onPlayerCoordinate(player, id, packet, area, wire::Axis::X); break;
    case PacketType::PlayerY: onPlayerCoordinate(player, id, packet, area, wire::Axis::Y); break;
    case PacketType::PlayerAngle: onPlayerAngle(player, id, packet); break;
    case PacketType::PlayerSpeed: onPlayerSpeed(player, id, packet); break;
    case PacketType::PlayerNitro: onPlayerNitro(player, id, packet); break;
    case PacketType::PlayerDisabled: onPlayerDisabled(player, id, packet); break;
    case PacketType::UseItem: onUseItem(player, packet); break;
    case PacketType::Leave: onLeave(id, packet); break;
    case PacketType::RespawnRequest: onRespawnRequest(player, packet); break;
    case PacketType::FireWeapon: onFireWeapon(id, packet, area); break;
    case PacketType::DebrisRequest: onDebrisRequest(packet, area); break;
    case PacketType::ChatRequest: onChatRequest(senderIndex, id, packet); break;
    case PacketType::ClientPing: onClientPing(player, id, packet); break;
    case PacketType::ClientPingReply: onClientPingReply(player, packet); break;
    // Any other type is passed to handleTextLine.
    default: handleTextLine(type, packet);
    }
}

// One datagram: a join, or a known sender's packet. Nothing here ends a server's game.
bool takeFromClient(const NetAddress& from, sf::Packet& packet)
{
    // A packet without a readable type is dropped.
    const std::optional<PacketType> type = readPacketType(packet);
    if (!type)
        return true;
    // A join is answered whole here; a refused one is no unknown sender to report.
    if (*type == PacketType::ConnectRequest) {
        handleJoin(packet, from);
        return true;
    }
    const int sender = findPlayerByAddress(from);
    // A non-join packet from an address with no player is reported and dropped.
    if (sender < 0) {
        reportUnknownSender(from);
        return true;
    }
    // lastHeard is refreshed before dispatch, so a packet its reader then refuses still counts as
    // hearing from the sender.
    netGame.peers[game.players[sender]->playerId].lastHeard = netClockSeconds();
    dispatch(*type, packet, sender);
    // Every path returns true, so no single datagram stops receivePackets.
    return true;
}

} // namespace

bool serverReceive()
{
    // Takes at most maxPacketsPerReceive datagrams in one call, each through takeFromClient.
    return receivePackets(maxPacketsPerReceive, takeFromClient);
}

} // namespace tvl
