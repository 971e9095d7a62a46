/*
 * Answers queries over one prepared page, namely the texts it printed, items looked up by name and
 * bands looked up by name. All name comparisons ignore letter case, and results follow the order
 * of the page's lists.
 */
#include "platform/ReportPage.h"

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Only items whose isText holds are taken, so images and shapes add nothing.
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
        if (printed.isText() && sameName(printed.band, band))
            list.append(printed.text);
    }
    return list;
}

QList<ReportPrintedItem> ReportPage::itemsNamed(const QString& name) const
{
    QList<ReportPrintedItem> list;
    for (const ReportPrintedItem& printed : items) {
        // Items without a name never match, even when the name asked for is empty.
        if (!printed.name.isEmpty() && sameName(printed.name, name))
            list.append(printed);
    }
    return list;
}

// Gives the first match as a pointer into this page's own items list, or null when nothing
// matches.
const ReportPrintedItem* ReportPage::item(const QString& name) const
{
    for (const ReportPrintedItem& printed : items) {
        if (!printed.name.isEmpty() && sameName(printed.name, name))
            return &printed;
    }
    return nullptr;
}

QList<ReportPrintedBand> ReportPage::bandsNamed(const QString& name) const
{
    QList<ReportPrintedBand> list;
    for (const ReportPrintedBand& band : bands) {
        // Unlike the item lookups, there is no guard against empty names here, so an empty name
        // matches every unnamed band.
        if (sameName(band.name, name))
            list.append(band);
    }
    return list;
}
