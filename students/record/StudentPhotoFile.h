#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A photo file chosen for a student: only .bmp files (extension in any case)
// of at most 512 Ko are taken, and their bytes are what the photo row stores.
class StudentPhotoFile {
public:
    enum class Verdict { Accepted, WrongFormat, TooLarge };

    // 512 Ko.
    static constexpr qint64 MaxBytes = 524288;

    // Reads the file at path. Accepted fills bytes and image; a file whose
    // extension is not .bmp is WrongFormat; a file over MaxBytes is TooLarge.
    // Raises AppError, saying why, when it cannot be read (a device, a pipe)
    // or holds no whole picture.
    static Verdict Load(const QString& path, QByteArray& bytes, QImage& image);
};
