/*
 * Presents a stored query result through m_listed, a list of result row indexes, so filtering
 * changes only that list and never copies rows. setResult lists every row and resolves each
 * column's field to its index once; data maps a view row through m_listed and reads by that cached
 * index. setFilter rebuilds the list from a row test, and value reads fields by listed row.
 */
#include "platform/ui/ResultTableModel.h"

#include <numeric>

ResultTableModel::ResultTableModel(std::span<const GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns)
{
}

void ResultTableModel::setResult(SqlResult result)
{
    beginResetModel();
    m_result = std::move(result);
    // Each shown column is looked up by name once, not once per cell.
    m_fields.clear();
    // m_fields follows m_columns by position, so data can index it by column number.
    for (const GridColumn& column : m_columns)
        m_fields.append(m_result.indexOf(QString::fromUtf8(column.field)));
    m_listed.resize(m_result.size());
    // For a result of 4 rows, m_listed becomes 0, 1, 2, 3.
    std::iota(m_listed.begin(), m_listed.end(), 0);
    endResetModel();
}

void ResultTableModel::setFilter(const RowTest& test, bool narrowing)
{
    QList<int> listed;
    if (!test) {
        listed.resize(m_result.size());
        std::iota(listed.begin(), listed.end(), 0);
    } else if (narrowing) {
        for (int row : std::as_const(m_listed)) {
            if (test(row))
                listed.append(row);
        }
    } else {
        for (int row = 0; row < m_result.size(); ++row) {
            if (test(row))
                listed.append(row);
        }
    }
    // Only the swap sits inside the reset; the tests run while the view still reads the old list.
    beginResetModel();
    m_listed = std::move(listed);
    endResetModel();
}

QVariant ResultTableModel::value(int row, const QString& field) const
{
    const int source = resultRow(row);
    return source < 0 ? QVariant() : m_result.value(source, field);
}

int ResultTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : size();
}

int ResultTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= size() || index.column() >= columnCount())
        return {};
    // m_listed maps the view's row to the result's row.
    const QVariant value = m_result.value(m_listed.at(index.row()), m_fields.at(index.column()));
    if (m_display)
        return m_display(QString::fromUtf8(m_columns[index.column()].field), value);
    return value.toString();
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return QString::fromUtf8(m_columns[section].title);
    return QAbstractTableModel::headerData(section, orientation, role);
}

#include "moc_ResultTableModel.cpp"
