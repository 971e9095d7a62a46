#pragma once

#include "platform/sql/ListPieces.h"
#include "platform/sql/SqlResult.h"

#include <QAbstractTableModel>

#include <functional>

// The rows of a long list read a piece at a time: the first when the list is
// opened, the next when its grid is scrolled to the end of those read, each
// piece three times as long as those already read (up to a bound), so that a
// list read to its end takes few statements. The views built on it say what
// each cell shows.
class PiecewiseTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Reads about `count` rows of the list after those `held`.
    using NextPiece = std::function<ListPiece(const SqlResult& held, int count)>;
    // Lists the first piece of the rows `next` reads; what it raises leaves
    // the list as it was.
    void open(NextPiece next, int firstPiece);
    // Lists these rows, and no more.
    void setRows(SqlResult rows);
    // The rows read so far.
    const SqlResult& rows() const { return m_rows; }

    bool canFetchMore(const QModelIndex& parent) const override;
    // The next piece, five times as long as those read, up to a bound.
    void fetchMore(const QModelIndex& parent) override;

    int rowCount(const QModelIndex& parent = {}) const override;

Q_SIGNALS:
    // A piece read as the grid was scrolled failed: the list ends there.
    void readFailed(const QString& message);

private:
    SqlResult m_rows;
    NextPiece m_next;
    int m_firstPiece = 0;
};
