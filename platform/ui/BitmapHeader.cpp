#include "platform/ui/BitmapHeader.h"

#include <QtEndian>

#include <cstdlib>

namespace {

constexpr qint64 FileHeaderSize = 14;
constexpr quint32 CoreHeaderSize = 12;
constexpr quint32 InfoHeaderSize = 40;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

quint16 u16(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Walks the run-length codes from the pixel data's start: complete when the
// end-of-picture mark is reached inside the file.
bool runLengthComplete(const QByteArray& bytes, qint64 at, int bitsPerPixel)
{
    const qint64 size = bytes.size();
    while (at + 2 <= size) {
        const quint8 count = quint8(bytes.at(at));
        const quint8 code = quint8(bytes.at(at + 1));
        at += 2;
        if (count != 0)
            continue; // a run: one count, one value
        if (code == 1)
            return true; // end of picture
        if (code == 0)
            continue; // end of line
        if (code == 2) {
            at += 2; // a move of the pen
            continue;
        }
        // code literal pixels, padded to a whole number of 16-bit words
        const qint64 literal = bitsPerPixel == 8 ? code : (code + 1) / 2;
        at += literal + (literal % 2);
    }
    return false;
}

} // namespace

BitmapHeader BitmapHeader::Of(const QByteArray& bytes)
{
    BitmapHeader header;
    if (bytes.size() < FileHeaderSize + 4 || !bytes.startsWith("BM"))
        return header;
    const qint64 pixelsAt = u32(bytes, 10);
    const quint32 infoSize = u32(bytes, FileHeaderSize);
    if (bytes.size() < FileHeaderSize + qint64(infoSize))
        return header;
    int bitsPerPixel = 0;
    quint32 compression = Rgb;
    if (infoSize == CoreHeaderSize) {
        header.width = u16(bytes, 18);
        header.height = u16(bytes, 20);
        bitsPerPixel = u16(bytes, 24);
    } else if (infoSize >= InfoHeaderSize) {
        header.width = qint32(u32(bytes, 18));
        header.height = std::abs(qint64(qint32(u32(bytes, 22)))); // negative: rows stored top down
        bitsPerPixel = u16(bytes, 28);
        compression = u32(bytes, 30);
    } else {
        return header;
    }
    if (header.width <= 0 || header.height <= 0 || bitsPerPixel <= 0 || bitsPerPixel > 32)
        return header;
    switch (compression) {
    case Rgb:
    case BitFields:
    case AlphaBitFields: {
        const qint64 rowBytes = (header.width * bitsPerPixel + 31) / 32 * 4;
        const qint64 available = bytes.size() - pixelsAt; // compared by division: no product overflows
        header.complete = available >= 0 && header.height <= available / rowBytes;
        break;
    }
    case Rle8:
    case Rle4:
        header.complete = runLengthComplete(bytes, pixelsAt, compression == Rle8 ? 8 : 4);
        break;
    default:
        return header; // JPEG or PNG inside a bitmap: not decoded here
    }
    header.valid = true;
    return header;
}
