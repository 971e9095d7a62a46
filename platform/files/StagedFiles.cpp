#include "platform/files/StagedFiles.h"
#include "platform/files/FileTarget.h"
#include "platform/sql/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// Names taken by another file are passed over; a folder that refuses this
// many new names refuses them all.
constexpr int TemporaryNameAttempts = 16;

[[noreturn]] void refuseWriting(const QString& path)
{
    throw AppError(QStringLiteral("Impossible d'écrire le fichier %1.").arg(QDir::toNativeSeparators(path)));
}

// A hidden name of its own beside path, short whatever the length of path's name.
QString temporaryNameBeside(const QString& path)
{
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 16);
    return QFileInfo(path).dir().filePath(QStringLiteral(".%1.tmp").arg(random));
}

// Opens a new file beside path for writing. A new-only open never goes
// through a symbolic link or into a file already there, whoever made it.
void openTemporaryBeside(const QString& path, QFile& file)
{
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        file.setFileName(temporaryNameBeside(path));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
    }
    refuseWriting(path);
}

} // namespace

StagedFiles::~StagedFiles()
{
    discard();
}

void StagedFiles::write(const QString& path, const QByteArray& bytes)
{
    FileTarget::CheckWritable(path);
    QFile file;
    openTemporaryBeside(path, file);
    m_pending.append({file.fileName(), path});
    // A file replaced keeps the permissions it had, as when it was overwritten in place.
    if (QFileInfo::exists(path))
        file.setPermissions(QFile::permissions(path));
    if (file.write(bytes) != bytes.size() || !file.flush())
        refuseWriting(path);
    file.close();
}

void StagedFiles::publish()
{
    while (!m_pending.isEmpty()) {
        const Pending next = m_pending.first();
        // rename replaces the name itself: a link put at the final name since
        // it was checked is replaced, never written through.
        if (std::rename(QFile::encodeName(next.temporaryPath).constData(),
                        QFile::encodeName(next.finalPath).constData())
            != 0) {
            discard();
            refuseWriting(next.finalPath);
        }
        m_pending.removeFirst();
    }
}

void StagedFiles::discard()
{
    for (const Pending& pending : std::as_const(m_pending))
        QFile::remove(pending.temporaryPath);
    m_pending.clear();
}
