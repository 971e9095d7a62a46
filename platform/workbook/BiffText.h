#pragma once

#include "platform/workbook/BiffCodePage.h"

#include <QByteArrayView>
#include <QString>

// Texts as .xls records store them: from Excel 97 on, a length, a flag byte
// and the characters, one byte each (the first 256 of Unicode) or two; before,
// a length and bytes in the workbook's code page.
class BiffText {
public:
    BiffText(bool unicode, int codePage);

    // The text at `at` whose length takes lengthBytes (1 or 2); `at` moves
    // past it. A text goes no further than the record stores.
    QString read(QByteArrayView data, qsizetype& at, int lengthBytes) const;
    // Bytes in the workbook's code page.
    QString fromCodePage(QByteArrayView bytes) const;

    bool unicode() const { return m_unicode; }

private:
    bool m_unicode;
    BiffCodePage m_codePage;
};
