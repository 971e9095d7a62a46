#pragma once

// The times one measure took over its runs: the first apart (cold caches,
// first plans), then the median and the worst of the others.

#include <QList>
#include <QTextStream>

#include <algorithm>

namespace Bench {

struct Timings {
    QList<qint64> all;  // milliseconds, in run order

    void add(qint64 ms) { all.append(ms); }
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

// One figure's line: "what: first F ms, then median M ms, worst W ms".
inline void Print(QTextStream& out, const char* what, const Timings& timings)
{
    out << what << ": first " << timings.first() << " ms, then median " << timings.median() << " ms, worst "
        << timings.worst() << " ms\n";
}

} // namespace Bench
