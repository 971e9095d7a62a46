#include "platform/files/StagedFiles.h"
#include "platform/files/FileTarget.h"
#include "platform/sql/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names taken by another file are passed over; a folder that refuses this
// many new names refuses them all.
constexpr int TemporaryNameAttempts = 16;

std::function<void(const QString&)>& beforePublishing()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void refuseWriting(const QString& path, const QString& reason)
{
    throw AppError(QStringLiteral("Impossible d'écrire le fichier %1 : %2.").arg(shownPath(path), reason));
}

const QString FolderRefused = QStringLiteral("le dossier n'existe pas ou n'accepte pas l'écriture");
const QString WritingFailed = QStringLiteral("l'écriture a échoué (disque plein ou retiré ?)");

// Two names of one file on a folder that ignores letter case (a USB key)
// compare equal.
QString comparedName(const QString& path)
{
    return QFileInfo(path).absoluteFilePath().toCaseFolded();
}

// A hidden name of its own beside path, short whatever the length of path's name.
QString temporaryNameBeside(const QString& path)
{
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 16);
    return QFileInfo(path).dir().filePath(QStringLiteral(".%1.tmp").arg(random));
}

// A new file beside path, opened in file for writing; returns its name.
// Created exclusively, it is never a link or a file someone else made,
// whoever put what in the folder.
QString createTemporaryBeside(const QString& path, QFile& file)
{
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const QString name = temporaryNameBeside(path);
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            break;
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            QFile::remove(name);
            break;
        }
        return name;
    }
    refuseWriting(path, FolderRefused);
}

// The permissions of the file a new one replaces, or none for a new name.
std::optional<mode_t> permissionsOf(const QString& path)
{
    struct stat status{};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_mode & 07777;
}

void writeAll(int fd, const QByteArray& bytes, const QString& path)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            refuseWriting(path, WritingFailed);
        written += count;
    }
}

} // namespace

StagedFiles::~StagedFiles()
{
    discard();
}

void StagedFiles::checkNotWritten(const QString& path) const
{
    const QString name = comparedName(path);
    bool written = m_published.contains(name);
    for (const Pending& pending : m_pending)
        written = written || comparedName(pending.finalPath) == name;
    if (written)
        throw AppError(QStringLiteral("Le fichier %1 serait écrit deux fois par la même opération : "
                                      "il n'est pas remplacé une seconde fois.")
                           .arg(shownPath(path)));
}

void StagedFiles::stage(const QString& path, const std::function<void(int)>& fill)
{
    checkNotWritten(path);
    FileTarget::CheckWritable(path);
    const std::optional<mode_t> permissions = permissionsOf(path);
    QFile file;
    const QString temporaryPath = createTemporaryBeside(path, file);
    try {
        const int fd = file.handle();
        fill(fd);
        // A file replaced keeps the permissions it had, as when it was
        // overwritten in place; its content is on the disk before it takes
        // the name, so that a machine stopped meanwhile never leaves an empty
        // file under it.
        if ((permissions && ::fchmod(fd, *permissions) != 0) || ::fsync(fd) != 0)
            refuseWriting(path, WritingFailed);
    } catch (...) {
        // A file not written whole is never published, whatever the caller
        // does with the others.
        file.close();
        QFile::remove(temporaryPath);
        throw;
    }
    file.close();
    m_pending.append({temporaryPath, path});
}

void StagedFiles::write(const QString& path, const QByteArray& bytes)
{
    stage(path, [&](int fd) { writeAll(fd, bytes, path); });
}

void StagedFiles::writeBy(const QString& path, const std::function<void(const QString&)>& writeFile)
{
    // Opening this name opens the file the descriptor holds, not whatever
    // the folder's names point at by then.
    stage(path, [&](int fd) { writeFile(QStringLiteral("/proc/self/fd/%1").arg(fd)); });
}

void StagedFiles::publish()
{
    while (!m_pending.isEmpty()) {
        const Pending next = m_pending.first();
        if (beforePublishing())
            beforePublishing()(next.finalPath);
        // rename replaces the name itself: a link put at the final name since
        // it was checked is replaced, never written through.
        if (std::rename(QFile::encodeName(next.temporaryPath).constData(),
                        QFile::encodeName(next.finalPath).constData())
            != 0) {
            discard();
            refuseWriting(next.finalPath, QStringLiteral("il n'a pas pu prendre son nom dans le dossier"));
        }
        m_published.insert(comparedName(next.finalPath));
        m_pending.removeFirst();
    }
}

void StagedFiles::discard()
{
    for (const Pending& pending : std::as_const(m_pending))
        QFile::remove(pending.temporaryPath);
    m_pending.clear();
}

void StagedFiles::Save(const QString& path, const QByteArray& bytes)
{
    StagedFiles file;
    file.write(path, bytes);
    file.publish();
}

void StagedFiles::SaveBy(const QString& path, const std::function<void(const QString&)>& writeFile)
{
    StagedFiles file;
    file.writeBy(path, writeFile);
    file.publish();
}

void StagedFiles::SetBeforePublishing(std::function<void(const QString&)> hook)
{
    beforePublishing() = std::move(hook);
}
