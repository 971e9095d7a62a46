#pragma once

#include <QList>
#include <QSqlRecord>
#include <QVariant>

// The rows a statement gave back, read whole, plus what a write statement reports.
class SqlResult {
public:
    QList<QSqlRecord> rows;
    // The statement's columns, known even when it returned no row.
    QSqlRecord columns;
    int rowsAffected = -1;
    QVariant lastInsertId;

    int size() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }

    // Value of a column of a row; an absent row or column gives an invalid QVariant.
    QVariant value(int row, const QString& column) const;
    QVariant value(const QString& column) const { return value(0, column); }
    QString text(int row, const QString& column) const { return value(row, column).toString(); }
    QString text(const QString& column) const { return text(0, column); }

    // The values of one column, row by row.
    QVariantList column(const QString& column) const;
};
