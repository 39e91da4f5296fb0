#pragma once
// The vehicles' texture holders, kept by the drawing side beside the players by player ID: the
// world renderer makes one when it first wants it (a texture needs the window, so the rules never
// build one). Main thread only.
#include <cstddef>
#include <memory>

namespace kv {
struct GameTexture;
}

namespace tvl {

class Player;

// The holder of that player's vehicle texture (nothing loaded into it), made on the first call.
// One kept for a player who has gone, or under an ID another player holds now, is replaced.
kv::GameTexture& vehicleTexture(const std::shared_ptr<const Player>& player);
// Drops every holder whose player is no longer in game.players under that ID (the world draw
// does it each frame, so a player who left takes its texture along).
void dropLeftVehicleTextures();
// Drops every holder: the game's end.
void clearVehicleTextures();
// How many holders are kept.
size_t vehicleTextureCount();

} // namespace tvl
