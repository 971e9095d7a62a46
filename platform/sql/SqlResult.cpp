/*
 * Reads result rows stored in pieces, where each cell points into its piece's UTF-8 bytes or, by a
 * negative start, into its other values. All rows and copies of a result share one SqlColumnNames
 * for their names; SqlRow and SqlResult read through SqlRows.
 */
#include "platform/sql/SqlResult.h"

#include <QHash>

#include <algorithm>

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
    // One zero-column name set for every default SqlRows: columnCount gives 0 and any name gives
    // -1.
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

// One empty piece from the start, so append and appendText always find a last piece.
SqlRows::SqlRows() : m_names(noColumns()), m_pieces(1) {}

SqlRows::SqlRows(const QSqlRecord& columns, qsizetype expectedRows)
    : m_names(std::make_shared<SqlColumnNames>(columns)), m_pieces(1)
{
    if (expectedRows > 0)
        m_pieces.front().cells.reserve(expectedRows * columns.count());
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
    const Piece& piece = pieceOf(row);
    // Cells run row by row within a piece: in a piece starting at row 10 with 3 columns, row 12
    // column 1 is cell 2*3+1 = 7.
    const Cell& cell = piece.cells.at(qsizetype(row - piece.firstRow) * columnTotal + column);
    if (cell.start >= 0)
        return QString::fromUtf8(piece.textBytes.constData() + cell.start, cell.length);
    // Start -1 maps to values index 0, -2 to 1, as append stores them.
    return piece.values.at(-qsizetype(cell.start) - 1);
}

// The last piece that starts at or before the row.
const SqlRows::Piece& SqlRows::pieceOf(int row) const
{
    if (m_pieces.size() == 1)
        return m_pieces.front();
    // Pieces ascend by firstRow: with starts 0, 50, 120, row 50's first greater start is 120, so
    // one step back gives the piece at 50.
    const auto after = std::upper_bound(m_pieces.cbegin(), m_pieces.cend(), row,
                                        [](int wanted, const Piece& piece) { return wanted < piece.firstRow; });
    return *(after - 1);
}

void SqlRows::appendRows(const SqlRows& other)
{
    if (other.m_rowCount == 0)
        return;
    // A piece without rows (a result just made) gives way to those appended.
    if (m_pieces.size() == 1 && m_rowCount == 0)
        m_pieces.clear();
    for (const Piece& piece : other.m_pieces) {
        m_pieces.append(piece);
        // Shifted past the rows already held: appending a piece starting at 0 to 50 rows makes it
        // start at 50.
        m_pieces.last().firstRow += m_rowCount;
    }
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
    // Looked up once for all rows; an absent column gives an invalid value for each row.
    const int index = rows.indexOf(column);
    QVariantList values;
    values.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row)
        values.append(rows.value(row, index));
    return values;
}
