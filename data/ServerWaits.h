#pragma once

#include <chrono>

// How long the program and the server wait on each other, in seconds. Each
// connection the data module configures from then on uses the values set; a
// test that waits on purpose shortens them.

// How long a statement waits for a row another workstation holds before the
// server gives it up (error 1205).
inline constexpr int DefaultLockWaitSeconds = 10;
void SetLockWaitSeconds(int seconds);
int LockWaitSeconds();

// The longest a cashier waits for one save, its tries and what it asks the
// server afterwards: one and a half times the lock wait (15 seconds by
// default), so that a save that met one whole lock wait still has time to end.
std::chrono::milliseconds CashiersWait();

// How long a connection waits for the server's answer to a statement (or for
// the server to take one) before it gives the work up: well beyond the
// longest statement of the program and the server's own lock wait.
inline constexpr int DefaultReplySeconds = 30;
void SetReplySeconds(int seconds);
int ReplySeconds();

// A transaction left silent this long is ended by the server (each session
// sets it): whichever lock it holds (a locking read counts, which the
// server's write-only limit would not see) is freed then.
inline constexpr int DefaultIdleTransactionSeconds = 60;
void SetIdleTransactionSeconds(int seconds);
int IdleTransactionSeconds();
