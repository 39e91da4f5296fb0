/*
 * Tests hosting: startServer is given a bind function, and findMapIndex picks the starting map.
 * Before each case the fixture resets the game state and sets a nonzero server address. bindFree
 * records the port it was asked for and the server map set at that moment, so a test can check the
 * map was named before the bind. bindTaken records the same and then reports failure.
 */
#include "frontend/HostWindow.h"

#include "assets/GameAssets.h"
#include "sim/ProgramState.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class HostWindow : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { gametest::endGameState(); }

    void reset()
    {
        gametest::resetGameState();
        boundPort = -1;
        mapAtBind.clear();
        // Setting a nonzero address beforehand lets the launch test see that a successful start
        // clears it to NetAddress{}.
        tvl::netGame.serverAddress = tvl::NetAddress{sf::IpAddress(10, 0, 0, 1), 5911};
    }

    // What the fake socket saw.
    static inline int boundPort = -1;
    static inline std::string mapAtBind;
    // Plain functions are used because startServer takes a function pointer with no captures, so
    // what they saw is kept in static fields.
    static bool bindFree(uint16_t port)
    {
        boundPort = port;
        mapAtBind = tvl::program.gameSettings.serverMap;
        return true;
    }
    static bool bindTaken(uint16_t port) { return !bindFree(port); }
};

TEST_F(HostWindow, LaunchBindsTheLocalServerPortAfterNamingTheMap)
{
    tvl::program.gameSettings.localServerPort = 6123;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(tvl::startServer("Arena.map", bindFree));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(boundPort, 6123);
    EXPECT_EQ(mapAtBind, "Arena.map");
    EXPECT_EQ(tvl::program.netRole, tvl::ServerRole);
    EXPECT_EQ(tvl::netGame.serverAddress, tvl::NetAddress{});
}

// A taken port and one outside 1..65535 (never cut to 16 bits) both fail with the port named,
// leave no role, and keep the chosen map.
TEST_F(HostWindow, LaunchThatCannotBindReportsThePortAndLeavesNoRole)
{
    // A bound value of -1 means the bind function was never called. Port 70000 is refused before
    // binding, not cut to 16 bits, where it would become 70000 - 65536 = 4464.
    struct Case {
        int32_t port;
        bool (*bind)(uint16_t);
        int bound;
    } cases[] = {{6123, bindTaken, 6123}, {70000, bindFree, -1}, {0, bindFree, -1}};
    for (const Case& c : cases) {
        reset();
        tvl::program.gameSettings.localServerPort = c.port;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(tvl::startServer("Arena.map", c.bind));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Failed to start server on UDP port " + std::to_string(c.port)), std::string::npos) << log;
        EXPECT_EQ(boundPort, c.bound) << c.port;
        EXPECT_EQ(tvl::program.netRole, tvl::NoNetRole) << c.port;
        EXPECT_EQ(tvl::program.gameSettings.serverMap, "Arena.map") << c.port;
    }
}

// Returns the index of the named map, or 0 when the name is missing, empty, or the list is empty.
TEST_F(HostWindow, StartsAtTheMapLastHosted)
{
    std::vector<tvl::MapListEntry> maps(3);
    maps[0].mapFilename = "a.map";
    maps[1].mapFilename = "b.map";
    maps[2].mapFilename = "c.map";
    EXPECT_EQ(tvl::findMapIndex(maps, "c.map"), 2);
    EXPECT_EQ(tvl::findMapIndex(maps, "gone.map"), 0);
    EXPECT_EQ(tvl::findMapIndex(maps, ""), 0);
    EXPECT_EQ(tvl::findMapIndex({}, "a.map"), 0);
}

} // namespace
