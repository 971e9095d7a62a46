/*
 * Shows the rows a piecewise table model has read so far as a grid of fixed columns: each column
 * names a field, and a cell's text is looked up by that field name only when the view asks for it.
 */
#include "platform/ui/PiecewiseGridModel.h"

PiecewiseGridModel::PiecewiseGridModel(std::span<const GridColumn> columns, QObject* parent)
    : PiecewiseTableModel(parent), m_columns(columns)
{
}

int PiecewiseGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PiecewiseGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows().size()
        || index.column() >= columnCount())
        return {};
    const QString field = QString::fromUtf8(m_columns[index.column()].field);
    const QVariant value = rows().value(index.row(), field);
    // Without a display function the value's own text is shown; with one, the function also gets
    // the field name.
    return m_display ? m_display(field, value) : value.toString();
}

QVariant PiecewiseGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return QString::fromUtf8(m_columns[section].title);
    return QAbstractTableModel::headerData(section, orientation, role);
}

#include "moc_PiecewiseGridModel.cpp"
