/*
 * Tests the game-over window's helpers: the token bar's clamped fraction, and the rows built from
 * the players, which the title reads and the ranking reorders.
 */
#include "frontend/Game.h"
#include "frontend/GameOverWindow.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(GameOverWindow, BarFractionIsTokensOverTargetClampedAndFullWithoutTarget)
{
    struct Case {
        int32_t tokens, target;
        float fraction;
    };
    // For example 10/25 gives 0.4 and 1/500 gives 0.002; 30/25 clamps to 1 and -3/25 to 0; a
    // target of 0 or below gives a full bar.
    const Case cases[] = {
        {25, 25, 1.0f}, {10, 25, 0.4f}, {0, 25, 0.0f},  {30, 25, 1.0f},
        {-3, 25, 0.0f}, {0, 0, 1.0f},   {7, -5, 1.0f}, {1, 500, 0.002f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(tvl::tokenBarFraction(c.tokens, c.target), c.fraction) << c.tokens << "/" << c.target;
}

// Rows come in list order with the local mark; ranking puts the most tokens first and keeps
// every row, ties included.
TEST(GameOverWindow, RowsMarkTheLocalPlayerAndRankByTokens)
{
    gametest::resetGameState();
    const char* names[] = {"Ann", "Bob", "Cid", "Dee"};
    const int32_t tokens[] = {10, 25, 4, 25};
    for (int i = 0; i < 4; ++i)
        tvl::addPlayer(tvl::Colour(255, 0, 0), names[i], i != 2)->tokens = tokens[i];
    tvl::game.localPlayerIndex = 2;

    std::vector<tvl::GameOverRow> rows = tvl::gameOverRows();
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].name, names[i]);
        EXPECT_EQ(rows[i].tokens, tokens[i]);
        EXPECT_EQ(rows[i].local, i == 2) << names[i];
    }

    // Bob also has 25, but the index 3 alone decides the named winner.
    EXPECT_EQ(tvl::gameOverTitle(rows, 3), "Dee wins!") << "the index names the winner, not the tie";
    tvl::rankGameOverRows(rows);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].tokens, 25);
    EXPECT_EQ(rows[1].tokens, 25);
    // The sort is stable: Bob came before Dee in the list, so he stays first of the tie.
    EXPECT_EQ(rows[0].name, "Bob") << "a tie keeps list order";
    EXPECT_EQ(rows[1].name, "Dee");
    EXPECT_EQ(rows[2].name, "Ann");
    EXPECT_EQ(rows[3].name, "Cid");
    EXPECT_TRUE(rows[3].local) << "the mark travels with its row";
    gametest::endGameState();
}

} // namespace
