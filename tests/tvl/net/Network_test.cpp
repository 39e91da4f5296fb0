// The network tick over the fake transport and a moved clock: silence, keep-alive and the
// re-send of unchanged state, the state thresholds, kicks, the join's wait, and the host's
// socket over 127.0.0.1.
#include "net/NetworkInternal.h"
#include "net/UdpTransport.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "tvl/net/NetFixture.h"

#include <cmath>

using namespace tvl;
using namespace nettest;

namespace {

// NetworkTest adds nothing to NetTest; it only gives these tests a suite name of their own.
class NetworkTest : public NetTest {};

// Keeps each sent packet's type in the order takeSent gave them, so a test can compare a whole
// sequence of what went out with one EXPECT_EQ.
std::vector<PacketType> typesOf(const std::vector<SentPacket>& sent)
{
    std::vector<PacketType> types;
    for (const SentPacket& p : sent)
        types.push_back(p.type);
    return types;
}

// Each case hears the server once, moves the clock by the silence and ticks again. The logged
// seconds are rounded, as the expected texts show: 3.6 s is reported as 4 seconds and 30.5 s as
// 31. At 30.5 s the tick returns false and the client gives up.
TEST_F(NetworkTest, ClientWarnsOfSilenceAndLeavesAfterThirtySeconds)
{
    struct Case {
        double silent;
        const char* warning; // "" for none
        bool alive;
    };
    const Case cases[] = {
        {2.9, "", true},
        {3.6, "Losing connection to server (no response for 4 seconds)", true},
        {30.5, "Losing connection to server (no response for 31 seconds)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silent);
        // Held for the whole loop body, so each case runs on a network game of its own and the
        // earlier cases leave nothing behind.
        const testsupport::FreshCase fresh = freshCase();
        joinAs(600);
        // The reply comes from port 2000, the server address that joinAs set, so it counts as
        // hearing the server at fakeNow.
        arrive(packetOf(PacketType::ServerPingReply, false), 2000);
        ASSERT_TRUE(networkTick()); // heard now; the keep-alive clock starts
        // Drops what the first tick sent, so the checks below see only the packets of the tick
        // after the silence.
        takeSent();
        fakeNow += c.silent;
        bool alive = true;
        const std::string log = logOf([&] { alive = networkTick(); });
        EXPECT_EQ(alive, c.alive);
        // A warning must be logged exactly when one is expected: none after 2.9 s.
        EXPECT_EQ(contains(log, "Losing connection"), *c.warning != '\0') << log;
        if (*c.warning) {
            EXPECT_TRUE(contains(log, c.warning)) << log;
        }
        const std::vector<PacketType> sent = typesOf(takeSent());
        ASSERT_FALSE(sent.empty());
        // Whatever else the tick sends, its last packet is a ClientPing while the client stays and
        // a Leave when it gives up.
        EXPECT_EQ(sent.back(), c.alive ? PacketType::ClientPing : PacketType::Leave);
        EXPECT_EQ(contains(log, "Disconnected from server"), !c.alive);
        EXPECT_EQ(program.netRole, c.alive ? ClientRole : NoNetRole);
    }
}

TEST_F(NetworkTest, ServerPingsOnlyRemotePlayersAndKicksTheSilent)
{
    struct Case {
        double silent;
        const char* warning;
        std::size_t playersLeft;
    };
    const Case cases[] = {
        {2.9, "", 4},
        {3.6, "P2 is losing connection (no response for 4 seconds)", 4},
        // Both clients go in one backward walk.
        {30.5, "P3 was kicked for connection timed out", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silent);
        const testsupport::FreshCase fresh = freshCase();
        hostWith(2);
        // This player has port 0, so it gets no peer entry. The game then holds four players: the
        // host, P2, P3 and this one. The 30.5 s case expects 2 left, so only the two clients are
        // removed.
        addPlayer(9, 0, "Computer").isComputer = true;
        ASSERT_TRUE(networkTick());
        fakeNow += c.silent;
        takeSent();
        const std::string log = logOf([&] { EXPECT_TRUE(networkTick()); });
        if (*c.warning)
            EXPECT_TRUE(contains(log, c.warning)) << log;
        else
            EXPECT_FALSE(contains(log, "losing connection")) << log;
        std::vector<uint16_t> pinged;
        for (const SentPacket& p : takeSent())
            if (p.type == PacketType::ServerPing)
                pinged.push_back(p.port);
        // The list is the same in every case, the 30.5 s one included, so each client is still
        // pinged on the pass that kicks it.
        EXPECT_EQ(pinged, (std::vector<uint16_t>{2003, 2002})); // last to first, never 1 or 9
        EXPECT_EQ(game.players.size(), c.playersLeft);
        // Removing the clients must leave the local player index on the host.
        EXPECT_EQ(localPlayer()->playerId, 1);
    }
}

// The case pairs are the thresholds. 1.5 px is not sent but 1.6 px is. 1.9 degrees is not sent but
// 2.1 is. A speed change of 1.0 is not sent but 1.1 is. Turning nitro on is always sent.
TEST_F(NetworkTest, LocalStateIsSentOnlyBeyondItsThresholds)
{
    struct Case {
        const char* what;
        float dx, dAngleDegrees, dSpeed;
        bool nitro;
        std::vector<PacketType> clientSends;
    };
    const Case cases[] = {
        {"still", 0, 0, 0, false, {}},
        {"1.5 px", 1.5f, 0, 0, false, {}},
        {"1.6 px", 1.6f, 0, 0, false, {PacketType::PlayerX}},
        {"1.9 degrees", 0, 1.9f, 0, false, {}},
        {"2.1 degrees", 0, 2.1f, 0, false, {PacketType::PlayerAngle}},
        {"speed 1.0", 0, 0, 1.0f, false, {}},
        {"speed 1.1", 0, 0, 1.1f, false, {PacketType::PlayerSpeed}},
        {"nitro on", 0, 0, 0, true, {PacketType::PlayerNitro}},
        {"all", 2, 3, 2, true,
         {PacketType::PlayerX, PacketType::PlayerAngle, PacketType::PlayerSpeed, PacketType::PlayerNitro}},
    };
    for (const bool server : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (server ? " (server)" : " (client)"));
            const testsupport::FreshCase fresh = freshCase();
            if (server)
                hostWith(1);
            else
                joinAs(600);
            Player& local = *localPlayer();
            local.x = local.y = 100.0f;
            local.angle = 1.0f;
            local.speed = 10.0f;
            // This first send sets the state the changes are measured from; takeSent then drops
            // its packets.
            sendLocalPlayerState();
            takeSent();

            local.x += c.dx;
            // The angle is kept in radians, so the degrees are scaled by pi/180.
            local.angle += c.dAngleDegrees * 0.017453292f;
            local.speed += c.dSpeed;
            local.nitroActive = c.nitro;
            sendLocalPlayerState();
            const std::vector<SentPacket> sent = takeSent();
            // A server relays the same fields as 30.. with its own ID, to its client.
            std::vector<PacketType> expected;
            for (PacketType t : c.clientSends)
                expected.push_back(server ? static_cast<PacketType>(static_cast<int>(t) + 25) : t);
            EXPECT_EQ(typesOf(sent), expected);
            for (const SentPacket& p : sent) {
                EXPECT_EQ(p.port, server ? 2002 : 2000);
                if (server) {
                    // Read from a copy so that p.fields is left whole; a relayed packet starts
                    // with the int16 ID of the player it is about, here the host's 1.
                    sf::Packet fields = p.fields;
                    int16_t id = 0;
                    fields >> id;
                    EXPECT_EQ(id, 1);
                }
            }
        }
    }
}

TEST_F(NetworkTest, EachKeepAlivePassResendsUnchangedState)
{
    hostWith(1);
    // With the token present, its position is part of what a keep-alive pass resends.
    game.token.present = true;
    game.token.x = 40.0f;
    game.token.y = 50.0f;
    ASSERT_TRUE(networkTick());
    fakeNow += 0.5;
    ASSERT_TRUE(networkTick());
    takeSent();
    fakeNow += 0.6; // 1.1 s after the keep-alive clock started
    ASSERT_TRUE(networkTick());
    // Nothing changed, yet the pass sends the host's six fields, the token and a ping to the one
    // client.
    EXPECT_EQ(typesOf(takeSent()),
              (std::vector<PacketType>{PacketType::RemotePlayerX, PacketType::RemotePlayerY,
                                       PacketType::RemotePlayerAngle, PacketType::RemotePlayerSpeed,
                                       PacketType::RemotePlayerNitro, PacketType::RemotePlayerDisabled,
                                       PacketType::TokenPosition, PacketType::ServerPing}));
    fakeNow += 0.5;
    ASSERT_TRUE(networkTick());
    // 0.5 s after a pass nothing is due, so unchanged state is resent only on passes and not on
    // every tick.
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(NetworkTest, KickTellsEveryoneAndRemovesThePlayer)
{
    hostWith(2);
    // Only P2 on port 2002 is told it was kicked. Both clients get the text line, and the
    // remaining client on 2003 is told P2 left. The host's own player gets no packet.
    const std::string log = logOf([] { kickPlayer(2, "cheating"); });
    std::vector<std::pair<PacketType, uint16_t>> sent;
    for (const SentPacket& p : takeSent())
        sent.emplace_back(p.type, p.port);
    EXPECT_EQ(sent, (std::vector<std::pair<PacketType, uint16_t>>{{PacketType::Kicked, 2002},
                                                                  {PacketType::TextLine, 2002},
                                                                  {PacketType::TextLine, 2003},
                                                                  {PacketType::PlayerLeft, 2003}}));
    EXPECT_TRUE(contains(log, "P2 was kicked for cheating")) << log;
    EXPECT_TRUE(contains(log, "P2 has left the game")) << log;
    EXPECT_EQ(findPlayer(2), nullptr);
    EXPECT_EQ(netGame.peers.count(2), 0u);

    // An unknown ID only logs; it sends nothing and leaves the two remaining players, Host and P3.
    const std::string unknown = logOf([] { kickPlayer(77, "x"); });
    EXPECT_TRUE(contains(unknown, "Packet's destination player ID is invalid 77 (packet type 24)")) << unknown;
    EXPECT_TRUE(contains(unknown, "removeDisconnectedPlayer: Player ID 77 not found")) << unknown;
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(game.players.size(), 2u);
}

TEST_F(NetworkTest, ShutdownTellsThePeersAndForgetsEveryone)
{
    for (const int32_t role : {ServerRole, ClientRole}) {
        const testsupport::FreshCase fresh = freshCase();
        if (role == ServerRole)
            hostWith(2);
        else
            joinAs(600);
        // One tick starts the keep-alive clock and an unknown sender is recorded, so the shutdown
        // has state of each kind to forget.
        logOf([] {
            networkTick(); // the keep-alive clock starts
            reportUnknownSender(NetAddress{loopback, 4444});
        });
        takeSent();
        const std::string log = logOf(shutdownNetwork);
        const std::vector<PacketType> sent = typesOf(takeSent());
        if (role == ServerRole) {
            // The server tells each of its two clients; a client only says it is leaving.
            EXPECT_EQ(sent, (std::vector<PacketType>{PacketType::ServerShutdown, PacketType::ServerShutdown}));
            EXPECT_TRUE(contains(log, "Shutdown server"));
        } else {
            EXPECT_EQ(sent, std::vector<PacketType>{PacketType::Leave});
            EXPECT_TRUE(contains(log, "Disconnected from server"));
        }
        EXPECT_EQ(program.netRole, NoNetRole);
        // Whichever role ran, shutdown returns the game to having no network, no players and no
        // local player.
        EXPECT_FALSE(netGame.serverAddress.address);
        EXPECT_TRUE(game.players.empty());
        EXPECT_EQ(game.localPlayerIndex, -1);
        EXPECT_TRUE(netGame.peers.empty());
        EXPECT_FALSE(netGame.keepAliveStart);
        EXPECT_TRUE(netGame.unknownSenders.empty());
    }
}

// Only a packet from the server's own address ends the wait. The same accepted answer from port
// 2001 gives None and is logged as unknown. A packet of any other type from the server also gives
// None. The cases share one fixture without a fresh game, so they run in order.
TEST_F(NetworkTest, TheJoinsWaitTakesOnlyItsServersAnswer)
{
    const NetAddress server{loopback, 2000};
    struct Case {
        const char* what;
        sf::Packet packet;
        uint16_t fromPort;
        ConnectAnswer answer;
        const char* log;
    };
    const Case cases[] = {
        {"another port", makeConnectAccepted({"Desert.map", 25, 1, 2}), 2001, ConnectAnswer::None,
         "Received packet from unknown source 127.0.0.1:2001"},
        {"refused", makePacket(PacketType::ConnectRefused), 2000, ConnectAnswer::Refused, ""},
        {"accepted", makeConnectAccepted({"Desert.map", 25, 1, 2}), 2000, ConnectAnswer::Accepted,
         "Connection accepted"},
        // The server has taken us in: the wait ends, to say why and leave.
        {"a map outside the maps folder", makeConnectAccepted({"../x.map", 25, 1, 2}), 2000,
         ConnectAnswer::Unusable, ""},
        {"another type", packetOf(PacketType::TextLine, std::string("hi")), 2000, ConnectAnswer::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrive(c.packet, c.fromPort);
        wire::ConnectAccepted accepted;
        ConnectAnswer answer = ConnectAnswer::None;
        const std::string log = logOf([&] { answer = receiveConnectAnswer(server, accepted); });
        EXPECT_EQ(answer, c.answer);
        if (*c.log) {
            EXPECT_TRUE(contains(log, c.log)) << log;
        }
        if (answer == ConnectAnswer::Accepted) {
            EXPECT_EQ(accepted.mapFile, "Desert.map");
        }
        // Moves the clock past the quiet time for unknown senders after each case, so an earlier
        // case does not hold back a later case's log.
        fakeNow += unknownSenderQuietSeconds;
    }
}

TEST_F(NetworkTest, SilenceCountsFromTheAcceptedAnswer)
{
    const NetAddress server{loopback, 2000};
    // The old heard time is 5000 s in the past. If the accepted answer did not count as hearing
    // the server, the first tick would see that whole silence and leave.
    netGame.serverHeardAt = 0.0; // the last game's server, long ago
    fakeNow = 5000.0;
    arrive(makeConnectAccepted({"Desert.map", 25, 1, 2}), 2000);
    wire::ConnectAccepted accepted;
    ASSERT_EQ(receiveConnectAnswer(server, accepted), ConnectAnswer::Accepted);
    // The client's own ID is not known yet at this point.
    joinAs(unassignedPlayerId);
    // Whatever follows the answer is lost: the first keep-alive pass still keeps the game.
    ASSERT_TRUE(networkTick());
    fakeNow += 2.0;
    // Two seconds is under the 3.6 s at which the other test's warning appears, so no warning is
    // expected here.
    const std::string log = logOf([] { EXPECT_TRUE(networkTick()); });
    EXPECT_FALSE(contains(log, "Losing connection")) << log;
}

// Binding port 0 lets the system pick a free port. While holder keeps it, binding the server there
// fails and the fake transport stays in place. Once it is released, a real socket replaces the
// fake. Shutdown then clears both the transport and the port.
TEST_F(NetworkTest, HostSocketBindsAFreePortAndRefusesATakenOne)
{
    UdpTransport holder;
    ASSERT_TRUE(holder.bind(0, sf::IpAddress::LocalHost));
    const uint16_t port = holder.localPort();
    logOf([&] { EXPECT_FALSE(bindServerSocket(port)); });
    EXPECT_EQ(netTransport, &transport);
    holder.unbind();
    ASSERT_TRUE(bindServerSocket(port));
    EXPECT_NE(netTransport, &transport);
    EXPECT_EQ(gameSocketPort(), port);
    // The server role makes shutdownNetwork take its server path and close the socket.
    hostWith(0);
    logOf(shutdownNetwork);
    EXPECT_EQ(netTransport, nullptr);
    EXPECT_EQ(gameSocketPort(), 0);
}

} // namespace
