// Adding and placing players, a new game's pieces, a respawn, the win check, pause and the step
// of the rules.
#include "sim/GameRules.h"

#include "core/Angle.h"
#include "core/Log.h"
#include "core/MessagePrint.h"
#include "core/Random.h"
#include "sim/Physics.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "sim/Projectiles.h"

#include <algorithm>

namespace tvl {

namespace {

constexpr float spinRadiansPerSecond = 160.0f * kv::degreesToRadians;

} // namespace

std::shared_ptr<Player> addPlayer(Colour colour, std::string name, bool isComputer)
{
    // The check comes before make_shared, so a full game allocates no player and leaves the ID
    // counter where it was.
    if (game.players.size() >= static_cast<size_t>(maxPlayers)) {
        kv::printError("Too many players");
        return nullptr;
    }
    auto player = std::make_shared<Player>();
    player->colour = colour;
    player->name = std::move(name);
    player->isComputer = isComputer;
    player->tokens = 0;
    player->radius = std::max(program.gameImageSizes.ship.x, program.gameImageSizes.ship.y) * 0.5f;
    // The counter wraps: after many joins it reaches IDs still in play.
    do {
        // Each try advances the shared counter, so IDs skipped because a player already holds them
        // are used up as well.
        player->playerId = nextPlayerId();
    } while (findPlayer(player->playerId));
    game.players.push_back(player);
    return player;
}

float randomSpawnHeading()
{
    return kv::wrapRadians(kv::randomFloat(game.random, 0.0f, 360.0f) * kv::degreesToRadians);
}

SpawnPose randomSpawnPose(float margin)
{
    const sf::Vector2f position = randomMapPosition(margin);
    return {position, randomSpawnHeading()};
}

void addStartingPlayers()
{
    clearPlayers();
    if (game.gameType != SinglePlayerGame && game.gameType != MultiplayerGame)
        return;
    if (auto local = addPlayer(program.gameSettings.playerColour, program.gameSettings.playerName, false)) {
        // Index 0 holds because clearPlayers emptied the list just before this add.
        game.localPlayerIndex = 0;
        local->netTag = 0;
        if (program.netRole == ClientRole)
            local->playerId = unassignedPlayerId;
    }
    if (game.gameType == SinglePlayerGame)
        addPlayer(program.gameSettings.aiColour, "Computer", true);
}

void placeStartingPlayers()
{
    const sf::Vector2f ship = program.gameImageSizes.ship;
    for (size_t i = 0; i < game.players.size(); ++i) {
        Player& p = *game.players[i];
        const SpawnPose pose = randomSpawnPose(p.radius);
        // All four copies of the position, and of the angle below, start equal, so none is left
        // holding a pose from before this placement.
        p.x = p.renderX = p.stepX = p.netTargetX = pose.position.x;
        p.y = p.renderY = p.stepY = p.netTargetY = pose.position.y;
        p.angle = p.renderAngle = p.stepAngle = p.netTargetAngle = pose.angle;
        p.speed = 0.0f;
        p.trailTimer = 0.0f;
        // Only index 0, the local player from addStartingPlayers, gets a physics body, sized from
        // the ship image.
        if (i == 0)
            createVehicleBody(p, pose.position.x, pose.position.y, pose.angle, ship.x, ship.y);
    }
}

void setUpGamePieces()
{
    addStartingPlayers();
    // The token is rolled before the players' poses, and the pickups after them. Reordering these
    // calls changes which game a given seed produces.
    if (simulatesGame())
        placeToken(randomMapPosition(program.gameImageSizes.token.x * 0.5f));
    placeStartingPlayers();
    if (simulatesGame()) {
        const int target = pickupTarget();
        for (int i = 0; i < target; ++i)
            spawnRandomPickup();
    }
}

SpawnPose respawnPose()
{
    return randomSpawnPose(std::max(program.gameImageSizes.ship.x, program.gameImageSizes.ship.y) * 0.5f);
}

void respawnPlayer(Player& player, const SpawnPose& pose)
{
    player.angle = pose.angle;
    player.x = pose.position.x;
    player.y = pose.position.y;
    // Speed, tokens and everything else on the player are left as they were.
    player.netTag = 0;
}

std::vector<uint16_t> checkForWinners()
{
    std::vector<uint16_t> winners;
    for (const auto& player : game.players)
        if (player->tokens >= game.roundSettings.tokensCount)
            winners.push_back(player->playerId);
    return winners;
}

void pressPause()
{
    if (game.gameType == SinglePlayerGame) {
        game.paused = !game.paused;
        kv::writeLog(game.paused ? "Game paused" : "Game resumed");
        return;
    }
    kv::printMessage("Cannot pause in multiplayer");
    // paused is set false rather than left as it was, so a multiplayer game cannot stay paused
    // through this key.
    game.paused = false;
}

std::vector<uint16_t> stepGame(float dt, const PlayerInput& input)
{
    // The time is added before the pause check, so paused frames count toward game.time too.
    game.time += dt;
    if (!game.paused) {
        stepPhysics(dt, localPlayer(), input);
        updateProjectiles(dt);
        if (game.token.present)
            game.token.angle = kv::wrapRadians(game.token.angle + dt * spinRadiansPerSecond);
        for (Pickup& pickup : game.pickups)
            pickup.angle = kv::wrapRadians(pickup.angle + dt * spinRadiansPerSecond);
    }
    // Players update outside the pause check, so Player::update runs on paused frames as well,
    // with the same input.
    for (const auto& player : game.players)
        player->update(dt, input);
    // Winners are checked on every step, paused or not.
    return checkForWinners();
}

} // namespace tvl
