#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <iterator>
#include <memory>

class SqlColumnNames;
class SqlRows;

// One row of a result, seen in place: valid while the rows it comes from live.
// It answers as a QSqlRecord does (values by index or by name, names by index)
// and turns into one where a caller needs it.
class SqlRow {
public:
    SqlRow(const SqlRows& rows, int row) : m_rows(&rows), m_row(row) {}

    int count() const;
    bool isEmpty() const { return count() == 0; }
    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    QString fieldName(int column) const;
    int indexOf(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    bool isNull(int column) const { return value(column).isNull(); }
    bool isNull(const QString& name) const { return value(name).isNull(); }

    // A full record (names, types and values), built on demand.
    QSqlRecord record() const;
    operator QSqlRecord() const { return record(); }

private:
    const SqlRows* m_rows;
    int m_row;
};

// The rows of a result, stored compactly: the values one after the other, row
// by row, and the column names once for all of them. Read as a list of rows.
class SqlRows {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SqlRow;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = SqlRow;

        const_iterator(const SqlRows* rows, int row) : m_rows(rows), m_row(row) {}
        SqlRow operator*() const { return SqlRow(*m_rows, m_row); }
        const_iterator& operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_row;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_row == other.m_row; }
        bool operator!=(const const_iterator& other) const { return m_row != other.m_row; }

    private:
        const SqlRows* m_rows;
        int m_row;
    };

    SqlRows();
    SqlRows(const QSqlRecord& columns, qsizetype expectedRows);

    int size() const { return m_rowCount; }
    int count() const { return m_rowCount; }
    int length() const { return m_rowCount; }
    bool isEmpty() const { return m_rowCount == 0; }
    int columnCount() const;

    SqlRow at(int row) const { return SqlRow(*this, row); }
    SqlRow operator[](int row) const { return at(row); }
    SqlRow first() const { return at(0); }
    SqlRow last() const { return at(m_rowCount - 1); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_rowCount); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The value at a row and column index; an invalid QVariant outside the rows.
    QVariant value(int row, int column) const;
    // The column's index, its name compared as QSqlRecord compares it
    // (any letter case, "table.column" accepted); -1 when there is none.
    int indexOf(const QString& name) const;
    QString fieldName(int column) const;
    const QSqlRecord& columns() const;

    // Filled by the statement runner, one value after the other, row by row.
    void append(QVariant&& value)
    {
        Piece& piece = m_pieces.back();
        piece.cells.append(Cell{-qint32(piece.values.size()) - 1, 0});
        piece.values.append(std::move(value));
    }
    // A text value given in UTF-8: kept so, one after the other, and made a
    // QString only when it is read. A long list is mostly texts, and keeping
    // each as a string of its own costs more than reading it.
    void appendText(const char* utf8, qsizetype length)
    {
        Piece& piece = m_pieces.back();
        piece.cells.append(Cell{qint32(piece.textBytes.size()), qint32(length)});
        piece.textBytes.append(utf8, length);
    }
    void endRow() { ++m_rowCount; }
    // Appends the rows of a result of the same columns as they are kept: its
    // values are shared, never copied, so that a long list read in pieces
    // costs each row once however many pieces came before it.
    void appendRows(const SqlRows& other);

private:
    // Where a value lies in its piece: a text at start in textBytes, any
    // other value at -start - 1 in values.
    struct Cell {
        qint32 start;
        qint32 length;
    };
    // Rows kept together, from firstRow up to the next piece's first row (the
    // last piece: to the end). A statement's rows are one piece; rows
    // appended from another result keep that result's pieces.
    struct Piece {
        int firstRow = 0;
        QList<Cell> cells;
        QList<QVariant> values;
        QByteArray textBytes;
    };

    const Piece& pieceOf(int row) const;

    std::shared_ptr<const SqlColumnNames> m_names;
    // Never empty: values are appended to the last.
    QList<Piece> m_pieces;
    int m_rowCount = 0;
};

// The rows a statement gave back, read whole, plus what a write statement reports.
class SqlResult {
public:
    SqlRows rows;
    // The statement's columns, known even when it returned no row.
    QSqlRecord columns;
    int rowsAffected = -1;
    QVariant lastInsertId;

    int size() const { return rows.size(); }
    bool isEmpty() const { return rows.isEmpty(); }

    // Value of a column of a row; an absent row or column gives an invalid QVariant.
    QVariant value(int row, const QString& column) const;
    QVariant value(int row, int column) const { return rows.value(row, column); }
    QVariant value(const QString& column) const { return value(0, column); }
    QString text(int row, const QString& column) const { return value(row, column).toString(); }
    QString text(const QString& column) const { return text(0, column); }
    // The index of a column by name (-1 when absent): a long list looks it up once.
    int indexOf(const QString& column) const { return rows.indexOf(column); }

    // The values of one column, row by row.
    QVariantList column(const QString& column) const;
};
