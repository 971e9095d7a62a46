#include "platform/workbook/WorkbookSheetList.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/WorkbookLimits.h"

void WorkbookSheetList::checkReadWhole(const QString& path) const
{
    if (count > MaximumWorkbookSheets)
        throw AppError(QStringLiteral("Le classeur %1 est refusé : il compte %2 feuilles, plus que les %3 qu'un "
                                      "classeur lu ici peut avoir.")
                           .arg(path, QString::number(count), QString::number(MaximumWorkbookSheets)));
}
