#pragma once

#include "platform/sql/SqlResult.h"
#include "platform/ui/RecordGrid.h"

#include <QAbstractTableModel>

// The payments list's rows as its grid shows them: dates dd/MM/yyyy, times
// HH:mm, the amount as every other screen writes it ("25 000,00") on the
// right, cancelled receipts in red. Cells are made only when the grid draws
// them, so that a year of receipts opens at once; the list is sorted by the
// server, on the amounts themselves, never on these texts.
class ListeVersementModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Column titles and the field each one sorts on (empty for the amount).
    static const GridColumn Columns[9];

    void setRows(SqlResult rows);
    const SqlResult& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString cellText(int row, int column) const;

    SqlResult m_rows;
};
