#pragma once

#include "platform/sql/SqlResult.h"

#include <QList>
#include <QString>
#include <QTableWidget>
#include <QVariant>

// A read-only grid over the rows of a query, as the fee set-up lists show
// them: chosen columns with their titles and formats, whole-row selection, and
// every column of the current row (shown or not) readable by name. Loading
// puts the cursor on the first row, as reopening a dataset does.
class TFeeSetupGrid : public QTableWidget {
    Q_OBJECT
public:
    // General: a number without trailing zeros (0.25, 15000).
    enum class Format { Text, Amount, Date, Number, General };
    struct Column {
        QString field;
        QString title;
        int width = 100;
        Format format = Format::Text;
    };

    TFeeSetupGrid(QWidget* parent, const QString& name);

    void SetColumns(const QList<Column>& columns);
    void Load(const SqlResult& rows);
    // An empty grid (a closed dataset).
    void Close();

    const SqlResult& Rows() const { return m_rows; }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    // The current row's index in Rows(); -1 when the grid is empty.
    int CurrentRecord() const;
    void SelectRecord(int row);
    QVariant Value(const QString& field) const;
    // Every column of the current row, as the grid shows it; the grid must not be empty.
    SqlRow ShownRow() const { return m_rows.rows.at(CurrentRecord()); }
    QString Text(const QString& field) const { return Value(field).toString(); }

Q_SIGNALS:
    // The cursor moved to another row, or the grid was loaded or closed.
    void RecordChanged();

private:
    QString cellText(const QVariant& value, Format format) const;

    QList<Column> m_columns;
    SqlResult m_rows;
};
