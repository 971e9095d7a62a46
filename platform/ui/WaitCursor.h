#pragma once

// The hourglass while the user waits on work that cannot show its progress
// (a file read whole, a sending); the arrow comes back however the work ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
