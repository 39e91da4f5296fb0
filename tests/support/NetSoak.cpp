/*
 * Runs soak tests of the game's networking with real peers in child processes: each child runs a
 * game as server or client, drives its local player round a circle, and talks to the test over
 * pipes with line commands ("stop", "report", "quit") and line answers ("ready", "joined",
 * "refused", "ended", "report ..."). Clients reach the server only through UdpRelay, a thread that
 * forwards datagrams between one front socket and one socket per client. When impaired, the relay
 * drops, duplicates or holds back some datagrams; when clean, it times client position packets
 * against the server's echoes; it can also flood the server with malformed datagrams. runSoak
 * drives the whole run in a fixed order, and the relay's counts and delays are read across threads
 * under its mutex.
 */
#include "support/NetSoak.h"

#include "core/Angle.h"
#include "net/Network.h"
#include "net/Packets.h"
#include "net/UdpTransport.h"
#include "sim/Map.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "support/SimFixture.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace soak {

namespace {

using Clock = std::chrono::steady_clock;

// --- The peer, inside its child process ---

// The game's socket, counting what passes.
class CountingTransport final : public tvl::Transport {
public:
    // The real UDP socket every send and receive passes through; the counters below only record
    // what it reports.
    tvl::UdpTransport socket;
    // Read by printReport; bytes are payload sizes, so UDP and IP headers are not included.
    uint64_t sentPackets = 0, sentBytes = 0, receivedPackets = 0, receivedBytes = 0;

    // Counts a send only on sf::Socket::Done; any other status passes back uncounted.
    sf::Socket::Status send(const void* data, std::size_t size, const sf::IpAddress& address,
                            uint16_t port) override
    {
        const sf::Socket::Status status = socket.send(data, size, address, port);
        if (status == sf::Socket::Done) {
            ++sentPackets;
            sentBytes += size;
        }
        return status;
    }
    std::optional<tvl::NetAddress> receive(sf::Packet& packet) override
    {
        // An address back means a packet arrived; no address means nothing waited, and nothing is
        // counted.
        std::optional<tvl::NetAddress> from = socket.receive(packet);
        if (from) {
            ++receivedPackets;
            receivedBytes += packet.getDataSize();
        }
        return from;
    }
};

// Thirty ticks a second: the peer's loop steps by this, and a client waiting for its connect
// answer polls at this rate.
constexpr double tickSeconds = 1.0 / 30.0;

// Player pathIndex circles its own centre; the heading follows the circle.
void placeOnPath(tvl::Player& player, int pathIndex, double t)
{
    // Circles sit four to a row, 200 apart across and 300 apart down, each of radius 80. For
    // example, path 5 has rate 1.3 and centre (500, 600) because 5 % 4 is 1 and 5 / 4 is 1, and it
    // starts at theta 5.
    const float radius = 80.0f;
    const float rate = 0.8f + 0.1f * static_cast<float>(pathIndex);
    const float theta = static_cast<float>(pathIndex) + rate * static_cast<float>(t);
    player.x = 300.0f + 200.0f * static_cast<float>(pathIndex % 4) + radius * std::cos(theta);
    player.y = 300.0f + 300.0f * static_cast<float>(pathIndex / 4) + radius * std::sin(theta);
    // 0 is up, clockwise: the direction of travel (-sin, cos) measured from up.
    player.angle = kv::wrapRadians(std::atan2(-std::sin(theta), -std::cos(theta)));
    // The speed along the arc per second, radius times angular rate; for path 0 that is 80 * 0.8 =
    // 64.
    player.speed = radius * rate;
}

// Writes one line, "report <ownId> <connected> <sentPackets> <sentBytes> <receivedPackets>
// <receivedBytes> <count>", then "<id> <x> <y> <angle>" for each player. The own player gives its
// true position and the others give their network targets. parseReport reads fields in exactly
// this order, and an absent local player reports ID 0.
void printReport(const CountingTransport& transport, bool connected)
{
    const tvl::Player* own = tvl::localPlayer();
    std::ostringstream line;
    line << "report " << (own ? own->playerId : 0) << ' ' << connected << ' ' << transport.sentPackets << ' '
         << transport.sentBytes << ' ' << transport.receivedPackets << ' ' << transport.receivedBytes << ' '
         << tvl::game.players.size();
    // Nine significant digits let any float survive the trip through text unchanged, so viewsAgree
    // compares the peers' own values.
    line.precision(9);
    for (const auto& p : tvl::game.players) {
        const bool mine = p.get() == own;
        line << ' ' << p->playerId << ' ' << (mine ? p->x : p->netTargetX) << ' ' << (mine ? p->y : p->netTargetY)
             << ' ' << (mine ? p->angle : p->netTargetAngle);
    }
    // Standard output is a pipe here and so fully buffered; without the flush, the test's readLine
    // would wait for a line still held in the buffer.
    std::printf("%s\n", line.str().c_str());
    std::fflush(stdout);
}

// The commands that arrived on standard input since the last call, whole lines only.
std::vector<std::string> takeCommands(std::string& pending)
{
    // pending carries a partial line from one call to the next. poll with a zero timeout means the
    // tick loop never blocks waiting for the test.
    char chunk[256];
    pollfd in{0, POLLIN, 0};
    while (poll(&in, 1, 0) > 0 && (in.revents & POLLIN)) {
        const ssize_t n = read(0, chunk, sizeof chunk);
        // Zero means the test closed its end of the pipe; the bytes already read are still split
        // into lines below.
        if (n <= 0)
            break;
        pending.append(chunk, static_cast<std::size_t>(n));
    }
    std::vector<std::string> lines;
    // A line without its newline stays in pending until the rest arrives.
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        lines.push_back(pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    return lines;
}

// Never returns: every way out goes through _exit, with 0 after "quit", 2 if the socket cannot
// bind, and 3 when no connect answer comes in 20 seconds or the join is refused. _exit skips
// stdio's flush, which is why each answer is flushed by hand.
[[noreturn]] void runPeer(bool serve, int pathIndex, uint16_t serverPort)
{
    using namespace tvl;
    gametest::resetSimState();
    game.gameType = MultiplayerGame;
    CountingTransport transport;
    // Port 0 on loopback lets the system pick a free port; a server reports it in its "ready"
    // line.
    if (!transport.socket.bind(0, sf::IpAddress::LocalHost))
        _exit(2);
    // Points at a local of this function, which stays alive because the function never returns.
    netTransport = &transport;
    const std::string name = (serve ? "Host" : "Client") + std::to_string(pathIndex);
    // Each path gets a different red, for example 120 for path 3.
    const Colour colour(static_cast<uint8_t>(40 * pathIndex), 200, 100);

    if (serve) {
        program.netRole = ServerRole;
        program.loadedMap.currentMapFile = "Soak.map"; // told to each joiner, and checked there
        // server() parses the number after "ready " from this line.
        std::printf("ready %u\n", static_cast<unsigned>(transport.socket.localPort()));
    } else {
        const NetAddress server{sf::IpAddress::LocalHost, serverPort};
        sf::Packet request = makeConnectRequest({name, colour});
        sendPacketWithRetries(server, request, handshakeAttempts);
        wire::ConnectAccepted accepted;
        ConnectAnswer answer = ConnectAnswer::None;
        // Polls the answer once a tick for at most 20 seconds before giving up.
        const auto giveUp = Clock::now() + std::chrono::seconds(20);
        while ((answer = receiveConnectAnswer(server, accepted)) == ConnectAnswer::None) {
            if (Clock::now() > giveUp)
                _exit(3);
            std::this_thread::sleep_for(std::chrono::duration<double>(tickSeconds));
        }
        if (answer == ConnectAnswer::Refused) {
            std::printf("refused\n");
            std::fflush(stdout);
            _exit(3);
        }
        // PeerProcess::joined waits for exactly this line.
        std::printf("joined\n");
    }
    std::fflush(stdout);
    // As the game's start does: the local player first, on a client without its ID yet.
    auto local = addPlayer(colour, name, false);
    // everyoneSeesEveryone counts a peer as unseen while its own ID is still unassignedPlayerId.
    if (!serve)
        local->playerId = unassignedPlayerId;
    game.localPlayerIndex = 0;

    // Once networkTick fails, connected stays false: the loop keeps answering commands and moving
    // the player, but no longer ticks the network.
    bool driving = true, connected = true;
    double pathTime = 0.0;
    std::string pending;
    // next moves forward by a fixed step, not from the current time, so a slow tick does not lower
    // the rate; sleep_until returns at once when the loop is behind.
    auto next = Clock::now();
    for (;;) {
        // Commands are handled before the move, so "stop" takes effect on this very tick.
        for (const std::string& line : takeCommands(pending)) {
            if (line == "stop") {
                driving = false;
                // Zero speed leaves the player still, so the other peers' views can settle on its
                // last position for viewsAgree.
                local->speed = 0.0f;
            } else if (line == "report") {
                printReport(transport, connected);
            } else if (line == "quit") {
                // The network is shut down only when a role was set.
                if (program.netRole != NoNetRole)
                    shutdownNetwork();
                _exit(0);
            }
        }
        if (driving) {
            pathTime += tickSeconds;
            placeOnPath(*local, pathIndex, pathTime);
        }
        if (connected && !networkTick()) {
            connected = false;
            std::printf("ended\n");
            std::fflush(stdout);
        }
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(tickSeconds));
        std::this_thread::sleep_until(next);
    }
}

// --- The relay's datagrams ---

void putInt32(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Most significant byte first: 0x01020304 goes out as 01 02 03 04, the order typeOf reads
    // back.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The float's bytes go out in memory order, with no swap.
void putFloat(std::vector<uint8_t>& bytes, float value)
{
    uint8_t raw[4];
    std::memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

// Reads the leading four bytes as a big-endian type code, or gives -1 when the datagram is too
// short to have one.
int32_t typeOf(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 4)
        return -1;
    return static_cast<int32_t>((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
                                uint32_t(bytes[3]));
}

// The caller keeps offset + 4 within the datagram; deliver checks exact sizes first. The bytes are
// read in memory order, so two reads compare equal exactly when the raw bytes match.
uint32_t bitsAt(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    uint32_t bits = 0;
    std::memcpy(&bits, bytes.data() + offset, 4);
    return bits;
}

// A non-blocking UDP socket on a system-chosen loopback port, so receiveFrom returns nothing
// instead of waiting; -1 when it cannot be made or bound.
int openLoopbackSocket()
{
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return s;
}

uint16_t localPortOf(int s)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// Fire and forget: the result of sendto is not checked.
void sendTo(int s, const std::vector<uint8_t>& bytes, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

// One waiting datagram and its sender's port; nothing when none waits.
std::optional<std::pair<std::vector<uint8_t>, uint16_t>> receiveFrom(int s)
{
    // 65536 bytes hold any UDP datagram. A negative n covers an empty non-blocking socket as well
    // as errors.
    uint8_t buffer[65536];
    sockaddr_in address{};
    socklen_t size = sizeof address;
    const ssize_t n = recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&address), &size);
    if (n < 0)
        return std::nullopt;
    return std::make_pair(std::vector<uint8_t>(buffer, buffer + n), ntohs(address.sin_port));
}

} // namespace

// --- Peers, from the test's side ---

double seconds()
{
    // Seconds on the steady clock from an arbitrary start; only differences between two calls mean
    // anything.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// A linear search by ID; nullptr when the report has no such player.
const PlayerView* PeerReport::player(int id) const
{
    for (const PlayerView& p : players)
        if (p.id == id)
            return &p;
    return nullptr;
}

PeerProcess PeerProcess::spawn(bool serve, int pathIndex, uint16_t serverPort)
{
    // With SIGPIPE ignored, writing to a dead peer's pipe fails with an error instead of killing
    // the test.
    std::signal(SIGPIPE, SIG_IGN); // a dead peer's input fails its write instead
    // toPeer becomes the child's standard input and fromPeer its standard output.
    int toPeer[2], fromPeer[2];
    if (pipe(toPeer) != 0 || pipe(fromPeer) != 0)
        return PeerProcess(-1, -1, -1);
    // Flushes every stream before the fork, so output still buffered in this process is not
    // written a second time by the child.
    std::fflush(nullptr);
    const pid_t pid = fork();
    // In the child: after the dup2 calls, closing descriptors 3 to 1023 also closes the child's
    // copies of the pipe ends. runPeer then never returns here.
    if (pid == 0) {
        dup2(toPeer[0], 0);
        dup2(fromPeer[1], 1);
        // The peer's log goes to <TVL_PEER_LOG>.<pid> when that is set.
        const char* logPrefix = std::getenv("TVL_PEER_LOG");
        const std::string log = logPrefix ? logPrefix + std::string(".") + std::to_string(getpid()) : "/dev/null";
        // Standard error goes to the log file or to /dev/null.
        dup2(open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        // Nothing else of the test's: other peers' pipes, the relay's sockets.
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);
        runPeer(serve, pathIndex, serverPort);
    }
    // The parent closes the child's ends. Once the child exits, no write end of fromPeer is left
    // open, and readLine then sees end of file.
    close(toPeer[0]);
    close(fromPeer[1]);
    return PeerProcess(pid, toPeer[1], fromPeer[0]);
}

PeerProcess PeerProcess::server(int pathIndex)
{
    // A server binds its own port, so no server port is passed.
    PeerProcess peer = spawn(true, pathIndex, 0);
    // rfind at position 0 is a starts-with test, and substr(6) skips "ready ". Without such a line
    // within 10 seconds, port_ stays as constructed, and runSoak takes a port of 0 as a server
    // that did not start.
    if (const std::optional<std::string> line = peer.readLine(10.0); line && line->rfind("ready ", 0) == 0)
        peer.port_ = static_cast<uint16_t>(std::stoi(line->substr(6)));
    return peer;
}

PeerProcess PeerProcess::client(int pathIndex, uint16_t serverPort)
{
    return spawn(false, pathIndex, serverPort);
}

// Leaves the source with -1 everywhere, so its destructor neither kills the child nor closes the
// descriptors that moved.
PeerProcess::PeerProcess(PeerProcess&& other) noexcept
    : pid_(other.pid_), in_(other.in_), out_(other.out_), port_(other.port_), buffer_(std::move(other.buffer_))
{
    other.pid_ = -1;
    other.in_ = other.out_ = -1;
}

PeerProcess::~PeerProcess()
{
    // SIGKILL and then waitpid, so the child is reaped and not left a zombie.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0)
        close(in_);
    if (out_ >= 0)
        close(out_);
}

// Returns the next whole line, keeping the bytes after it in buffer_ for later calls. It gives
// nothing when the time runs out or the peer's output closes.
std::optional<std::string> PeerProcess::readLine(double timeoutSeconds)
{
    const double giveUp = seconds() + timeoutSeconds;
    for (;;) {
        if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        const double left = giveUp - seconds();
        if (left <= 0.0 || out_ < 0)
            return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        // One extra millisecond keeps the wait from rounding down to a zero-timeout spin; for
        // example, 0.4 ms left becomes 0 + 1 = 1 ms. A timeout or interrupted poll loops back and
        // rechecks the time.
        if (poll(&p, 1, static_cast<int>(left * 1000.0) + 1) <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0)
            return std::nullopt; // the peer is gone
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

void PeerProcess::command(const std::string& line)
{
    const std::string text = line + "\n";
    // The write's failure is ignored on purpose.
    if (in_ >= 0 && write(in_, text.data(), text.size()) < 0) {
        // A dead peer: ended() and the missing answers tell the test.
    }
}

bool PeerProcess::joined(double timeoutSeconds)
{
    const std::optional<std::string> line = readLine(timeoutSeconds);
    return line && *line == "joined";
}

// Sends "quit" and waits up to the timeout for the child to exit, checking every 5 ms. It returns
// the exit code, or -1 if the child was already reaped, was killed for being slow, or died by a
// signal.
int PeerProcess::quit(double timeoutSeconds)
{
    if (pid_ <= 0)
        return -1;
    command("quit");
    const double giveUp = seconds() + timeoutSeconds;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        if (done < 0 || seconds() > giveUp) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        pollfd none{-1, 0, 0};
        // Polling no descriptors works as a 5 ms sleep.
        poll(&none, 0, 5); // the child's exit has no descriptor to wait on
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A non-blocking reap. Once the child has been reaped, pid_ is -1, so a later quit gives -1 and
// the destructor kills nothing.
bool PeerProcess::ended()
{
    if (pid_ <= 0)
        return true;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
    }
    return false;
}

// Reads the line printReport writes and gives nothing for any other line, such as "ended", or for
// any missing field. connected reads the 0 or 1 printReport wrote. A count larger than the entries
// that follow fails.
std::optional<PeerReport> parseReport(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    PeerReport report;
    std::size_t count = 0;
    if (!(in >> word) || word != "report" ||
        !(in >> report.ownId >> report.connected >> report.sentPackets >> report.sentBytes >> report.receivedPackets >>
          report.receivedBytes >> count))
        return std::nullopt;
    // Through strtof, which reads "nan" and "inf" back as well.
    const auto readFloat = [&](float& value) {
        std::string token;
        if (!(in >> token))
            return false;
        value = std::strtof(token.c_str(), nullptr);
        return true;
    };
    report.players.resize(count);
    for (PlayerView& p : report.players)
        if (!(in >> p.id) || !readFloat(p.x) || !readFloat(p.y) || !readFloat(p.angle))
            return std::nullopt;
    return report;
}

std::optional<std::vector<PeerReport>> reportAll(std::vector<PeerProcess>& peers)
{
    // Every peer is asked first and then read, so the peers prepare their reports at the same
    // time, not one after another.
    for (PeerProcess& p : peers)
        p.command("report");
    std::vector<PeerReport> reports;
    for (PeerProcess& p : peers) {
        std::optional<PeerReport> r;
        // Skips lines that are not reports; waits up to 5 seconds for each line, and any silent
        // peer fails the whole round.
        while (!r) {
            const std::optional<std::string> line = p.readLine(5.0);
            if (!line)
                return std::nullopt;
            r = parseReport(*line);
        }
        reports.push_back(*r);
    }
    return reports;
}

// Repeats report rounds until check passes and returns the seconds that took. last always holds
// the latest complete round, even on failure. A round begun just before the bound may end after
// it.
std::optional<double> secondsUntil(std::vector<PeerProcess>& peers, double bound,
                                   const std::function<bool(const std::vector<PeerReport>&)>& check,
                                   std::vector<PeerReport>& last)
{
    const double start = seconds();
    while (seconds() - start < bound) {
        const auto reports = reportAll(peers);
        if (!reports)
            return std::nullopt;
        last = *reports;
        if (check(last))
            return seconds() - start;
    }
    return std::nullopt;
}

// Every peer must have its ID assigned, and every viewer, itself included, must list that ID.
bool everyoneSeesEveryone(const std::vector<PeerReport>& reports)
{
    for (const PeerReport& viewer : reports)
        for (const PeerReport& owner : reports)
            if (owner.ownId == tvl::unassignedPlayerId || !viewer.player(owner.ownId))
                return false;
    return true;
}

// Each viewer must hold exactly one entry per peer, and each entry must lie within the game's
// position and angle thresholds of what its owner reports for itself.
bool viewsAgree(const std::vector<PeerReport>& reports)
{
    for (const PeerReport& viewer : reports) {
        if (viewer.players.size() != reports.size())
            return false;
        for (const PeerReport& owner : reports) {
            const PlayerView* truth = owner.player(owner.ownId);
            const PlayerView* seen = viewer.player(owner.ownId);
            if (!truth || !seen)
                return false;
            // Shifting by pi before wrapping and back again measures the angle difference across
            // the wrap point instead of the long way round.
            const float turn = std::fabs(kv::wrapRadians(seen->angle - truth->angle + kv::pi) - kv::pi);
            // Written so that a value that is not a number never agrees.
            if (!(std::fabs(seen->x - truth->x) <= tvl::positionThreshold &&
                  std::fabs(seen->y - truth->y) <= tvl::positionThreshold &&
                  turn <= tvl::angleThresholdDegrees * kv::degreesToRadians))
                return false;
        }
    }
    return true;
}

SoakRun runSoak(int clients, double drivingSeconds, bool lossy)
{
    SoakRun run;
    std::vector<PeerProcess> peers;
    peers.reserve(static_cast<std::size_t>(clients) + 1);
    // The server runs path 0, and the clients run paths 1 to clients.
    peers.push_back(PeerProcess::server(0));
    if (peers[0].port() == 0) {
        run.failure = "the server did not start";
        return run;
    }
    // The relay is bound to the server's port, and the clients are told the relay's port, never
    // the server's.
    UdpRelay relay(peers[0].port());
    // The clients exist before the relay's thread does: they are forked from this process.
    for (int i = 1; i <= clients; ++i)
        peers.push_back(PeerProcess::client(i, relay.port()));
    relay.start();
    // The join has no retry of its own: the clients come in over a clean line.
    for (int i = 1; i <= clients; ++i)
        if (!peers[static_cast<std::size_t>(i)].joined(20.0)) {
            run.failure = "client " + std::to_string(i) + " did not join";
            return run;
        }
    std::vector<PeerReport> last;
    if (!secondsUntil(peers, 20.0, everyoneSeesEveryone, last)) {
        run.failure = "the players never all saw each other";
        return run;
    }

    // Loss and flood go on together only for a lossy run. The delays timed while joining are
    // thrown away, so relayDelays covers the driving alone.
    relay.setImpaired(lossy);
    relay.setFlood(lossy);
    relay.takeRelayDelays();
    // Takes one round of reports with its time, or records why not; each caller returns run as
    // soon as this fails.
    const auto report = [&](std::vector<PeerReport>& into, double& at) {
        at = seconds();
        const auto reports = reportAll(peers);
        if (reports)
            into = *reports;
        else
            run.failure = "a peer stopped answering";
        return reports.has_value();
    };
    if (!report(run.drivingStart, run.drivingStartTime))
        return run;
    double at = 0.0;
    // Rounds of reports continue, back to back, until the driving time has passed.
    while (seconds() - run.drivingStartTime < drivingSeconds)
        if (!report(last, at))
            return run;
    if (!report(run.drivingEnd, run.drivingEndTime))
        return run;
    // In a lossy run this stays empty, because deliver times nothing while impaired.
    run.relayDelays = relay.takeRelayDelays();
    for (PeerProcess& p : peers)
        p.command("stop");
    // The last moves may be lost while the loss lasts.
    const double stopped = seconds();
    // Half a second more under loss before healing.
    while (lossy && seconds() - stopped < 0.5)
        if (!report(last, at))
            return run;

    // The loss ends, but the flood runs on until the counts are taken; viewsAgree then has 5
    // seconds to pass.
    relay.setImpaired(false);
    run.healed = secondsUntil(peers, 5.0, viewsAgree, run.healedReports);
    run.counts = relay.counts();
    relay.setFlood(false);
    // Checked before any quit, since quit reaps every peer itself.
    for (PeerProcess& p : peers)
        run.someoneEnded = run.someoneEnded || p.ended();
    for (PeerProcess& p : peers)
        run.exitCodes.push_back(p.quit());
    relay.stop();
    return run;
}

// Nearest rank, rounded. With five values, fraction 0.9 gives index 0.9 * 4 + 0.5 = 4.1, so the
// largest; fraction 0.5 gives 2.5, so index 2, the median. Empty input gives 0.
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// --- The relay ---

UdpRelay::UdpRelay(uint16_t serverPort, uint32_t seed) : serverPort_(serverPort), randomState_(seed | 1u)
{
    // front_ is the port the clients are given; stranger_ is a socket no client uses, sending
    // noise from an address nobody knows. The seed is ORed with 1 because xorshift never leaves a
    // zero state.
    front_ = openLoopbackSocket();
    stranger_ = openLoopbackSocket();
    port_ = front_ >= 0 ? localPortOf(front_) : 0;
}

UdpRelay::~UdpRelay()
{
    // The thread is joined before its sockets are closed.
    stop();
    for (const Client& c : clients_)
        close(c.socket);
    if (front_ >= 0)
        close(front_);
    if (stranger_ >= 0)
        close(stranger_);
}

void UdpRelay::start()
{
    running_ = true;
    // running_ is set before the thread starts, so run's loop is entered.
    thread_ = std::thread([this] { run(); });
}

void UdpRelay::stop()
{
    running_ = false;
    if (thread_.joinable())
        thread_.join();
}

void UdpRelay::setFlood(bool on, int perSecond, uint64_t limit)
{
    // Rate and limit are stored before the switch that makes flood use them.
    floodRate_ = perSecond;
    floodLimit_ = limit;
    flooding_ = on;
}

UdpRelay::Counts UdpRelay::counts() const
{
    std::lock_guard lock(mutex_);
    return counts_;
}

std::vector<double> UdpRelay::takeRelayDelays()
{
    std::lock_guard lock(mutex_);
    // Returns the delays timed so far and leaves the list empty.
    return std::exchange(delays_, {});
}

double UdpRelay::random()
{
    // xorshift32: the same run for the same seed.
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    // Dividing by 2 to the power 32 gives a value in [0, 1), so the index picks below never run
    // past their arrays.
    return static_cast<double>(randomState_) / 4294967296.0;
}

// Each pass waits at most 1 ms for any socket. It then moves everything from clients to the
// server, then everything from the server back to each client, releases held datagrams that are
// due, and floods. Only this thread touches clients_ while it runs.
void UdpRelay::run()
{
    std::vector<pollfd> watched;
    while (running_) {
        watched.assign(1, pollfd{front_, POLLIN, 0});
        for (const Client& c : clients_)
            watched.push_back(pollfd{c.socket, POLLIN, 0});
        poll(watched.data(), watched.size(), 1);
        while (auto datagram = receiveFrom(front_)) {
            const uint16_t from = datagram->second;
            auto client = std::find_if(clients_.begin(), clients_.end(), [&](const Client& c) { return c.port == from; });
            if (client == clients_.end()) {
                // A new client port gets its own socket, so the server sees each client at a
                // different address, and what comes back on that socket belongs to that client.
                clients_.push_back(Client{from, openLoopbackSocket()});
                client = clients_.end() - 1;
            }
            forward(client->socket, datagram->first, serverPort_, true);
        }
        for (std::size_t i = 0; i < clients_.size(); ++i)
            while (auto datagram = receiveFrom(clients_[i].socket))
                forward(front_, datagram->first, clients_[i].port, false);
        const double now = seconds();
        for (std::size_t i = 0; i < held_.size();) {
            if (held_[i].due <= now) {
                const Held h = std::move(held_[i]);
                // Erasing in place leaves i on the next entry, so the index only moves on when
                // nothing is removed.
                held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
                deliver(h.socket, h.bytes, h.toPort, h.clientToServer);
            } else {
                ++i;
            }
        }
        flood(now);
    }
}

// Unimpaired datagrams go straight to deliver. Under impairment, one roll decides: below 0.10 drop
// (10%), up to 0.12 send twice (2%), up to 0.22 hold back for 5 to 20 ms (10%), otherwise send
// (78%). Held datagrams later pass through deliver, which counts them as forwarded.
void UdpRelay::forward(int socket, const std::vector<uint8_t>& bytes, uint16_t toPort, bool clientToServer)
{
    if (!impaired_) {
        deliver(socket, bytes, toPort, clientToServer);
        return;
    }
    const double roll = random();
    std::lock_guard lock(mutex_);
    if (roll < 0.10) {
        ++counts_.dropped;
    } else if (roll < 0.12) {
        ++counts_.duplicated;
        sendTo(socket, bytes, toPort);
        sendTo(socket, bytes, toPort);
        ++counts_.forwarded;
    } else if (roll < 0.22) {
        ++counts_.heldBack;
        held_.push_back(Held{seconds() + 0.005 + 0.015 * random(), socket, toPort, clientToServer, bytes});
    } else {
        sendTo(socket, bytes, toPort);
        ++counts_.forwarded;
    }
}

// Times the relay's round trip in clean runs. A client's 8-byte PlayerX datagram is remembered
// with its time, after entries older than a second are dropped. When the server sends an 10-byte
// RemotePlayerX carrying the same value bits, the difference in time is recorded and the entry
// removed. Equal values from two clients match the older entry first.
void UdpRelay::deliver(int socket, const std::vector<uint8_t>& bytes, uint16_t toPort, bool clientToServer)
{
    sendTo(socket, bytes, toPort);
    const double now = seconds();
    const int32_t type = typeOf(bytes);
    std::lock_guard lock(mutex_);
    ++counts_.forwarded;
    if (impaired_)
        return;
    if (clientToServer && type == static_cast<int32_t>(tvl::PacketType::PlayerX) && bytes.size() == 8) {
        std::erase_if(pendingX_, [&](const auto& p) { return now - p.second > 1.0; });
        pendingX_.emplace_back(bitsAt(bytes, 4), now);
    } else if (!clientToServer && type == static_cast<int32_t>(tvl::PacketType::RemotePlayerX) && bytes.size() == 10) {
        const uint32_t bits = bitsAt(bytes, 6);
        const auto match = std::find_if(pendingX_.begin(), pendingX_.end(), [&](const auto& p) { return p.first == bits; });
        if (match != pendingX_.end()) {
            delays_.push_back(now - match->second);
            pendingX_.erase(match);
        }
    }
}

// While off, floodDue_ follows the clock, so switching on does not send a backlog at once. While
// on, one datagram goes out per 1 / rate seconds until limit have gone; at rate 200, floodDue_
// moves 5 ms per datagram. max(1, ...) keeps a zero or negative rate from dividing by zero.
void UdpRelay::flood(double now)
{
    if (!flooding_) {
        floodDue_ = now;
        return;
    }
    using tvl::PacketType;
    const auto typeCode = [](PacketType t) { return static_cast<uint32_t>(t); };
    while (floodDue_ <= now && counts().flood < floodLimit_) {
        floodDue_ += 1.0 / std::max(1, floodRate_.load());
        std::vector<uint8_t> bytes;
        int from = stranger_;
        // Four kinds, each with chance 0.25. Kinds 2 and 3 need a client, so without one they send
        // an empty datagram from stranger_.
        const int kind = static_cast<int>(random() * 4.0);
        if (kind == 0) {
            // Noise of any length, from a machine nobody knows.
            bytes.resize(static_cast<std::size_t>(random() * 48.0));
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random() * 256.0);
        } else if (kind == 1) {
            // A join whose name claims more bytes than any datagram holds.
            putInt32(bytes, typeCode(PacketType::ConnectRequest));
            // A big-endian length field followed by only three bytes.
            putInt32(bytes, 0xFFFFFFF0u);
            bytes.insert(bytes.end(), {'a', 'b', 'c'});
        } else if (!clients_.empty()) { // before any client: an empty datagram from the stranger
            // Through a real client's own socket, so the server reads it as that player's.
            from = clients_[static_cast<std::size_t>(random() * static_cast<double>(clients_.size()))].socket;
            if (kind == 2) {
                // Cut short: each of these has at least four bytes of fields, or a flag.
                static const PacketType cut[] = {PacketType::PlayerX,    PacketType::PlayerY,   PacketType::PlayerAngle,
                                                 PacketType::PlayerSpeed, PacketType::UseItem,  PacketType::FireWeapon,
                                                 PacketType::DebrisRequest, PacketType::ChatRequest};
                static const PacketType flags[] = {PacketType::PlayerNitro, PacketType::PlayerDisabled,
                                                   PacketType::ClientPing, PacketType::ClientPingReply};
                if (random() < 0.5) {
                    putInt32(bytes, typeCode(cut[static_cast<std::size_t>(random() * std::size(cut))]));
                    // Zero to three stray bytes after the type, never a whole field.
                    for (int n = static_cast<int>(random() * 4.0); n > 0; --n)
                        bytes.push_back(static_cast<uint8_t>(random() * 256.0));
                } else {
                    putInt32(bytes, typeCode(flags[static_cast<std::size_t>(random() * std::size(flags))]));
                }
            } else {
                // Whole, but out of range.
                static const PacketType floats[] = {PacketType::PlayerX, PacketType::PlayerY, PacketType::PlayerAngle,
                                                    PacketType::PlayerSpeed};
                static const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                                            std::numeric_limits<float>::infinity(),
                                            -std::numeric_limits<float>::infinity()};
                const double pick = random();
                if (pick < 0.6) {
                    putInt32(bytes, typeCode(floats[static_cast<std::size_t>(random() * std::size(floats))]));
                    putFloat(bytes, bad[static_cast<std::size_t>(random() * std::size(bad))]);
                } else if (pick < 0.8) {
                    putInt32(bytes, typeCode(PacketType::UseItem));
                    // UseItem with 99 or with all bits set.
                    putInt32(bytes, random() < 0.5 ? 99u : 0xFFFFFFFFu);
                } else {
                    putInt32(bytes, typeCode(PacketType::ChatRequest));
                    putInt32(bytes, 0xFFFFFFFFu);
                }
            }
        }
        // Sent straight to the server, not through forward, so the impairment never drops or holds
        // flood datagrams.
        sendTo(from, bytes, serverPort_);
        std::lock_guard lock(mutex_);
        ++counts_.flood;
    }
}

} // namespace soak
