/*
 * Generates matricules, the values of personne.mat, from a format stored in generation_matricule.
 * A format has a prefix, an infix and a suffix, each either absent ('#'), random ('*', drawn from
 * an alphabet within a length range) or fixed text. ForClasse picks a class's format by falling
 * back from the class to its level, its section, the whole school and finally a built-in format.
 * Generate hands that format to MatriculeGenerator, which draws candidates until one fits the
 * format's length bounds and, outside sample mode, is not yet used in personne. A suffix of digits
 * with series code '0' is instead a running number, continued from the highest matricule of the
 * same stem in the format's scope.
 */
#include "data/UniteCParamMatricule.h"
#include "data/EntitySupport.h"
#include "data/TextUtils.h"
#include "data/UniteCClasse.h"
#include "data/UniteCNiveau.h"
#include "platform/sql/AppError.h"

namespace {

// '#' leaves a part out and '*' draws it at random. '####' is the whole-school code_entite, for
// which FindByLevelCodeEntite compares the level only.
const QString absentPart = QStringLiteral("#");
const QString generatedPart = QStringLiteral("*");
const QString wholeSchool = QStringLiteral("####");

// Whole candidates drawn before a format is declared full.
constexpr int maxCandidates = 1000;

const QString selectFormats = QStringLiteral(
    "SELECT id, prefixe, prefixe_min, prefixe_max, prefixe_char, infixe, infixe_min, infixe_max, "
    "infixe_char, suffixe, suffixe_min, suffixe_max, suffixe_char, suffixe_serie, level, code_entite "
    "FROM generation_matricule");

std::unique_ptr<TCParamMatricule> firstFormat(const QString& condition, const QVariantList& values)
{
    // Only the first row returned is used. The query asks for no order, so when several formats
    // match, the server decides which one is used.
    const SqlResult rows = Entity::Query(selectFormats + condition, values);
    if (rows.isEmpty())
        return nullptr;
    auto number = [&rows](const char* column) { return rows.value(0, column).toInt(); };
    auto text = [&rows](const char* column) { return rows.text(0, column); };
    return std::make_unique<TCParamMatricule>(
        number("id"), text("prefixe"), number("prefixe_min"), number("prefixe_max"), text("prefixe_char"),
        text("infixe"), number("infixe_min"), number("infixe_max"), text("infixe_char"), text("suffixe"),
        number("suffixe_min"), number("suffixe_max"), text("suffixe_char"), text("suffixe_serie"),
        text("level"), text("code_entite"));
}

// One of the three parts of a format.
struct FormatPart {
    QString text;
    int min = 0;
    int max = 0;
    QString charClass;

    bool absent() const { return text == absentPart; }
    bool generated() const { return text == generatedPart; }

    QString alphabet() const
    {
        // Class '1' is letters, '2' is digits, and any other code is letters and digits.
        // patternClass maps the same codes to the matching POSIX classes.
        if (charClass == QLatin1String("1"))
            return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        if (charClass == QLatin1String("2"))
            return QStringLiteral("0123456789");
        return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }

    QString patternClass() const
    {
        if (charClass == QLatin1String("2"))
            return QStringLiteral("[[:digit:]]{");
        if (charClass == QLatin1String("1"))
            return QStringLiteral("[[:alpha:]]{");
        return QStringLiteral("[[:alnum:]]{");
    }

    QString build() const
    {
        if (absent())
            return QString();
        // A fixed part is its own text; a random part is drawn by RandomString from the part's
        // alphabet with the part's min and max.
        return generated() ? RandomString(alphabet(), min, max) : text;
    }
};

// A fixed part matches itself in the search pattern, whatever characters it holds.
QString escapeRegex(const QString& text)
{
    // Each regex metacharacter gets a backslash, so 'A.B' becomes 'A\.B' and matches only a
    // literal dot.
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

// Builds candidates by one format until one is acceptable.
class MatriculeGenerator {
public:
    MatriculeGenerator(const TCParamMatricule& param, bool sample)
        : m_prefix{param.GetPrefixe(), param.GetPrefixeMin(), param.GetPrefixeMax(), param.GetPrefixeChar()},
          m_infix{param.GetInfixe(), param.GetInfixeMin(), param.GetInfixeMax(), param.GetInfixeChar()},
          m_suffix{param.GetSuffixe(), param.GetSuffixeMin(), param.GetSuffixeMax(), param.GetSuffixeChar()},
          m_level(param.GetLevel()), m_codeEntite(param.GetCodeEntite()), m_sample(sample),
          m_sequence(m_suffix.generated() && param.GetSuffixeChar() == QLatin1String("2") &&
                     param.GetSuffixeSerie() == QLatin1String("0"))
    {
        // Each part adds its lengths and its piece of the search pattern, in order from the prefix
        // on. For a prefix 'AB', a one-letter infix and a three-digit suffix, this gives lengths 6
        // to 6 and the pattern AB[[:alpha:]]{1,1}[[:digit:]]{3,3}.
        for (const FormatPart* part : {&m_prefix, &m_infix, &m_suffix})
            measure(*part);
    }

    QString generate()
    {
        for (int attempt = 0; attempt < maxCandidates; ++attempt) {
            // The prefix and infix are drawn again on each attempt, so when a sequence is full for
            // one random infix, another infix can still give a free number.
            const QString stem = m_prefix.build() + m_infix.build();
            const QString found = m_sequence ? nextInSequence(stem) : candidate(stem + m_suffix.build());
            if (!found.isEmpty())
                return found;
            // Drawing again changes nothing when no part is random.
            if (!m_prefix.generated() && !m_infix.generated() && (m_sequence || !m_suffix.generated()))
                break;
        }
        throw AppError(QStringLiteral(
            "Impossible de générer un matricule : le format ne laisse plus de matricule libre."));
    }

private:
    void measure(const FormatPart& part)
    {
        if (part.absent())
            return;
        if (part.generated()) {
            // A random part counts by its bounds and a fixed part by its text, so the totals are
            // the lengths every candidate must fall between.
            m_minLength += part.min;
            m_maxLength += part.max;
            m_pattern += part.patternClass() + QString::number(part.min) + QLatin1Char(',') +
                         QString::number(part.max) + QLatin1Char('}');
        } else {
            m_minLength += int(part.text.size());
            m_maxLength += int(part.text.size());
            m_pattern += escapeRegex(part.text);
        }
    }

    // The candidate when it is acceptable, otherwise empty.
    QString candidate(const QString& matricule) const
    {
        // A candidate outside those lengths is refused before the database is asked. In sample
        // mode a candidate inside them is returned without checking whether it is taken.
        if (matricule.size() < m_minLength || matricule.size() > m_maxLength)
            return QString();
        return m_sample || !taken(matricule) ? matricule : QString();
    }

    // The running number after the highest one of the stem in the scope, then
    // the following ones while they are taken; empty once they no longer fit.
    QString nextInSequence(const QString& stem) const
    {
        for (long long number = firstNumber(stem);; ++number) {
            // The number is padded with '0' by PadLeft to the suffix's maximum length, so stem
            // 'ABK' with number 42 and max 3 gives 'ABK042'. Once the number outgrows that width,
            // as 1000 does here ('ABK1000', 7 > 6), empty is returned and the stem counts as full.
            const QString matricule = stem + PadLeft(QString::number(number), QLatin1Char('0'), m_suffix.max);
            if (matricule.size() > m_maxLength)
                return QString();
            const QString accepted = candidate(matricule);
            if (!accepted.isEmpty())
                return accepted;
        }
    }

    long long firstNumber(const QString& stem) const
    {
        // Even in sample mode the highest existing number is read, so a sample shows the next
        // number of the real sequence.
        const SqlResult last = Entity::Query(sequenceQuery(), sequenceValues(stem));
        if (last.isEmpty())
            return 1;
        // The tail is what follows the stem: 'ABK041' gives '041', so the sequence goes on at 42.
        // A tail holding a non-digit, or one that toLongLong cannot read, restarts the sequence at
        // 1.
        const QString tail = last.text(0, "mat").mid(stem.size());
        bool ok = false;
        const long long number = allDigits(tail) ? tail.toLongLong(&ok) : 0;
        return ok ? number + 1 : 1;
    }

    // The running number is counted over every person for the whole school,
    // over the students of the section, level or class otherwise.
    QString sequenceQuery() const
    {
        // Matricules are sorted highest first by text; for zero-padded numbers of equal width,
        // that is numeric order. LIKE keeps the rows that start with the stem, and REGEXP keeps
        // those that fit the format's pattern.
        const QString tail =
            QStringLiteral(" P.mat REGEXP ? AND P.mat like ? ORDER by P.mat DESC LIMIT 1");
        const QString students =
            QStringLiteral("SELECT P.mat FROM Personne P INNER JOIN eleve E on E.mat = P.mat "
                           "INNER JOIN Classe C ON E.idClasse = C.code\n");
        // Level '1' scopes by section code, '2' by level code and '3' by class. Any other level
        // counts every row of personne, students or not.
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

    QVariantList sequenceValues(const QString& stem) const
    {
        QVariantList values;
        if (m_level == QLatin1String("1") || m_level == QLatin1String("2") || m_level == QLatin1String("3"))
            values.append(m_codeEntite);
        values.append(m_pattern);
        // The stem's LIKE wildcards are escaped so the stem matches literally, and '%' then allows
        // any suffix.
        values.append(EscapeLikePattern(stem) + QLatin1Char('%'));
        return values;
    }

    bool taken(const QString& matricule) const
    {
        return !Entity::Query(QStringLiteral("SELECT mat FROM personne\nWHERE mat = ?"), {matricule}).isEmpty();
    }

    FormatPart m_prefix;
    FormatPart m_infix;
    FormatPart m_suffix;
    QString m_level;
    QString m_codeEntite;
    bool m_sample;
    bool m_sequence;
    int m_minLength = 0;
    int m_maxLength = 0;
    QString m_pattern;
};

} // namespace

TCParamMatricule::TCParamMatricule(int id, const QString& prefixe, int prefixeMin, int prefixeMax,
                                   const QString& prefixeChar, const QString& infixe, int infixeMin,
                                   int infixeMax, const QString& infixeChar, const QString& suffixe,
                                   int suffixeMin, int suffixeMax, const QString& suffixeChar,
                                   const QString& suffixeSerie, const QString& level,
                                   const QString& codeEntite)
    : Id(id), Prefixe(prefixe), PrefixeMin(prefixeMin), PrefixeMax(prefixeMax), PrefixeChar(prefixeChar),
      Infixe(infixe), InfixeMin(infixeMin), InfixeMax(infixeMax), InfixeChar(infixeChar), Suffixe(suffixe),
      SuffixeMin(suffixeMin), SuffixeMax(suffixeMax), SuffixeChar(suffixeChar), SuffixeSerie(suffixeSerie),
      Level(level), CodeEntite(codeEntite)
{
}

TCParamMatricule::TCParamMatricule(const QString& prefixe, int prefixeMin, int prefixeMax,
                                   const QString& prefixeChar, const QString& infixe, int infixeMin,
                                   int infixeMax, const QString& infixeChar, const QString& suffixe,
                                   int suffixeMin, int suffixeMax, const QString& suffixeChar,
                                   const QString& suffixeSerie, const QString& level,
                                   const QString& codeEntite)
    : TCParamMatricule(0, prefixe, prefixeMin, prefixeMax, prefixeChar, infixe, infixeMin, infixeMax,
                       infixeChar, suffixe, suffixeMin, suffixeMax, suffixeChar, suffixeSerie, level,
                       codeEntite)
{
}

TCParamMatricule::TCParamMatricule(const QString& prefixe, int prefixeMin, int prefixeMax,
                                   const QString& prefixeChar, const QString& infixe, int infixeMin,
                                   int infixeMax, const QString& infixeChar, const QString& suffixe,
                                   int suffixeMin, int suffixeMax, const QString& suffixeChar,
                                   const QString& suffixeSerie, const QString& level)
    : TCParamMatricule(0, prefixe, prefixeMin, prefixeMax, prefixeChar, infixe, infixeMin, infixeMax,
                       infixeChar, suffixe, suffixeMin, suffixeMax, suffixeChar, suffixeSerie, level,
                       QString())
{
}

void TCParamMatricule::LoadCombobox(QComboBox*) {}

void TCParamMatricule::FreeCombobox(QComboBox*) {}

std::unique_ptr<TCParamMatricule> TCParamMatricule::FindByLevelCodeEntite(const QString& level,
                                                                          const QString& codeEntite)
{
    try {
        if (codeEntite == wholeSchool)
            return firstFormat(QStringLiteral("\nWHERE level = ?"), {level});
        return firstFormat(QStringLiteral("\nWHERE level = ?\nAND code_entite = ?"), {level, codeEntite});
    } catch (const std::exception&) {
        // A scope whose format cannot be read has none: generation falls
        // through to the wider scopes.
        return nullptr;
    }
}

std::unique_ptr<TCParamMatricule> TCParamMatricule::FindByCodeEntite(const QString& codeEntite)
{
    // Unlike FindByLevelCodeEntite, this finder lets any level answer, and a read error is not
    // caught here but reaches the caller.
    return firstFormat(QStringLiteral(" WHERE code_entite = ?"), {codeEntite});
}

TCParamMatricule TCParamMatricule::BuiltIn(const QString& annee)
{
    // The built-in format is a fixed prefix cut from the year text by SubString, one random
    // letter, then a three-digit running number counted over every person.
    return TCParamMatricule(0, SubString(annee, 8, 9), 2, 2, QStringLiteral("2"), generatedPart, 1, 1,
                            QStringLiteral("1"), generatedPart, 3, 3, QStringLiteral("2"),
                            QStringLiteral("0"), QStringLiteral("0"), wholeSchool);
}

QString TCParamMatricule::Generate(const TCParamMatricule& param, bool sample)
{
    return MatriculeGenerator(param, sample).generate();
}

QString TCParamMatricule::Generate(const QString& codeClasse, const QString& annee, bool sample)
{
    return Generate(ForClasse(codeClasse, annee), sample);
}

TCParamMatricule TCParamMatricule::ForClasse(const QString& codeClasse, const QString& annee)
{
    // The most specific format wins: the class's own (level '3'), then its level's ('2'), then its
    // section's ('1'), then the whole school's ('0'), and BuiltIn when none of these exists.
    std::unique_ptr<TCParamMatricule> param = FindByLevelCodeEntite(QStringLiteral("3"), codeClasse);
    if (!param) {
        // A class that names no level has no level or section format to look up.
        const QString codeNiveau = TCClasse::FindCodeNiveau(codeClasse);
        if (!Entity::IsBlank(codeNiveau)) {
            param = FindByLevelCodeEntite(QStringLiteral("2"), codeNiveau);
            if (!param) {
                const std::unique_ptr<TCNiveau> niveau = TCNiveau::FindByCode(codeNiveau, annee);
                // When the level cannot be found, or it has no section, the section lookup is
                // skipped and the whole-school format is tried next.
                if (niveau && niveau->GetSection())
                    param = FindByLevelCodeEntite(QStringLiteral("1"), niveau->GetSection()->GetCode());
            }
        }
    }
    if (!param)
        param = FindByLevelCodeEntite(QStringLiteral("0"), wholeSchool);
    return param ? *param : BuiltIn(annee);
}
