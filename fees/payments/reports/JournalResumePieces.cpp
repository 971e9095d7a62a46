/*
 * Feeds the summary journal to a report one piece at a time. The piece list is fetched when piece
 * 0 is requested, and each call runs the journal query restricted to that piece's section and
 * level rank.
 */
#include "fees/payments/reports/JournalResumePieces.h"

#include "data/KVDataModuleU.h"
#include "platform/report/ReportDataSource.h"

JournalResumePieces::JournalResumePieces(ResumeCriteria criteria) : m_criteria(std::move(criteria)) {}

std::optional<SqlResult> JournalResumePieces::piece(int n)
{
    // Rereading the list at piece 0 makes each new pass over the report start from the current
    // sections and levels.
    if (n == 0) {
        m_pieces.clear();
        const BoundStatement listed = JournalResumeVersements::PiecesQuery();
        const SqlResult rows = KVDataModule->Year().run(listed.sql, listed.values);
        for (int row = 0; row < rows.size(); ++row)
            m_pieces.append({rows.value(row, QStringLiteral("code_section")), rows.value(row, QStringLiteral("ordre"))});
    }
    // An index outside the list ends the source with nullopt, including when the list came back
    // empty.
    if (n < 0 || n >= m_pieces.size())
        return std::nullopt;
    const BoundStatement statement = JournalResumeVersements::Query(m_criteria, m_pieces.at(n));
    return KVDataModule->Year().run(statement.sql, statement.values);
}

ReportDataSource JournalResumePieces::Source(std::shared_ptr<JournalResumePieces> pieces)
{
    // The lambda holds a copy of the shared pointer, so the pieces live as long as the source.
    return ReportDataSource::FromPieces([pieces](int n) { return pieces->piece(n); });
}
