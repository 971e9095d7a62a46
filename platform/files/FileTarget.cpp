#include "platform/files/FileTarget.h"
#include "platform/sql/AppError.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

void FileTarget::CheckWritable(const QString& path)
{
    struct stat status{};
    // lstat looks at the name itself, not at what a link names.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return; // a new file
    if (S_ISLNK(status.st_mode))
        throw AppError(QStringLiteral("Le fichier %1 est un lien symbolique : rien n'est écrit à travers lui.")
                           .arg(QDir::toNativeSeparators(path)));
    if (!S_ISREG(status.st_mode))
        throw AppError(QStringLiteral("%1 n'est pas un fichier ordinaire (dossier, périphérique ou tube) : "
                                      "rien n'y est écrit.")
                           .arg(QDir::toNativeSeparators(path)));
}
