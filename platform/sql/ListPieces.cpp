#include "platform/sql/ListPieces.h"

#include <algorithm>

ListPieces::ListPieces(const SqlRunner& runner, Selection selection, QList<SortKey> keys)
    : m_runner(runner), m_selection(std::move(selection)), m_keys(std::move(keys)),
      m_order(QStringLiteral("\r\n") + OrderBy(m_keys))
{
}

QString ListPieces::OrderBy(const QList<SortKey>& keys)
{
    QStringList terms;
    for (const SortKey& key : keys)
        terms.append(key.expression + (key.descending ? QStringLiteral(" desc") : QStringLiteral(" asc")));
    return QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
}

// Tied on the keys before one and past it on that one. The server puts a
// missing value first going up and last going down.
QString ListPieces::RowsAfter(const QList<SortKey>& keys, const SqlRow& row, QVariantList& values)
{
    const qsizetype first = values.size();
    QStringList alternatives;
    QString tied;
    QVariantList tiedValues;
    for (const SortKey& key : keys) {
        const QVariant value = row.value(key.column);
        QString past;
        if (!value.isNull())
            past = key.descending ? QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(key.expression)
                                  : QStringLiteral("%1 > ?").arg(key.expression);
        else if (!key.descending)
            past = key.expression + QStringLiteral(" IS NOT NULL");
        if (!past.isEmpty()) {
            alternatives.append(QLatin1Char('(') + tied + past + QLatin1Char(')'));
            values.append(tiedValues);
            if (!value.isNull())
                values.append(value);
        }
        tied += key.expression + QStringLiteral(" <=> ? AND ");
        tiedValues.append(value);
    }
    if (alternatives.isEmpty())
        return QStringLiteral("1 = 0");
    QString condition = QLatin1Char('(') + alternatives.join(QStringLiteral("\r\n  OR ")) + QLatin1Char(')');
    // The same bound on the leading key alone, which the server can read as
    // a range of an index that leads with it, instead of scanning from the
    // list's first row.
    const SortKey& lead = keys.first();
    const QVariant leading = row.value(lead.column);
    if (leading.isNull())
        return condition;
    values.insert(first, leading);
    return (lead.descending ? QStringLiteral("(%1 <= ? OR %1 IS NULL)") : QStringLiteral("%1 >= ?")).arg(lead.expression)
           + QStringLiteral(" AND ") + condition;
}

ListPiece ListPieces::After(const SqlResult& read, int limit) const
{
    QVariantList values;
    QString sql = m_selection(values, false);
    if (!read.isEmpty())
        sql += QStringLiteral("\r\nAND ") + RowsAfter(m_keys, read.rows.last(), values);
    sql += m_order + QStringLiteral(" LIMIT ?");
    values.append(limit);
    ListPiece piece;
    piece.rows = m_runner.run(sql, values);
    piece.more = piece.rows.size() == limit;
    return piece;
}

// The value `limit` values past the last one read on the key's own index
// (null when fewer remain): found there alone, without the list's joins.
QVariant ListPieces::rangeEnd(const RangeKey& key, const std::optional<QVariant>& last, int limit) const
{
    const bool descending = m_keys.first().descending;
    QVariantList values;
    QString sql = QStringLiteral("SELECT %1 AS borne FROM %2 WHERE %1 IS NOT NULL").arg(key.expression, key.boundFrom);
    if (last) {
        sql += QStringLiteral(" AND %1 %2 ?").arg(key.expression, descending ? QStringLiteral("<") : QStringLiteral(">"));
        values.append(*last);
    }
    sql += QStringLiteral(" ORDER BY %1 %2 LIMIT 1 OFFSET ?")
               .arg(key.expression, descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    values.append(std::max(0, limit - 1));
    const SqlResult bound = m_runner.run(sql, values);
    return bound.isEmpty() ? QVariant() : bound.value(QStringLiteral("borne"));
}

// Rows without a value are read with the first range going up and with the
// last going down, where the server sorts them, rather than on their own.
ListPiece ListPieces::ByRanges(const RangeKey& key, const SqlResult& read, int limit) const
{
    const bool descending = m_keys.first().descending;
    const QString& column = key.expression;
    std::optional<QVariant> last;
    if (!read.isEmpty()) {
        const QVariant value = read.rows.last().value(key.column);
        if (!value.isNull())
            last = value;
        else if (descending)
            return {};  // those without a value were the last
    }
    bool withoutValueFirst = key.nullable && !descending && read.isEmpty();
    for (;;) {
        const QVariant end = rangeEnd(key, last, limit);
        const bool withoutValueHere = withoutValueFirst || (key.nullable && descending && end.isNull());
        QVariantList values;
        QStringList within;
        if (last) {
            within.append(QStringLiteral("%1 %2 ?").arg(column, descending ? QStringLiteral("<") : QStringLiteral(">")));
            values.append(*last);
        }
        if (!end.isNull()) {
            within.append(QStringLiteral("%1 %2 ?").arg(column, descending ? QStringLiteral(">=") : QStringLiteral("<=")));
            values.append(end);
        }
        QString condition = within.isEmpty() ? QStringLiteral("%1 IS NOT NULL").arg(column)
                                             : within.join(QStringLiteral(" AND "));
        if (withoutValueHere)
            condition = within.isEmpty() ? QStringLiteral("1 = 1")
                                         : QStringLiteral("(%1 OR %2 IS NULL)").arg(condition, column);
        QVariantList all;
        const QString sql = m_selection(all, key.leadsJoin) + QStringLiteral("\r\nAND ") + condition + m_order;
        all.append(values);
        ListPiece piece{m_runner.run(sql, all), !end.isNull()};
        // A range whose rows all fell out goes on to the next.
        if (!piece.rows.isEmpty() || !piece.more)
            return piece;
        last = end;
        withoutValueFirst = false;
    }
}
