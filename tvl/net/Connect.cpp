// Joining a server: the request and the poll of the server's answer (the wait is the join
// window's).
#include "core/MessagePrint.h"
#include "net/Network.h"
#include "net/NetworkInternal.h"
#include "sim/ProgramState.h"

namespace tvl {

bool sendConnectRequest(const NetAddress& server)
{
    if (!server.address)
        return false;
    if (program.netRole != NoNetRole)
        shutdownNetwork();
    if (!bindGameSocket(0)) {
        kv::printMessage("Failed to bind UDP socket");
        return false;
    }
    kv::printMessage("UDP socket bound on local port " + std::to_string(gameSocketPort()));
    sf::Packet request = makeConnectRequest({program.gameSettings.playerName, program.gameSettings.playerColour});
    sendPacketWithRetries(server, request, handshakeAttempts);
    return true;
}

namespace {

ConnectAnswer takeConnectAnswer(const NetAddress& server, const NetAddress& from, sf::Packet& packet,
                                wire::ConnectAccepted& accepted)
{
    if (from != server) {
        reportUnknownSender(from);
        return ConnectAnswer::None;
    }
    const std::optional<PacketType> type = readPacketType(packet);
    if (type == PacketType::ConnectRefused && wire::readNoFields(packet))
        return ConnectAnswer::Refused;
    if (type != PacketType::ConnectAccepted)
        return ConnectAnswer::None;
    program.netRole = ClientRole;
    netGame.serverAddress = server;
    const auto fields = wire::readConnectAccepted(packet);
    if (!fields)
        return ConnectAnswer::Unusable;
    accepted = *fields;
    printNetworkEvent("Connection accepted");
    // The packets after this one may be lost: silence counts from here.
    netGame.serverHeardAt = netClockSeconds();
    return ConnectAnswer::Accepted;
}

} // namespace

ConnectAnswer receiveConnectAnswer(const NetAddress& server, wire::ConnectAccepted& accepted)
{
    ConnectAnswer answer = ConnectAnswer::None;
    receivePackets(1, [&](const NetAddress& from, sf::Packet& packet) {
        answer = takeConnectAnswer(server, from, packet, accepted);
        return true;
    });
    return answer;
}

} // namespace tvl
