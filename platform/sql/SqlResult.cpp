#include "platform/sql/SqlResult.h"

#include <QHash>

// The names of a result's columns, shared by all its rows and by the copies of
// the result: looked up by exact spelling first (what callers nearly always
// write), then as QSqlRecord would.
class SqlColumnNames {
public:
    explicit SqlColumnNames(const QSqlRecord& columns) : record(columns)
    {
        for (int i = 0; i < columns.count(); ++i) {
            const QString name = columns.fieldName(i);
            // The first of two columns of one name is the one a lookup finds.
            if (!exact.contains(name))
                exact.insert(name, i);
        }
    }

    int indexOf(const QString& name) const
    {
        const auto found = exact.constFind(name);
        if (found != exact.cend())
            return *found;
        return record.indexOf(name);
    }

    QSqlRecord record;
    QHash<QString, int> exact;
};

namespace {

const std::shared_ptr<const SqlColumnNames>& noColumns()
{
    static const std::shared_ptr<const SqlColumnNames> none = std::make_shared<SqlColumnNames>(QSqlRecord());
    return none;
}

} // namespace

int SqlRow::count() const
{
    return m_rows->columnCount();
}

QVariant SqlRow::value(int column) const
{
    return m_rows->value(m_row, column);
}

QVariant SqlRow::value(const QString& name) const
{
    return m_rows->value(m_row, m_rows->indexOf(name));
}

QString SqlRow::fieldName(int column) const
{
    return m_rows->fieldName(column);
}

int SqlRow::indexOf(const QString& name) const
{
    return m_rows->indexOf(name);
}

QSqlRecord SqlRow::record() const
{
    QSqlRecord record = m_rows->columns();
    for (int column = 0; column < record.count(); ++column)
        record.setValue(column, value(column));
    return record;
}

SqlRows::SqlRows() : m_names(noColumns()) {}

SqlRows::SqlRows(const QSqlRecord& columns, qsizetype expectedRows)
    : m_names(std::make_shared<SqlColumnNames>(columns))
{
    if (expectedRows > 0)
        m_cells.reserve(expectedRows * columns.count());
}

int SqlRows::columnCount() const
{
    return m_names->record.count();
}

QVariant SqlRows::value(int row, int column) const
{
    const int columnTotal = columnCount();
    if (row < 0 || row >= m_rowCount || column < 0 || column >= columnTotal)
        return {};
    const Cell& cell = m_cells.at(qsizetype(row) * columnTotal + column);
    if (cell.start >= 0)
        return QString::fromUtf8(m_textBytes.constData() + cell.start, cell.length);
    return m_values.at(-qsizetype(cell.start) - 1);
}

void SqlRows::appendRows(const SqlRows& other)
{
    const qint32 textBase = qint32(m_textBytes.size());
    const qint32 valueBase = qint32(m_values.size());
    m_cells.reserve(m_cells.size() + other.m_cells.size());
    for (const Cell& cell : other.m_cells)
        m_cells.append(cell.start >= 0 ? Cell{cell.start + textBase, cell.length} : Cell{cell.start - valueBase, 0});
    m_textBytes.append(other.m_textBytes);
    m_values.append(other.m_values);
    m_rowCount += other.m_rowCount;
}

int SqlRows::indexOf(const QString& name) const
{
    return m_names->indexOf(name);
}

QString SqlRows::fieldName(int column) const
{
    return m_names->record.fieldName(column);
}

const QSqlRecord& SqlRows::columns() const
{
    return m_names->record;
}

QVariant SqlResult::value(int row, const QString& column) const
{
    if (row < 0 || row >= rows.size())
        return {};
    return rows.value(row, rows.indexOf(column));
}

QVariantList SqlResult::column(const QString& column) const
{
    const int index = rows.indexOf(column);
    QVariantList values;
    values.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row)
        values.append(rows.value(row, index));
    return values;
}
