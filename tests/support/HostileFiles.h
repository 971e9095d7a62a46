#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <sys/stat.h>

// Files a user's folder may hold that are no ordinary pictures or lists: a
// link to a device that never ends, a named pipe that waits for a writer, and
// bitmaps whose headers promise more than the file gives.

// A symbolic link at path to /dev/zero (endless zeros, "0 bytes" to a size check).
inline bool linkToDevZero(const QString& path)
{
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// A named pipe at path: opening it for reading waits for a writer.
inline bool namedPipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A run-length encoded 8-bit bitmap of width x height pixels, all of colour 0:
// a 7000 x 7000 picture fits in about 400 Ko.
inline QByteArray runLengthBitmap(int width, int height)
{
    QByteArray pixels;
    for (int row = 0; row < height; ++row) {
        for (int left = width; left > 0; left -= 255)
            pixels.append(char(qMin(left, 255))).append('\0');
        pixels.append('\0').append('\0'); // end of line
    }
    pixels.append('\0').append('\1'); // end of picture
    const int palette = 256 * 4;
    const int offset = 14 + 40 + palette;
    QByteArray bytes(offset, '\0');
    auto put32 = [&bytes](int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); };
    auto put16 = [&bytes](int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, quint32(offset + pixels.size()));
    put32(10, quint32(offset));
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, 8);
    put32(30, 1); // run-length encoded, 8 bits
    put32(34, quint32(pixels.size()));
    put32(46, 256);
    return bytes + pixels;
}

// What the program answers when asked to read such a file.
inline QString notRegularRefusal(const QString& path)
{
    return QStringLiteral("Le fichier ") + path
           + QStringLiteral(" n'est pas un fichier ordinaire (dossier, périphérique, tube ou lien vers l'un "
                            "d'eux) : il n'est pas lu.");
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
