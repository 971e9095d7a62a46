#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringList>

// The shared-text table of an Excel 97 workbook: its record and the records
// continuing it. Only the texts the records store are read, however many the
// table announces.
class BiffSharedStrings {
public:
    static QStringList Read(const QList<QByteArrayView>& records);
};
