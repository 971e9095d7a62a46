#pragma once

#include "platform/ui/PiecewiseTableModel.h"
#include "platform/ui/RecordGrid.h"

#include <functional>
#include <span>

// A long list read a piece at a time, shown by a record grid: one column per
// field, a cell's text made only when the grid draws it.
class PiecewiseGridModel : public PiecewiseTableModel {
    Q_OBJECT
public:
    // What a cell shows of its column's value; the value's text by default.
    using Display = std::function<QString(const QString& field, const QVariant& value)>;

    PiecewiseGridModel(std::span<const GridColumn> columns, QObject* parent = nullptr);

    void setDisplay(Display display) { m_display = std::move(display); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::span<const GridColumn> m_columns;
    Display m_display;
};
