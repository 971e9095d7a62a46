/*
 * Holds the lock wait in one static that each call reads.
 */
#include "data/LockWait.h"

namespace {

int& lockWaitSeconds()
{
    static int seconds = DefaultLockWaitSeconds;
    return seconds;
}

} // namespace

void SetLockWaitSeconds(int seconds)
{
    lockWaitSeconds() = seconds > 0 ? seconds : DefaultLockWaitSeconds;
}

int LockWaitSeconds()
{
    return lockWaitSeconds();
}

std::chrono::milliseconds CashiersWait()
{
    // Seconds times 1500 ms: 10 gives 15000.
    return std::chrono::milliseconds(LockWaitSeconds() * 1500);
}
