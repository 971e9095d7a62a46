#pragma once

// The times one measure took over its runs: the first apart (cold caches,
// first plans), then the median and the worst of the others; beside them,
// the statements each run sent (a loaded machine changes the times, not
// the statements).

#include "platform/sql/StatementsSent.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTextStream>

#include <algorithm>

namespace Bench {

// Times one run of a measure and counts the statements it sent.
class Stopwatch {
public:
    void start()
    {
        m_sentAtStart = StatementsSent();
        m_timer.start();
    }
    qint64 elapsed() const { return m_timer.elapsed(); }
    qint64 statements() const { return StatementsSent() - m_sentAtStart; }

private:
    QElapsedTimer m_timer;
    qint64 m_sentAtStart = 0;
};

struct Timings {
    QList<qint64> all;         // milliseconds, in run order
    QList<qint64> statements;  // the statements each run sent, when counted

    void add(qint64 ms) { all.append(ms); }
    void add(const Stopwatch& run) { add(run.elapsed(), run.statements()); }
    void add(qint64 ms, qint64 sent)
    {
        all.append(ms);
        statements.append(sent);
    }
    // The statements of the first run and the most any other sent.
    QString statementsText() const
    {
        if (statements.isEmpty())
            return {};
        const QList<qint64> others = statements.mid(1);
        const qint64 most = others.isEmpty() ? statements.first() : *std::max_element(others.cbegin(), others.cend());
        return QStringLiteral("; statements: first %1, then at most %2").arg(statements.first()).arg(most);
    }
    qint64 first() const { return all.value(0); }
    qint64 median() const
    {
        QList<qint64> others = all.mid(1);
        if (others.isEmpty())
            return first();
        std::sort(others.begin(), others.end());
        return others.at(others.size() / 2);
    }
    qint64 worst() const
    {
        const QList<qint64> others = all.mid(1);
        return others.isEmpty() ? first() : *std::max_element(others.cbegin(), others.cend());
    }
};

// One figure's line: "what: first F ms, then median M ms, worst W ms", and
// the statements when they were counted.
inline void Print(QTextStream& out, const char* what, const Timings& timings)
{
    out << what << ": first " << timings.first() << " ms, then median " << timings.median() << " ms, worst "
        << timings.worst() << " ms" << timings.statementsText() << "\n";
}

} // namespace Bench
