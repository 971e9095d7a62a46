#pragma once

#include "platform/sql/SqlResult.h"

#include <QString>
#include <QVariantList>

struct st_mysql;
struct st_mysql_stmt;

// A statement prepared on the server through the client library itself, on
// the session of an open Qt connection, and run again with new values.
//
// Qt's driver resets a prepared statement on the server before every run, a
// round trip of its own that nothing here needs: a statement whose results
// were read whole is ready to run again. Values are bound and results read
// exactly as Qt's driver binds and reads them (the same types for the same
// columns and values), so callers see no difference.
class NativeStatement {
public:
    // Prepares sql (positional placeholders) on the session; AppError with
    // the server's message and number when it is refused.
    NativeStatement(st_mysql* session, const QString& sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    int parameterCount() const { return m_parameterCount; }

    // Runs it with one value per placeholder (a null QString, QByteArray or
    // invalid date binds NULL) and reads every row it returns; a statement
    // given another number of values is refused by the client library.
    SqlResult execute(const QVariantList& values);

private:
    void readRows(SqlResult& result);
    void skipFurtherResults();
    [[noreturn]] void fail() const;

    st_mysql_stmt* m_statement = nullptr;
    int m_parameterCount = 0;
};
