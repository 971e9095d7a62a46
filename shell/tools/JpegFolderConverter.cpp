#include "shell/tools/JpegFolderConverter.h"
#include "platform/files/StagedFiles.h"
#include "platform/files/UserFile.h"
#include "platform/sql/AppError.h"
#include "platform/ui/BitmapFile.h"
#include "platform/ui/JpegCompleteness.h"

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
    // The size comes from the header, before anything is decoded: the loaders
    // refuse a picture past their limit in either direction, and decoding a
    // strip or a huge picture (cut short or not) takes the memory of its pixels.
    const QSize size = reader.size();
    if (size.width() > MaxBitmapSide || size.height() > MaxBitmapSide)
        throw AppError(QStringLiteral("L'image \"%1\" fait %2 × %3 pixels : elle est trop grande pour être "
                                      "convertie (au plus %4 × %4 pixels).")
                           .arg(entry.fileName())
                           .arg(size.width())
                           .arg(size.height())
                           .arg(MaxBitmapSide));
    // A picture cut short decodes into grey rows without a word: it is
    // refused as a bitmap cut short is.
    if (!JpegDataIsComplete(bytes))
        throw AppError(QStringLiteral("L'image \"%1\" est incomplète : le fichier s'arrête avant la fin de l'image "
                                      "(fichier tronqué ou endommagé).")
                           .arg(entry.fileName()));
    const QImage picture = reader.read();
    if (picture.isNull())
        throw AppError(QStringLiteral("Impossible de lire l'image \"%1\".").arg(entry.fileName()));
    return picture;
}

// The JPEG files of the folder, its folders named *.jpg passed over.
QFileInfoList jpegFiles(const QString& folder)
{
    QFileInfoList files = jpegEntries(folder);
    files.removeIf([](const QFileInfo& entry) { return entry.isDir(); });
    return files;
}

// Stages the bitmap of one JPEG file under its name in the destination.
void stageBitmap(const QFileInfo& jpeg, const QDir& destination, StagedFiles& bitmaps)
{
    const QImage picture = readJpeg(jpeg);
    const QString target = destination.filePath(jpeg.completeBaseName() + QStringLiteral(".bmp"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!picture.save(&buffer, "BMP"))
        throw AppError(QStringLiteral("Impossible d'enregistrer l'image \"%1\".").arg(target));
    bitmaps.write(target, bytes);
}

} // namespace

bool HasJpegEntries(const QString& sourceFolder)
{
    return !jpegEntries(sourceFolder).isEmpty();
}

JpegConversionCount ConvertJpegFolder(const QString& sourceFolder, const QString& destinationFolder,
                                      const std::function<bool(int, int)>& step)
{
    const QFileInfoList jpegs = jpegFiles(sourceFolder);
    const QDir destination(destinationFolder);
    JpegConversionCount count{.found = int(jpegs.size())};
    StagedFiles bitmaps;
    for (const QFileInfo& jpeg : jpegs) {
        try {
            stageBitmap(jpeg, destination, bitmaps);
        } catch (const AppError&) {
            // A run that stops on a bad picture keeps what it converted before it.
            bitmaps.publish();
            throw;
        }
        ++count.converted;
        if (step && !step(count.converted, count.found)) {
            bitmaps.discard();
            return {.found = count.found, .converted = 0, .cancelled = true};
        }
    }
    bitmaps.publish();
    return count;
}
