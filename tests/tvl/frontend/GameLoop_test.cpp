// The close road's end of a game in progress (closing the window, a quit signal), over real
// UDP on 127.0.0.1: the other machines are told, and the log counts the last burst's shots.
#include "frontend/GameLoop.h"

#include "net/UdpTransport.h"
#include "sim/Projectiles.h"
#include "tvl/net/NetFixture.h"

#include <SFML/System/Sleep.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace tvl;

class GameQuitRoad : public nettest::NetTest {};

TEST_F(GameQuitRoad, TheOtherMachinesAreToldAndTheLastBurstCounted)
{
    const struct {
        const char* what;
        int32_t role;
        PacketType told; // what the other machine hears
        const char* line;
    } cases[] = {
        {"a server", ServerRole, PacketType::ServerShutdown, "Shutdown server"},
        {"a client", ClientRole, PacketType::Leave, "Disconnected from server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UdpTransport other;
        ASSERT_TRUE(other.bind(0, nettest::loopback));
        ASSERT_TRUE(bindServerSocket(0));
        program.netRole = c.role;
        game.gameType = MultiplayerGame;
        game.localPlayerIndex = 0;
        addPlayer(1, 0, "Me");
        if (c.role == ServerRole)
            addPlayer(2, other.localPort());
        else
            netGame.serverAddress = NetAddress{nettest::loopback, other.localPort()};
        // A burst of shots the log held lines of back, with no line after it.
        game.time = 7000.0 + (c.role == ServerRole ? 0.0 : 10.0);
        for (int i = 0; i < 8; ++i)
            fireWeapon(WeaponType::PulseCannon, {{100.0f, 100.0f}, 0.0f, 1, -1, 1000 * c.role + i, {}});

        const std::string log = logOf([] { endGameOnQuit(); });
        EXPECT_EQ(program.netRole, NoNetRole);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_NE(log.find("(3 lines like the last left out)"), std::string::npos) << log;

        sf::Packet packet;
        std::optional<PacketType> heard;
        for (int i = 0; i < 300 && !heard; ++i) {
            if (other.receive(packet)) {
                int32_t type = -1;
                if (packet >> type)
                    heard = static_cast<PacketType>(type);
            } else {
                sf::sleep(sf::milliseconds(10));
            }
        }
        EXPECT_EQ(heard, c.told);
        game.projectiles.clear();
    }
}

} // namespace
