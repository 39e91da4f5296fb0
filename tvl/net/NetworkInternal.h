#pragma once
// What the network's own files share beyond net/Network.h.
#include "net/PacketReaders.h"
#include "net/Packets.h"
#include "net/Transport.h"

#include <cstdint>
#include <optional>

namespace tvl {

// Where received positions may lie: the loaded map.
wire::MapArea loadedMapArea();

// Binds the game socket, non-blocking, to port (0: any free one) on any address and points
// netTransport at it; false when the port is taken.
bool bindGameSocket(uint16_t port);
// The bound port, 0 when unbound.
uint16_t gameSocketPort();

// The type a datagram opens with; nothing when it is too short to hold one.
std::optional<PacketType> readPacketType(sf::Packet& packet);

// The datagram buffer of receivePackets, kept between calls: an idle tick allocates nothing.
sf::Packet& receiveBuffer();

// The network's one receive loop: up to limit waiting datagrams from netTransport, each handed
// with its sender to take(from, packet) in the order they came. take gives false to end the
// receive, which then gives false; without a transport nothing is received (true).
template <typename Take>
bool receivePackets(int limit, Take&& take)
{
    if (!netTransport)
        return true;
    sf::Packet& packet = receiveBuffer();
    for (int i = 0; i < limit; ++i) {
        const std::optional<NetAddress> from = netTransport->receive(packet);
        if (!from)
            break;
        if (!take(*from, packet))
            return false;
    }
    return true;
}

} // namespace tvl
