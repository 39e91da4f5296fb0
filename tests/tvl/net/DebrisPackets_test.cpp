// Debris bursts over the fake transport: a client asks, the server shows them and tells every
// client, and what arrives at a client is shown there without going back.
#include "tvl/net/NetFixture.h"

#include "sim/ProgramState.h"

#include "support/Packets.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tvl;
using namespace nettest;

namespace {

using testsupport::next;

class DebrisPacketsTest : public NetTest {
protected:
    // What the step's events would show here, before they are sent and emptied.
    size_t shown() const
    {
        return static_cast<size_t>(std::count_if(game.events.begin(), game.events.end(), [](const GameEvent& e) {
            return e.type == GameEventType::DebrisBurst;
        }));
    }
    void sendEvents()
    {
        sendEventPackets(game.events);
        game.events.clear();
    }
    void burst(bool relay = true)
    {
        reportDebrisBurst({.position = {10.0f, 20.0f},
                           .velocity = {3.0f, -4.0f},
                           .size = {4.0f, 4.0f},
                           .maxSize = {400.0f, 400.0f},
                           .colour = {250, 75, 25, 255},
                           .growthRate = 800.0f,
                           .alphaScale = 0.9f},
                          relay);
    }
};

// The fields in their order on the wire.
void expectBurst(sf::Packet& p)
{
    for (float expected : {10.0f, 20.0f, 3.0f, -4.0f, 4.0f, 4.0f, 400.0f, 400.0f})
        EXPECT_EQ(next<float>(p), expected);
    for (int expected : {250, 75, 25, 255})
        EXPECT_EQ(next<sf::Uint8>(p), expected);
    EXPECT_EQ(next<float>(p), 800.0f);
    EXPECT_EQ(next<float>(p), 0.9f);
    EXPECT_TRUE(p.endOfPacket());
}

sf::Packet burstPacket(PacketType type, float maxSizeX, float growthRate)
{
    return packetOf(type, 10.0f, 20.0f, 3.0f, -4.0f, 4.0f, 4.0f, maxSizeX, 400.0f, sf::Uint8(250), sf::Uint8(75),
                    sf::Uint8(25), sf::Uint8(255), growthRate, 0.9f);
}

TEST_F(DebrisPacketsTest, AClientAsksTheServerAndMakesNothingItself)
{
    joinAs(4);
    burst();
    EXPECT_EQ(shown(), 0u);
    sendEvents();
    std::vector<SentPacket> sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, PacketType::DebrisRequest);
    EXPECT_EQ(sent[0].port, 2000);
    expectBurst(sent[0].fields);

    // The server's answer is shown here and not told again.
    arrive(burstPacket(PacketType::Debris, 400.0f, 800.0f), 2000);
    clientReceive();
    ASSERT_EQ(game.events.size(), 1u);
    EXPECT_EQ(shown(), 1u);
    EXPECT_EQ(game.events[0].debris.position, sf::Vector2f(10.0f, 20.0f));
    EXPECT_EQ(game.events[0].debris.colour, Colour(250, 75, 25, 255));
    EXPECT_EQ(game.events[0].debris.growthRate, 800.0f);
    sendEvents();
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(DebrisPacketsTest, AServerMakesWhatItAndItsClientsAskForAndTellsEveryClient)
{
    hostWith(2);
    burst();
    EXPECT_EQ(shown(), 1u);
    sendEvents();
    std::vector<SentPacket> sent = takeSent();
    ASSERT_EQ(sent.size(), 2u);
    for (SentPacket& p : sent) {
        EXPECT_EQ(p.type, PacketType::Debris);
        expectBurst(p.fields);
    }
    EXPECT_EQ(sent[0].port, 2002);
    EXPECT_EQ(sent[1].port, 2003);

    // A client's request, then two the server refuses: maxSize.x 0 and a NaN growth rate.
    arrive(burstPacket(PacketType::DebrisRequest, 400.0f, 800.0f), 2003);
    arrive(burstPacket(PacketType::DebrisRequest, 0.0f, 800.0f), 2002);
    arrive(burstPacket(PacketType::DebrisRequest, 400.0f, std::numeric_limits<float>::quiet_NaN()), 2002);
    serverReceive();
    EXPECT_EQ(shown(), 1u);
    sendEvents();
    sent = takeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, PacketType::Debris);
    EXPECT_EQ(sent[1].port, 2003);
}

TEST_F(DebrisPacketsTest, OnlyRelayedBurstsOfANetworkGameGoOut)
{
    hostWith(1);
    burst(false);
    game.gameType = SinglePlayerGame;
    program.netRole = NoNetRole;
    burst();
    EXPECT_EQ(shown(), 2u);
    sendEvents();
    EXPECT_TRUE(takeSent().empty());
}

} // namespace
