/*
 * Applies the cell checks of WorkbookReadingBudget::count, in the same order and with the same
 * wording, but throws AppError directly with QString::arg and counts no XML elements.
 */
#include "platform/workbook/WorkbookTextBudget.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/SpreadsheetCellReference.h"

WorkbookTextBudget::WorkbookTextBudget(QString path, qint64 limit) : m_path(std::move(path)), m_limit(limit) {}

void WorkbookTextBudget::count(const QVariant& value, const QString& sheet, int row, int column)
{
    if (!value.isValid() || value.isNull())
        return;
    // The count is raised before the check, so the first cell past MaximumWorkbookCells raises,
    // and an empty value never reaches the count.
    if (++m_cells > MaximumWorkbookCells)
        throw AppError(QStringLiteral("Le classeur %1 est refusé : il contient plus de %2 cellules remplies (à la "
                                      "cellule %3 de la feuille « %4 »), la limite d'un classeur lu ici, bien plus "
                                      "que toute liste d'élèves.")
                           .arg(m_path, QString::number(MaximumWorkbookCells),
                                SpreadsheetCellReference::Text(row, column), sheet));
    if (value.typeId() != QMetaType::QString)
        return;
    const qsizetype length = value.toString().size();
    if (length > MaximumWorkbookCellText)
        throw AppError(QStringLiteral("Le classeur %1 est refusé : la cellule %2 de la feuille « %3 » contient %4 "
                                      "caractères, plus que les %5 qu'une cellule de tableur peut contenir.")
                           .arg(m_path, SpreadsheetCellReference::Text(row, column), sheet,
                                QString::number(length), QString::number(MaximumWorkbookCellText)));
    // Lengths are in UTF-16 units, as QString::size counts them, summed over the whole workbook.
    m_used += length;
    if (m_used > m_limit)
        throw AppError(QStringLiteral("Le classeur %1 est refusé : ses cellules contiennent plus de %2 caractères en "
                                      "tout (à la cellule %3 de la feuille « %4 »), bien plus que toute liste "
                                      "d'élèves.")
                           .arg(m_path, QString::number(m_limit), SpreadsheetCellReference::Text(row, column), sheet));
}
