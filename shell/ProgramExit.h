#pragma once

#include <functional>

// Ends the program: every running event loop (modal dialogs included) leaves,
// and the program returns from its main loop. The caller returns at once after
// asking. Tests put their own ender in place to see that the program would end.
void EndProgram();

// Replaces the ender; an empty function restores the real one.
void SetProgramEnder(std::function<void()> ender);
