/*
 * A table widget that keeps the whole query result beside the text items it fills from it. The
 * cells are text copies, while value, locate and shownRow read the stored result by row and field
 * name. setColumns fixes the shown fields before load fills a cell for every row and shown column,
 * and a title click is reported as that column's field.
 */
#include "platform/ui/ResultGrid.h"

#include <QHeaderView>

TResultGrid::TResultGrid(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Sections outside the column list send nothing.
        if (section >= 0 && section < m_columns.size())
            Q_EMIT titleClicked(m_columns.at(section).field);
    });
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { Q_EMIT recordDoubleClicked(); });
}

void TResultGrid::setColumns(const QList<Column>& columns)
{
    m_columns = columns;
    setColumnCount(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        setHorizontalHeaderItem(i, new QTableWidgetItem(columns.at(i).title));
        setColumnWidth(i, columns.at(i).width);
    }
}

void TResultGrid::load(const SqlResult& result)
{
    m_result = result;
    clearContents();
    // clearContents deletes the old items but keeps the titles set by setColumns.
    setRowCount(result.size());
    // Each shown column is looked up by name once, not once per row.
    QList<int> fields;
    for (const Column& column : m_columns)
        fields.append(result.indexOf(column.field));
    for (int row = 0; row < result.size(); ++row) {
        for (int column = 0; column < m_columns.size(); ++column) {
            auto* item = new QTableWidgetItem(result.value(row, fields.at(column)).toString());
            item->setTextAlignment(m_columns.at(column).alignment);
            setItem(row, column, item);
        }
    }
    // An empty result leaves no current cell; otherwise the first row is selected, so
    // currentRecord reads 0 right after a load.
    if (result.isEmpty())
        setCurrentCell(-1, -1);
    else
        selectRow(0);
}

int TResultGrid::currentRecord() const
{
    if (m_result.isEmpty())
        return -1;
    const int row = currentRow();
    // No current row, or one beyond the result, falls back to the first record, so a non-empty
    // grid always has a record to read.
    return row >= 0 && row < m_result.size() ? row : 0;
}

QVariant TResultGrid::value(const QString& field) const
{
    const int row = currentRecord();
    return row < 0 ? QVariant() : m_result.value(row, field);
}

bool TResultGrid::locate(const QString& field, const QVariant& value)
{
    // Rows are tried in result order and the first match wins; values are compared as QVariant.
    for (int row = 0; row < m_result.size(); ++row) {
        if (m_result.value(row, field) == value) {
            selectRow(row);
            return true;
        }
    }
    return false;
}

#include "moc_ResultGrid.cpp"
