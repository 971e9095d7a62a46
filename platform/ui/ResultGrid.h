#pragma once

#include "platform/sql/SqlResult.h"

#include <QList>
#include <QString>
#include <QTableWidget>
#include <QVariant>

// A read-only grid over the rows of a query: chosen columns shown, whole-row
// selection, and every column of the current row (shown or not) readable by
// name. Reloading puts the cursor back on the first row, as reopening a
// dataset does.
class TResultGrid : public QTableWidget {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int width = 100;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit TResultGrid(QWidget* parent = nullptr);

    void setColumns(const QList<Column>& columns);
    const QList<Column>& gridColumns() const { return m_columns; }
    void load(const SqlResult& result);
    const SqlResult& result() const { return m_result; }

    bool isEmpty() const { return m_result.isEmpty(); }
    // Index of the current row in the result; -1 when the grid is empty.
    int currentRecord() const;
    QVariant value(const QString& field) const;
    // Every column of the current row, as the grid shows it; the grid must not be empty.
    SqlRow shownRow() const { return m_result.rows.at(currentRecord()); }
    QString text(const QString& field) const { return value(field).toString(); }
    // Moves the cursor to the first row whose column equals the value; false when none.
    bool locate(const QString& field, const QVariant& value);

Q_SIGNALS:
    // A column title was clicked: the field it shows.
    void titleClicked(const QString& field);
    void recordDoubleClicked();

private:
    QList<Column> m_columns;
    SqlResult m_result;
};
