/*
 * Shows a query's rows in a read-only table. SetColumns fixes which fields appear and how each is
 * formatted. Load then copies the result, builds one item per shown cell and keeps the whole
 * result, so that Value can read any field of the current row, shown or not. RecordChanged is
 * emitted once per Load or Close, and afterwards whenever the current cell moves to another row.
 * SetColumns has to come before Load, since Load builds cells only for the columns already set.
 */
#include "forms/FeeSetupGrid.h"
#include "forms/FeeSetupTexts.h"

#include <QDate>
#include <QHeaderView>

TFeeSetupGrid::TFeeSetupGrid(QWidget* parent, const QString& name) : QTableWidget(parent)
{
    setObjectName(name);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (row != previousRow)
                    Q_EMIT RecordChanged();
            });
}

void TFeeSetupGrid::SetColumns(const QList<Column>& columns)
{
    m_columns = columns;
    setColumnCount(int(columns.size()));
    QStringList titles;
    for (const Column& column : columns)
        titles.append(column.title);
    setHorizontalHeaderLabels(titles);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns[i].width);
}

void TFeeSetupGrid::Load(const SqlResult& rows)
{
    // Signals are held while the table is rebuilt, so the cell changes this causes emit nothing;
    // the single RecordChanged below follows once the new rows are in place.
    QSignalBlocker blocker(this);
    m_rows = rows;
    clearContents();
    setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < m_columns.size(); ++column) {
            const Column& shown = m_columns[column];
            auto* item = new QTableWidgetItem(cellText(rows.value(row, shown.field), shown.format));
            // Amount, Number and General cells align right, as figures do.
            if (shown.format != Format::Text && shown.format != Format::Date)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(row, column, item);
        }
    }
    if (!rows.isEmpty())
        setCurrentCell(0, 0);
    blocker.unblock();
    Q_EMIT RecordChanged();
}

void TFeeSetupGrid::Close()
{
    Load(SqlResult());
}

int TFeeSetupGrid::CurrentRecord() const
{
    if (m_rows.isEmpty())
        return -1;
    const int row = currentRow();
    // When there are rows but no current cell, the first row counts as current.
    return row >= 0 && row < m_rows.size() ? row : 0;
}

void TFeeSetupGrid::SelectRecord(int row)
{
    if (row >= 0 && row < m_rows.size())
        setCurrentCell(row, 0);
}

QVariant TFeeSetupGrid::Value(const QString& field) const
{
    const int row = CurrentRecord();
    return row < 0 ? QVariant() : m_rows.value(row, field);
}

QString TFeeSetupGrid::cellText(const QVariant& value, Format format) const
{
    // A null value shows as a blank cell, whatever the format.
    if (value.isNull())
        return QString();
    switch (format) {
    case Format::Amount:
        return FeeAmountText(CentsOf(value));
    case Format::Date:
        return FeeDateText(value.toDate());
    case Format::General:
        return GeneralNumberText(value.toDouble());
    case Format::Text:
    case Format::Number:
        break;
    }
    return value.toString();
}

#include "moc_FeeSetupGrid.cpp"
