#pragma once

#include "fees/payments/engine/ListeVersements.h"
#include "platform/sql/SqlResult.h"
#include "platform/ui/RecordGrid.h"

#include <QAbstractTableModel>

#include <functional>

// The payments list's rows as its grid shows them: dates dd/MM/yyyy, times
// HH:mm, the amount as every other screen writes it ("25 000,00") on the
// right, cancelled receipts in red. Cells are made only when the grid draws
// them, and the rows are read a piece at a time, the next when the grid is
// scrolled to the end of those read, so that a year of receipts opens at
// once; the list is sorted by the server, on the amounts themselves, never
// on these texts.
class ListeVersementModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Column titles and the field each one sorts on (empty for the amount).
    static const GridColumn Columns[9];

    // Reads about `count` rows of the list after those `held`.
    using NextPiece = std::function<ListeVersements::Morceau(const SqlResult& held, int count)>;
    // Lists the first piece of the rows `next` reads; what it raises leaves
    // the list as it was.
    void open(NextPiece next, int firstPiece);
    // Lists these rows, and no more.
    void setRows(SqlResult rows);
    // The rows read so far.
    const SqlResult& rows() const { return m_rows; }

    bool canFetchMore(const QModelIndex& parent) const override;
    // The next piece, as long as those read, up to a bound.
    void fetchMore(const QModelIndex& parent) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // A piece read as the grid was scrolled failed: the list ends there.
    void readFailed(const QString& message);

private:
    QString cellText(int row, int column) const;

    SqlResult m_rows;
    NextPiece m_next;
    int m_firstPiece = 0;
};
