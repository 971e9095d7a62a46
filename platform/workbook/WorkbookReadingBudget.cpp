/*
 * Counts what reading one workbook costs and raises a French AppError through WorkbookMessage as
 * soon as a bound is passed, so a loader stops partway through a file instead of after keeping
 * everything. count must see each cell before it is kept, and countElement each XML element read.
 * The element allowance grows with the cells counted so far, so the order of the two kinds of call
 * decides how much a part may hold.
 */
#include "platform/workbook/WorkbookReadingBudget.h"
#include "platform/workbook/SpreadsheetCellReference.h"
#include "platform/workbook/WorkbookMessage.h"

WorkbookReadingBudget::WorkbookReadingBudget(QString path, qint64 limit) : m_path(std::move(path)), m_limit(limit) {}

void WorkbookReadingBudget::count(const QVariant& value, const QString& sheet, int row, int column)
{
    if (!value.isValid() || value.isNull())
        return;
    // The count is raised before the check, so the cell after the MaximumWorkbookCells-th raises
    // and is named in the message. In each message the calls fill %2 onward in the order they are
    // made, after the path as %1.
    if (++m_cells > MaximumWorkbookCells)
        WorkbookMessage(m_path, QStringLiteral("Le classeur %1 est refusé : il contient plus de %2 cellules remplies (à "
                                               "la cellule %3 de la feuille « %4 »), la limite d'un classeur lu ici, "
                                               "bien plus que toute liste d'élèves."))
            .number(MaximumWorkbookCells)
            .words(SpreadsheetCellReference::Text(row, column))
            .value(sheet)
            .raise();
    // Only texts count towards the characters; a number, boolean or date costs one cell and
    // nothing more.
    if (value.typeId() != QMetaType::QString)
        return;
    const qsizetype length = value.toString().size();
    if (length > MaximumWorkbookCellText)
        WorkbookMessage(m_path, QStringLiteral("Le classeur %1 est refusé : la cellule %2 de la feuille « %3 » contient "
                                               "%4 caractères, plus que les %5 qu'une cellule de tableur peut contenir."))
            .words(SpreadsheetCellReference::Text(row, column))
            .value(sheet)
            .number(length)
            .number(MaximumWorkbookCellText)
            .raise();
    m_used += length;
    if (m_used > m_limit)
        WorkbookMessage(m_path, QStringLiteral("Le classeur %1 est refusé : ses cellules contiennent plus de %2 "
                                               "caractères en tout (à la cellule %3 de la feuille « %4 »), bien plus "
                                               "que toute liste d'élèves."))
            .number(m_limit)
            .words(SpreadsheetCellReference::Text(row, column))
            .value(sheet)
            .raise();
}

void WorkbookReadingBudget::countElement(const QString& part)
{
    // Were the allowance 100 and the share per cell 4, ten cells would allow 140 elements: the
    // 141st raises, and the message reports 140 elements for 10 cells.
    if (++m_elements > WorkbookXmlElementAllowance + WorkbookXmlElementsPerCell * m_cells)
        refuse(QStringLiteral("ses parties comptent plus de %1 éléments pour %2 cellules remplies")
                   .arg(m_elements - 1)
                   .arg(m_cells),
               part);
}

void WorkbookReadingBudget::refuse(const QString& why, const QString& part) const
{
    WorkbookMessage(m_path, QStringLiteral("Le classeur %1 est refusé : %2 (partie %3), bien plus que toute liste "
                                           "d'élèves."))
        .words(why)
        .value(part)
        .raise();
}
