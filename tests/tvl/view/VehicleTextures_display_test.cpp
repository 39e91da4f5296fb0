// The vehicles' texture holders kept by player ID (a holder is a texture: GL, so a display): one
// per player, gone with the player, never handed to another player who takes the ID.
#include "support/GameFixture.h"

#include "graphics/Textures.h"
#include "view/VehicleTextures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tvl;

namespace {

class VehicleTexturesTest : public gametest::FreshGame {
protected:
    void TearDown() override
    {
        clearVehicleTextures();
        FreshGame::TearDown();
    }
    static std::shared_ptr<Player> join(uint16_t id)
    {
        auto p = std::make_shared<Player>();
        p->playerId = id;
        game.players.push_back(p);
        return p;
    }
};

TEST_F(VehicleTexturesTest, OnePerPlayerKeptWhileItPlays)
{
    const auto a = join(1), b = join(2);
    kv::GameTexture& first = vehicleTexture(a);
    EXPECT_EQ(&vehicleTexture(a), &first);
    EXPECT_NE(&vehicleTexture(b), &first);
    dropLeftVehicleTextures();
    EXPECT_EQ(vehicleTextureCount(), 2u);
    EXPECT_EQ(&vehicleTexture(a), &first);
}

TEST_F(VehicleTexturesTest, GoneWithThePlayerAndNeverPassedOnWithItsId)
{
    const struct {
        const char* name;
        void (*leave)();
    } ways[] = {
        {"erased", [] { erasePlayer(0); }},
        {"all cleared", [] { clearPlayers(); }},
        {"its ID changed", [] { game.players[0]->playerId = 9; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        clearPlayers();
        clearVehicleTextures();
        std::weak_ptr<Player> gone = join(1);
        vehicleTexture(gone.lock());
        way.leave();
        dropLeftVehicleTextures();
        EXPECT_EQ(vehicleTextureCount(), 0u);
    }

    // A newcomer under the ID of one who left, before any draw dropped the old holder.
    clearPlayers();
    const auto leaver = join(1);
    kv::GameTexture& old = vehicleTexture(leaver);
    old.width = 77;
    erasePlayer(0);
    const auto newcomer = join(1);
    EXPECT_EQ(vehicleTexture(newcomer).width, 0u);
    EXPECT_EQ(vehicleTextureCount(), 1u);
}

TEST_F(VehicleTexturesTest, TheGamesEndDropsThemAll)
{
    vehicleTexture(join(1));
    vehicleTexture(join(2));
    clearVehicleTextures();
    EXPECT_EQ(vehicleTextureCount(), 0u);
}

} // namespace
