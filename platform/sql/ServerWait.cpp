#include "platform/sql/ServerWait.h"

namespace {

ServerWait::Hook& hook()
{
    static ServerWait::Hook installed;
    return installed;
}

// Connections are used from the thread that made them, the windowed
// program's own: the count needs no lock.
int& depth()
{
    static int waits = 0;
    return waits;
}

} // namespace

ServerWait::ServerWait()
{
    if (depth()++ == 0 && hook())
        hook()(true);
}

ServerWait::~ServerWait()
{
    if (--depth() == 0 && hook())
        hook()(false);
}

void ServerWait::SetHook(Hook installed)
{
    hook() = std::move(installed);
}
