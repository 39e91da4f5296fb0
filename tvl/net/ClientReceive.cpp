// The client's half of the network tick: the server's world applied to the local copy.
#include "core/MessagePrint.h"
#include "net/Network.h"
#include "net/NetworkInternal.h"
#include "platform/Ascii.h"
#include "sim/GameRules.h"
#include "sim/Items.h"
#include "sim/Player.h"

#include <algorithm>

namespace tvl {

namespace {

// Used for both ExistingPlayer and PlayerJoined, so a player announced both ways is still added
// only once. The player keeps the server's ID and tag.
void addRemotePlayer(const wire::PlayerInfo& info)
{
    // A duplicated datagram, or the ID of a player already here: one player per ID.
    if (findPlayer(info.id))
        return;
    // addPlayer can give back nothing; then no ID or tag is set.
    if (const auto player = addPlayer(info.colour, info.name, false)) {
        player->playerId = info.id;
        player->netTag = static_cast<uint32_t>(info.netTag);
    }
}

// Gives the local player the ID the server assigned. Without a local player, an error is printed
// and nothing changes.
void setLocalId(uint16_t id)
{
    Player* local = localPlayer();
    if (!local) {
        kv::printError("Unable to set local player ID, local player not found");
        return;
    }
    const Player* holder = findPlayer(id);
    // An ID another player already holds is refused, so two players never share one. The local
    // player's own ID sent again changes nothing.
    if (holder && holder != local)
        return;
    local->playerId = id;
}

// Linear search by pickup id. It gives -1 when no pickup has the id, and the callers treat -1 as
// unknown.
int pickupIndex(int32_t id)
{
    const auto found = std::find_if(game.pickups.begin(), game.pickups.end(),
                                    [id](const Pickup& pickup) { return pickup.id == id; });
    return found == game.pickups.end() ? -1 : static_cast<int>(found - game.pickups.begin());
}

// Hands the named pickup's item to the named player. When either is unknown, nothing happens.
void takePickup(const wire::ItemPickedUp& taken)
{
    Player* player = findPlayer(taken.playerId);
    const int index = pickupIndex(taken.pickupId);
    if (!player || index < 0)
        return;
    giveItem(*player, game.pickups[index]);
}

// Heard with the rules' own sounds (EventSounds.h); only a server tells its sounds on.
void reportServerSound(const wire::PlaySound& sound)
{
    // The server's sound is reported as a ServerSound event, with its name, position, voice,
    // volume and pitch as received.
    GameEvent event;
    event.type = GameEventType::ServerSound;
    event.soundName = sound.soundName;
    event.x = sound.position.x;
    event.y = sound.position.y;
    event.voice = sound.voice;
    event.volume = sound.volume;
    event.pitch = sound.pitch;
    reportEvent(event);
}

// ---- One handler a packet type ----
// A packet its reader refuses changes nothing; one naming a player nobody has is dropped
// silently. Positions are read within area, the loaded map.

void onYourPlayerId(sf::Packet& packet)
{
    // setLocalId refuses an ID that another player holds.
    if (const auto v = wire::readPlayerId(packet))
        setLocalId(v->id);
}

void onSpawnLocalPlayer(sf::Packet& packet, const wire::MapArea& area)
{
    // The server gives the position, but the heading is picked at random here. Without a local
    // player, the packet is dropped.
    if (const auto v = wire::readPose(packet, area); v && localPlayer())
        spawnPlayer(static_cast<int16_t>(localPlayer()->playerId), v->position, randomSpawnHeading());
}

void onPlaySound(sf::Packet& packet, const wire::MapArea& area)
{
    if (const auto v = wire::readPlaySound(packet, area))
        reportServerSound(*v);
}

// False for a server of another version: the game must end.
bool onServerVersion(sf::Packet& packet)
{
    // An unreadable version packet is ignored and the game goes on.
    const auto v = wire::readText(packet);
    if (!v)
        return true;
    // Compared, ignoring case, with this program's name and version. Any other text ends the game
    // and leaves the server's text in the notice.
    if (!kv::equalsIgnoreCase(v->text, kv::getAppNameAndVersion())) {
        netGame.notice = "Incorrect version, server is " + v->text;
        return false;
    }
    kv::printMessage("Client and server versions match: " + v->text);
    return true;
}

void onExistingPlayer(sf::Packet& packet)
{
    if (const auto v = wire::readExistingPlayer(packet))
        addRemotePlayer(*v);
}

// False once kicked: the network is down and the reason left for the player.
bool onKicked(sf::Packet& packet)
{
    // An unreadable kick is ignored and the game goes on.
    const auto v = wire::readText(packet);
    if (!v)
        return true;
    shutdownNetwork();
    netGame.notice = v->text;
    return false;
}

void onWeaponFired(sf::Packet& packet, const wire::MapArea& area)
{
    if (const auto v = wire::readWeaponFired(packet, area)) {
        // Angles come in degrees and are turned into radians. The projectile keeps the server's
        // id, which a later ProjectileRemoved uses to find it.
        fireWeapon(v->weapon, {.origin = v->origin,
                               .angle = v->angleDegrees * wireRadiansPerDegree,
                               .ownerId = static_cast<int16_t>(v->ownerId),
                               .targetId = v->targetId,
                               .id = v->projectileId,
                               .inherited = v->inherited});
    }
}

void onProjectileRemoved(sf::Packet& packet)
{
    if (const auto v = wire::readObjectId(packet))
        removeProjectile(v->id);
}

void onDroneState(sf::Packet& packet)
{
    // An unreadable packet or an unknown player drops the change.
    const auto v = wire::readPlayerFlag(packet);
    Player* p = v ? findPlayer(v->id) : nullptr;
    if (!p)
        return;
    p->droneActive = v->value;
    // Switching the drone on puts it at a fixed offset from the player, facing the player's way.
    // Switching it off leaves its position fields as they were.
    if (v->value) {
        p->droneX = p->x + droneOffsetX;
        p->droneY = p->y + droneOffsetY;
        p->droneAngle = p->angle;
    }
}

void onPlayerHit(sf::Packet& packet)
{
    // The hit always goes to the local player, with the weapon and velocity as given. With no
    // local player, the packet is dropped.
    if (const auto v = wire::readPlayerHit(packet); v && localPlayer())
        localPlayer()->hit(v->weapon, v->velocity);
}

void onDebris(sf::Packet& packet, const wire::MapArea& area)
{
    // Made by the server and told to every client: shown here, not told again.
    if (const auto v = wire::readDebris(packet, area))
        reportDebrisBurst(*v, false);
}

// RemotePlayerX and RemotePlayerY: a player driven here jumps there, another eases toward it.
void onRemotePlayerCoordinate(sf::Packet& packet, const wire::MapArea& area, wire::Axis axis)
{
    const auto v = wire::readPlayerCoordinate(packet, area, axis);
    Player* p = v ? findPlayer(v->id) : nullptr;
    if (!p)
        return;
    const bool isX = axis == wire::Axis::X;
    // A player this client drives takes the server's value as its position at once; any other
    // player gets it as the target it eases toward. For example, a RemotePlayerY about a remote
    // player changes only netTargetY.
    const bool drivenHere = isLocallyControlled(p->playerId);
    float& field = drivenHere ? (isX ? p->x : p->y) : (isX ? p->netTargetX : p->netTargetY);
    field = v->value;
}

void onRemotePlayerAngle(sf::Packet& packet)
{
    // Stored only as the player's target angle, converted from degrees to radians.
    if (const auto v = wire::readPlayerFloat(packet))
        if (Player* p = findPlayer(v->id))
            p->netTargetAngle = v->value * wireRadiansPerDegree;
}

void onRemotePlayerSpeed(sf::Packet& packet)
{
    // Speed, nitro and the disabled flag are written as received, with no easing.
    if (const auto v = wire::readPlayerFloat(packet))
        if (Player* p = findPlayer(v->id))
            p->speed = v->value;
}

void onRemotePlayerNitro(sf::Packet& packet)
{
    if (const auto v = wire::readPlayerFlag(packet))
        if (Player* p = findPlayer(v->id))
            p->nitroActive = v->value;
}

void onRemotePlayerDisabled(sf::Packet& packet)
{
    if (const auto v = wire::readPlayerFlag(packet))
        if (Player* p = findPlayer(v->id))
            p->disabledReceived = v->value;
}

void onPlayerUsedItem(sf::Packet& packet)
{
    if (const auto v = wire::readPlayerItem(packet)) {
        if (Player* p = findPlayer(v->id)) {
            // The item is taken from the player first, then its use is played.
            takeItem(*p, v->item);
            p->useItem(v->item);
        }
    }
}

void onPlayerValue(sf::Packet& packet)
{
    // Stored in netTag, the same field a join sets.
    if (const auto v = wire::readPlayerValue(packet))
        if (Player* p = findPlayer(v->id))
            p->netTag = static_cast<uint32_t>(v->value);
}

void onPlayerLeft(sf::Packet& packet)
{
    // removeDisconnectedPlayer keeps the player driven here.
    if (const auto v = wire::readPlayerId(packet))
        removeDisconnectedPlayer(static_cast<int16_t>(v->id));
}

void onPlayerSpawned(sf::Packet& packet, const wire::MapArea& area)
{
    // Only a player already known is spawned. The angle arrives in degrees and is passed on in
    // radians.
    if (const auto v = wire::readPlayerPose(packet, area); v && findPlayer(v->id))
        spawnPlayer(static_cast<int16_t>(v->id), v->pose.position, v->pose.angleDegrees * wireRadiansPerDegree);
}

void onPlayerJoined(sf::Packet& packet)
{
    if (const auto v = wire::readPlayerJoined(packet))
        addRemotePlayer(*v);
}

void onPlayerTokens(sf::Packet& packet)
{
    // The count is set as received, not added to.
    if (const auto v = wire::readPlayerTokens(packet))
        if (Player* p = findPlayer(v->id))
            p->tokens = v->tokens;
}

void onDronePosition(sf::Packet& packet, const wire::MapArea& area)
{
    if (const auto v = wire::readPlayerPoint(packet, area)) {
        if (Player* p = findPlayer(v->id)) {
            // The drone's position and angle are only targets; its drawn place is not set here.
            p->droneTargetX = v->position.x;
            p->droneTargetY = v->position.y;
        }
    }
}

void onDroneAngle(sf::Packet& packet)
{
    if (const auto v = wire::readPlayerFloat(packet))
        if (Player* p = findPlayer(v->id))
            p->droneTargetAngle = v->value * wireRadiansPerDegree;
}

void onTokenPosition(sf::Packet& packet, const wire::MapArea& area)
{
    const auto v = wire::readPoint(packet, area);
    if (!v)
        return;
    // The token is placed only when it is absent or somewhere else, so the same message again
    // changes nothing.
    const bool there = game.token.present && game.token.x == v->position.x && game.token.y == v->position.y;
    if (!there)
        placeToken(v->position);
}

void onPickupAdded(sf::Packet& packet, const wire::MapArea& area)
{
    // A pickup whose id is already here is not added again, so a duplicated datagram is harmless.
    if (const auto v = wire::readPickupAdded(packet, area); v && pickupIndex(v->id) < 0)
        addPickup(v->position, v->item, v->id);
}

void onPickupRemoved(sf::Packet& packet)
{
    if (const auto v = wire::readObjectId(packet))
        removePickup(pickupIndex(v->id));
}

void onItemPickedUp(sf::Packet& packet)
{
    if (const auto v = wire::readItemPickedUp(packet))
        takePickup(*v);
}

void onChatMessage(sf::Packet& packet)
{
    if (const auto v = wire::readChatMessage(packet))
        printChatLine(playerIndexOf(v->id), v->text);
}

void onServerPingReply(sf::Packet& packet)
{
    // Only a reply carrying true is printed; a false one is read and dropped.
    if (const auto v = wire::readFlag(packet); v && v->value)
        kv::printMessage("Recieved ping reply from server");
}

void onServerPing(sf::Packet& packet)
{
    const auto v = wire::readFlag(packet);
    if (!v)
        return;
    // Every readable ping gets a reply that echoes its flag. Only a true flag is also printed.
    if (v->value)
        kv::printMessage("Recieved ping request from server");
    sf::Packet reply = makePacket(PacketType::ClientPingReply);
    reply << v->value;
    sendPacket(PacketDestination::Server, PacketType::ClientPingReply, reply, -1);
}

// Returns false when the network game must end.
bool dispatch(PacketType type, sf::Packet& packet)
{
    // The loaded map's area is read once for each packet and handed to the handlers that read
    // positions.
    const wire::MapArea area = loadedMapArea();
    switch (type) {
    // Only the version and kick packets can end the game. Every other type, including those passed
    // on to handleTextLine, returns true.
    case PacketType::ServerVersion: return onServerVersion(packet);
    case PacketType::Kicked: return onKicked(packet);
    case PacketType::YourPlayerId: onYourPlayerId(packet); break;
    case PacketType::SpawnLocalPlayer: onSpawnLocalPlayer(packet, area); break;
    case PacketType::PlaySound: onPlaySound(packet, area); break;
    case PacketType::ExistingPlayer: onExistingPlayer(packet); break;
    case PacketType::WeaponFired: onWeaponFired(packet, area); break;
    case PacketType::ProjectileRemoved: onProjectileRemoved(packet); break;
    case PacketType::DroneState: onDroneState(packet); break;
    case PacketType::PlayerHit: onPlayerHit(packet); break;
    case PacketType::Debris: onDebris(packet, area); break;
    case PacketType::RemotePlayerX: onRemotePlayerCoordinate(packet, area, wire::Axis::X); break;
    case PacketType::RemotePlayerY: onRemotePlayerCoordinate(packet, area, wire::Axis::Y); break;
    case PacketType::RemotePlayerAngle: onRemotePlayerAngle(packet); break;
    case PacketType::RemotePlayerSpeed: onRemotePlayerSpeed(packet); break;
    case PacketType::RemotePlayerNitro: onRemotePlayerNitro(packet); break;
    case PacketType::RemotePlayerDisabled: onRemotePlayerDisabled(packet); break;
    case PacketType::PlayerUsedItem: onPlayerUsedItem(packet); break;
    case PacketType::PlayerValue: onPlayerValue(packet); break;
    case PacketType::PlayerLeft: onPlayerLeft(packet); break;
    case PacketType::PlayerSpawned: onPlayerSpawned(packet, area); break;
    case PacketType::PlayerJoined: onPlayerJoined(packet); break;
    case PacketType::PlayerTokens: onPlayerTokens(packet); break;
    case PacketType::DronePosition: onDronePosition(packet, area); break;
    case PacketType::DroneAngle: onDroneAngle(packet); break;
    case PacketType::TokenPosition: onTokenPosition(packet, area); break;
    case PacketType::PickupAdded: onPickupAdded(packet, area); break;
    case PacketType::PickupRemoved: onPickupRemoved(packet); break;
    case PacketType::ItemPickedUp: onItemPickedUp(packet); break;
    case PacketType::ChatMessage: onChatMessage(packet); break;
    case PacketType::ServerPingReply: onServerPingReply(packet); break;
    case PacketType::ServerPing: onServerPing(packet); break;
    default: handleTextLine(type, packet);
    }
    return true;
}

// One datagram: only the server's is read. False when the network game must end.
bool takeFromServer(const NetAddress& from, sf::Packet& packet)
{
    // A datagram from any other address is reported and skipped, and the game goes on.
    if (from != netGame.serverAddress) {
        reportUnknownSender(from);
        return true;
    }
    const std::optional<PacketType> type = readPacketType(packet);
    if (!type)
        return true;
    // ServerShutdown ends the game before the time last heard is updated.
    if (*type == PacketType::ServerShutdown)
        return false;
    // Any packet whose type can be read, of whatever type, counts as having heard from the server.
    netGame.serverHeardAt = netClockSeconds();
    return dispatch(*type, packet);
}

} // namespace

bool clientReceive()
{
    // Reads at most maxPacketsPerReceive datagrams, each through takeFromServer. A false result
    // means the network game must end.
    return receivePackets(maxPacketsPerReceive, takeFromServer);
}

} // namespace tvl
