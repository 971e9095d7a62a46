#pragma once

// Shows the hourglass (WaitCursor) whenever the program waits on the
// database server, whichever form asked: installed once by the program.
void ShowWaitCursorDuringServerWaits();
