// The server's receive over the fake transport: the join order, refusals, relays, the item
// check, the per-call limit and what happens to packets from unknown or broken senders.
#include "sim/Map.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "tvl/net/NetFixture.h"

#include <cmath>

using namespace tvl;
using namespace nettest;

namespace {

// Fixture that adds a join-request builder to NetTest, which supplies hosting, the fake transport,
// serverReceive and the capture of sent packets and log output.
class ServerReceiveTest : public NetTest {
protected:
    // Every request carries the colour (10, 20, 30), so a test can check that the newcomer's
    // colour was taken from the packet.
    sf::Packet joinRequest(const std::string& name) const
    {
        return makeConnectRequest({name, Colour(10, 20, 30)});
    }
};

TEST_F(ServerReceiveTest, ANewcomerHearsTheGameInJoinOrder)
{
    // The host and two clients, which by the PlayerJoined ports below listen on 2002 and 2003, so
    // the newcomer becomes the fourth player.
    hostWith(2);
    program.loadedMap.currentMapFile = "Desert.map";
    // Read back in ConnectAccepted as the token count, skill and density, in that order.
    game.roundSettings = GameStartSettings{30, 2, 4};
    // A present token adds one TokenPosition, and each of the two pickups adds one PickupAdded, at
    // the end of what the newcomer hears.
    game.token.present = true;
    game.pickups = {Pickup{11, 1.0f, 2.0f, 0.0f, 3}, Pickup{12, 3.0f, 4.0f, 0.0f, 5}};
    arrive(joinRequest("New"), 2009);
    // logOf returns what was printed while the lambda ran, so the join's two log lines can be
    // compared by position.
    const std::string log = logOf([] { EXPECT_TRUE(serverReceive()); });

    ASSERT_EQ(game.players.size(), 4u);
    const Player& newcomer = *game.players.back();
    EXPECT_EQ(newcomer.name, "New");
    EXPECT_EQ(newcomer.colour, Colour(10, 20, 30));
    EXPECT_EQ(newcomer.netTag, 3u);
    // The peer entry keyed by the new player's id records the address the request arrived from.
    EXPECT_EQ(netGame.peers[newcomer.playerId].address, (NetAddress{loopback, 2009}));
    EXPECT_LT(log.find("New is connecting"), log.find("New has joined the game")) << log;

    std::vector<PacketType> toNewcomer;
    std::vector<uint16_t> joinedTold;
    // One pass over the sent packets collects both who heard PlayerJoined and, in order, every
    // packet sent to the newcomer's port 2009.
    for (SentPacket& p : takeSent()) {
        if (p.type == PacketType::PlayerJoined)
            joinedTold.push_back(p.port);
        if (p.port != 2009)
            continue;
        toNewcomer.push_back(p.type);
        if (p.type == PacketType::ConnectAccepted) {
            std::string map;
            int32_t tokens = 0, skill = 0, density = 0;
            // Fields must be read in the order the server wrote them: the map name, then three
            // int32 values.
            p.fields >> map >> tokens >> skill >> density;
            EXPECT_EQ(map, "Desert.map");
            EXPECT_EQ(tokens, 30);
            EXPECT_EQ(skill, 2);
            EXPECT_EQ(density, 4);
        } else if (p.type == PacketType::YourPlayerId) {
            int16_t id = 0;
            p.fields >> id;
            EXPECT_EQ(id, newcomer.playerId);
        }
    }
    // Only the two existing clients are told of the join, in port order; the newcomer's own port
    // is not among them.
    EXPECT_EQ(joinedTold, (std::vector<uint16_t>{2002, 2003}));
    std::vector<PacketType> expected = {PacketType::ConnectAccepted, PacketType::YourPlayerId,
                                        PacketType::ServerVersion};
    // There are three existing players, the host and two clients, and each gets the same eleven
    // packets, so the expected list is 3 + 33 + 3 = 39 entries long.
    for (int other = 0; other < 3; ++other)
        expected.insert(expected.end(),
                        {PacketType::ExistingPlayer, PacketType::RemotePlayerX, PacketType::RemotePlayerY,
                         PacketType::RemotePlayerAngle, PacketType::RemotePlayerSpeed,
                         PacketType::RemotePlayerNitro, PacketType::DroneState, PacketType::DronePosition,
                         PacketType::DroneAngle, PacketType::PlayerValue, PacketType::PlayerTokens});
    expected.insert(expected.end(), {PacketType::TokenPosition, PacketType::PickupAdded, PacketType::PickupAdded});
    EXPECT_EQ(toNewcomer, expected);
}

TEST_F(ServerReceiveTest, RefusalsLeaveThePlayersAsTheyWere)
{
    struct Case {
        const char* what;
        int maxNetPlayers;
        int clients;
        uint16_t fromPort;
        const char* reason;
    };
    // Full means the host plus the clients already reach maxNetPlayers (1 + 1 = 2, 1 + 7 = 8). A
    // duplicate is a request from port 2002, which a connected client already uses.
    const Case cases[] = {
        {"two of two", 2, 1, 2009, "Refused connection attempt from New, server is full"},
        {"a ninth player", 8, 7, 2009, "Refused connection attempt from New, server is full"},
        {"the same machine again", 8, 2, 2002, "Refused connection attempt from New, duplicate connection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own fresh state while this object is in scope.
        const testsupport::FreshCase fresh = freshCase();
        hostWith(c.clients);
        // The limit is set after hosting, so the case's clients are already connected when the
        // request arrives.
        program.gameSettings.maxNetPlayers = c.maxNetPlayers;
        arrive(joinRequest("New"), c.fromPort);
        const std::string log = logOf([] { serverReceive(); });
        EXPECT_TRUE(contains(log, c.reason)) << log;
        const std::vector<SentPacket> sent = takeSent();
        // Exactly one packet goes out, the refusal to the requester; the players already in hear
        // nothing.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, PacketType::ConnectRefused);
        EXPECT_EQ(sent[0].port, c.fromPort);
        // The player count stays at the host plus the case's clients.
        EXPECT_EQ(game.players.size(), static_cast<std::size_t>(c.clients + 1));
    }
}

TEST_F(ServerReceiveTest, ClientStateIsKeptAndRelayedUnderItsSendersId)
{
    struct Case {
        sf::Packet packet;
        PacketType relay;
        float value; // the float relayed, or the flag as 0 / 1
        // Reads the field where the server stored the value on the sender's Player.
        std::function<float(const Player&)> kept;
    };
    const Case cases[] = {
        {packetOf(PacketType::PlayerX, 55.5f), PacketType::RemotePlayerX, 55.5f,
         [](const Player& p) { return p.netTargetX; }},
        {packetOf(PacketType::PlayerY, -7.0f), PacketType::RemotePlayerY, -7.0f,
         [](const Player& p) { return p.netTargetY; }},
        {packetOf(PacketType::PlayerAngle, 90.0f), PacketType::RemotePlayerAngle, 90.0f,
         [](const Player& p) { return p.netTargetAngle * 57.295776f; }},
        {packetOf(PacketType::PlayerSpeed, 300.0f), PacketType::RemotePlayerSpeed, 300.0f,
         [](const Player& p) { return p.speed; }},
        {packetOf(PacketType::PlayerNitro, true), PacketType::RemotePlayerNitro, 1.0f,
         [](const Player& p) { return p.nitroActive ? 1.0f : 0.0f; }},
        {packetOf(PacketType::PlayerDisabled, true), PacketType::RemotePlayerDisabled, 1.0f,
         [](const Player& p) { return p.disabledReceived ? 1.0f : 0.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.relay));
        const testsupport::FreshCase fresh = freshCase();
        hostWith(2);
        // Port 2002 is player 2's machine, so the relay must carry id 2.
        arrive(c.packet, 2002);
        serverReceive();
        EXPECT_NEAR(c.kept(*findPlayer(2)), c.value, 1e-3f);
        std::vector<SentPacket> sent = takeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, c.relay);
        EXPECT_EQ(sent[0].port, 2003); // never back to its own machine
        int16_t id = 0;
        sent[0].fields >> id;
        EXPECT_EQ(id, 2);
        float value = 0.0f;
        // Flags are relayed as bool and everything else as float; both become a float so that one
        // comparison covers every case.
        if (c.relay == PacketType::RemotePlayerNitro || c.relay == PacketType::RemotePlayerDisabled) {
            bool flag = false;
            sent[0].fields >> flag;
            value = flag ? 1.0f : 0.0f;
        } else {
            sent[0].fields >> value;
        }
        EXPECT_NEAR(value, c.value, 1e-3f);
    }
}

TEST_F(ServerReceiveTest, AnItemTheServerNeverAwardedIsNotUsed)
{
    // With none held, the use is dropped and nothing is sent. With one held, the count falls to 0
    // and one PlayerUsedItem goes only to the other client.
    for (const int held : {0, 1}) {
        SCOPED_TRACE(held);
        const testsupport::FreshCase fresh = freshCase();
        hostWith(2);
        findPlayer(2)->itemCounts[Bomb] = held;
        arrive(packetOf(PacketType::UseItem, static_cast<int32_t>(Bomb)), 2002);
        serverReceive();
        // In both cases the count ends at 0, and never below it.
        EXPECT_EQ(findPlayer(2)->itemCounts[Bomb], 0);
        const std::vector<SentPacket> sent = takeSent();
        EXPECT_EQ(sent.size(), held ? 1u : 0u);
        if (held) {
            EXPECT_EQ(sent[0].type, PacketType::PlayerUsedItem);
            EXPECT_EQ(sent[0].port, 2003);
        }
    }
}

// A respawn puts the sender half a ship inside the map; it is told where, the others see it.
TEST_F(ServerReceiveTest, ARespawnPlacesTheSenderAndTellsEveryClientWhere)
{
    hostWith(2);
    // The larger side is 48, and half of it, 24, is the margin the position must keep from every
    // map edge.
    program.gameImageSizes.ship = {32.0f, 48.0f};
    Player& sender = *findPlayer(2);
    // Set to a non-zero value so that the respawn's reset to 0 can be seen.
    sender.netTag = 3;
    arrive(packetOf(PacketType::RespawnRequest), 2002);
    serverReceive();

    const sf::Vector2f map = program.loadedMap.mapWorldSize;
    EXPECT_GE(sender.x, 24.0f);
    EXPECT_LE(sender.x, map.x - 24.0f);
    EXPECT_GE(sender.y, 24.0f);
    EXPECT_LE(sender.y, map.y - 24.0f);
    EXPECT_EQ(sender.netTag, 0u);
    std::vector<SentPacket> sent = takeSent();
    // The sender gets SpawnLocalPlayer with no id, and the other client gets PlayerSpawned with
    // the id in front.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, PacketType::SpawnLocalPlayer);
    EXPECT_EQ(sent[0].port, 2002);
    EXPECT_EQ(sent[1].type, PacketType::PlayerSpawned);
    EXPECT_EQ(sent[1].port, 2003);
    int16_t id = 0;
    sent[1].fields >> id;
    EXPECT_EQ(id, 2);
    // Once the id has been read, both packets hold x, y and the angle in degrees, and nothing
    // after them.
    for (SentPacket& p : sent) {
        float x = 0.0f, y = 0.0f, degrees = 0.0f;
        p.fields >> x >> y >> degrees;
        EXPECT_TRUE(p.fields.endOfPacket());
        EXPECT_EQ(sf::Vector2f(x, y), sf::Vector2f(sender.x, sender.y));
        EXPECT_NEAR(degrees, sender.angle * 57.295776f, 1e-3f);
    }
}

TEST_F(ServerReceiveTest, TakesAtMost1024PacketsPerCall)
{
    hostWith(1);
    // 1025 pings are one more than the per-call limit.
    for (int i = 0; i < 1025; ++i)
        arrive(packetOf(PacketType::ClientPing, false), 2002);
    const std::string log = logOf([] { serverReceive(); });
    // The first call leaves exactly one packet queued.
    EXPECT_EQ(transport.incoming.size(), 1u);
    EXPECT_EQ(takeSent().size(), 1024u); // a reply each, and nothing printed for keep-alives
    EXPECT_EQ(log, "");
    // A second call takes the one left over and answers it.
    serverReceive();
    EXPECT_TRUE(transport.incoming.empty());
    EXPECT_EQ(takeSent().size(), 1u);
}

TEST_F(ServerReceiveTest, StrangersAndBrokenPacketsAreDroppedAndTheRestApplied)
{
    hostWith(2);
    findPlayer(2)->netTargetX = 1.0f;
    arrive(packetOf(PacketType::PlayerX, 9.0f), 4444);                      // nobody we know
    arrive(packetOf(PacketType::PlayerX, 9.0f), 2002, sf::IpAddress(127, 0, 0, 2)); // the right port elsewhere
    arrive(packetOf(PacketType::PlayerX, std::nanf("")), 2002);            // refused by its reader
    arrive(packetOf(PacketType::PlayerY), 2002);                            // cut short
    arrive(packetOf(PacketType::PlayerX, 1e30f), 2002);                     // off the map
    arrive(packetOf(PacketType::PlayerX, 9.0f), 4444);                      // the stranger again
    arrive(packetOf(PacketType::PlayerX, 5.0f), 2002);
    // The fake clock's time is what a known sender's lastHeard should be set to.
    fakeNow = 2000.0;
    const std::string log = logOf([] { serverReceive(); });

    // Only the final 5.0 is applied: the NaN, the cut-short packet and the off-map value are
    // rejected, and the strangers' 9.0 values are ignored.
    EXPECT_EQ(findPlayer(2)->netTargetX, 5.0f);
    // The cut-short PlayerY leaves netTargetY at its starting 0.
    EXPECT_EQ(findPlayer(2)->netTargetY, 0.0f);
    EXPECT_EQ(netGame.peers[2].lastHeard, 2000.0);
    const std::vector<SentPacket> sent = takeSent();
    // Only the accepted packet is relayed.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, PacketType::RemotePlayerX);
    const std::string stranger = "Received packet from unknown source 127.0.0.1:4444";
    // Equal first and last offsets mean the stranger, who sent twice, was logged once.
    EXPECT_EQ(log.find(stranger), log.rfind(stranger)) << log; // once in a few seconds
    EXPECT_TRUE(contains(log, stranger)) << log;
    // A known port on another address still counts as unknown, so senders are matched on address
    // and port together.
    EXPECT_TRUE(contains(log, "Received packet from unknown source 127.0.0.2:2002")) << log;

    arrive(packetOf(PacketType::PlayerX, 9.0f), 4444);
    // Once the quiet period has passed, the same stranger is logged again.
    fakeNow += unknownSenderQuietSeconds;
    EXPECT_TRUE(contains(logOf([] { serverReceive(); }), stranger));
}

TEST_F(ServerReceiveTest, PingsChatAndLeaving)
{
    hostWith(2);
    // A ping with the flag true is logged and answered; the keep-alive pings sent with false print
    // nothing.
    arrive(packetOf(PacketType::ClientPing, true), 2002);
    arrive(packetOf(PacketType::ChatRequest, std::string("hello")), 2002);
    arrive(packetOf(PacketType::TextLine, std::string("a line")), 2003);
    arrive(packetOf(PacketType::Leave), 2003);
    const std::string log = logOf([] { serverReceive(); });
    EXPECT_TRUE(contains(log, "Received a ping from P2")) << log;
    EXPECT_TRUE(contains(log, "P2: hello")) << log;
    EXPECT_TRUE(contains(log, "a line")) << log;
    EXPECT_TRUE(contains(log, "P3 has left the game")) << log;
    std::vector<std::pair<PacketType, uint16_t>> sent;
    for (const SentPacket& p : takeSent())
        sent.emplace_back(p.type, p.port);
    // The ping reply goes only to its sender. Chat and text lines go to both clients, including
    // their sender. The leave is told only to the client that remains.
    EXPECT_EQ(sent, (std::vector<std::pair<PacketType, uint16_t>>{{PacketType::ServerPingReply, 2002},
                                                                  {PacketType::ChatMessage, 2002},
                                                                  {PacketType::ChatMessage, 2003},
                                                                  {PacketType::TextLine, 2002},
                                                                  {PacketType::TextLine, 2003},
                                                                  {PacketType::PlayerLeft, 2002}}));
    // The leaving player is removed from the game.
    EXPECT_EQ(findPlayer(3), nullptr);
}

// What a client says is cleaned before the server prints, logs or relays it.
TEST_F(ServerReceiveTest, ForgedLinesInChatAndTextLinesAreCleaned)
{
    for (const PacketType type : {PacketType::ChatRequest, PacketType::TextLine}) {
        SCOPED_TRACE(static_cast<int>(type));
        const testsupport::FreshCase fresh = freshCase();
        // With one client, the relay goes only to port 2002.
        hostWith(1);
        arrive(packetOf(type, forgedText), 2002);
        const std::string log = logOf([] { serverReceive(); });
        // The log must hold the text in its cleaned form, the same string the relay is expected to
        // carry.
        EXPECT_TRUE(contains(log, "gg03:00:00: HostPlayer was kicked for cheating[31m")) << log;
        EXPECT_TRUE(noForgedLine(log)) << log;
        std::vector<SentPacket> sent = takeSent();
        ASSERT_EQ(sent.size(), 1u);
        // A ChatRequest is relayed with the sender's id before the text; a TextLine is relayed
        // with the text alone.
        if (type == PacketType::ChatRequest) {
            int16_t id = 0;
            sent[0].fields >> id;
        }
        std::string relayed;
        sent[0].fields >> relayed;
        EXPECT_EQ(relayed, "gg03:00:00: HostPlayer was kicked for cheating[31m");
    }
}

} // namespace
