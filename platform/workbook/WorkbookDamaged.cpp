#include "platform/workbook/WorkbookDamaged.h"
#include "platform/sql/AppError.h"

void WorkbookDamaged(const QString& path, const QString& what)
{
    throw AppError(QStringLiteral("Le classeur %1 est endommagé : %2.").arg(path, what));
}
