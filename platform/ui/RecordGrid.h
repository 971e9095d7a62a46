#pragma once

#include <QString>

#include <span>

class QAbstractItemModel;
class QStandardItemModel;
class QTableView;
class QWidget;

// One column of a record list: the field it shows, its title and its width in pixels.
struct GridColumn {
    const char* field;
    const char* title;
    int width;
};

// The read-only record lists of the forms: one whole row selected at a time,
// clickable titles (the forms sort on them), the last column stretched. The
// grid shows `model`, which receives the column titles.
QTableView* NewRecordGrid(QWidget* parent, const QString& name, QStandardItemModel* model,
                          std::span<const GridColumn> columns);

// The same grid over a model that gives its own column titles.
QTableView* NewRecordGrid(QWidget* parent, const QString& name, QAbstractItemModel* model,
                          std::span<const GridColumn> columns);

// The grid's current row; -1 when there is none.
int CurrentRecordRow(const QTableView* grid);
// Makes the row current and selected; a row outside the grid's leaves none current.
void SelectRecordRow(QTableView* grid, int row);
