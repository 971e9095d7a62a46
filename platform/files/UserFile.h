#pragma once

#include <QByteArray>
#include <QString>

// A file taken from a folder the user chose (a photo, a logo, a workbook...).
// It is opened only when it is a regular file, a link being followed to what
// it names: a device, a pipe or a socket is refused, since reading one never
// ends (/dev/zero) or waits for a writer who never comes. It is read no further
// than its limit plus one byte, so that a file growing while it is read cannot
// hold the program either.
class UserFile {
public:
    enum class Outcome { Read, TooLarge };

    // Reads the whole file into bytes when it holds at most limit bytes
    // (TooLarge otherwise, bytes left empty). Raises AppError, in French and
    // naming the file, when it cannot be opened or is no regular file.
    static Outcome Read(const QString& path, qint64 limit, QByteArray& bytes);

    // A descriptor, open for reading, of the regular file at path; the caller
    // closes it. Raises AppError as Read does.
    static int OpenRegular(const QString& path);
};
