/*
 * Turns a clicked column and direction into ORDER BY parts. The column must be in the allowed
 * list.
 */
#include "data/ListOrder.h"
#include "data/EntitySupport.h"

QString NextSortDirection(const QString& current)
{
    // Compared exactly, so "ASC" or "Desc" gives "asc".
    return current == QLatin1String("asc") ? QStringLiteral("desc") : QStringLiteral("asc");
}

QString SqlSortDirection(const QString& direction)
{
    return direction.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("DESC")
               : QStringLiteral("ASC");
}

QString SqlSortColumn(const QString& column, const QStringList& allowed)
{
    return Entity::CheckedColumn(column, allowed);
}
