/*
 * Relays MariaDB connections between the program and the test server, and breaks them on demand.
 * The constructor binds a listener to a free loopback port and starts run on a thread of its own.
 * Each pass of run polls the listener and both sockets of every link in short steps, and pairs
 * each accepted client with a new connection to the server. forward rebuilds whole packets on each
 * side, passes them on, and checks each client command against the watched text. The test thread
 * writes the watch settings under m_mutex, the relay thread reads them, and the atomic flags carry
 * the outcome back; only the relay thread touches links.
 */
#include "support/MariaDbRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <list>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Command bytes of the MariaDB protocol for a text query, a prepare and an execute, read from the
// first payload byte of a packet whose sequence is 0.
constexpr unsigned char comQuery = 0x03;
constexpr unsigned char comStmtPrepare = 0x16;
constexpr unsigned char comStmtExecute = 0x17;
// This bounds how long run takes to notice m_stop or a stall, so the destructor waits about one
// step.
constexpr int pollStepMs = 20;
// However a test ends, the relay ends within this.
constexpr auto longestLife = std::chrono::minutes(5);

// Reads size bytes from at, least significant first, by shifting in from the highest byte down:
// the bytes 05 01 00 with size 3 give 0x105, that is 261. The caller keeps at + size within bytes.
quint32 littleEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// Loops because send may take only part of the bytes, and gives up quietly once the peer is gone
// or fails. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, which would end the whole test
// process.
void sendAll(int socket, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

// inet_pton takes only a numeric IPv4 address, so "localhost" is mapped by hand. Returns -1 when
// the server cannot be reached, and run then closes the client.
int connectTo(const QByteArray& host, int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, host == "localhost" ? "127.0.0.1" : host.constData(), &address.sin_addr);
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

} // namespace

// One relayed connection: the client's socket, the relay's own socket to the server, the bytes of
// each side that do not yet make a whole packet, and what is needed to trace an execute back to
// its text.
struct MariaDbRelay::Link {
    int client = -1;
    int server = -1;
    QByteArray fromClient;
    QByteArray fromServer;
    QByteArray preparing;  // the text of a prepare sent, until its reply
    // An execute of an id never seen here adds an empty text through operator[], and watches never
    // matches an empty text.
    std::map<quint32, QByteArray> statements;  // prepared on the server, by id
    bool closed = false;

    // closed tells run to drop the link after its current pass; its sockets must not be used
    // again.
    void close()
    {
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
        ::close(client);
        ::close(server);
        closed = true;
    }
};

// The address is zeroed, so port 0 lets the system choose a free port, which getsockname then
// reads back into m_port.
MariaDbRelay::MariaDbRelay(const QByteArray& serverHost, int serverPort)
    : m_serverHost(serverHost), m_serverPort(serverPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0)
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // The thread starts last because run reads m_listener and the server address set above.
    m_thread = std::thread([this] { run(); });
}

MariaDbRelay::~MariaDbRelay()
{
    // run leaves its loop within one poll step. The join comes before closing the listener because
    // run polls it.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void MariaDbRelay::cutAfterStatement(const QByteArray& text, AfterCut then)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // m_cut is reset so that a new watch arms again after an earlier cut.
    m_cutText = text;
    m_wholeStatement = false;
    m_watched = then == AfterCut::RefuseConnections ? Watched::CutThenRefuse : Watched::Cut;
    m_cut = false;
}

void MariaDbRelay::cutAfterCommit(AfterCut then)
{
    // Whole-statement matching is set in a second step, after the shared settings.
    cutAfterStatement("COMMIT", then);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_wholeStatement = true;
}

void MariaDbRelay::stallAfterStatement(const QByteArray& text)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_cutText = text;
    m_wholeStatement = false;
    m_watched = Watched::Stall;
    m_cut = false;
}

bool MariaDbRelay::watches(const QByteArray& statement)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // False once a cut was made, so only the first matching statement is acted on; false as well
    // when no text was set.
    return !m_cut && !m_cutText.isEmpty()
           && (m_wholeStatement ? statement == m_cutText : statement.contains(m_cutText));
}

void MariaDbRelay::run()
{
    // The deadline holds even if the destructor never runs.
    const auto end = std::chrono::steady_clock::now() + longestLife;
    std::list<Link> links;
    while (!m_stop && std::chrono::steady_clock::now() < end) {
        // While stalled, nothing is polled or accepted: bytes wait in the socket buffers and new
        // clients wait in the listen backlog until the relay stops.
        if (m_stalled) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pollStepMs));
            continue;
        }
        // The listener sits at index 0, then each link's client and server, in list order; the
        // loop below reads revents in that same order.
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
        for (const Link& link : links) {
            watched.push_back({link.client, POLLIN, 0});
            watched.push_back({link.server, POLLIN, 0});
        }
        // m_stalled is checked again because stall() may have come from the test thread during the
        // poll.
        if (::poll(watched.data(), watched.size(), pollStepMs) <= 0 || m_stalled)
            continue;
        size_t index = 1;
        for (Link& link : links) {
            const short fromClient = watched[index++].revents;
            const short fromServer = watched[index++].revents;
            // A link closed by its client side is not read from its server side.
            if (!link.closed && fromClient)
                forward(link, true);
            if (!link.closed && fromServer)
                forward(link, false);
        }
        // Closed links are dropped only after the walk, since the pairing of links with entries of
        // watched depends on the list as it was polled.
        links.remove_if([](const Link& link) { return link.closed; });
        if (watched[0].revents & POLLIN) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            // A refused client is still accepted and then closed at once, so it sees its
            // connection end rather than wait.
            const int server = m_refusing ? -1 : connectTo(m_serverHost, m_serverPort);
            if (server < 0) {
                ::close(client);
            } else {
                links.emplace_back();
                links.back().client = client;
                links.back().server = server;
            }
        }
    }
    // The sockets of links still open when the relay stops are shut here.
    for (Link& link : links)
        link.close();
}

// Reads what arrived and passes on every whole packet (3 bytes of length, 1
// of sequence, then the payload), looking at the commands on the way.
void MariaDbRelay::forward(Link& link, bool fromClient)
{
    // Zero or an error from recv means one side left, and the whole link closes.
    char buffer[65536];
    const ssize_t n = ::recv(fromClient ? link.client : link.server, buffer, sizeof buffer, 0);
    if (n <= 0) {
        link.close();
        return;
    }
    QByteArray& pending = fromClient ? link.fromClient : link.fromServer;
    pending.append(buffer, n);
    while (pending.size() >= 4) {
        // Three length bytes plus the sequence byte: a header 21 00 00 00 gives a 33-byte payload
        // and a 37-byte packet. A partial packet stays in pending until the next recv.
        const qsizetype size = 4 + qsizetype(littleEndian(pending, 0, 3));
        if (pending.size() < size)
            return;
        const QByteArray packet = pending.left(size);
        pending.remove(0, size);
        // Sequence 0 marks a command from the client.
        const bool command = packet[3] == 0;  // a command starts a new exchange
        const unsigned char kind = packet.size() > 4 ? quint8(packet[4]) : 0;
        if (!fromClient) {
            // The reply to a prepare names the statement the server made.
            if (!link.preparing.isEmpty() && packet[3] == 1 && kind == 0x00 && packet.size() >= 9)
                link.statements[littleEndian(packet, 5, 4)] = link.preparing;
            if (packet[3] == 1)
                link.preparing.clear();
            sendAll(link.client, packet);
            continue;
        }
        // The packet goes to the server before it is checked, so the server always receives the
        // watched statement before the cut.
        sendAll(link.server, packet);
        bool cut = false;
        if (command && kind == comQuery)
            cut = watches(packet.mid(5));
        else if (command && kind == comStmtPrepare)
            link.preparing = packet.mid(5);
        else if (command && kind == comStmtExecute && packet.size() >= 9)
            cut = watches(link.statements[littleEndian(packet, 5, 4)]);
        // m_refusing is set before the link closes, so the next accept, possibly in the same pass,
        // already refuses. On a stall, the rest of pending is left unforwarded, and run stops
        // polling from its next check on.
        if (cut) {
            m_cut = true;
            Watched watched;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                watched = m_watched;
            }
            if (watched == Watched::Stall) {
                m_stalled = true;
                return;
            }
            m_refusing = watched == Watched::CutThenRefuse;
            link.close();
            return;
        }
    }
}
