#pragma once

#include <QString>

class SqlRunner;

// The mark of a MariaDB server that belongs to the tests: a database of its
// own, which the program's account cannot see. Tests and benchmarks drop and
// rebuild `orvane` and year databases, so they work only on a server that
// carries the mark, or that holds none of those databases (they mark it
// then). A server holding them without the mark may be a school's: it is
// refused before anything on it is dropped or changed.
namespace TestServerMark {

inline const QString Database = QStringLiteral("orvane_test_server");

// Empty when the server may be used (marked now when it holds no school
// database); otherwise the refusal, naming the server (host:port) and the
// databases found. Runs on an administration connection.
QString Claim(const SqlRunner& admin, const QString& server);

} // namespace TestServerMark
