#pragma once
// A fresh single-player game record on a 100 x 100 tile map, for the tests of the rules and of
// the layers above them that need no session: the simulation's state alone.
#include "core/Messages.h"
#include "sim/GameRules.h"
#include "sim/GameSettings.h"
#include "sim/GameState.h"
#include "sim/Map.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "sim/Projectiles.h"

#include <gtest/gtest.h>

namespace gametest {

inline void useMap(int widthTiles, int heightTiles)
{
    tvl::program.loadedMap.mapWidth = widthTiles;
    tvl::program.loadedMap.mapHeight = heightTiles;
    tvl::program.loadedMap.mapWorldSize = sf::Vector2f(widthTiles * 16.0f, heightTiles * 16.0f);
}

inline void resetSimState()
{
    using namespace tvl;
    game = GameState{};
    game.gameType = SinglePlayerGame;
    program = ProgramState{};
    kv::messageList.clear();
    useMap(100, 100);
}

inline void endSimState()
{
    // The game's end tells what its shot lines left out, so the next test's log starts clean.
    tvl::reportLeftOutShotLines(true);
    tvl::game = tvl::GameState{};
    tvl::program.netRole = tvl::NoNetRole;
}

// Each test starts on resetSimState and ends on endSimState.
class FreshSim : public ::testing::Test {
protected:
    void SetUp() override { resetSimState(); }
    void TearDown() override { endSimState(); }
};

} // namespace gametest
