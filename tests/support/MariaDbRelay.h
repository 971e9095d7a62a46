#pragma once

#include <QByteArray>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// A relay of the test's own between the program and the test server, on
// 127.0.0.1: it forwards the MariaDB protocol packet by packet, and can play
// a failing network. Told a statement's text, it cuts the connection that
// carries that statement right after forwarding it to the server, so that the
// server does the work and its reply never comes back: the query itself, or,
// for a statement prepared from that text, its execution. Told to stall, it
// stops passing bytes either way and takes no new connection: a server that
// stops answering. It runs in a thread of its own, polls in short steps, and
// stops by itself when destroyed or after a few minutes at most.
class MariaDbRelay {
public:
    MariaDbRelay(const QByteArray& serverHost, int serverPort);
    ~MariaDbRelay();
    MariaDbRelay(const MariaDbRelay&) = delete;
    MariaDbRelay& operator=(const MariaDbRelay&) = delete;

    // The port it listens on, on 127.0.0.1.
    int port() const { return m_port; }

    // What follows the cut: new connections taken as before, or refused
    // (closed at once) until acceptConnections, a server the workstation
    // cannot reach to ask what became of its work.
    enum class AfterCut { AcceptConnections, RefuseConnections };
    // Cuts, once, the connection of the first statement whose text holds text.
    void cutAfterStatement(const QByteArray& text, AfterCut then = AfterCut::AcceptConnections);
    // The same for the statement COMMIT itself (whatever else holds the word,
    // "READ COMMITTED" of the session settings included).
    void cutAfterCommit(AfterCut then = AfterCut::AcceptConnections);
    // Whether that cut (or stall) was made.
    bool hasCut() const { return m_cut; }
    // Takes new connections again.
    void acceptConnections() { m_refusing = false; }
    // Stops passing bytes from now on.
    void stall() { m_stalled = true; }
    // Stops passing bytes right after forwarding the first statement whose
    // text holds text: a workstation that vanished in the middle of its work,
    // its connection left open on the server.
    void stallAfterStatement(const QByteArray& text);

private:
    struct Link;
    void run();
    void forward(Link& link, bool fromClient);
    bool watches(const QByteArray& statement);

    int m_listener = -1;
    int m_port = 0;
    QByteArray m_serverHost;
    int m_serverPort = 0;
    std::mutex m_mutex;
    QByteArray m_cutText;
    bool m_wholeStatement = false;  // m_cutText is the whole statement, not a part
    enum class Watched { Cut, CutThenRefuse, Stall };
    Watched m_watched = Watched::Cut;
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_refusing{false};
    std::atomic<bool> m_stalled{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
