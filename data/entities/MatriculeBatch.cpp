#include "data/entities/MatriculeBatch.h"

#include "data/EntitySupport.h"
#include "platform/sql/SqlRunner.h"

#include <QRandomGenerator>

#include <utility>

namespace {

// Matricules a holder lookup asks about in one statement.
constexpr int lookupRows = 500;

} // namespace

MatriculeBatch::MatriculeBatch(TCParamMatricule format) : m_format(std::move(format)) {}

QStringList MatriculeBatch::Take(int count)
{
    const MatriculeLedger start = m_ledger;
    const quint32 seed = QRandomGenerator::global()->generate();
    for (;;) {
        // A round draws without asking who holds each candidate, then asks
        // for all at once. When some are held, the round is drawn again from
        // the same start and the same random draws, now avoiding them: the
        // result is what drawing one by one, asking each time, would give.
        QRandomGenerator random(seed);
        MatriculeGenerator generator(m_format, false, random, &m_ledger);
        QStringList drawn;
        drawn.reserve(count);
        for (int i = 0; i < count; ++i)
            drawn.append(generator.generate());
        const QSet<QString> held = HeldOnFile(drawn);
        if (held.isEmpty())
            return drawn;
        MatriculeLedger known = start;
        known.heldOnFile = m_ledger.heldOnFile + held;
        known.highestOnFile = m_ledger.highestOnFile;
        m_ledger = std::move(known);
    }
}

QSet<QString> MatriculeBatch::HeldOnFile(const QStringList& matricules)
{
    QSet<QString> held;
    for (int first = 0; first < matricules.size(); first += lookupRows) {
        const QStringList part = matricules.mid(first, lookupRows);
        const SqlResult rows = Entity::Query(
            QStringLiteral("SELECT mat FROM personne WHERE mat IN (") + Placeholders(int(part.size())) +
                QLatin1Char(')'),
            QVariantList(part.cbegin(), part.cend()));
        for (int i = 0; i < rows.size(); ++i)
            held.insert(rows.text(i, "mat").toCaseFolded());
    }
    return held;
}
