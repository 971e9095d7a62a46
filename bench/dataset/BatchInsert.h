#pragma once

#include "platform/sql/SqlRunner.h"

#include <QString>
#include <QVariantList>

// Rows of one table sent as multi-row INSERTs of bound values, many rows per
// statement: one round trip and one parse for thousands of rows, which is what
// makes a whole year load in seconds. A statement stays under the server's
// limit of placeholders.
class BatchInsert {
public:
    // head: "INSERT INTO table (a, b, c) VALUES " for rows of `columns` values.
    BatchInsert(const SqlRunner& runner, QString head, int columns);
    ~BatchInsert() = default;
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    void add(const QVariantList& row);
    // Sends what is left; call it before the transaction commits.
    void finish();

private:
    void flush();

    SqlRunner m_runner;
    QString m_head;
    int m_columns;
    int m_rowsPerStatement;
    QString m_tuple;
    QVariantList m_values;
    int m_pending = 0;
};
