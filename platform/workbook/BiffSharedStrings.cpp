#include "platform/workbook/BiffSharedStrings.h"
#include "platform/workbook/BiffContinuedRecords.h"

WorkbookSharedTexts BiffSharedStrings::Read(const QList<QByteArrayView>& records)
{
    BiffContinuedRecords cursor(records);
    quint32 total = 0;
    quint32 announced = 0;
    WorkbookSharedTexts texts;
    if (!cursor.number(4, total) || !cursor.number(4, announced))
        return texts;
    // Each text stores at least its length and flag byte: the loop ends
    // with the records, whatever the count announced.
    QString text;
    while (quint32(texts.size()) < announced && !cursor.atEnd() && cursor.text(text))
        texts.append(text);
    return texts;
}
