#pragma once

#include <chrono>

// How long a statement waits for a row another workstation holds before the
// server gives it up (error 1205), in seconds. Each connection the data module
// configures from then on sets it on its session; a test that waits on
// purpose shortens it.
inline constexpr int DefaultLockWaitSeconds = 10;
void SetLockWaitSeconds(int seconds);
int LockWaitSeconds();

// The longest a cashier waits for one save, its tries and what it asks the
// server afterwards: one and a half times the lock wait (15 seconds by
// default), so that a save that met one whole lock wait still has time to end.
std::chrono::milliseconds CashiersWait();
