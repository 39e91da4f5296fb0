// A client's network game on the real map that ends under it, over UDP on 127.0.0.1: the join
// through the wait screen, the game, then the server's shutdown packet, its 30 s of silence, a
// kick or a server of another version. Every way the player reads "Server disconnected" in a
// message box (a kick's reason or the version first) and is back where the join began, and the
// server is told Leave.
#include "app/Compositor.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "frontend/GameLoop.h"
#include "frontend/JoinWindow.h"
#include "net/Network.h"
#include "net/UdpTransport.h"
#include "platform/Clock.h"
#include "sim/GameState.h"
#include "sim/ProgramState.h"

#include "support/DialogScript.h"
#include "support/Display.h"
#include "support/FakeInput.h"
#include "support/GameFixture.h"
#include "support/GameWindow.h"

#include <SFML/System/Sleep.hpp>

#include <gtest/gtest.h>

namespace {

using namespace tvl;
using kv::test::DialogScript;

const sf::IpAddress local = sf::IpAddress::LocalHost;

// The network's clock, moved on by the test to make the server fall silent.
double clockOffset = 0.0;
double movedClock()
{
    return kv::steadySeconds() + clockOffset;
}

class ClientGameEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(gametest::openGameWindow(640, 480));
        fake.view = {640, 480};
        program.gameSettings.playerName = "Joiner";
        clockOffset = 0.0;
        netClockSeconds = movedClock;
        ASSERT_TRUE(server.bind(0, local));
    }
    void TearDown() override
    {
        program.netRole = NoNetRole;
        shutdownNetwork();
        netClockSeconds = kv::steadySeconds;
        kv::InputHooks::reset();
        kv::test::closeTestWindow();
        gametest::endGameState();
    }

    // The sender of the next packet of that type at the server's socket, the others before it
    // dropped; nothing when none came in `polls` looks 10 ms apart (1: only what is there).
    std::optional<NetAddress> receiveAtServer(PacketType wanted, int polls)
    {
        sf::Packet packet;
        for (int i = 0; i < polls;) {
            const std::optional<NetAddress> from = server.receive(packet);
            int32_t type = -1;
            if (from && packet >> type && type == static_cast<int32_t>(wanted))
                return from;
            if (!from && ++i < polls)
                sf::sleep(sf::milliseconds(10));
        }
        return std::nullopt;
    }

    // Each case joins afresh.
    void startOver()
    {
        kv::messageList.clear();
        joiner.reset();
        disconnectedShown = false;
    }
    static bool gameTicked() { return game.gameType == MultiplayerGame && session.netTicked; }

    // The join request, once it came, answered with Meadow.map: joiner is then where it came from.
    void acceptJoin()
    {
        joiner = receiveAtServer(PacketType::ConnectRequest, 1);
        if (joiner)
            sendToJoiner(makeConnectAccepted({"Meadow.map", 10, 1, 1}));
    }
    void sendToJoiner(const sf::Packet& packet)
    {
        server.send(packet.getData(), packet.getDataSize(), local, joiner->port);
    }

    // In a script's step: Enter, once, on the box that opened on "Server disconnected" (the
    // newest message line) once it is up; disconnectedShown from then on.
    void answerServerDisconnected(DialogScript& s)
    {
        if (disconnectedShown || !kv::modalDialogRunning || kv::messageList.empty() ||
            kv::messageList.back().text != "Server disconnected")
            return;
        disconnectedShown = true;
        s.tapNow(sf::Keyboard::Enter);
    }

    // The join through the wait screen and the game the server takes it into, with its log.
    std::string playJoinedGame()
    {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(connectToServer(NetAddress{local, server.localPort()}));
        return testing::internal::GetCapturedStderr();
    }

    UdpTransport server;
    std::optional<NetAddress> joiner;
    bool disconnectedShown = false;
    // Focused whatever else the display shows.
    kv::test::FakeInput fake;
};

TEST_F(ClientGameEnd, ServerShutdownOrSilenceSaysServerDisconnected)
{
    for (const bool silence : {false, true}) {
        SCOPED_TRACE(silence ? "30 s of silence" : "ServerShutdown");
        startOver();
        bool ended = false; // the server shut down or fell silent
        DialogScript script;
        script.every(1, 1800, [&](DialogScript& s) {
            if (!joiner) {
                acceptJoin();
            } else if (!ended && gameTicked()) {
                ended = true;
                if (silence)
                    clockOffset += silenceDropAfter + 1.0;
                else
                    sendToJoiner(makePacket(PacketType::ServerShutdown));
            } else if (ended) {
                answerServerDisconnected(s);
            }
        });
        const std::string log = playJoinedGame();

        EXPECT_TRUE(ended);
        EXPECT_EQ(program.netRole, NoNetRole);
        EXPECT_EQ(game.gameType, NoGame);
        const std::size_t leaving = log.find("Disconnected from server"), box = log.find("Message: Server disconnected");
        EXPECT_NE(box, std::string::npos) << log;
        EXPECT_LT(leaving, box) << log;
        EXPECT_TRUE(disconnectedShown);
        EXPECT_EQ(receiveAtServer(PacketType::Leave, 300), joiner);
    }
}

// What the receive left to tell comes first, in its own box: a kick's reason once the network
// went, a server's other version while still joined (the Leave follows it).
TEST_F(ClientGameEnd, AKickOrAnotherVersionIsToldBeforeServerDisconnected)
{
    struct Case {
        PacketType type;
        const char* text;
        const char* notice; // the first box, in the log
        int32_t roleWhileTold;
    };
    const Case cases[] = {
        {PacketType::Kicked, "cheating", "Message: cheating", NoNetRole},
        {PacketType::ServerVersion, "Other v9", "Message: Incorrect version, server is Other v9", ClientRole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        startOver();
        bool sent = false, told = false;
        int32_t roleTold = -1;
        DialogScript script;
        script.every(1, 1800, [&](DialogScript& s) {
            if (!joiner) {
                acceptJoin();
            } else if (!sent && gameTicked()) {
                sent = true;
                sf::Packet packet = makePacket(c.type);
                packet << std::string(c.text);
                sendToJoiner(packet);
            } else if (sent && !told && kv::modalDialogRunning) {
                told = true;
                roleTold = program.netRole;
                s.tapNow(sf::Keyboard::Enter);
            } else if (told) {
                answerServerDisconnected(s);
            }
        });
        const std::string log = playJoinedGame();

        EXPECT_TRUE(disconnectedShown);
        EXPECT_EQ(roleTold, c.roleWhileTold);
        EXPECT_EQ(program.netRole, NoNetRole);
        EXPECT_EQ(game.gameType, NoGame);
        const std::size_t notice = log.find(c.notice), leaving = log.find("Disconnected from server"),
                          box = log.find("Message: Server disconnected");
        ASSERT_NE(notice, std::string::npos) << log;
        ASSERT_NE(leaving, std::string::npos) << log;
        EXPECT_LT(notice, box) << log;
        EXPECT_LT(leaving, box) << log;
        EXPECT_EQ(leaving < notice, c.roleWhileTold == NoNetRole) << log;
        EXPECT_EQ(receiveAtServer(PacketType::Leave, 300), joiner);
    }
}

} // namespace
