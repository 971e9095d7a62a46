#pragma once

#include "platform/workbook/WorkbookSharedTexts.h"

#include <QByteArrayView>
#include <QList>

// The shared-text table of an Excel 97 workbook: its record and the records
// continuing it. Only the texts the records store are read, however many the
// table announces.
class BiffSharedStrings {
public:
    static WorkbookSharedTexts Read(const QList<QByteArrayView>& records);
};
