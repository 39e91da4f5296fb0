// The client's receive over the fake transport: what each packet from the server does to the
// local game, and what is refused.
#include "core/Framework.h"
#include "core/Messages.h"
#include "sim/Player.h"
#include "tvl/net/NetFixture.h"

#include <cmath>
#include <functional>

using namespace tvl;
using namespace nettest;

namespace {

// Gives these tests their own suite name over the NetTest fixture.
class ClientReceiveTest : public NetTest {};

// Returns player 7 by reference. It is used only in cases where player 7 is still in the game.
Player& p7()
{
    return *findPlayer(7);
}

// Each case starts fresh with local player 600 and remote players 7, holding one Bomb, and 8, plus
// pickup 5, a Bomb at (3, 4). One packet arrives from port 2000, and the case checks the log and
// clientReceive's result. Angles arrive in degrees and are stored in radians: 90 becomes about
// 1.5708 and 180 about 3.1416.
TEST_F(ClientReceiveTest, EachPacketFromTheServer)
{
    // The local player 600, remote players 7 and 8; pickup 5 (a Bomb) lies on the map.
    struct Case {
        const char* what;
        sf::Packet packet;
        std::function<void(const std::string& log)> check;
        // clientReceive's expected result. It is false only for the server's shutdown, a kick and
        // another version.
        bool alive = true;
        // Port 2000 is the server's. A case from 2001 checks that packets from elsewhere are
        // refused.
        uint16_t fromPort = 2000;
    };
    // The app name and version are replaced so the version check has known values. They are set
    // back after the loop.
    const std::string appName = kv::appName, appVersion = kv::appVersion;
    kv::appName = "Torvale!";
    kv::appVersion = "1.7b";
    const Case cases[] = {
        {"our ID", packetOf(PacketType::YourPlayerId, int16_t(42)),
         [](auto&) { EXPECT_EQ(localPlayer()->playerId, 42); }},
        {"an ID another player holds", packetOf(PacketType::YourPlayerId, int16_t(7)),
         [](auto&) { EXPECT_EQ(localPlayer()->playerId, 600); }},
        {"version in another case", packetOf(PacketType::ServerVersion, std::string("TORVALE! V1.7B")),
         [](auto& log) { EXPECT_TRUE(contains(log, "Client and server versions match: ")) << log; }},
        {"an existing player", packetOf(PacketType::ExistingPlayer, int16_t(9), std::string("Nine"), uint8_t(1), uint8_t(2), uint8_t(3), int32_t(3)),
         [](auto&) {
             // A player from the existing list is added with its name and the net tag it was sent.
             ASSERT_NE(findPlayer(9), nullptr);
             EXPECT_EQ(findPlayer(9)->name, "Nine");
             EXPECT_EQ(findPlayer(9)->netTag, 3u);
         }},
        {"a player already here", packetOf(PacketType::ExistingPlayer, int16_t(7), std::string("Again"), uint8_t(1), uint8_t(2), uint8_t(3), int32_t(3)),
         [](auto&) {
             // An ID already present adds no one, leaving 600, 7 and 8, and P7 keeps its name.
             EXPECT_EQ(game.players.size(), 3u);
             EXPECT_EQ(p7().name, "P7");
         }},
        {"a joined player", packetOf(PacketType::PlayerJoined, int16_t(9), std::string("Ni\tne"), uint8_t(1), uint8_t(2), uint8_t(3)),
         [](auto&) {
             ASSERT_NE(findPlayer(9), nullptr);
             // The tab inside the sent name is removed, so Ni-tab-ne becomes Nine.
             EXPECT_EQ(findPlayer(9)->name, "Nine");
         }},
        {"a joined ID already here", packetOf(PacketType::PlayerJoined, int16_t(600), std::string("X"), uint8_t(1), uint8_t(2), uint8_t(3)),
         [](auto&) { EXPECT_EQ(game.players.size(), 3u); }},
        {"x of another player", packetOf(PacketType::RemotePlayerX, int16_t(7), 50.0f),
         [](auto&) {
             // For a remote player the x goes to the smoothing target and the position stays at 0.
             // For the local player's ID it is set directly.
             EXPECT_EQ(p7().netTargetX, 50.0f);
             EXPECT_EQ(p7().x, 0.0f);
         }},
        {"x of ours", packetOf(PacketType::RemotePlayerX, int16_t(600), 50.0f),
         [](auto&) { EXPECT_EQ(localPlayer()->x, 50.0f); }},
        {"y", packetOf(PacketType::RemotePlayerY, int16_t(7), 60.0f),
         [](auto&) { EXPECT_EQ(p7().netTargetY, 60.0f); }},
        {"angle", packetOf(PacketType::RemotePlayerAngle, int16_t(7), 90.0f),
         [](auto&) { EXPECT_NEAR(p7().netTargetAngle, 1.5707963f, 1e-5f); }},
        {"speed", packetOf(PacketType::RemotePlayerSpeed, int16_t(7), 12.0f),
         [](auto&) { EXPECT_EQ(p7().speed, 12.0f); }},
        {"nitro", packetOf(PacketType::RemotePlayerNitro, int16_t(7), true),
         [](auto&) { EXPECT_TRUE(p7().nitroActive); }},
        {"disabled", packetOf(PacketType::RemotePlayerDisabled, int16_t(7), true),
         [](auto&) { EXPECT_TRUE(p7().disabledReceived); }},
        {"net tag", packetOf(PacketType::PlayerValue, int16_t(7), int32_t(5)),
         [](auto&) { EXPECT_EQ(p7().netTag, 5u); }},
        {"tokens", packetOf(PacketType::PlayerTokens, int16_t(7), int16_t(4)),
         [](auto&) { EXPECT_EQ(p7().tokens, 4); }},
        {"drone up", packetOf(PacketType::DroneState, int16_t(7), true),
         [](auto&) {
             // Raising the drone places it 80 pixels right of and 20 below its player.
             EXPECT_TRUE(p7().droneActive);
             EXPECT_EQ(p7().droneX, p7().x + 80.0f);
             EXPECT_EQ(p7().droneY, p7().y + 20.0f);
         }},
        {"drone position", packetOf(PacketType::DronePosition, int16_t(7), 1.0f, 2.0f),
         [](auto&) {
             // A drone position goes to its targets, not straight to its place.
             EXPECT_EQ(p7().droneTargetX, 1.0f);
             EXPECT_EQ(p7().droneTargetY, 2.0f);
         }},
        {"drone angle", packetOf(PacketType::DroneAngle, int16_t(7), 180.0f),
         [](auto&) { EXPECT_NEAR(p7().droneTargetAngle, 3.1415927f, 1e-5f); }},
        {"a used item", packetOf(PacketType::PlayerUsedItem, int16_t(7), int32_t(Bomb)),
         [](auto&) { EXPECT_EQ(p7().itemCounts[Bomb], 0); }},
        // The server's word is acted on, but a count this machine never saw stays at 0.
        {"an item used but never seen held", packetOf(PacketType::PlayerUsedItem, int16_t(7), int32_t(EMP)),
         [](auto&) {
             // An item the player never held stays at 0, and the Bomb count it really has is left
             // at 1.
             EXPECT_EQ(p7().itemCounts[EMP], 0);
             EXPECT_EQ(p7().itemCounts[Bomb], 1);
         }},
        {"a player left", packetOf(PacketType::PlayerLeft, int16_t(7)),
         [](auto& log) {
             // The player is removed and the log names them.
             EXPECT_EQ(findPlayer(7), nullptr);
             EXPECT_TRUE(contains(log, "P7 has left the game")) << log;
         }},
        {"we left, says the server", packetOf(PacketType::PlayerLeft, int16_t(600)),
         [](auto&) {
             // A leave naming the local player is ignored: all three players remain and the local
             // ID is still 600.
             EXPECT_EQ(game.players.size(), 3u);
             EXPECT_EQ(localPlayer()->playerId, 600);
         }},
        {"an unknown player left", packetOf(PacketType::PlayerLeft, int16_t(77)),
         [](auto& log) { EXPECT_TRUE(contains(log, "removeDisconnectedPlayer: Player ID 77 not found")) << log; }},
        {"the token", packetOf(PacketType::TokenPosition, 10.0f, 20.0f),
         [](auto&) {
             // A token position on the map makes the token present at that point.
             EXPECT_TRUE(game.token.present);
             EXPECT_EQ(game.token.x, 10.0f);
             EXPECT_EQ(game.token.y, 20.0f);
         }},
        {"a pickup", packetOf(PacketType::PickupAdded, int32_t(6), 1.0f, 2.0f, int32_t(EMP)),
         [](auto&) {
             // A new pickup is added after pickup 5, with the server's ID and type.
             ASSERT_EQ(game.pickups.size(), 2u);
             EXPECT_EQ(game.pickups[1].id, 6);
             EXPECT_EQ(game.pickups[1].type, EMP);
         }},
        {"a pickup already here", packetOf(PacketType::PickupAdded, int32_t(5), 1.0f, 2.0f, int32_t(EMP)),
         [](auto&) { EXPECT_EQ(game.pickups.size(), 1u); }},
        {"a pickup removed", packetOf(PacketType::PickupRemoved, int32_t(5)),
         [](auto&) { EXPECT_TRUE(game.pickups.empty()); }},
        {"an item picked up", packetOf(PacketType::ItemPickedUp, int16_t(7), int32_t(5)),
         [](auto&) {
             // Picking up pickup 5 raises P7's Bomb count from 1 to 2 and selects it. The pickup's
             // place (3, 4) is where the sound event is heard.
             EXPECT_EQ(p7().itemCounts[Bomb], 2);
             EXPECT_EQ(p7().currentItem, Bomb);
             // Its sound is heard with the rules' own, where the pickup lay.
             ASSERT_EQ(game.events.size(), 1u);
             EXPECT_EQ(game.events[0].type, GameEventType::Sound);
             EXPECT_EQ(game.events[0].x, 3.0f);
             EXPECT_EQ(game.events[0].y, 4.0f);
         }},
        {"a sound", packetOf(PacketType::PlaySound, kv::hashName("up"), 5.0f, 6.0f, std::string("v1"), 0.5f, 2.0f),
         [](auto&) {
             // A played sound becomes one event of its own type, carrying every field that was
             // sent.
             ASSERT_EQ(game.events.size(), 1u);
             const GameEvent& e = game.events[0];
             EXPECT_EQ(e.type, GameEventType::ServerSound); // heard here, told to no one
             EXPECT_EQ(e.soundName, kv::hashName("up"));
             EXPECT_EQ(e.x, 5.0f);
             EXPECT_EQ(e.y, 6.0f);
             EXPECT_EQ(e.voice, "v1");
             EXPECT_EQ(e.volume, 0.5f);
             EXPECT_EQ(e.pitch, 2.0f);
         }},
        {"chat", packetOf(PacketType::ChatMessage, int16_t(7), std::string("hi")),
         [](auto& log) { EXPECT_TRUE(contains(log, "P7: hi")) << log; }},
        {"a text line", packetOf(PacketType::TextLine, std::string("hello all")),
         [](auto& log) { EXPECT_TRUE(contains(log, "hello all")) << log; }},
        {"chat that forges a log line", packetOf(PacketType::ChatMessage, int16_t(7), forgedText),
         [](auto& log) {
             // The chat text stays on the sender's line, and noForgedLine checks that no separate
             // line was made from it.
             EXPECT_TRUE(contains(log, "P7: gg03:00:00: HostPlayer was kicked for cheating[31m")) << log;
             EXPECT_TRUE(noForgedLine(log)) << log;
         }},
        {"a text line that forges a log line", packetOf(PacketType::TextLine, forgedText),
         [](auto& log) {
             // A text line is kept inline in the same way.
             EXPECT_TRUE(contains(log, ": gg03:00:00: HostPlayer")) << log;
             EXPECT_TRUE(noForgedLine(log)) << log;
         }},
        {"a token off the map", packetOf(PacketType::TokenPosition, 1e30f, 20.0f),
         [](auto&) { EXPECT_FALSE(game.token.present); }},
        {"x off the map", packetOf(PacketType::RemotePlayerX, int16_t(7), -1e30f),
         [](auto&) { EXPECT_EQ(p7().netTargetX, 0.0f); }},
        {"a ping reply", packetOf(PacketType::ServerPingReply, true),
         [](auto& log) { EXPECT_TRUE(contains(log, "Recieved ping reply from server")) << log; }},
        {"the server shuts down", makePacket(PacketType::ServerShutdown), [](auto&) {}, false},
        // Told by the session after the tick: a kick once the network went, another version
        // while the network is still up.
        {"a kick", packetOf(PacketType::Kicked, std::string("cheating")),
         [](auto& log) {
             // A kick ends the session. The reason becomes the notice, the role drops to none, and
             // the disconnect is logged.
             EXPECT_EQ(netGame.notice, "cheating");
             EXPECT_EQ(program.netRole, NoNetRole);
             EXPECT_TRUE(contains(log, "Disconnected from server")) << log;
         },
         false},
        {"another version", packetOf(PacketType::ServerVersion, std::string("Other v9")),
         [](auto& log) {
             // Another version sets a notice naming the server's version but keeps the client role
             // and logs no disconnect.
             EXPECT_EQ(netGame.notice, "Incorrect version, server is Other v9");
             EXPECT_EQ(program.netRole, ClientRole);
             EXPECT_FALSE(contains(log, "Disconnected from server")) << log;
         },
         false},
        {"another port", packetOf(PacketType::RemotePlayerX, int16_t(7), 50.0f),
         [](auto& log) {
             // The same packet that sets x from port 2000 changes nothing from 2001 and is logged
             // as coming from an unknown source.
             EXPECT_EQ(p7().netTargetX, 0.0f);
             EXPECT_TRUE(contains(log, "Received packet from unknown source 127.0.0.1:2001")) << log;
         },
         true, 2001},
        {"cut short", packetOf(PacketType::RemotePlayerX, int16_t(7)),
         [](auto&) { EXPECT_EQ(p7().netTargetX, 0.0f); }},
        {"not finite", packetOf(PacketType::RemotePlayerSpeed, int16_t(7), INFINITY),
         [](auto&) { EXPECT_EQ(p7().speed, 0.0f); }},
        {"an unknown player", packetOf(PacketType::RemotePlayerSpeed, int16_t(77), 3.0f),
         [](auto& log) { EXPECT_EQ(log, ""); }},
    };
    // Every case rebuilds the same starting state, so no case depends on the ones before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::FreshCase fresh = freshCase();
        joinAs(600);
        // Player 7's single Bomb is what the item cases count from: used gives 0, picked up gives
        // 2.
        addPlayer(7, 0).itemCounts[Bomb] = 1;
        addPlayer(8, 0);
        game.pickups = {Pickup{5, 3.0f, 4.0f, 0.0f, Bomb}};
        arrive(c.packet, c.fromPort);
        bool alive = true;
        // The log is captured only while clientReceive runs, so each case sees just its own
        // packet's lines.
        const std::string log = logOf([&] { alive = clientReceive(); });
        EXPECT_EQ(alive, c.alive);
        c.check(log);
    }
    // The app name and version are put back for the tests that follow.
    kv::appName = appName;
    kv::appVersion = appVersion;
}

// A server ping is always answered with one ClientPingReply to port 2000 carrying the same flag.
// The request is logged only when the flag is true.
TEST_F(ClientReceiveTest, AServerPingIsAnswered)
{
    joinAs(600);
    for (const bool want : {false, true}) {
        arrive(packetOf(PacketType::ServerPing, want), 2000);
        const std::string log = logOf([] { clientReceive(); });
        EXPECT_EQ(contains(log, "Recieved ping request from server"), want) << log;
        std::vector<SentPacket> sent = takeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, PacketType::ClientPingReply);
        EXPECT_EQ(sent[0].port, 2000);
        // The flag starts opposite to the expected value, so a reply that leaves it unread cannot
        // pass.
        bool flag = !want;
        sent[0].fields >> flag;
        EXPECT_EQ(flag, want);
    }
}

} // namespace
