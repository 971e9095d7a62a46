#include "data/ServerWaits.h"

namespace {

int lockWaitSeconds = DefaultLockWaitSeconds;
int replySeconds = DefaultReplySeconds;
int idleTransactionSeconds = DefaultIdleTransactionSeconds;

// A wait of no time (or less) would end every statement at once: the default
// stands then.
void setWait(int& wait, int seconds, int fallback)
{
    wait = seconds > 0 ? seconds : fallback;
}

} // namespace

void SetLockWaitSeconds(int seconds)
{
    setWait(lockWaitSeconds, seconds, DefaultLockWaitSeconds);
}

int LockWaitSeconds()
{
    return lockWaitSeconds;
}

std::chrono::milliseconds CashiersWait()
{
    return std::chrono::milliseconds(LockWaitSeconds() * 1500);
}

void SetReplySeconds(int seconds)
{
    setWait(replySeconds, seconds, DefaultReplySeconds);
}

int ReplySeconds()
{
    return replySeconds;
}

void SetIdleTransactionSeconds(int seconds)
{
    setWait(idleTransactionSeconds, seconds, DefaultIdleTransactionSeconds);
}

int IdleTransactionSeconds()
{
    return idleTransactionSeconds;
}
