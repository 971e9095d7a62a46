#pragma once

#include "fees/payments/engine/ListeVersements.h"
#include "platform/sql/SqlResult.h"
#include "platform/ui/PiecewiseTableModel.h"
#include "platform/ui/RecordGrid.h"

// The payments list's rows as its grid shows them: dates dd/MM/yyyy, times
// HH:mm, the amount as every other screen writes it ("25 000,00") on the
// right, cancelled receipts in red. Cells are made only when the grid draws
// them, and the rows are read a piece at a time, the next when the grid is
// scrolled to the end of those read, so that a year of receipts opens at
// once; the list is sorted by the server, on the amounts themselves, never
// on these texts.
class ListeVersementModel : public PiecewiseTableModel {
    Q_OBJECT
public:
    using PiecewiseTableModel::PiecewiseTableModel;

    // Column titles and the field each one sorts on (empty for the amount).
    static const GridColumn Columns[9];

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString cellText(int row, int column) const;
};
