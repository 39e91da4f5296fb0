#pragma once
// The game's rules over the record game (GameState.h): the token and the pickups (where they
// go and how many a map holds), the player and pickup IDs, adding and placing players, a new
// game's pieces, a respawn, the win check, pause, and the step that runs a frame of them.
// Plain functions over the state, so they run without a window. Main thread only.
//
// Whether this machine runs the rules is simulatesGame (Player.h).
#include "sim/Colour.h"
#include "sim/GameState.h"
#include "sim/Items.h"
#include "sim/PlayerInput.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvl {

class Player;

// --- Pickups and the token ---

constexpr int32_t maxPickupId = 999999;
constexpr int32_t maxPickupCount = 5000;

// A uniformly random point at least margin pixels inside the loaded map (x in margin ..
// width - margin, likewise y, x drawn first from game.random); on a map narrower than two
// margins, its middle.
sf::Vector2f randomMapPosition(float margin);

// Moves the token to position (angle 0, present).
void placeToken(sf::Vector2f position);

// The next pickup ID: the counter advances and wraps to 0 beyond 999999.
int32_t nextPickupId();
// Appends a pickup (angle 0). id -1 takes nextPickupId and reports PickupAdded (a server tells
// its clients); any other id is kept (a client uses the server's IDs).
void addPickup(const sf::Vector2f& position, ItemType type, int id);
// On a simulating machine only (simulatesGame): a pickup at a random position 50 pixels inside
// the map, of a random type (0 .. 6, each equally likely), both from game.random. Elsewhere
// nothing.
void spawnRandomPickup();
// Removes pickups[index] (order kept) and reports PickupRemoved. An index outside the list is
// ignored.
void removePickup(int index);

// How many pickups a map of widthTiles x heightTiles holds at itemsDensity (0 None .. 4
// Ultra): (tiles / 10000, whole) x {1, 3, 6, 32}, clamped to 1 .. 5000. None gives 0; any
// other density gives the lower clamp, 1.
int pickupTargetFor(int itemsDensity, int64_t widthTiles, int64_t heightTiles);
// The same for roundSettings and the loaded map.
int pickupTarget();
// Spawns pickups until the list holds pickupTarget (simulating machine only).
void topUpPickups();

// --- Players ---

// The next player ID: a counter that starts at 500 and is never reset by a game; it advances
// and wraps to 0 above 999, so a run's first player gets 501.
uint16_t nextPlayerId();
// A client's own player carries this until the server names it: no ID on the wire is
// negative, so no packet can name it.
constexpr uint16_t unassignedPlayerId = 65535;
// Appends a player with that colour, name and flag, 0 tokens, radius half the larger side of
// the ship image and the next player ID that no player in the list holds. With 8 players
// already: "Too many players" (error) and null.
std::shared_ptr<Player> addPlayer(Colour colour, std::string name, bool isComputer);

// Where a vehicle is put on the map. Radians, as everywhere in memory.
struct SpawnPose {
    sf::Vector2f position;
    float angle = 0.0f;
};
// The heading of a vehicle put on the map: 0 .. 360 degrees from game.random.
float randomSpawnHeading();
// randomMapPosition(margin), then randomSpawnHeading: in that order from game.random.
SpawnPose randomSpawnPose(float margin);

// The players a new game of game.gameType starts with, in a list emptied first: the local
// player from program.gameSettings (index 0, netTag 0; on a client unassignedPlayerId until
// the server names it), and in single player the computer ("Computer", gameSettings.aiColour).
// A type that is no game adds none.
void addStartingPlayers();
// Each player in list order at randomSpawnPose(its radius), standing still, its drawn, stepped
// and received poses all there; the first (the local player) takes its physics body.
void placeStartingPlayers();
// A new game's pieces on the loaded map, after the physics world and the image sizes: the
// starting players added; on a simulating machine the token placed (half its image's width
// inside); the players placed; on a simulating machine pickupTarget pickups spawned. The rolls
// come from game.random in that order, so one seed sets up one game.
void setUpGamePieces();

// A respawn's pose: randomSpawnPose half the larger side of the ship image inside the map.
SpawnPose respawnPose();
// Puts the player at pose; netTag 0. Nothing else of it changes.
void respawnPlayer(Player& player, const SpawnPose& pose);

// --- The win check ---

// The IDs of the players whose tokens reach roundSettings.tokensCount, in list order (empty,
// without allocating, when nobody has).
std::vector<uint16_t> checkForWinners();

// --- Pause ---

// The Pause key: single player toggles paused; multiplayer prints "Cannot pause in
// multiplayer" and leaves the game running.
void pressPause();

// --- The step ---

// Advances the game by dt seconds of frame time, input being the local player's: game.time
// (paused or not); unless paused, the physics steps (the local player drives with input), the
// projectiles, and the token's and pickups' spin (160 degrees a second); the players in list
// order (Player::update); then the win check. It opens no window and reads no clock: what
// happened is left in game.events, and the result is checkForWinners'. The pickups' top-up is
// the session's once a tick (topUpPickups), so a replay gives the ticks as well as the inputs.
std::vector<uint16_t> stepGame(float dt, const PlayerInput& input);

} // namespace tvl
