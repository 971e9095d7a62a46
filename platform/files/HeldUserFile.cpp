#include "platform/files/HeldUserFile.h"
#include "platform/files/UserFile.h"

#include <sys/stat.h>
#include <unistd.h>

HeldUserFile::HeldUserFile(const QString& path) : m_fd(UserFile::OpenRegular(path)) {}

HeldUserFile::~HeldUserFile()
{
    ::close(m_fd);
}

QString HeldUserFile::openedName() const
{
    // Opening this name opens the file the descriptor holds, not the name
    // the user's folder gives now.
    return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

qint64 HeldUserFile::size() const
{
    struct stat status{};
    return ::fstat(m_fd, &status) == 0 ? qint64(status.st_size) : 0;
}

QByteArray HeldUserFile::start(qint64 count) const
{
    QByteArray bytes(count, '\0');
    const ssize_t got = ::pread(m_fd, bytes.data(), size_t(count), 0);
    bytes.resize(got > 0 ? qsizetype(got) : 0);
    return bytes;
}
