/*
 * Ends the program through a replaceable function, falling back to QCoreApplication::exit(0) when
 * none is set.
 */
#include "shell/ProgramExit.h"

#include <QCoreApplication>

namespace {

std::function<void()>& ender()
{
    // A function-local static, so it is created on first use.
    static std::function<void()> current;
    return current;
}

} // namespace

void EndProgram()
{
    if (ender()) {
        ender()();
        return;
    }
    QCoreApplication::exit(0);
}

void SetProgramEnder(std::function<void()> newEnder)
{
    ender() = std::move(newEnder);
}
