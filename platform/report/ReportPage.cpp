/*
 * Looks up a prepared page's printed items and bands by band or item name, comparing names without
 * regard to case, and writes the final page count into the texts that carry ReportBandLayout's
 * page-count mark. Each query walks the lists in printing order, so results keep that order and
 * item returns the first match.
 */
#include "platform/report/ReportPage.h"
#include "platform/report/ReportBandLayout.h"

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Unnamed items (band frames among them) answer to no name.
bool isNamed(const ReportPrintedItem& printed, const QString& name)
{
    return !printed.name.isEmpty() && sameName(printed.name, name);
}

} // namespace

QStringList ReportPage::texts() const
{
    QStringList list;
    for (const ReportPrintedItem& printed : items) {
        if (printed.isText())
            list.append(printed.text);
    }
    return list;
}

QStringList ReportPage::textsOfBand(const QString& band) const
{
    QStringList list;
    for (const ReportPrintedItem& printed : items) {
        // Items are matched on their own band field, not through bandIndex.
        if (printed.isText() && sameName(printed.band, band))
            list.append(printed.text);
    }
    return list;
}

QList<ReportPrintedItem> ReportPage::itemsNamed(const QString& name) const
{
    QList<ReportPrintedItem> list;
    for (const ReportPrintedItem& printed : items) {
        if (isNamed(printed, name))
            list.append(printed);
    }
    return list;
}

const ReportPrintedItem* ReportPage::item(const QString& name) const
{
    for (const ReportPrintedItem& printed : items) {
        // The pointer points into items, so it is valid only while the page's item list is left
        // unchanged.
        if (isNamed(printed, name))
            return &printed;
    }
    return nullptr;
}

QList<ReportPrintedBand> ReportPage::bandsNamed(const QString& name) const
{
    QList<ReportPrintedBand> list;
    for (const ReportPrintedBand& band : bands) {
        if (sameName(band.name, name))
            list.append(band);
    }
    return list;
}

// Each text has every occurrence of the mark replaced, so a later call finds no mark left in those
// texts.
void ReportPage::fillPageCount(const QString& count)
{
    const QString& mark = ReportBandLayout::PageCountMark;
    for (ReportPrintedItem& printed : items) {
        // Only the few texts that hold the mark are touched (and copied);
        // looking for its first character alone is the quick test.
        if (printed.text.contains(mark.front()) && printed.text.contains(mark))
            printed.text.replace(mark, count);
    }
}
