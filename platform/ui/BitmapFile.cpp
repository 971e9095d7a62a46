#include "platform/ui/BitmapFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

BitmapFileProblem CheckBitmapFile(const QString& path)
{
    const QFileInfo file(path);
    if (QLatin1Char('.') + file.suffix().toUpper() != QLatin1String(".BMP"))
        return BitmapFileProblem::WrongFormat;
    if (file.size() > MaxBitmapFileSize)
        return BitmapFileProblem::TooLarge;
    if (!QImageReader(path).canRead())
        return BitmapFileProblem::WrongFormat;
    return BitmapFileProblem::None;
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
