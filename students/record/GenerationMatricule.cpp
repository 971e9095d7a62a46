/*
 * Validates, reads and stores matricule formats, one generation_matricule row per (level,
 * code_entite) scope. Each format has three parts. A part is "#" when absent, "*" when generated
 * with a length between min and max, and otherwise fixed text. FormatLu reads a scope's parts as
 * one text, guarded by the lock of the section, level or class the scope belongs to, or by the
 * format's own row for the whole school. Enregistrer expects that result back: inside SaveCall it
 * registers the comparison or existence check, enters the guard, and only then has ecrire update
 * the scope's row or insert one.
 */
#include "students/record/GenerationMatricule.h"
#include "data/RecordChangedElsewhere.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/SchoolRecord.h"

#include "data/KVDataModuleU.h"
#include "data/entities/UniteCParamMatricule.h"

namespace {

// An absent part adds nothing to the matricule's length.
const QString absent = QStringLiteral("#");
// A generated part adds up to its max characters.
const QString generated = QStringLiteral("*");

struct Part {
    QString name; // as the messages name it
    QString value;
    int min;
    int max;
};

// Always three parts in this order, each with the phrase the messages use for it.
QList<Part> partsOf(const TCParamMatricule& f)
{
    return {{QStringLiteral("du préfixe"), f.GetPrefixe(), f.GetPrefixeMin(), f.GetPrefixeMax()},
            {QStringLiteral("de l'infixe"), f.GetInfixe(), f.GetInfixeMin(), f.GetInfixeMax()},
            {QStringLiteral("du suffixe"), f.GetSuffixe(), f.GetSuffixeMin(), f.GetSuffixeMax()}};
}

// The longest text the part adds to a matricule.
int longestText(const Part& part)
{
    if (part.value == absent)
        return 0;
    // For example, fixed "ECO" counts 3, "*" with max 8 counts 8, and "#" counts 0.
    return part.value == generated ? part.max : int(part.value.size());
}

} // namespace

QString GenerationMatricule::VerifierLongueurs(const TCParamMatricule& format)
{
    int longest = 0;
    for (const Part& part : partsOf(format)) {
        // For a generated part, min 0 is refused, and so is min 3 with max 25, since 25 is above
        // LongueurPartie (20).
        if (part.value == generated && !(1 <= part.min && part.min <= part.max && part.max <= LongueurPartie))
            return QStringLiteral("Les longueurs %1 ne conviennent pas : il faut 1 <= longueur min <= longueur max "
                                  "<= %2.")
                .arg(part.name)
                .arg(LongueurPartie);
        // The length limit applies to fixed text, which includes "#" at one character.
        if (part.value != generated && part.value.size() > LongueurPartie)
            return QStringLiteral("La valeur %1 ne doit pas dépasser %2 caractères.").arg(part.name).arg(LongueurPartie);
        longest += longestText(part);
    }
    // For example, "ECO" (3) plus "*" with max 20 plus "*" with max 8 adds up to 31. That is above
    // 30, so the format is refused.
    if (longest > LongueurMatricule)
        return QStringLiteral("Un matricule de ce format pourrait compter %1 caractères ; il ne doit pas en "
                              "dépasser %2. Veuillez réduire les longueurs.")
            .arg(longest)
            .arg(LongueurMatricule);
    // A null string means the format passed every check.
    return QString();
}

int GenerationMatricule::IdDuFormat(const QString& level, const QString& codeEntite)
{
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT id FROM generation_matricule WHERE level = ? AND code_entite = ? ORDER BY id LIMIT 1"),
        {level, codeEntite});
    // No row gives 0. When several rows share a scope, the smallest id is taken.
    return rows.isEmpty() ? 0 : rows.value(QStringLiteral("id")).toInt();
}

std::optional<RecordAsRead> GenerationMatricule::FormatLu(const QString& level, const QString& codeEntite)
{
    // The parts of a format, as one text.
    const QString parts = QStringLiteral(
        "CONCAT_WS('|', IFNULL(G.prefixe, ''), G.prefixe_min, G.prefixe_max, G.prefixe_char, IFNULL(G.infixe, ''), "
        "G.infixe_min, G.infixe_max, G.infixe_char, IFNULL(G.suffixe, ''), G.suffixe_min, G.suffixe_max, "
        "G.suffixe_char)");
    // The record of the scope, whose lock guards its format.
    RecordLock anchor;
    // Only "1", "2" and "3" map to a section, level or class. Any other level value is treated as
    // the whole school.
    if (level == QLatin1String("1"))
        anchor = {QStringLiteral("section"), QStringLiteral("code"), codeEntite,
                  RecordLock::DeletedElsewhere(QStringLiteral("Cette section"), true)};
    else if (level == QLatin1String("2"))
        anchor = SchoolRecord::Level(codeEntite);
    else if (level == QLatin1String("3"))
        anchor = SchoolRecord::Class(codeEntite);
    else
        return wholeSchoolFormatRead(codeEntite, parts);
    // The subquery ties the format to the anchor through %2.code, where %2 is the anchor's table,
    // and binds level as a parameter.
    return RecordAsRead::Find(anchor,
                              {QStringLiteral("(SELECT %1 FROM generation_matricule G "
                                              "WHERE G.level = ? AND G.code_entite = %2.code ORDER BY G.id LIMIT 1)")
                                   .arg(parts, anchor.table)},
                              FormatChangedElsewhere, {level});
}

std::optional<RecordAsRead> GenerationMatricule::wholeSchoolFormatRead(const QString& codeEntite, const QString& parts)
{
    // No record holds the whole school's format but its own row: none read
    // means none stored, which the save checks again.
    const int id = IdDuFormat(WholeSchoolLevel, codeEntite);
    // 0 means no stored row, so nothing is read and the save checks again for absence.
    if (id == 0)
        return std::nullopt;
    // Here the lock is on the format row itself, found by its id.
    const RecordLock row{QStringLiteral("generation_matricule G"), QStringLiteral("G.id"), id,
                         RecordLock::DeletedElsewhere(QStringLiteral("Ce format de matricule"))};
    return RecordAsRead::Find(row, {parts}, FormatChangedElsewhere);
}

void GenerationMatricule::Enregistrer(const QString& login, const TCParamMatricule& f,
                                      const std::optional<RecordAsRead>& formatLu)
{
    // The level alone chooses which Write entry SaveCall runs under.
    const bool wholeSchool = f.GetLevel() == WholeSchoolLevel;
    const Write entree = wholeSchool ? Write::SchoolMatriculeFormat : Write::MatriculeFormat;
    SaveCall(entree, login).Run([&](GuardedWrite& guard) {
        // A format that was read is compared as read. With none read, only the whole school checks
        // for a row added since. Other scopes add no check.
        if (formatLu) {
            guard.Replacing(*formatLu);
        } else if (wholeSchool) {
            // The form found none: another desk's first format since is not
            // written over; one at the same instant meets the scope's unique
            // key, which the form tells as such.
            guard.Checking([&f] {
                if (IdDuFormat(WholeSchoolLevel, f.GetCodeEntite()) != 0)
                    throw RecordChangedElsewhere(FormatChangedElsewhere);
            });
        }
        // The checks are registered before Enter, and the row is written only after it.
        guard.Enter();
        ecrire(f);
    });
}

void GenerationMatricule::ecrire(const TCParamMatricule& f)
{
    QVariantMap values{{QStringLiteral("prefixe"), f.GetPrefixe()},
                       {QStringLiteral("prefixe_min"), f.GetPrefixeMin()},
                       {QStringLiteral("prefixe_max"), f.GetPrefixeMax()},
                       {QStringLiteral("prefixe_char"), f.GetPrefixeChar()},
                       {QStringLiteral("infixe"), f.GetInfixe()},
                       {QStringLiteral("infixe_min"), f.GetInfixeMin()},
                       {QStringLiteral("infixe_max"), f.GetInfixeMax()},
                       {QStringLiteral("infixe_char"), f.GetInfixeChar()},
                       {QStringLiteral("suffixe"), f.GetSuffixe()},
                       {QStringLiteral("suffixe_min"), f.GetSuffixeMin()},
                       {QStringLiteral("suffixe_max"), f.GetSuffixeMax()},
                       {QStringLiteral("suffixe_char"), f.GetSuffixeChar()},
                       {QStringLiteral("level"), f.GetLevel()},
                       {QStringLiteral("code_entite"), f.GetCodeEntite()}};
    // A positive id updates that row, writing back its level and code_entite unchanged. Otherwise
    // a new row is inserted.
    const int id = IdDuFormat(f.GetLevel(), f.GetCodeEntite());
    if (id > 0) {
        values.insert(QStringLiteral("id"), id);
        KVDataModule->Year().run(
            QStringLiteral("UPDATE generation_matricule  SET prefixe = :prefixe, prefixe_min = :prefixe_min, "
                           "prefixe_max = :prefixe_max, prefixe_char = :prefixe_char, \n"
                           "infixe = :infixe, infixe_min = :infixe_min, infixe_max = :infixe_max, "
                           "infixe_char = :infixe_char, \n"
                           "suffixe = :suffixe, suffixe_min = :suffixe_min, suffixe_max = :suffixe_max, "
                           "suffixe_char = :suffixe_char, level = :level, code_entite = :code_entite WHERE id = :id"),
            values);
        return;
    }
    KVDataModule->Year().run(
        QStringLiteral("INSERT INTO generation_matricule (prefixe, prefixe_min, prefixe_max, prefixe_char, infixe, "
                       "infixe_min, infixe_max, infixe_char, suffixe, suffixe_min, suffixe_max, suffixe_char, level, "
                       "code_entite)\n"
                       "VALUES(:prefixe, :prefixe_min, :prefixe_max, :prefixe_char, :infixe, :infixe_min, "
                       ":infixe_max, :infixe_char, :suffixe, :suffixe_min, :suffixe_max, :suffixe_char, :level, "
                       ":code_entite)"),
        values);
}
