#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QWidget;

// Pictures loaded into the forms are bitmaps of at most 512 Ko.
enum class BitmapFileProblem { None, WrongFormat, TooLarge };

constexpr qint64 MaxBitmapFileSize = 524288;

// Checks, in this order, the ".bmp" extension (any letter case), the size,
// and that the file holds a picture at all (an unreadable one counts as a
// wrong format).
BitmapFileProblem CheckBitmapFile(const QString& path);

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
