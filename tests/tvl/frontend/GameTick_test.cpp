// The tick callback of a hosted game over the fake transport.
#include "tvl/net/NetFixture.h"

#include "frontend/GameLoop.h"
#include "sim/ProgramState.h"

using namespace tvl;
using namespace nettest;

namespace {

sf::Packet debrisRequest()
{
    sf::Packet packet = makePacket(PacketType::DebrisRequest);
    for (float field : {10.0f, 20.0f, 3.0f, -4.0f, 4.0f, 4.0f, 400.0f, 400.0f})
        packet << field;
    packet << sf::Uint8(250) << sf::Uint8(75) << sf::Uint8(25) << sf::Uint8(255) << 800.0f << 0.9f;
    return packet;
}

// A window over the game (the game-over window, the Escape question) runs ticks and no step: a
// client's bursts asked for meanwhile go on to the clients as they come, and the event list
// does not grow with them.
TEST_F(NetTest, TicksWithoutAStepTellTheirEventsOnAndKeepNone)
{
    hostWith(2);
    for (int tick = 0; tick < 50; tick++) {
        for (int i = 0; i < 10; i++)
            arrive(debrisRequest(), 2002);
        gameTick(1.0f / 30.0f);
        EXPECT_TRUE(game.events.empty()) << "tick " << tick;
        const std::vector<SentPacket> sent = takeSent();
        const auto relayed = std::count_if(sent.begin(), sent.end(), [](const SentPacket& p) {
            return p.type == PacketType::Debris;
        });
        EXPECT_EQ(relayed, 20) << "tick " << tick << ": both clients told of each burst";
    }
}

} // namespace
