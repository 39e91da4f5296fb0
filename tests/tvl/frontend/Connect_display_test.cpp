// Joining a server in a real window, against a server socket of the test's own on 127.0.0.1:
// the request on the wire, a refusal, an acceptance (after a stranger's packet) and Escape.
#include "assets/GameAssets.h"
#include "core/Messages.h"
#include "frontend/JoinWindow.h"
#include "net/Network.h"
#include "net/UdpTransport.h"
#include "sim/ProgramState.h"
#include "support/Display.h"
#include "support/GameFixture.h"
#include "tvl/net/NetFixture.h"

#include "support/DialogScript.h"
#include "support/UiTestSupport.h"

#include <SFML/System/Sleep.hpp>

#include <gtest/gtest.h>

using namespace tvl;
using kv::test::DialogScript;

namespace {

const sf::IpAddress local = sf::IpAddress::LocalHost;

class ConnectDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(kv::test::openWidgetWindow());
        gametest::resetGameState();
        clearMapList(); // an earlier test's: without one, any map the server names is tried
        program.gameSettings.playerName = "Joiner";
        program.gameSettings.playerColour = Colour(1, 2, 3);
        ASSERT_TRUE(server.bind(0, local));
    }
    void TearDown() override
    {
        program.netRole = NoNetRole;
        shutdownNetwork();
        kv::InputHooks::reset();
        kv::test::closeTestWindow();
        gametest::endGameState();
    }

    // Each tick until it came: the join request, answered with reply (from `from`).
    void answerRequest(DialogScript& script, const sf::Packet& reply, UdpTransport* from = nullptr)
    {
        script.every(1, 90, [this, reply, from](DialogScript&) mutable {
            if (joiner)
                return;
            sf::Packet request;
            joiner = server.receive(request);
            if (!joiner)
                return;
            int32_t type = 0;
            std::string name;
            uint8_t r = 0, g = 0, b = 0;
            request >> type >> name >> r >> g >> b;
            EXPECT_EQ(type, static_cast<int32_t>(PacketType::ConnectRequest));
            EXPECT_EQ(name, "Joiner");
            EXPECT_EQ(sf::Color(r, g, b), sf::Color(1, 2, 3));
            (from ? *from : server).send(reply.getData(), reply.getDataSize(), local, joiner->port);
        });
    }

    NetAddress serverAt() { return NetAddress{local, server.localPort()}; }

    UdpTransport server;
    std::optional<NetAddress> joiner;
    kv::test::FakeInput fake;
};

TEST_F(ConnectDisplay, ARefusalIsShownAndEndsTheAttempt)
{
    DialogScript script;
    answerRequest(script, makePacket(PacketType::ConnectRefused));
    script.press(45, sf::Keyboard::Enter); // closes "Connection refused"
    EXPECT_FALSE(waitForServer(serverAt()));
    EXPECT_TRUE(joiner);
    EXPECT_EQ(program.netRole, NoNetRole);
}

TEST_F(ConnectDisplay, AnAcceptedJoinGivesTheServersGame)
{
    UdpTransport stranger;
    ASSERT_TRUE(stranger.bind(0, local));
    DialogScript script;
    // A stranger's acceptance comes first and counts for nothing.
    answerRequest(script, makeConnectAccepted({"Elsewhere.map", 3, 0, 0}), &stranger);
    script.at(20, [&](DialogScript&) {
        ASSERT_TRUE(joiner);
        sf::Packet accepted = makeConnectAccepted({"Desert.map", 30, 1, 2});
        server.send(accepted.getData(), accepted.getDataSize(), local, joiner->port);
    });
    const std::optional<wire::ConnectAccepted> accepted = waitForServer(serverAt());
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->mapFile, "Desert.map");
    EXPECT_EQ(accepted->tokensCount, 30);
    EXPECT_EQ(accepted->skillLevel, 1);
    EXPECT_EQ(accepted->itemsDensity, 2);
    EXPECT_EQ(program.netRole, ClientRole);
    EXPECT_EQ(netGame.serverAddress, serverAt());
}

// A server that names a map this game refuses to open has still taken the joiner in: the
// joiner says why, leaves, and is back where the join began.
TEST_F(ConnectDisplay, AnAcceptanceNamingABadMapIsToldAndLeft)
{
    DialogScript script;
    answerRequest(script, makeConnectAccepted({"..\\..\\secret.map", 10, 1, 1}));
    script.press(45, sf::Keyboard::Enter); // closes the message
    // A wait that went on would be cancelled here, and the test fail.
    script.at(300, [](DialogScript&) { kv::test::FakeInput::keys = {sf::Keyboard::Escape}; });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(waitForServer(serverAt()));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(nettest::contains(log, "Message: Unable to join: the server's answer names no map that can be "
                                       "loaded here"))
        << log;
    EXPECT_EQ(program.netRole, NoNetRole);
    sf::Packet leave;
    std::optional<NetAddress> from;
    for (int i = 0; i < 300 && !from; ++i)
        if (!(from = server.receive(leave)))
            sf::sleep(sf::milliseconds(10));
    ASSERT_TRUE(from);
    EXPECT_EQ(from, joiner);
    int32_t type = 0;
    leave >> type;
    EXPECT_EQ(type, static_cast<int32_t>(PacketType::Leave));
}

TEST_F(ConnectDisplay, EscapeCancelsWithoutARole)
{
    DialogScript script;
    script.at(10, [](DialogScript& s) {
        kv::test::FakeInput::keys = {sf::Keyboard::Escape};
        s.pressNow(sf::Keyboard::Escape);
    });
    script.at(14, [](DialogScript&) { kv::test::FakeInput::keys.clear(); });
    answerRequest(script, makePacket(PacketType::TextLine)); // an answer the wait ignores
    EXPECT_FALSE(waitForServer(serverAt()));
    EXPECT_GE(script.tick(), 14u); // the key was waited out
    EXPECT_TRUE(kv::test::FakeInput::nextTick().empty()) << "the Escape would close the join window too";
    EXPECT_EQ(program.netRole, NoNetRole);
}

} // namespace

