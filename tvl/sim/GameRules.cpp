// Adding players, the win check, pause and the step of the rules.
#include "sim/GameRules.h"

#include "core/Angle.h"
#include "core/Log.h"
#include "core/MessagePrint.h"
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
        player->playerId = nextPlayerId();
    } while (findPlayer(player->playerId));
    game.players.push_back(player);
    return player;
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
    game.paused = false;
}

std::vector<uint16_t> stepGame(float dt, const PlayerInput& input)
{
    game.time += dt;
    if (!game.paused) {
        stepPhysics(dt, localPlayer(), input);
        updateProjectiles(dt);
        if (game.token.present)
            game.token.angle = kv::wrapRadians(game.token.angle + dt * spinRadiansPerSecond);
        for (Pickup& pickup : game.pickups)
            pickup.angle = kv::wrapRadians(pickup.angle + dt * spinRadiansPerSecond);
    }
    for (const auto& player : game.players)
        player->update(dt, input);
    return checkForWinners();
}

} // namespace tvl
