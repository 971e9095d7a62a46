/*
 * Answers questions about the whole document by joining each page's answers in page order; a
 * document with no pages gives empty lists and a count of 0.
 */
#include "platform/report/ReportDocument.h"

QStringList ReportDocument::texts() const
{
    QStringList list;
    for (const ReportPage& page : pages)
        list += page.texts();
    return list;
}

QStringList ReportDocument::textsOfBand(const QString& band) const
{
    QStringList list;
    for (const ReportPage& page : pages)
        list += page.textsOfBand(band);
    return list;
}

QList<ReportPrintedItem> ReportDocument::itemsNamed(const QString& name) const
{
    QList<ReportPrintedItem> list;
    for (const ReportPage& page : pages)
        list += page.itemsNamed(name);
    return list;
}

int ReportDocument::bandCount(const QString& band) const
{
    int count = 0;
    // Each printing of the band on a page adds one, so a band repeated on every page is counted
    // once per page.
    for (const ReportPage& page : pages)
        count += int(page.bandsNamed(band).size());
    return count;
}
