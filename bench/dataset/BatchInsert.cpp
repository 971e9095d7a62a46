/*
 * Gathers rows and sends them as one multi-row INSERT each time a statement's worth is pending,
 * then once more on finish for the rest; add checks each row's width, and flush joins one tuple
 * per pending row after the head.
 */
#include "dataset/BatchInsert.h"
#include "platform/sql/AppError.h"

#include <algorithm>

namespace {

// The server takes at most 65,535 placeholders in one statement.
constexpr int valuesPerStatement = 30000;

} // namespace

// With 7 columns, 30000 / 7 gives 4285 rows (29,995 placeholders) per statement; a table wider
// than 30,000 columns still gets one row per statement.
BatchInsert::BatchInsert(const SqlRunner& runner, QString head, int columns)
    : m_runner(runner), m_head(std::move(head)), m_columns(columns),
      m_rowsPerStatement(std::max(1, valuesPerStatement / columns)),
      m_tuple(QLatin1Char('(') + Placeholders(columns) + QLatin1Char(')'))
{
    m_values.reserve(m_rowsPerStatement * m_columns);
}

void BatchInsert::add(const QVariantList& row)
{
    if (row.size() != m_columns)
        throw AppError(QStringLiteral("Ligne de %1 valeurs pour %2 colonnes : %3").arg(row.size()).arg(m_columns).arg(m_head));
    m_values.append(row);
    if (++m_pending == m_rowsPerStatement)
        flush();
}

void BatchInsert::finish()
{
    flush();
}

void BatchInsert::flush()
{
    // A finish with nothing left, or a second one, sends no empty statement.
    if (m_pending == 0)
        return;
    QString sql;
    sql.reserve(m_head.size() + m_pending * (m_tuple.size() + 1));
    sql += m_head;
    for (int i = 0; i < m_pending; ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += m_tuple;
    }
    m_runner.run(sql, m_values);
    m_values.clear();
    m_pending = 0;
}
