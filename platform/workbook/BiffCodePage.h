#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// The code page an Excel 5 or 95 workbook stores its texts in, by the number
// its CODEPAGE record gives: Windows and DOS pages, and the Macintosh ones
// (a workbook saved on a Mac says 0x8000 for Mac Roman, or 10000 and up).
// Bytes of a page the platform knows no converter for read as Latin-1.
class BiffCodePage {
public:
    explicit BiffCodePage(int number);

    QString text(QByteArrayView bytes) const;

private:
    mutable QStringDecoder m_decoder;
};
