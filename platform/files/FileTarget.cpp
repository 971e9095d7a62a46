#include "platform/files/FileTarget.h"
#include "platform/sql/AppError.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

void FileTarget::CheckWritable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status{};
    // lstat looks at the name itself, not at what a link names.
    if (::lstat(name.constData(), &status) != 0)
        return; // a new file
    if (S_ISLNK(status.st_mode))
        throw AppError(QStringLiteral("Le fichier %1 est un lien symbolique : rien n'est écrit à travers lui.")
                           .arg(QDir::toNativeSeparators(path)));
    if (!S_ISREG(status.st_mode))
        throw AppError(QStringLiteral("%1 n'est pas un fichier ordinaire (dossier, périphérique ou tube) : "
                                      "rien n'y est écrit.")
                           .arg(QDir::toNativeSeparators(path)));
    // The new file takes the name without writing into the old one, so its
    // permissions are asked here: a file without any write permission is
    // read-only even for an account the system lets write everywhere.
    const bool anyoneMayWrite = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (!anyoneMayWrite || ::access(name.constData(), W_OK) != 0)
        throw AppError(QStringLiteral("Le fichier %1 est en lecture seule : il n'est pas remplacé.")
                           .arg(QDir::toNativeSeparators(path)));
}
