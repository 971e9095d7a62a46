#include "data/entities/MatriculeGenerator.h"

#include "data/EntitySupport.h"
#include "data/text/TextUtils.h"
#include "data/entities/UniteCParamMatricule.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString absentPart = QStringLiteral("#");
const QString generatedPart = QStringLiteral("*");

// Whole candidates drawn before a format is declared full.
constexpr int maxCandidates = 1000;

// A fixed part matches itself in the search pattern, whatever characters it holds.
QString escapeRegex(const QString& text)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    QString escaped;
    for (QChar c : text) {
        if (special.contains(c))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped;
}

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Matricules compare as the server's collation does: case does not count.
QString folded(const QString& text)
{
    return text.toCaseFolded();
}

} // namespace

bool MatriculeGenerator::Part::absent() const
{
    return text == absentPart;
}

bool MatriculeGenerator::Part::generated() const
{
    return text == generatedPart;
}

QString MatriculeGenerator::Part::build(QRandomGenerator& random) const
{
    if (absent())
        return QString();
    if (!generated())
        return text;
    QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (charClass == QLatin1String("1"))
        alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    else if (charClass == QLatin1String("2"))
        alphabet = QStringLiteral("0123456789");
    return RandomString(alphabet, min, max, random);
}

MatriculeGenerator::MatriculeGenerator(const TCParamMatricule& param, bool sample, QRandomGenerator& random,
                                       MatriculeLedger* ledger)
    : m_prefix{param.GetPrefixe(), param.GetPrefixeMin(), param.GetPrefixeMax(), param.GetPrefixeChar()},
      m_infix{param.GetInfixe(), param.GetInfixeMin(), param.GetInfixeMax(), param.GetInfixeChar()},
      m_suffix{param.GetSuffixe(), param.GetSuffixeMin(), param.GetSuffixeMax(), param.GetSuffixeChar()},
      m_level(param.GetLevel()), m_codeEntite(param.GetCodeEntite()), m_sample(sample),
      m_sequence(m_suffix.generated() && param.GetSuffixeChar() == QLatin1String("2") &&
                 param.GetSuffixeSerie() == QLatin1String("0")),
      m_random(random), m_ledger(ledger)
{
    for (const Part* part : {&m_prefix, &m_infix, &m_suffix})
        measure(*part);
    m_patternExpression = QRegularExpression(m_pattern, QRegularExpression::CaseInsensitiveOption);
}

QString MatriculeGenerator::generate()
{
    for (int attempt = 0; attempt < maxCandidates; ++attempt) {
        const QString stem = m_prefix.build(m_random) + m_infix.build(m_random);
        const QString found = m_sequence ? nextInSequence(stem) : candidate(stem + m_suffix.build(m_random));
        if (!found.isEmpty()) {
            record(found);
            return found;
        }
        // Drawing again changes nothing when no part is random.
        if (!m_prefix.generated() && !m_infix.generated() && (m_sequence || !m_suffix.generated()))
            break;
    }
    throw AppError(QStringLiteral("Impossible de générer un matricule : le format ne laisse plus de matricule libre."));
}

void MatriculeGenerator::measure(const Part& part)
{
    if (part.absent())
        return;
    if (part.generated()) {
        m_minLength += part.min;
        m_maxLength += part.max;
        const QString charClass = part.charClass == QLatin1String("2")   ? QStringLiteral("[[:digit:]]{")
                                  : part.charClass == QLatin1String("1") ? QStringLiteral("[[:alpha:]]{")
                                                                         : QStringLiteral("[[:alnum:]]{");
        m_pattern += charClass + QString::number(part.min) + QLatin1Char(',') + QString::number(part.max) +
                     QLatin1Char('}');
    } else {
        m_minLength += int(part.text.size());
        m_maxLength += int(part.text.size());
        m_pattern += escapeRegex(part.text);
    }
}

// The candidate when it is acceptable, otherwise empty.
QString MatriculeGenerator::candidate(const QString& matricule) const
{
    if (matricule.size() < m_minLength || matricule.size() > m_maxLength)
        return QString();
    return m_sample || !taken(matricule) ? matricule : QString();
}

// The running number after the highest one of the stem in the scope, then
// the following ones while they are taken; empty once they no longer fit.
QString MatriculeGenerator::nextInSequence(const QString& stem) const
{
    for (long long number = firstNumber(stem);; ++number) {
        const QString matricule = stem + PadLeft(QString::number(number), QLatin1Char('0'), m_suffix.max);
        if (matricule.size() > m_maxLength)
            return QString();
        const QString accepted = candidate(matricule);
        if (!accepted.isEmpty())
            return accepted;
    }
}

long long MatriculeGenerator::firstNumber(const QString& stem) const
{
    const QString highest = m_ledger ? highestInLedger(stem) : highestOnFile(stem);
    if (highest.isEmpty())
        return 1;
    const QString tail = highest.mid(stem.size());
    bool ok = false;
    const long long number = allDigits(tail) ? tail.toLongLong(&ok) : 0;
    return ok ? number + 1 : 1;
}

QString MatriculeGenerator::highestOnFile(const QString& stem) const
{
    const SqlResult last = Entity::Query(sequenceQuery(), sequenceValues(stem));
    return last.isEmpty() ? QString() : last.text(0, "mat");
}

// The highest the server would give once the ledger's drawn matricules were
// written: the server is asked once per stem, then what was drawn is laid on.
QString MatriculeGenerator::highestInLedger(const QString& stem) const
{
    const QString key = folded(stem);
    const auto seen = m_ledger->highestSeen.constFind(key);
    if (seen != m_ledger->highestSeen.cend())
        return seen.value();
    if (!m_ledger->highestOnFile.contains(key))
        m_ledger->highestOnFile.insert(key, highestOnFile(stem));
    QString highest = m_ledger->highestOnFile.value(key);
    for (const QString& matricule : std::as_const(m_ledger->drawn)) {
        if (countsForStem(matricule, key) && (highest.isEmpty() || folded(matricule) > folded(highest)))
            highest = matricule;
    }
    m_ledger->highestSeen.insert(key, highest);
    return highest;
}

// Whether the sequence query of the stem would find the matricule: it starts
// with the stem and matches the format's pattern somewhere. Every matricule
// drawn is for the scope's class, so the scope always counts it.
bool MatriculeGenerator::countsForStem(const QString& matricule, const QString& foldedStem) const
{
    return folded(matricule).startsWith(foldedStem) && m_patternExpression.match(matricule).hasMatch();
}

// The running number is counted over every person for the whole school,
// over the students of the section, level or class otherwise.
QString MatriculeGenerator::sequenceQuery() const
{
    const QString tail = QStringLiteral(" P.mat REGEXP ? AND P.mat like ? ORDER by P.mat DESC LIMIT 1");
    const QString students = QStringLiteral("SELECT P.mat FROM Personne P INNER JOIN eleve E on E.mat = P.mat "
                                            "INNER JOIN Classe C ON E.idClasse = C.code\n");
    if (m_level == QLatin1String("1"))
        return students +
               QStringLiteral("INNER JOIN Niveau N ON N.code = C.niv INNER JOIN Section S on S.id = "
                              "N.id_section\nWHERE S.code = ? AND") +
               tail;
    if (m_level == QLatin1String("2"))
        return students + QStringLiteral("INNER JOIN Niveau N ON N.code = C.niv\nWHERE N.code = ? AND") + tail;
    if (m_level == QLatin1String("3"))
        return QStringLiteral("SELECT P.mat FROM Personne P INNER JOIN Eleve E on E.mat = P.mat \n"
                              "WHERE E.idClasse = ? AND") +
               tail;
    return QStringLiteral("SELECT P.mat FROM personne P WHERE") + tail;
}

QVariantList MatriculeGenerator::sequenceValues(const QString& stem) const
{
    QVariantList values;
    if (m_level == QLatin1String("1") || m_level == QLatin1String("2") || m_level == QLatin1String("3"))
        values.append(m_codeEntite);
    values.append(m_pattern);
    values.append(EscapeLikePattern(stem) + QLatin1Char('%'));
    return values;
}

bool MatriculeGenerator::taken(const QString& matricule) const
{
    if (m_ledger)
        return m_ledger->drawnFolded.contains(folded(matricule)) || m_ledger->heldOnFile.contains(folded(matricule));
    return !Entity::Query(QStringLiteral("SELECT mat FROM personne\nWHERE mat = ?"), {matricule}).isEmpty();
}

// A matricule drawn counts, for those drawn after it, as a student of the
// scope: taken, and the highest of its stem when it is above it.
void MatriculeGenerator::record(const QString& matricule)
{
    if (!m_ledger || m_sample)
        return;
    m_ledger->drawn.append(matricule);
    m_ledger->drawnFolded.insert(folded(matricule));
    for (auto it = m_ledger->highestSeen.begin(); it != m_ledger->highestSeen.end(); ++it) {
        if (countsForStem(matricule, it.key()) && (it.value().isEmpty() || folded(matricule) > folded(it.value())))
            it.value() = matricule;
    }
}
