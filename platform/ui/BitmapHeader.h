#pragma once

#include <QByteArray>

// What a bitmap file's headers announce, read without decoding its pixels:
// its size in pixels, and whether the pixel data they announce is all in the
// file. A file cut short still decodes, its missing rows made of whatever
// memory held, so it is told apart here.
struct BitmapHeader {
    // "BM" and headers of a kind the decoder reads (uncompressed, bit fields
    // or run-length encoded).
    bool valid = false;
    qint64 width = 0;
    qint64 height = 0;
    // Every row of pixels (or, run-length encoded, the end-of-picture mark)
    // lies within the bytes.
    bool complete = false;

    static BitmapHeader Of(const QByteArray& bytes);
};
