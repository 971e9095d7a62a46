#include "platform/sql/SqlResult.h"

QVariant SqlResult::value(int row, const QString& column) const
{
    if (row < 0 || row >= rows.size())
        return {};
    return rows.at(row).value(column);
}

QVariantList SqlResult::column(const QString& column) const
{
    QVariantList values;
    values.reserve(rows.size());
    for (const QSqlRecord& record : rows)
        values.append(record.value(column));
    return values;
}
