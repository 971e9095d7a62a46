/*
 * Raises AppError saying the workbook at path is damaged, giving what as the reason.
 */
#include "platform/workbook/WorkbookDamaged.h"
#include "platform/workbook/WorkbookMessage.h"

void WorkbookDamaged(const QString& path, const QString& what)
{
    WorkbookMessage(path, QStringLiteral("Le classeur %1 est endommagé : %2.")).words(what).raise();
}
