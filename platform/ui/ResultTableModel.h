#pragma once

#include "platform/sql/SqlResult.h"
#include "platform/ui/RecordGrid.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>
#include <span>

// The rows of a long list as read from the server once, shown by a grid:
// a cell's text is made only when the grid draws it (no item per cell), and
// the rows listed are narrowed in memory, so that a key typed in a search box
// costs what the rows still listed cost, never a new reading nor a new fill.
// Read like a result, through the rows as listed.
class ResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a cell shows of its column's value; the value's text by default.
    using Display = std::function<QString(const QString& field, const QVariant& value)>;
    // Whether a row of the result (by its index there) is listed.
    using RowTest = std::function<bool(int resultRow)>;

    ResultTableModel(std::span<const GridColumn> columns, QObject* parent = nullptr);

    void setDisplay(Display display) { m_display = std::move(display); }

    // The rows read; all listed until a filter narrows them.
    void setResult(SqlResult result);
    const SqlResult& result() const { return m_result; }
    // Lists the rows of the result that pass the test, in the result's order
    // (every row with an empty test). narrowing: the test keeps none that the
    // one before dropped, so only the rows listed now are tried.
    void setFilter(const RowTest& test, bool narrowing = false);

    // ---- the rows as listed
    int size() const { return int(m_listed.size()); }
    bool isEmpty() const { return m_listed.isEmpty(); }
    int resultRow(int row) const { return row >= 0 && row < size() ? m_listed.at(row) : -1; }
    // An invalid value outside the rows listed.
    QVariant value(int row, const QString& field) const;
    QString text(int row, const QString& field) const { return value(row, field).toString(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::span<const GridColumn> m_columns;
    QList<int> m_fields;   // each column's index in the result
    Display m_display;
    SqlResult m_result;
    QList<int> m_listed;
};
