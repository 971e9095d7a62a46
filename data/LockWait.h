#pragma once

// How long a statement waits for a row another workstation holds before the
// server gives it up (error 1205), in seconds. Each connection the data module
// configures from then on sets it on its session; a test that waits on
// purpose shortens it.
inline constexpr int DefaultLockWaitSeconds = 10;
void SetLockWaitSeconds(int seconds);
int LockWaitSeconds();
