#pragma once

#include "data/ServerWaits.h"

// Shortens, for a test's length, the waits it sits out on purpose: a row
// another session holds, a server that keeps silent, a transaction its
// workstation abandoned. Only connections configured meanwhile take them
// (relayYearConnection, Connect); the defaults come back at its end.
class ShortWaits {
public:
    struct Seconds {
        int lockWait = DefaultLockWaitSeconds;
        int reply = DefaultReplySeconds;
        int idleTransaction = DefaultIdleTransactionSeconds;
    };

    explicit ShortWaits(const Seconds& seconds)
    {
        SetLockWaitSeconds(seconds.lockWait);
        SetReplySeconds(seconds.reply);
        SetIdleTransactionSeconds(seconds.idleTransaction);
    }
    ~ShortWaits()
    {
        SetLockWaitSeconds(DefaultLockWaitSeconds);
        SetReplySeconds(DefaultReplySeconds);
        SetIdleTransactionSeconds(DefaultIdleTransactionSeconds);
    }
    ShortWaits(const ShortWaits&) = delete;
    ShortWaits& operator=(const ShortWaits&) = delete;
};
