#include "shell/tools/JpegFolderConverter.h"
#include "platform/sql/AppError.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

QFileInfoList jpegEntries(const QString& folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.jpg")});
    // Name filters ignore letter case unless asked otherwise: PHOTO.JPG is listed.
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name);
    return dir.entryInfoList();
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
        QImageReader reader(entry.filePath(), "JPEG");
        const QImage picture = reader.read();
        if (picture.isNull())
            throw AppError(QStringLiteral("Impossible de lire l'image \"%1\".").arg(entry.fileName()));
        const QString target = destination.filePath(entry.completeBaseName() + QStringLiteral(".bmp"));
        if (!picture.save(target, "BMP"))
            throw AppError(QStringLiteral("Impossible d'enregistrer l'image \"%1\".").arg(target));
        ++count.converted;
    }
    return count;
}
