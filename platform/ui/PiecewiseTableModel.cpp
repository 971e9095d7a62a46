#include "platform/ui/PiecewiseTableModel.h"

#include "platform/sql/AppError.h"

#include <algorithm>

namespace {

// Past this many rows a piece grows no more.
constexpr int LargestPiece = 10000;

void appendRows(SqlResult& rows, const SqlResult& piece)
{
    const int columns = piece.rows.columnCount();
    for (int row = 0; row < piece.size(); ++row) {
        for (int column = 0; column < columns; ++column)
            rows.rows.append(piece.value(row, column));
        rows.rows.endRow();
    }
}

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
    const int count = std::clamp(int(m_rows.size()), m_firstPiece, LargestPiece);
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
    appendRows(m_rows, piece.rows);
    endInsertRows();
}

int PiecewiseTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}
