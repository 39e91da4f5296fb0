/*
 * Turns outgoing game data into sf::Packet datagrams and routes them by role and destination.
 * Builders start each packet with makePacket's i32 type, then append fields in the order their
 * readers take them. relay and the sendPlayer* helpers do the same for one player's fields.
 * Everything goes through sendPacket, which picks the server, every client or one player, and then
 * through sendPacketWithRetries, which holds sendMutex around the transport's send.
 * sendEventPackets walks a step's events and hands each to its type's sender, which checks the
 * role and game type before building anything.
 */
#include "net/Packets.h"

#include "core/Hash.h"
#include "core/MessagePrint.h"
#include "net/Network.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"

#include <mutex>
#include <string>

namespace tvl {

// The socket layer every send goes through. While it is null, each attempt fails, and
// sendPacketWithRetries prints its failure line after the last attempt.
Transport* netTransport = nullptr;

namespace {

// Held around each socket send, its retries and its failure line.
std::mutex sendMutex;

// Looks the player up in netGame.peers by its ID. The static default stands for a player with no
// peer entry, and because it is static, the returned reference stays valid after the call.
const NetAddress& addressOf(const Player& player)
{
    static const NetAddress none;
    const auto found = netGame.peers.find(player.playerId);
    return found == netGame.peers.end() ? none : found->second.address;
}

void sendToPlayer(const Player& player, sf::Packet& packet)
{
    // Three attempts, as for every datagram; the loop runs them back to back with no wait between
    // them.
    sendPacketWithRetries(addressOf(player), packet, 3);
}

void sendToServer(sf::Packet& packet)
{
    sendPacketWithRetries(netGame.serverAddress, packet, 3);
}

void sendToAllClients(sf::Packet& packet, int16_t excludeId)
{
    const Player* local = localPlayer();
    // When no local player resolves, 65535 stands for it, so only a player with that ID is left
    // out as local.
    uint16_t localId = 65535;
    if (local) {
        localId = local->playerId;
    } else {
        kv::printError("sendPacket: Cannnot resolve local server player");
    }
    // Example: players 0, 3 and 5, local player 0, excludeId 3. Player 0 is skipped as local, 3 as
    // excluded, and only 5 gets the packet.
    for (const auto& player : game.players) {
        // -1 is compared as it came, so it never stands for the ID 65535.
        if (excludeId != -1 && player->playerId == static_cast<uint16_t>(excludeId))
            continue;
        if (player->playerId != localId)
            sendToPlayer(*player, packet);
    }
}

void writeColour(sf::Packet& packet, Colour colour)
{
    packet << colour.r << colour.g << colour.b;
}

void writeVector(sf::Packet& packet, const sf::Vector2f& v)
{
    packet << v.x << v.y;
}

// One packet of type with fields, to every client but exclude.
template <typename... Fields>
void relay(PacketType type, int16_t excludeId, const Fields&... fields)
{
    // The fold after this line writes each field with its own operator<<, left to right, so an
    // int16_t goes as two bytes and a float as four. Callers must pass the exact types the
    // matching reader takes.
    sf::Packet packet = makePacket(type);
    (packet << ... << fields);
    sendPacket(PacketDestination::AllClients, type, packet, excludeId);
}

} // namespace

sf::Packet makePacket(PacketType type)
{
    sf::Packet packet;
    // The cast makes the Int32 overload write the type, so the receiver's first read takes exactly
    // four bytes.
    packet << static_cast<int32_t>(type);
    return packet;
}

sf::Packet makeConnectRequest(const wire::ConnectRequest& fields)
{
    sf::Packet packet = makePacket(PacketType::ConnectRequest);
    packet << fields.name;
    // Only r, g and b go out; the reader gives the colour alpha 255.
    writeColour(packet, fields.colour);
    return packet;
}

sf::Packet makeConnectAccepted(const wire::ConnectAccepted& fields)
{
    sf::Packet packet = makePacket(PacketType::ConnectAccepted);
    packet << fields.mapFile << fields.tokensCount << fields.skillLevel << fields.itemsDensity;
    return packet;
}

sf::Packet makeFireWeapon(const wire::FireWeapon& fields)
{
    sf::Packet packet = makePacket(PacketType::FireWeapon);
    packet << static_cast<int32_t>(fields.weapon);
    writeVector(packet, fields.origin);
    packet << fields.angleDegrees;
    writeVector(packet, fields.inherited);
    packet << fields.targetId;
    return packet;
}

sf::Packet makeWeaponFired(const wire::WeaponFired& fields)
{
    sf::Packet packet = makePacket(PacketType::WeaponFired);
    packet << static_cast<int32_t>(fields.weapon) << fields.projectileId;
    writeVector(packet, fields.origin);
    packet << fields.angleDegrees;
    writeVector(packet, fields.inherited);
    // The u16 owner is written as an i16, the same two bytes as every other player ID on the wire.
    packet << static_cast<int16_t>(fields.ownerId) << fields.targetId;
    return packet;
}

sf::Packet makePlaySound(const wire::PlaySound& fields)
{
    sf::Packet packet = makePacket(PacketType::PlaySound);
    packet << fields.soundName;
    writeVector(packet, fields.position);
    packet << fields.voice << fields.volume << fields.pitch;
    return packet;
}

void sendPacket(int destination, PacketType type, sf::Packet& packet, int16_t excludeId)
{
    // The role is read on each call, so a send follows whatever role the program holds at that
    // moment.
    const bool server = program.netRole == ServerRole;
    switch (destination) {
    case PacketDestination::Everyone:
        if (server)
            sendToAllClients(packet, excludeId);
        else
            sendToServer(packet);
        return;
    case PacketDestination::Server:
        if (server)
            kv::printMessage("Server attempted to send a packet to itself!");
        else
            sendToServer(packet);
        return;
    case PacketDestination::AllClients:
        if (server)
            sendToAllClients(packet, excludeId);
        else
            kv::printMessage("Client attempted to send a packet to all other clients");
        return;
    // Any other value is taken as a player ID. A negative value other than the three named
    // destinations, such as -4, matches no player because IDs run 0..65535, and so it ends in the
    // error line.
    default:
        for (const auto& player : game.players) {
            // The first player with that ID gets the packet, and the search stops there.
            if (player->playerId == destination) {
                sendToPlayer(*player, packet);
                return;
            }
        }
        kv::printError("Packet's destination player ID is invalid " + std::to_string(destination) +
                       " (packet type " + std::to_string(static_cast<int32_t>(type)) + ")");
    }
}

bool sendPacketWithRetries(const NetAddress& to, sf::Packet& packet, int attempts)
{
    // This check comes before the lock, so a target without an address neither waits on the mutex
    // nor holds it.
    if (!to.address)
        return false;
    std::lock_guard<std::mutex> lock(sendMutex);
    // With attempts at 0 or below nothing is sent, and the failure line is still printed with that
    // count.
    for (int i = 0; i < attempts; ++i) {
        if (netTransport &&
            netTransport->send(packet.getData(), packet.getDataSize(), *to.address, to.port) == sf::Socket::Done)
            return true;
    }
    kv::printMessage("Failed to send packet to " + to.address->toString() + " after " +
                     std::to_string(attempts) + " attempts");
    return false;
}

int findPlayerByAddress(const NetAddress& from)
{
    // Returns a list index, not a player ID. A player with no peer entry is compared as
    // addressOf's default address.
    for (std::size_t i = 0; i < game.players.size(); ++i)
        if (addressOf(*game.players[i]) == from)
            return static_cast<int>(i);
    return -1;
}

void sendPlayerX(int16_t playerId, float x)
{
    // playerId is passed twice: once as excludeId, so that player's own client is skipped, and
    // once as the first field.
    relay(PacketType::RemotePlayerX, playerId, playerId, x);
}

void sendPlayerY(int16_t playerId, float y)
{
    relay(PacketType::RemotePlayerY, playerId, playerId, y);
}

void sendPlayerAngle(int16_t playerId, float radians)
{
    // Radians become degrees for the wire; for example, 1.5708 rad goes out as about 90.0.
    relay(PacketType::RemotePlayerAngle, playerId, playerId, radians * wireDegreesPerRadian);
}

void sendPlayerSpeed(int16_t playerId, float speed)
{
    relay(PacketType::RemotePlayerSpeed, playerId, playerId, speed);
}

void sendPlayerNitro(int16_t playerId, bool active)
{
    relay(PacketType::RemotePlayerNitro, playerId, playerId, active);
}

void sendPlayerDisabled(int16_t playerId, bool disabled)
{
    relay(PacketType::RemotePlayerDisabled, playerId, playerId, disabled);
}

void sendPlayerUsedItem(int16_t playerId, ItemType item)
{
    relay(PacketType::PlayerUsedItem, playerId, playerId, static_cast<int32_t>(item));
}

void sendPlayerState(int16_t playerId, int32_t netTag)
{
    relay(PacketType::PlayerValue, playerId, playerId, netTag);
}

void sendPlayerTokens(int16_t playerId, int16_t tokens)
{
    // excludeId is -1, so the player whose tokens changed receives the packet too.
    relay(PacketType::PlayerTokens, -1, playerId, tokens);
}

void sendDronePosition(int16_t playerId, float x, float y)
{
    relay(PacketType::DronePosition, -1, playerId, x, y);
}

void sendDroneAngle(int16_t playerId, float radians)
{
    relay(PacketType::DroneAngle, -1, playerId, radians * wireDegreesPerRadian);
}

void sendPickupAdded(int destination, int32_t id, float x, float y, int32_t type)
{
    sf::Packet packet = makePacket(PacketType::PickupAdded);
    packet << id << x << y << type;
    // Any destination sendPacket accepts works here, a single player ID included.
    sendPacket(destination, PacketType::PickupAdded, packet, -1);
}

void sendTextLine(const std::string& line)
{
    sf::Packet packet = makePacket(PacketType::TextLine);
    packet << line;
    // On a server, Everyone means every client; on a client, it means the server.
    sendPacket(PacketDestination::Everyone, PacketType::TextLine, packet, -1);
}

void sendClientPing(bool wantReply)
{
    sf::Packet packet = makePacket(PacketType::ClientPing);
    packet << wantReply;
    // On a server this only prints the self-send message.
    sendPacket(PacketDestination::Server, PacketType::ClientPing, packet, -1);
}

namespace {

void sendToEveryClient(PacketType type, sf::Packet& packet)
{
    sendPacket(PacketDestination::AllClients, type, packet, -1);
}

sf::Packet soundPacket(uint32_t soundName, float x, float y)
{
    // Every event sound goes out with an empty voice, volume 1 and pitch 1.
    return makePlaySound({soundName, {x, y}, std::string(), 1.0f, 1.0f});
}

// ---- One sender an event type ----
// The checks are those of the machine that reported the event: some ask only for the role.

bool isServer()
{
    return program.netRole == ServerRole;
}

bool isMultiplayer()
{
    return game.gameType == MultiplayerGame;
}

int16_t wireId(const GameEvent& event)
{
    // Narrowed to the i16 that the relay senders take as both excludeId and the ID field.
    return static_cast<int16_t>(event.playerId);
}

void sendSound(const GameEvent& event)
{
    // A soundName of 0 means the event carries no sound to send.
    if (isServer() && event.soundName != 0) {
        sf::Packet packet = soundPacket(event.soundName, event.x, event.y);
        sendToEveryClient(PacketType::PlaySound, packet);
    }
}

void sendItemUsed(const GameEvent& event)
{
    if (!isMultiplayer())
        return;
    if (isServer()) {
        // The server relays the use to every client except the user's; a client instead reports
        // the item to the server.
        sendPlayerUsedItem(wireId(event), static_cast<ItemType>(event.item));
        return;
    }
    sf::Packet packet = makePacket(PacketType::UseItem);
    packet << event.item;
    sendPacket(PacketDestination::Server, PacketType::UseItem, packet, -1);
}

void sendPickupAddedEvent(const GameEvent& event)
{
    if (isMultiplayer() && isServer())
        sendPickupAdded(PacketDestination::AllClients, event.pickupId, event.x, event.y, event.item);
}

void sendPickupTaken(const GameEvent& event)
{
    // There is no role check here. On a client, sendToEveryClient only prints the AllClients
    // message.
    if (!isMultiplayer())
        return;
    sf::Packet packet = makePacket(PacketType::ItemPickedUp);
    packet << wireId(event) << event.pickupId;
    sendToEveryClient(PacketType::ItemPickedUp, packet);
}

void sendPickupRemoved(const GameEvent& event)
{
    if (!(isMultiplayer() && isServer()))
        return;
    sf::Packet packet = makePacket(PacketType::PickupRemoved);
    packet << event.pickupId;
    sendToEveryClient(PacketType::PickupRemoved, packet);
}

void sendTokenTaken(const GameEvent& event)
{
    if (!isMultiplayer())
        return;
    sendPlayerTokens(wireId(event), static_cast<int16_t>(event.count));
    // Hashed once, on the first token taken, then reused.
    static const uint32_t upHash = kv::hashName("up");
    for (const auto& other : game.players) {
        // Players this machine controls are left out; every other player gets its own PlaySound,
        // addressed by ID.
        if (isLocallyControlled(other->playerId))
            continue;
        sf::Packet packet = soundPacket(upHash, event.x, event.y);
        sendPacket(other->playerId, PacketType::PlaySound, packet, -1);
    }
}

void sendTokenMoved(const GameEvent& event)
{
    if (!(isMultiplayer() && isServer()))
        return;
    sf::Packet packet = makePacket(PacketType::TokenPosition);
    packet << event.x << event.y;
    sendToEveryClient(PacketType::TokenPosition, packet);
}

void sendWeaponFired(const GameEvent& event)
{
    if (!isMultiplayer())
        return;
    const sf::Vector2f origin(event.x, event.y), inherited(event.vx, event.vy);
    const auto weapon = static_cast<WeaponType>(event.item);
    // The event holds radians; the wire carries degrees.
    const float degrees = event.angle * wireDegreesPerRadian;
    if (isServer()) {
        sf::Packet packet =
            makeWeaponFired({weapon, event.projectileId, origin, degrees, inherited, event.playerId, event.targetId});
        sendToEveryClient(PacketType::WeaponFired, packet);
    } else {
        sf::Packet packet = makeFireWeapon({weapon, origin, degrees, inherited, event.targetId});
        sendPacket(PacketDestination::Server, PacketType::FireWeapon, packet, -1);
    }
}

void sendProjectileRemoved(const GameEvent& event)
{
    if (!(isMultiplayer() && isServer()))
        return;
    sf::Packet packet = makePacket(PacketType::ProjectileRemoved);
    packet << event.projectileId;
    sendToEveryClient(PacketType::ProjectileRemoved, packet);
}

void sendPlayerHit(const GameEvent& event)
{
    if (!(isMultiplayer() && isServer()))
        return;
    sf::Packet packet = makePacket(PacketType::PlayerHit);
    packet << event.item << event.vx << event.vy;
    // Sent by ID to the hit player only, with the fields item, vx and vy.
    sendPacket(event.playerId, PacketType::PlayerHit, packet, -1);
}

void sendDebris(const GameEvent& event)
{
    if (!isMultiplayer())
        return;
    // A server tells every client what it made; a client asks the server to make it.
    const bool server = isServer();
    const PacketType type = server ? PacketType::Debris : PacketType::DebrisRequest;
    sf::Packet packet = makePacket(type);
    const DebrisFields& d = event.debris;
    writeVector(packet, d.position);
    writeVector(packet, d.velocity);
    writeVector(packet, d.size);
    writeVector(packet, d.maxSize);
    // The colour goes as four bytes, alpha included, unlike writeColour's three. The whole field
    // order must match readDebris.
    packet << d.colour.r << d.colour.g << d.colour.b << d.colour.a << d.growthRate << d.alphaScale;
    sendPacket(server ? PacketDestination::AllClients : PacketDestination::Server, type, packet, -1);
}

void sendDroneState(const GameEvent& event)
{
    // Only the role is checked here, not the game type.
    if (!isServer())
        return;
    sf::Packet packet = makePacket(PacketType::DroneState);
    packet << wireId(event) << event.active;
    sendToEveryClient(PacketType::DroneState, packet);
}

void sendEventPacket(const GameEvent& event)
{
    // The switch has no default case. The last four event types listed make no packet.
    switch (event.type) {
    case GameEventType::Sound: sendSound(event); break;
    case GameEventType::ItemUsed: sendItemUsed(event); break;
    case GameEventType::PickupAdded: sendPickupAddedEvent(event); break;
    case GameEventType::PickupTaken: sendPickupTaken(event); break;
    case GameEventType::PickupRemoved: sendPickupRemoved(event); break;
    case GameEventType::TokenTaken: sendTokenTaken(event); break;
    case GameEventType::TokenMoved: sendTokenMoved(event); break;
    case GameEventType::WeaponFired: sendWeaponFired(event); break;
    case GameEventType::ProjectileRemoved: sendProjectileRemoved(event); break;
    case GameEventType::PlayerHit: sendPlayerHit(event); break;
    case GameEventType::Debris: sendDebris(event); break;
    case GameEventType::DroneState: sendDroneState(event); break;
    // Shown or heard here only; a relayed debris burst comes with a Debris event.
    case GameEventType::NitroSound:
    case GameEventType::ServerSound:
    case GameEventType::Smoke:
    case GameEventType::DebrisBurst: break;
    }
}

} // namespace

void sendEventPackets(const GameEventList& events)
{
    // Events are handled in list order, so a step's packets leave in the order its events were
    // listed.
    for (const GameEvent& event : events)
        sendEventPacket(event);
}

} // namespace tvl
