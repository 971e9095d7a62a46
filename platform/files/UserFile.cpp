#include "platform/files/UserFile.h"
#include "platform/sql/AppError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString shownFilePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void refuseSpecialFile(const QString& path)
{
    throw AppError(QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire (dossier, périphérique, tube "
                                  "ou lien vers l'un d'eux) : il n'est pas lu.")
                       .arg(shownFilePath(path)));
}

// The system's own texts follow the machine's language; the user reads French.
QString reasonOf(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("il n'existe pas");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    default:
        return QStringLiteral("erreur système %1").arg(error);
    }
}

[[noreturn]] void refuseUnreadable(const QString& path, int error)
{
    throw AppError(QStringLiteral("Impossible de lire le fichier %1 : %2.").arg(shownFilePath(path), reasonOf(error)));
}

// Closes the descriptor however the reading ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { ::close(m_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Up to count bytes from the descriptor's position.
QByteArray readUpTo(int fd, qint64 count, const QString& path)
{
    QByteArray content;
    char buffer[65536];
    while (content.size() < count) {
        const ssize_t got = ::read(fd, buffer, size_t(qMin<qint64>(qint64(sizeof buffer), count - content.size())));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            refuseUnreadable(path, errno);
        if (got == 0)
            break;
        content.append(buffer, qsizetype(got));
    }
    return content;
}

} // namespace

int UserFile::OpenRegular(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening some devices already acts on them.
    struct stat status{};
    if (::stat(name.constData(), &status) != 0)
        refuseUnreadable(path, errno);
    if (!S_ISREG(status.st_mode))
        refuseSpecialFile(path);
    // Looked at again once open, on what was opened: the name may have been
    // pointed elsewhere in between. Without O_NONBLOCK, opening a pipe would
    // wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        refuseUnreadable(path, errno);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        refuseSpecialFile(path);
    }
    return fd;
}

UserFile::Outcome UserFile::Read(const QString& path, qint64 limit, QByteArray& bytes)
{
    const Descriptor file(OpenRegular(path));
    // One byte past the limit tells a file too large without reading it all.
    QByteArray content = readUpTo(file.fd(), limit + 1, path);
    if (content.size() > limit)
        return Outcome::TooLarge;
    bytes = std::move(content);
    return Outcome::Read;
}
