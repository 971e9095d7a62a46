#include "students/lists/ListeDesElevesPieces.h"

#include "data/KVDataModuleU.h"
#include "platform/report/ReportDataSource.h"
#include "platform/sql/ListPieces.h"

#include <algorithm>

namespace {

// Past this many rows a piece grows no more: its rows are then read in well
// under the time its pages take to lay out.
constexpr int MaxPieceRows = 16000;

} // namespace

ListeDesElevesPieces::ListeDesElevesPieces(const ListeDesEleves::Critere& critere, int firstPieceRows)
    : m_firstPieceRows(std::max(1, firstPieceRows))
{
    // A whole level, section or school is read through the names' index;
    // one class is found by its own key.
    m_selection = ListeDesEleves::Selection(critere, m_values, critere.CodeClasse.isEmpty());
}

SqlResult ListeDesElevesPieces::read(const SqlResult& after, int rows) const
{
    // A runner of our own: the pieces keep a reference to it.
    const SqlRunner year = KVDataModule->Year();
    const ListPieces pieces(
        year,
        [this](QVariantList& values, bool) {
            values.append(m_values);
            return m_selection;
        },
        ListeDesEleves::Ordre());
    return pieces.After(after, rows).rows;
}

std::optional<SqlResult> ListeDesElevesPieces::piece(int n)
{
    if (n == 0) {
        m_pieceRows = m_firstPieceRows;
        m_ended = false;
        if (m_firstKept)
            m_last = std::move(*m_firstKept);
        else
            m_last = read(SqlResult(), m_pieceRows);
        m_firstKept.reset();
    } else {
        if (m_ended)
            return std::nullopt;
        m_pieceRows = std::min(MaxPieceRows, 4 * m_pieceRows);
        m_last = read(m_last, m_pieceRows);
    }
    // A piece shorter than asked for is the last.
    m_ended = m_last.size() < m_pieceRows;
    return m_last;
}

bool ListeDesElevesPieces::isEmpty()
{
    if (!m_firstKept)
        m_firstKept = read(SqlResult(), m_firstPieceRows);
    return m_firstKept->isEmpty();
}

ReportDataSource ListeDesElevesPieces::Source(std::shared_ptr<ListeDesElevesPieces> pieces)
{
    return ReportDataSource::FromPieces([pieces](int n) { return pieces->piece(n); });
}
