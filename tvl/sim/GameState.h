#pragma once
// The state of the game in progress, in one record: what was started, the flags the rules
// read, the players, the pickups, the token, the projectiles, the physics world and its
// carried-over time, what the last step did and how many shot lines the log has taken. A new
// game (and a test) starts from a fresh record: game = GameState{}; what outlives a game is
// program (ProgramState.h). Main thread only.
#include "core/RateLimiter.h"
#include "core/Random.h"
#include "sim/GameEvents.h"
#include "sim/GameSettings.h"
#include "sim/Physics.h"
#include "sim/Projectiles.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tvl {

class Player;

enum GameType : int32_t {
    NoGame = 0,
    SinglePlayerGame = 1,
    MultiplayerGame = 2,
};

struct Pickup {
    int32_t id = 0;           // 0 .. 999999
    float x = 0.0f, y = 0.0f; // world pixels
    float angle = 0.0f;       // radians; spins while drawn
    int32_t type = 0;         // ItemType; other values give no item
};

struct Token {
    bool present = false;
    float x = 0.0f, y = 0.0f; // world pixels
    float angle = 0.0f;       // radians
};

// A generator of the rules' own, started from seed (the framework's seeded modes do the same).
inline kv::Pcg32 seededRandom(uint64_t seed)
{
    kv::Pcg32 random;
    random.seed(seed, seed + 12);
    return random;
}

struct GameState {
    // First, so that an assignment lets the old world go while the old players still exist to
    // be detached from it (members are assigned in order); destroyed last, after the players.
    PhysicsWorld physicsWorld;

    int32_t gameType = NoGame;
    bool paused = false;
    bool gameEnded = false; // the frame loop ends after this frame
    // Seconds of frames since the game was set up, paused ones too (stepGame adds each frame's
    // time): the rules' own clock, for what they log at most so often.
    double time = 0.0;

    // What the game was started with; the HUD, the driving model and the game-over window
    // read it.
    GameStartSettings roundSettings;

    // In the order they were added; at most maxPlayers (Player.h).
    std::vector<std::shared_ptr<Player>> players;
    // The player this machine drives, -1 for none.
    int localPlayerIndex = -1;
    // In creation order.
    std::vector<Pickup> pickups;
    Token token;
    // In firing order.
    std::vector<Projectile> projectiles;

    // Every roll of the rules (where the token, the pickups and the players are placed, the
    // pickups' types, the computer player's decisions): setUpGame seeds it afresh, a test or a
    // benchmark with seededRandom to replay a game (with the same inputs, frame times and ticks).
    kv::Pcg32 random = seededRandom(1);

    // What the simulation did since the frame loop last turned it into sounds and packets.
    GameEventList events;

    // Frame time not yet stepped, in seconds (stepPhysics, Physics.h).
    float physicsAccumulator = 0.0f;
    // The log's lines of shots made and hits decided: a few a second of game.time, with a count
    // of those left out (Projectiles.h).
    kv::RateLimiter shotLines{shotLinesPerSecond, 1.0};
    kv::RateLimiter hitLines{shotLinesPerSecond, 1.0};
};

extern GameState game;

} // namespace tvl
