/*
 * Holds a sheet being written in structures keyed by SpreadsheetCellReference::Key: values by
 * cell, single-cell styles by cell, larger range styles in a list, plus column widths and merges.
 * Each setStyle call takes the next order number, and style rebuilds a cell's look by applying
 * every patch touching it in that order, so later calls win. setValue consults that look when it
 * is called, so styling a cell as text afterwards leaves an earlier value as it was. usedCellKeys
 * gathers every cell the writer must visit.
 */
#include "platform/workbook/WorkbookSheet.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/SpreadsheetCellReference.h"
#include "platform/workbook/SpreadsheetDisplayText.h"

#include <QSet>
#include <algorithm>

WorkbookSheet::WorkbookSheet(QString name) : m_name(std::move(name)) {}

void WorkbookSheet::checkCell(int row, int column)
{
    if (!SpreadsheetCellReference::IsInsideSheet(row, column))
        throw AppError(QStringLiteral("Cellule hors de la feuille : ligne %1, colonne %2.").arg(row).arg(column));
}

void WorkbookSheet::setValue(int row, int column, const QVariant& value)
{
    checkCell(row, column);
    const quint64 key = SpreadsheetCellReference::Key(row, column);
    // An empty text counts as empty too. Removing the key keeps such a cell out of usedCellKeys
    // unless it has a look.
    const bool empty = !value.isValid() || value.isNull()
        || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    if (empty) {
        m_values.remove(key);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        // In a text-formatted cell the number 12345 is stored as the text 12345.
        m_values.insert(key, style(row, column).isText() ? QVariant(SpreadsheetDisplayText::Text(value)) : value);
        break;
    default:
        // Any other type is stored as its display text, so the writer only ever meets the types
        // listed above.
        m_values.insert(key, SpreadsheetDisplayText::Text(value));
    }
}

QVariant WorkbookSheet::value(int row, int column) const
{
    return m_values.value(SpreadsheetCellReference::Key(row, column));
}

void WorkbookSheet::setStyle(const WorkbookRange& range, const WorkbookCellStyle& patch)
{
    if (range.isEmpty())
        return;
    checkCell(range.firstRow, range.firstColumn);
    checkCell(range.lastRow, range.lastColumn);
    const Styling styling{m_nextOrder++, patch};
    // A single cell goes to the hash and is found directly; a larger range is scanned by every
    // style query.
    if (range.cellCount() == 1)
        m_cellStyles[SpreadsheetCellReference::Key(range.firstRow, range.firstColumn)].append(styling);
    else
        m_rangeStyles.push_back({range, styling});
}

void WorkbookSheet::setStyle(int row, int column, const WorkbookCellStyle& patch)
{
    setStyle(WorkbookRange::Cell(row, column), patch);
}

WorkbookCellStyle WorkbookSheet::style(int row, int column) const
{
    std::vector<const Styling*> stylings;
    for (const RangeStyling& ranged : m_rangeStyles) {
        if (ranged.range.contains(row, column))
            stylings.push_back(&ranged.styling);
    }
    const auto own = m_cellStyles.constFind(SpreadsheetCellReference::Key(row, column));
    if (own != m_cellStyles.cend()) {
        for (const Styling& styling : *own)
            stylings.push_back(&styling);
    }
    // Range and cell patches interleave by call order. If a range is made bold (order 0), then one
    // of its cells italic (1), then the range not bold (2), that cell ends up italic and not bold.
    std::sort(stylings.begin(), stylings.end(),
              [](const Styling* a, const Styling* b) { return a->order < b->order; });
    WorkbookCellStyle style;
    for (const Styling* styling : stylings)
        style.apply(styling->patch);
    return style;
}

void WorkbookSheet::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    checkCell(1, firstColumn);
    checkCell(1, lastColumn);
    // Columns given in either order are stored low to high; row 1 is there only so that checkCell
    // tests the columns.
    m_columnWidths.push_back({std::min(firstColumn, lastColumn), std::max(firstColumn, lastColumn), width});
}

void WorkbookSheet::mergeCells(const WorkbookRange& range)
{
    if (range.cellCount() < 2)
        throw AppError(QStringLiteral("Fusion impossible : la plage %1 doit compter au moins deux cellules.").arg(range.text()));
    checkCell(range.lastRow, range.lastColumn);
    // An overlap raises before anything is kept, and so does a range repeated exactly.
    for (const WorkbookRange& merged : std::as_const(m_merged)) {
        if (merged.intersects(range))
            throw AppError(QStringLiteral("Fusion impossible : la plage %1 chevauche la plage fusionnée %2.")
                               .arg(range.text(), merged.text()));
    }
    m_merged.append(range);
}

QList<quint64> WorkbookSheet::usedCellKeys() const
{
    QSet<quint64> keys;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        keys.insert(it.key());
    for (auto it = m_cellStyles.cbegin(); it != m_cellStyles.cend(); ++it)
        keys.insert(it.key());
    // A styled range adds every one of its cells, so the cost grows with its area.
    for (const RangeStyling& ranged : m_rangeStyles) {
        const WorkbookRange& r = ranged.range;
        for (int row = r.firstRow; row <= r.lastRow; ++row) {
            for (int column = r.firstColumn; column <= r.lastColumn; ++column)
                keys.insert(SpreadsheetCellReference::Key(row, column));
        }
    }
    QList<quint64> ordered(keys.cbegin(), keys.cend());
    std::sort(ordered.begin(), ordered.end());
    return ordered;
}
