#include "shell/tools/JpegFolderConverter.h"
#include "platform/files/FileTarget.h"
#include "platform/files/UserFile.h"
#include "platform/sql/AppError.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

constexpr qint64 MaxJpegFileSize = 32 * 1024 * 1024;

QFileInfoList jpegEntries(const QString& folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.jpg")});
    // Name filters ignore letter case unless asked otherwise: PHOTO.JPG is listed.
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name);
    return dir.entryInfoList();
}

// The picture of a JPEG file, read only when it is a regular file and no
// larger than a camera's photo.
QImage readJpeg(const QFileInfo& entry)
{
    QByteArray bytes;
    if (UserFile::Read(entry.filePath(), MaxJpegFileSize, bytes) == UserFile::Outcome::TooLarge)
        throw AppError(QStringLiteral("L'image \"%1\" dépasse 32 Mo : elle n'est pas convertie.").arg(entry.fileName()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "JPEG");
    const QImage picture = reader.read();
    if (picture.isNull())
        throw AppError(QStringLiteral("Impossible de lire l'image \"%1\".").arg(entry.fileName()));
    return picture;
}

} // namespace

bool HasJpegEntries(const QString& sourceFolder)
{
    return !jpegEntries(sourceFolder).isEmpty();
}

JpegConversionCount ConvertJpegFolder(const QString& sourceFolder, const QString& destinationFolder)
{
    JpegConversionCount count;
    const QDir destination(destinationFolder);
    for (const QFileInfo& entry : jpegEntries(sourceFolder)) {
        if (entry.isDir())
            continue;
        ++count.found;
        const QImage picture = readJpeg(entry);
        const QString target = destination.filePath(entry.completeBaseName() + QStringLiteral(".bmp"));
        FileTarget::CheckWritable(target);
        if (!picture.save(target, "BMP"))
            throw AppError(QStringLiteral("Impossible d'enregistrer l'image \"%1\".").arg(target));
        ++count.converted;
    }
    return count;
}
