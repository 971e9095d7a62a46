#include "fees/payments/reports/JournalVersementsPieces.h"

#include "data/KVDataModuleU.h"
#include "platform/report/ReportDataSource.h"

#include <algorithm>

namespace {

// Past this many keys a piece grows no more: its rows are then read in well
// under the time its pages take to lay out.
constexpr int MaxPieceKeys = 12800;

} // namespace

JournalVersementsPieces::JournalVersementsPieces(JournalCriteria criteria, int firstPieceKeys)
    : m_criteria(std::move(criteria)), m_firstPieceKeys(std::max(1, firstPieceKeys))
{
}

std::optional<SqlResult> JournalVersementsPieces::piece(int n)
{
    if (n == 0) {
        m_range = {};
        m_read = false;
        m_total = 0;
    }
    if (m_read)
        return std::nullopt;
    const int keys = std::min(MaxPieceKeys, m_firstPieceKeys << std::min(n, 16));
    m_range.upTo = keyBound(keys);
    // No key that far: this piece runs to the last row.
    m_read = !m_range.upTo;
    const BoundStatement statement = JournalVersements::ListQuery(m_criteria, m_range);
    SqlResult rows = KVDataModule->Year().run(statement.sql, statement.values);
    m_total += JournalVersements::TotalOf(rows);
    m_range.after = m_range.upTo;
    return rows;
}

std::optional<QString> JournalVersementsPieces::keyBound(int keys) const
{
    const BoundStatement statement = JournalVersements::KeyBoundQuery(m_criteria, m_range.after, keys);
    const SqlResult found = KVDataModule->Year().run(statement.sql, statement.values);
    if (found.isEmpty())
        return std::nullopt;
    return found.text(0, QStringLiteral("cle"));
}

bool JournalVersementsPieces::isEmpty()
{
    for (int n = 0;; ++n) {
        const std::optional<SqlResult> rows = piece(n);
        if (!rows)
            return true;
        if (!rows->isEmpty())
            return false;
    }
}

ReportDataSource JournalVersementsPieces::Source(std::shared_ptr<JournalVersementsPieces> pieces)
{
    return ReportDataSource::FromPieces([pieces](int n) { return pieces->piece(n); });
}
