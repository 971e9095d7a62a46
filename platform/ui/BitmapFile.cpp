/*
 * Loads, checks and encodes the forms' bitmap pictures. LoadBitmapFile tests the extension, reads
 * within the size limit, checks the header and only then decodes. At the first stage that fails it
 * returns a BitmapFileContent with the problem and, for unreadable files, a French reason.
 * BitmapBytes encodes a picture as BMP in memory, and PlaceholderLogoBytes uses it for its blank
 * fallback.
 */
#include "platform/ui/BitmapFile.h"
#include "platform/files/UserFile.h"
#include "platform/sql/AppError.h"
#include "platform/ui/BitmapHeader.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>

namespace {

const QString NotABitmap = QStringLiteral("Le fichier n'est pas une image bitmap valide.");

// Builds a failed result whose bytes and image stay empty, so a caller can test the problem alone.
BitmapFileContent refused(BitmapFileProblem problem, const QString& refusal = QString())
{
    BitmapFileContent content;
    content.problem = problem;
    content.refusal = refusal;
    return content;
}

// Why the bytes of a bitmap file cannot be taken; empty when they can.
QString pictureRefusal(const QByteArray& bytes)
{
    const BitmapHeader header = BitmapHeader::Of(bytes);
    if (!header.valid)
        return NotABitmap;
    // Sides are judged from the header before any decoding, so a 5000 × 10 picture is refused here
    // without its pixels being allocated.
    if (header.width > MaxBitmapSide || header.height > MaxBitmapSide)
        return QStringLiteral("L'image fait %1 × %2 pixels : elle est trop grande pour être chargée "
                              "(au plus 4096 × 4096 pixels).")
            .arg(header.width)
            .arg(header.height);
    if (!header.complete)
        return QStringLiteral("L'image est incomplète : le fichier s'arrête avant la fin de l'image "
                              "(fichier tronqué ou endommagé).");
    return {};
}

} // namespace

BitmapFileContent LoadBitmapFile(const QString& path, qint64 limit)
{
    // The suffix is upper-cased, so "logo.Bmp" passes as ".BMP"; a name without a dot gives "."
    // and is refused.
    if (QLatin1Char('.') + QFileInfo(path).suffix().toUpper() != QLatin1String(".BMP"))
        return refused(BitmapFileProblem::WrongFormat);
    BitmapFileContent content;
    try {
        if (UserFile::Read(path, limit, content.bytes) == UserFile::Outcome::TooLarge)
            return refused(BitmapFileProblem::TooLarge);
    } catch (const AppError& error) {
        return refused(BitmapFileProblem::Unreadable, error.message());
    }
    const QString refusal = pictureRefusal(content.bytes);
    if (!refusal.isEmpty())
        return refused(BitmapFileProblem::Unreadable, refusal);
    // Decoding comes last, once the header has vouched for size and completeness.
    content.image = QImage::fromData(content.bytes, "BMP");
    if (content.image.isNull())
        return refused(BitmapFileProblem::Unreadable, NotABitmap);
    return content;
}

const QString BitmapFileFilter = QStringLiteral("Images bitmap (*.bmp *.BMP *.Bmp)");

QString ChooseBitmapFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), BitmapFileFilter);
}

QByteArray BitmapBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray PlaceholderLogoBytes()
{
    QFile file(QStringLiteral("images/logo_blanc.bmp"));
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    QImage blank(160, 160, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return BitmapBytes(blank);
}
