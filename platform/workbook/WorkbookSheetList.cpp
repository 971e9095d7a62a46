/*
 * Collects the sheets as the reader's list meets them. The count keeps growing after the names
 * stop, so checkReadWhole sees the true total.
 */
#include "platform/workbook/WorkbookSheetList.h"
#include "platform/workbook/WorkbookLimits.h"
#include "platform/workbook/WorkbookMessage.h"

void WorkbookSheetList::add(const QString& name, qsizetype named)
{
    if (firstNames.size() < named)
        firstNames.append(WorkbookMessage::Shown(name));
    ++count;
}

void WorkbookSheetList::checkReadWhole(const QString& path) const
{
    // Exactly MaximumWorkbookSheets sheets pass; one more raises.
    if (count > MaximumWorkbookSheets)
        WorkbookMessage(path, QStringLiteral("Le classeur %1 est refusé : il compte %2 feuilles, plus que les %3 qu'un "
                                             "classeur lu ici peut avoir."))
            .number(count)
            .number(MaximumWorkbookSheets)
            .raise();
}
