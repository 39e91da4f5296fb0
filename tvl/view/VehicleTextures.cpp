/*
 * Keeps one texture holder per player ID in a file-local map, each holder paired with a weak
 * reference to the player it was made for. vehicleTexture makes or replaces a holder on request.
 * dropLeftVehicleTextures removes holders whose player is gone or no longer in game.players under
 * that ID, and clearVehicleTextures empties the map.
 */
#include "view/VehicleTextures.h"

#include "graphics/Textures.h"
#include "sim/GameState.h"
#include "sim/Player.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace tvl {

namespace {

struct Holder {
    // Weak, so that a new player at a freed address is never taken for the one that left.
    std::weak_ptr<const Player> player;
    std::unique_ptr<kv::GameTexture> texture;
};

std::unordered_map<uint16_t, Holder> holders;

bool stillPlays(uint16_t playerId, const Holder& holder)
{
    const std::shared_ptr<const Player> player = holder.player.lock();
    return player && player->playerId == playerId
           && std::any_of(game.players.begin(), game.players.end(),
                          [&](const std::shared_ptr<Player>& p) { return p == player; });
}

} // namespace

kv::GameTexture& vehicleTexture(const std::shared_ptr<const Player>& player)
{
    Holder& holder = holders[player->playerId];
    // operator[] leaves an empty holder for a new ID. A holder whose player expired, or that was
    // made for another player under this ID, also gets a fresh texture.
    if (!holder.texture || holder.player.lock() != player) {
        holder.player = player;
        holder.texture = std::make_unique<kv::GameTexture>();
    }
    return *holder.texture;
}

void dropLeftVehicleTextures()
{
    std::erase_if(holders, [](const auto& entry) { return !stillPlays(entry.first, entry.second); });
}

void clearVehicleTextures()
{
    holders.clear();
}

size_t vehicleTextureCount()
{
    return holders.size();
}

} // namespace tvl
