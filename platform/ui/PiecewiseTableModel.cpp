#include "platform/ui/PiecewiseTableModel.h"

#include "platform/sql/AppError.h"

#include <algorithm>

namespace {

// Each piece five times as long as the rows read before it, up to this
// many. A piece's statement costs a pass over the key it is read by besides
// its rows, so a list read to its end takes as few pieces as a scroll can
// wait for: a year of receipts in five, none longer than about a third of a
// second to read.
constexpr int Growth = 5;
constexpr int LargestPiece = 50000;

} // namespace

void PiecewiseTableModel::open(NextPiece next, int firstPiece)
{
    ListPiece piece = next(SqlResult(), firstPiece);
    setRows(std::move(piece.rows));
    if (piece.more) {
        m_next = std::move(next);
        m_firstPiece = firstPiece;
    }
}

void PiecewiseTableModel::setRows(SqlResult rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_next = {};
    endResetModel();
}

bool PiecewiseTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && bool(m_next);
}

void PiecewiseTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int count = std::clamp(Growth * int(m_rows.size()), m_firstPiece, LargestPiece);
    ListPiece piece;
    try {
        piece = m_next(m_rows, count);
    } catch (const AppError& error) {
        m_next = {};
        Q_EMIT readFailed(error.message());
        return;
    }
    if (!piece.more)
        m_next = {};
    if (piece.rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + piece.rows.size() - 1);
    m_rows.rows.appendRows(piece.rows.rows);
    endInsertRows();
}

int PiecewiseTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

#include "moc_PiecewiseTableModel.cpp"
