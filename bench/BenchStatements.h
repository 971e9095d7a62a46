#pragma once

// The statements an action sends its server, counted while the count lives:
// a figure of time goes with the statements behind it, and a statement sent
// twice for one action shows.

#include "platform/sql/SqlRunner.h"

#include <QSet>
#include <QString>
#include <QTextStream>

namespace Bench {

class StatementCount {
public:
    StatementCount()
    {
        SqlRunner::SetStatementObserver([this](const QString& sql, const QVariantList& values, const QVariantMap&) {
            ++m_sent;
            QString sent = sql;
            for (const QVariant& value : values)
                sent += QLatin1Char('\x1f') + value.toString();
            m_distinct.insert(sent);
        });
    }
    ~StatementCount() { SqlRunner::SetStatementObserver({}); }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;

    int sent() const { return m_sent; }
    // Those sent again with the same values count once.
    int distinct() const { return int(m_distinct.size()); }

private:
    int m_sent = 0;
    QSet<QString> m_distinct;
};

// "what: N statements (D distinct)".
inline void PrintStatements(QTextStream& out, const char* what, int sent, int distinct)
{
    out << what << ": " << sent << " statements (" << distinct << " distinct)\n";
}

} // namespace Bench
