/*
 * Builds the read-only record grids of the forms and moves their current row. The standard-item
 * overload writes the column titles into its model, then hands off to the general overload, which
 * sets up the view and sizes each column in order. CurrentRecordRow and SelectRecordRow check rows
 * against the model's row count and use -1 for no row.
 */
#include "platform/ui/RecordGrid.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

QTableView* NewRecordGrid(QWidget* parent, const QString& name, QStandardItemModel* model,
                          std::span<const GridColumn> columns)
{
    model->setColumnCount(int(columns.size()));
    for (int i = 0; i < int(columns.size()); ++i)
        model->setHorizontalHeaderItem(i, new QStandardItem(QString::fromUtf8(columns[i].title)));
    // The cast picks the general overload instead of calling this one again.
    return NewRecordGrid(parent, name, static_cast<QAbstractItemModel*>(model), columns);
}

QTableView* NewRecordGrid(QWidget* parent, const QString& name, QAbstractItemModel* model,
                          std::span<const GridColumn> columns)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < int(columns.size()); ++i)
        grid->setColumnWidth(i, columns[i].width);
    return grid;
}

int CurrentRecordRow(const QTableView* grid)
{
    const QModelIndex current = grid->currentIndex();
    // A current index at or past the model's last row is reported as -1 as well.
    return current.isValid() && current.row() < grid->model()->rowCount() ? current.row() : -1;
}

void SelectRecordRow(QTableView* grid, int row)
{
    if (row < 0 || row >= grid->model()->rowCount()) {
        grid->setCurrentIndex(QModelIndex());
        return;
    }
    // Column 0 gives a valid current index; selectRow then marks the whole row.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    grid->selectRow(row);
}
