#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QWidget;

// Pictures loaded into the forms are bitmaps of at most 512 Ko.
// Unreadable: the file could not be read (a device, a pipe...), is no bitmap,
// is cut short, or holds more pixels than the program decodes.
enum class BitmapFileProblem { None, WrongFormat, TooLarge, Unreadable };

constexpr qint64 MaxBitmapFileSize = 524288;
// A wider or taller picture is refused rather than decoded: its decoding
// would take hundreds of megabytes for a logo or a photo, and no logo or
// photo is a strip of pixels.
constexpr qint64 MaxBitmapSide = 4096;

struct BitmapFileContent {
    BitmapFileProblem problem = BitmapFileProblem::None;
    // Why an Unreadable file is refused, in French.
    QString refusal;
    // The file's bytes and its picture, when there is no problem.
    QByteArray bytes;
    QImage image;
};

// Checks, in this order, the ".bmp" extension (any letter case), the size
// (at most limit bytes), and that the file holds one whole bitmap picture;
// reads the file only when it is a regular file, and no further than its
// limit.
BitmapFileContent LoadBitmapFile(const QString& path, qint64 limit = MaxBitmapFileSize);

// What the open-picture dialog offers: bitmaps only, since nothing else is
// accepted (the file names of this platform are case-sensitive).
extern const QString BitmapFileFilter;
// The open-picture dialog; an empty text when the user cancels.
QString ChooseBitmapFile(QWidget* parent);

// The picture saved as a bitmap, as pictures are stored.
QByteArray BitmapBytes(const QImage& image);

// The placeholder logo: "images/logo_blanc.bmp" of the working directory, or a
// blank white bitmap when the installation lacks that file.
QByteArray PlaceholderLogoBytes();
