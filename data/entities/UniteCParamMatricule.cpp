/*
 * Looks up the matricule formats stored in generation_matricule and makes matricules from them.
 * ForClasse walks the scopes from narrowest to widest (class, level, section, whole school)
 * through FindByLevelCodeEntite, which turns a failed read into no format. When no scope has a
 * format, the year's built-in format is used. Generate hands the chosen format and the
 * process-wide random generator to MatriculeGenerator.
 */
#include "data/entities/UniteCParamMatricule.h"
#include "data/EntitySupport.h"
#include "data/entities/MatriculeGenerator.h"
#include "data/text/TextUtils.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCNiveau.h"

#include <QRandomGenerator>

namespace {

// Marks a part that MatriculeGenerator generates; BuiltIn uses it for both the infix and the
// suffix.
const QString generatedMark = QStringLiteral("*");
// The code_entite of the whole-school scope; a lookup with it drops the code_entite condition.
const QString wholeSchool = QStringLiteral("####");

// No WHERE here: each caller's condition starts with a space or a newline, so it does not run into
// the table name.
const QString selectFormats = QStringLiteral(
    "SELECT id, prefixe, prefixe_min, prefixe_max, prefixe_char, infixe, infixe_min, infixe_max, "
    "infixe_char, suffixe, suffixe_min, suffixe_max, suffixe_char, suffixe_serie, level, code_entite "
    "FROM generation_matricule");

// Only the first row returned is used, and the query has no ORDER BY, so the database decides
// which of several matching rows comes first. Returns null when nothing matches.
std::unique_ptr<TCParamMatricule> firstFormat(const QString& condition, const QVariantList& values)
{
    const SqlResult rows = Entity::Query(selectFormats + condition, values);
    if (rows.isEmpty())
        return nullptr;
    // Columns are read from row 0 by name, so the select list above must keep these exact names.
    auto number = [&rows](const char* column) { return rows.value(0, column).toInt(); };
    auto text = [&rows](const char* column) { return rows.text(0, column); };
    return std::make_unique<TCParamMatricule>(
        number("id"), text("prefixe"), number("prefixe_min"), number("prefixe_max"), text("prefixe_char"),
        text("infixe"), number("infixe_min"), number("infixe_max"), text("infixe_char"), text("suffixe"),
        number("suffixe_min"), number("suffixe_max"), text("suffixe_char"), text("suffixe_serie"),
        text("level"), text("code_entite"));
}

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

// Both shorter constructors give id 0, the id of a format not yet stored; the last one also leaves
// CodeEntite empty.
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
        // For "####" only the level is matched, so any row of that level counts, whatever its
        // code_entite.
        if (codeEntite == wholeSchool)
            return firstFormat(QStringLiteral("\nWHERE level = ?"), {level});
        return firstFormat(QStringLiteral("\nWHERE level = ?\nAND code_entite = ?"), {level, codeEntite});
    } catch (const std::exception&) {
        // A scope whose format cannot be read has none: generation falls
        // through to the wider scopes.
        return nullptr;
    }
}

// Runs on the year connection, so it joins a transaction open there. Unlike the lookups, it lets
// database errors propagate, and "####" is matched literally here.
void TCParamMatricule::DeleteOfScope(const QString& level, const QString& codeEntite)
{
    KVDataModule->Year().run(QStringLiteral("DELETE FROM generation_matricule WHERE level = ? AND code_entite = ?"),
                             {level, codeEntite});
}

std::unique_ptr<TCParamMatricule> TCParamMatricule::FindByCodeEntite(const QString& codeEntite)
{
    // Unlike FindByLevelCodeEntite, database errors here are not caught.
    return firstFormat(QStringLiteral(" WHERE code_entite = ?"), {codeEntite});
}

TCParamMatricule TCParamMatricule::BuiltIn(const QString& annee)
{
    // Arguments in order: the prefix is the fixed text SubString(annee, 8, 9), 2 long, digits; the
    // infix is generated, one capital letter; the suffix is generated, 3 digits, series "0", so it
    // is a running number; the scope is level "0", "####".
    return TCParamMatricule(0, SubString(annee, 8, 9), 2, 2, QStringLiteral("2"), generatedMark, 1, 1,
                            QStringLiteral("1"), generatedMark, 3, 3, QStringLiteral("2"),
                            QStringLiteral("0"), QStringLiteral("0"), wholeSchool);
}

QString TCParamMatricule::Generate(const TCParamMatricule& param, bool sample)
{
    // Each call draws from the process-wide random generator.
    return MatriculeGenerator(param, sample, *QRandomGenerator::global()).generate();
}

QString TCParamMatricule::Generate(const QString& codeClasse, const QString& annee, bool sample)
{
    // The format is looked up again on every call; nothing is cached.
    return Generate(ForClasse(codeClasse, annee), sample);
}

TCParamMatricule TCParamMatricule::ForClasse(const QString& codeClasse, const QString& annee)
{
    // Scope "3" is the class scope, keyed by the class code.
    std::unique_ptr<TCParamMatricule> param = FindByLevelCodeEntite(QStringLiteral("3"), codeClasse);
    if (!param) {
        // A class that names no level has no level or section format to look up.
        const QString codeNiveau = TCClasse::FindCodeNiveau(codeClasse);
        if (!Entity::IsBlank(codeNiveau)) {
            // The level scope "2" is keyed by the level code. For class 6A of level 6E the lookup
            // is ("2", "6E"), then, failing that, ("1", the code of 6E's section).
            param = FindByLevelCodeEntite(QStringLiteral("2"), codeNiveau);
            if (!param) {
                // A level that is not found, or has no section, leaves param null and goes on to
                // the school scope. FindByCode reads the year the connection is attached to.
                const std::unique_ptr<TCNiveau> niveau = TCNiveau::FindByCode(codeNiveau, annee);
                if (niveau && niveau->GetSection())
                    param = FindByLevelCodeEntite(QStringLiteral("1"), niveau->GetSection()->GetCode());
            }
        }
    }
    // Also reached when the class names no level.
    if (!param)
        param = FindByLevelCodeEntite(QStringLiteral("0"), wholeSchool);
    // The stored format is returned by value; BuiltIn is used only when no scope, the school
    // included, has a format.
    return param ? *param : BuiltIn(annee);
}
