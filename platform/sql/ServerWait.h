#pragma once

#include <functional>

// The time a statement, or a step of a transaction, waits on the server: a
// lock another workstation holds, a server that is slow or silent. The
// windowed program shows it through one hook (the hourglass); waits nested
// in one another show once, from the first one's start to its end. No hook,
// nothing shown (tests, benchmarks).
class ServerWait {
public:
    ServerWait();
    ~ServerWait();
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

    // Called with true when a wait begins, with false when it ends.
    using Hook = std::function<void(bool waiting)>;
    static void SetHook(Hook hook);
};
