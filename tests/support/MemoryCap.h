#pragma once

#include <QFile>

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a child process whose address space may grow by at most
// extraBytes past what it holds when it starts: an allocation beyond fails
// there as it would on a workstation out of memory. Returns the child's
// exit status: 0 when body returned true, 1 when false, 2 when it threw,
// 3 when it was killed (or could not start).
inline int RunUnderMemoryCap(qint64 extraBytes, const std::function<bool()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        QFile status(QStringLiteral("/proc/self/status"));
        qint64 used = 0;
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("VmSize:"))
                    used = line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
            }
        }
        const rlimit cap{rlim_t(used + extraBytes), rlim_t(used + extraBytes)};
        if (used == 0 || setrlimit(RLIMIT_AS, &cap) != 0)
            _exit(3);
        int outcome = 2;
        try {
            outcome = body() ? 0 : 1;
        } catch (...) {
        }
        _exit(outcome);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 3;
    return WEXITSTATUS(status);
}
