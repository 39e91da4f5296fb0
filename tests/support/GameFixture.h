#pragma once
// A fresh single-player game on a 100 x 100 tile map with a fresh session over it, for the
// tests of the game as the session runs it (SimFixture.h for the rules alone).
#include "frontend/Game.h"
#include "frontend/GameSession.h"
#include "support/SimFixture.h"
#include "ui/Hints.h"

#include <gtest/gtest.h>

namespace gametest {

inline void resetGameState()
{
    resetSimState();
    tvl::session = tvl::GameSession{};
    kv::hints.clear();
}

inline void endGameState()
{
    endSimState();
    tvl::session = tvl::GameSession{};
}

// Each test starts on resetGameState and ends on endGameState.
class FreshGame : public ::testing::Test {
protected:
    void SetUp() override { resetGameState(); }
    void TearDown() override { endGameState(); }
};

} // namespace gametest
