#pragma once

// A transaction left silent this long is ended by the server (each session
// sets it): whichever lock it holds (a locking read counts, which the
// server's write-only limit would not see) is freed then.
inline constexpr int IdleTransactionSeconds = 60;
