/*
 * Turns server wait notices into a wait cursor that is held for as long as the wait lasts.
 */
#include "platform/ui/ServerWaitCursor.h"

#include "platform/sql/ServerWait.h"
#include "platform/ui/WaitCursor.h"

#include <memory>

void ShowWaitCursorDuringServerWaits()
{
    ServerWait::SetHook([](bool waiting) {
        // One cursor is held at a time: a new wait replaces it, and the end of a wait drops it.
        static std::unique_ptr<WaitCursor> cursor;
        if (waiting)
            cursor = std::make_unique<WaitCursor>();
        else
            cursor.reset();
    });
}
