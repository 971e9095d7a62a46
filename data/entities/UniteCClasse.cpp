/*
 * Reads classes with their level, language, series and room. classStatement builds the shared
 * SELECT through a table-name function: bare keeps plain names for the lookups that read the
 * connection's year, while ClassList passes year-qualified names and lets each loader add
 * conditions before objects runs it in a chosen order. FromRow turns each row into a class. The
 * code lists come back as plain strings.
 */
#include "data/entities/UniteCClasse.h"
#include "data/EntitySupport.h"
#include "data/entities/UniteCEnseignant.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"

#include <functional>

namespace {

using TableName = std::function<QString(const QString&)>;

// The aliases are the names FromRow reads; the series, room and language ones end in the suffix
// FromRow passes on to those types' readers.
const QString classColumns = QStringLiteral(
    "SELECT C.code, C.lib, C.niv, C.min_coefficient, C.prof_titulaire, C.effectif, "
    "N.code AS code_niveau, N.ordre AS ordre_niveau, N.nom AS nom_niveau, "
    "L.id AS id_langue, L.code AS code_langue, L.libelle AS libelle_langue, "
    "S.num AS num_serie, S.nom AS nom_serie, SS.id AS id_salle, SS.nom AS nom_salle, "
    "SS.description AS description_salle, SS.capacite AS capacite_salle ");

// The class with its level, language, series and room. A class whose level or
// language row is missing is never read; one without series or room has none.
QString classStatement(const TableName& table, bool joinSection)
{
    QString sql = classColumns
                  + QStringLiteral("FROM %1 C INNER JOIN %2 N ON N.code = C.niv ")
                        .arg(table(QStringLiteral("classe")), table(QStringLiteral("niveau")));
    // The section join only filters through the level. Its alias SC must be present for
    // ClassList::section, so the loaders that filter by section build with joinSection true.
    if (joinSection) {
        sql += QStringLiteral("INNER JOIN %1 SC ON SC.id = N.id_section ")
                   .arg(table(QStringLiteral("section")));
    }
    sql += QStringLiteral("INNER JOIN %1 L ON L.id = C.id_langue ").arg(table(QStringLiteral("langue")));
    // Room and series are left joins, so their columns come back null when the class has none,
    // which FromRow checks.
    sql += QStringLiteral("LEFT JOIN %1 SS ON SS.id = C.id_salle ").arg(table(QStringLiteral("salle")));
    return sql + QStringLiteral("LEFT JOIN %1 S ON S.num = C.serie ").arg(table(QStringLiteral("series")));
}

QString bare(const QString& table)
{
    return table;
}

// The statement of the class loaders, on the year given, with its filters
// joined into one condition in the order they are added.
class ClassList {
public:
    // The lambda holds annee by reference, which is enough because classStatement calls it only
    // inside this constructor; later table names go through the copy in m_annee.
    ClassList(const QString& annee, bool joinSection)
        : m_annee(annee),
          m_sql(classStatement(
              [&annee](const QString& table) { return Entity::YearTable(annee, table); },
              joinSection))
    {
    }

    void filter(const QString& condition, const QVariantList& values)
    {
        // The first condition opens with WHERE and each later one with AND. Values are appended in
        // the same order, so they line up with the placeholders: level("6E") then section(2) gives
        // "WHERE N.code = ? AND SC.id = ? " with values {"6E", 2}.
        m_sql += (m_filtered ? QStringLiteral("AND ") : QStringLiteral("WHERE ")) + condition + ' ';
        m_values += values;
        m_filtered = true;
    }

    void level(const QString& codeNiveau)
    {
        // A blank code adds no condition, so every level is listed.
        if (!Entity::IsBlank(codeNiveau))
            filter(QStringLiteral("N.code = ?"), {codeNiveau});
    }

    void section(int idSection)
    {
        if (idSection != -1)
            filter(QStringLiteral("SC.id = ?"), {idSection});
    }

    QString table(const QString& name) const { return Entity::YearTable(m_annee, name); }

    // order is appended after the conditions, so it must be a complete ORDER BY clause.
    TCClasse::List objects(const QString& order) const
    {
        return Entity::ObjectsOf<TCClasse>(Entity::Query(m_sql + order, m_values));
    }

private:
    QString m_annee;
    QString m_sql;
    QVariantList m_values;
    bool m_filtered = false;
};

// Orders only by level rank; classes of the same level come in whatever order the server returns.
const QString byLevelRank = QStringLiteral("ORDER BY N.ordre ASC");

// "(1, 2, 3)": the level ranks as numbers, so that each is bound on its own.
QVariantList levelRanks(const QString& ordreDesNiveau)
{
    // The text is trimmed first, so spaces around the parentheses are accepted; the error keeps
    // the caller's text untouched.
    const QString list = ordreDesNiveau.trimmed();
    const AppError invalid(
        QStringLiteral("Liste des ordres de niveau invalide : %1").arg(ordreDesNiveau));
    if (!list.startsWith('(') || !list.endsWith(')') || list.size() < 2)
        throw invalid;
    QVariantList ranks;
    // "(1, 2, 3)" is stripped to "1, 2, 3" and split into "1", " 2", " 3", each trimmed and read
    // as 1, 2, 3. "()" leaves one empty item, which fails toInt, so an empty list throws, as does
    // "(1,,2)".
    for (const QString& item : list.mid(1, list.size() - 2).split(',')) {
        bool ok = false;
        const int rank = item.trimmed().toInt(&ok);
        if (!ok)
            throw invalid;
        ranks << rank;
    }
    return ranks;
}

// Takes the code column of every row, in the order the server returned them.
QStringList codes(const SqlResult& rows)
{
    QStringList list;
    for (const QVariant& code : rows.column(QStringLiteral("code")))
        list << code.toString();
    return list;
}

} // namespace

TCClasse::TCClasse(int id, std::shared_ptr<TCNiveau> cNiveau, const QString& code,
                   const QString& libelle, double minCoefficient,
                   std::shared_ptr<TCEnseignant> titulaire, std::shared_ptr<TCSerie> serie,
                   int effectif, std::shared_ptr<TCLangue> langue, std::shared_ptr<TCSalle> salle)
    : Id(id),
      CNiveau(std::move(cNiveau)),
      Code(code),
      Libelle(libelle),
      MinCoefficient(minCoefficient),
      Titulaire(std::move(titulaire)),
      Serie(std::move(serie)),
      Effectif(effectif),
      Langue(std::move(langue)),
      Salle(std::move(salle))
{
}

TCClasse::TCClasse(int id, std::shared_ptr<TCNiveau> cNiveau, const QString& code,
                   const QString& libelle, double minCoefficient)
    : TCClasse(id, std::move(cNiveau), code, libelle, minCoefficient, nullptr, nullptr, 0, nullptr)
{
}

TCClasse::TCClasse(int id, const QString& code, const QString& libelle, double minCoefficient)
    : TCClasse(id, nullptr, code, libelle, minCoefficient)
{
}

TCClasse::TCClasse(const QString& code, const QString& libelle)
    : TCClasse(0, nullptr, code, libelle, 0.0)
{
}

TCClasse::TCClasse(std::shared_ptr<TCNiveau> cNiveau, const QString& code, const QString& libelle)
    : TCClasse(0, std::move(cNiveau), code, libelle, 0.0)
{
}

TCClasse::TCClasse(std::shared_ptr<TCNiveau> cNiveau, const QString& code, const QString& libelle,
                   double minCoefficient)
    : TCClasse(0, std::move(cNiveau), code, libelle, minCoefficient)
{
}

TCClasse::TCClasse(const TCClasse& classe)
    : TCClasse(classe.Id, Entity::CopyOf(classe.CNiveau), classe.Code, classe.Libelle,
               classe.MinCoefficient, Entity::CopyOf(classe.Titulaire),
               Entity::CopyOf(classe.Serie), classe.Effectif, Entity::CopyOf(classe.Langue),
               Entity::CopyOf(classe.Salle))
{
}

TCClasse& TCClasse::operator=(const TCClasse& classe)
{
    // Like the copy constructor, assignment replaces each pointer with a fresh copy of what classe
    // points to, so the two classes do not share a level, series, language or room afterwards.
    if (this != &classe) {
        Id = classe.Id;
        CNiveau = Entity::CopyOf(classe.CNiveau);
        Code = classe.Code;
        Libelle = classe.Libelle;
        MinCoefficient = classe.MinCoefficient;
        Titulaire = Entity::CopyOf(classe.Titulaire);
        Serie = Entity::CopyOf(classe.Serie);
        Effectif = classe.Effectif;
        Langue = Entity::CopyOf(classe.Langue);
        Salle = Entity::CopyOf(classe.Salle);
    }
    return *this;
}

std::unique_ptr<TCClasse> TCClasse::FromRow(const SqlResult& rows, int row)
{
    auto niveau
        = std::make_shared<TCNiveau>(rows.text(row, "code_niveau"), rows.text(row, "nom_niveau"),
                                     rows.value(row, "ordre_niveau").toInt());
    std::shared_ptr<TCSerie> serie;
    // Series and room are built only when their key column is not null, that is when the left join
    // found a row; the language comes from an inner join and is always read.
    if (!rows.value(row, "num_serie").isNull())
        serie = TCSerie::FromRow(rows, row, QStringLiteral("_serie"));
    std::shared_ptr<TCSalle> salle;
    if (!rows.value(row, "id_salle").isNull())
        salle = TCSalle::FromRow(rows, row, QStringLiteral("_salle"));
    // prof_titulaire is selected but not read here: the class comes back with no head teacher.
    return std::make_unique<TCClasse>(0, niveau, rows.text(row, "code"), rows.text(row, "lib"),
                                      rows.value(row, "min_coefficient").toDouble(), nullptr, serie,
                                      rows.value(row, "effectif").toInt(),
                                      TCLangue::FromRow(rows, row, QStringLiteral("_langue")),
                                      salle);
}

std::unique_ptr<TCClasse> TCClasse::FindByCode(const QString& code)
{
    return Entity::FirstOrNone<TCClasse>(
        Entity::Query(classStatement(bare, false) + QStringLiteral("WHERE C.code = ?"), {code}));
}

QString TCClasse::FindCodeNiveau(const QString& code)
{
    // Reads the level code straight from classe without joining niveau, so a class whose level row
    // is missing still gets its niv.
    return Entity::Query(QStringLiteral("SELECT C.niv FROM classe C WHERE C.code = ?"), {code})
        .text("niv");
}

int TCClasse::GetEffectifByClasse(const QString& code, bool enRegle)
{
    // Active students only; with enRegle, those who owe nothing.
    QString sql = QStringLiteral(
        "SELECT COUNT(*) AS effectif FROM eleve WHERE idclasse = ? AND exclu = '0'");
    // The flags are compared as the text '0' and '1'. COUNT(*) always yields one row, so a class
    // with no students gives 0.
    if (enRegle)
        sql += QStringLiteral(" AND en_regle = '1'");
    try {
        return Entity::Query(sql, {code}).value("effectif").toInt();
    } catch (const AppError& error) {
        // A failing query is rethrown with a French prefix and the original message after a line
        // break.
        throw AppError(QStringLiteral("Une erreur est survenue : \r\n") + error.message());
    }
}

QStringList TCClasse::GetListeClasseCodeByNiveauCode(const QString& /*annee*/,
                                                     const QString& codeNiveau)
{
    // annee is not used: bare table names read the connection's year. Only an empty code lists
    // every class; a code of spaces is matched as it stands.
    if (codeNiveau.isEmpty())
        return codes(Entity::Query(QStringLiteral("SELECT C.code FROM classe C")));
    return codes(
        Entity::Query(QStringLiteral("SELECT C.code FROM classe C WHERE C.niv = ?"), {codeNiveau}));
}

QStringList TCClasse::GetListeClasseCodeBySectionID(const QString& /*annee*/, int idSection)
{
    const QString sql
        = QStringLiteral("SELECT C.code FROM classe C INNER JOIN niveau N ON C.niv = N.code");
    if (idSection == -1)
        return codes(Entity::Query(sql));
    // The section condition is appended to the join's ON clause; with an inner join it filters
    // like a WHERE. Classes whose level row is missing are dropped either way.
    return codes(Entity::Query(sql + QStringLiteral(" AND N.id_section = ?"), {idSection}));
}

TCClasse::List TCClasse::ListClasses(const QString& annee, const QString& codeNiveau)
{
    Entity::CheckYear(annee);
    ClassList list(annee, false);
    list.level(codeNiveau);
    return list.objects(byLevelRank);
}

TCClasse::List TCClasse::ListClasses(const QString& annee, const QString& codeNiveau, int idSection)
{
    Entity::CheckYear(annee);
    ClassList list(annee, true);
    list.level(codeNiveau);
    list.section(idSection);
    return list.objects(byLevelRank);
}

TCClasse::List TCClasse::ListClassesByEnseignant(const QString& annee, const QString& codeNiveau,
                                                 const QString& matEnseignant)
{
    Entity::CheckYear(annee);
    ClassList list(annee, false);
    list.level(codeNiveau);
    // Keeps the classes where the teacher teaches at least one subject in the year's
    // classe_matiere. The teacher's id is bound, and the table name comes from the same year.
    list.filter(QStringLiteral("C.code IN (SELECT CM.classe FROM %1 CM WHERE CM.enseignant = ?)")
                    .arg(list.table(QStringLiteral("classe_matiere"))),
                {matEnseignant});
    return list.objects(byLevelRank);
}

TCClasse::List TCClasse::ListClassesByProfTitulaire(const QString& annee, const QString& codeNiveau,
                                                    const QString& matProfTitulaire)
{
    Entity::CheckYear(annee);
    ClassList list(annee, false);
    list.level(codeNiveau);
    list.filter(QStringLiteral("C.prof_titulaire = ?"), {matProfTitulaire});
    return list.objects(byLevelRank);
}

TCClasse::List TCClasse::ListClassesByIdSalle(const QString& annee, const QString& codeNiveau,
                                              int idSalle)
{
    Entity::CheckYear(annee);
    ClassList list(annee, false);
    list.level(codeNiveau);
    // A class with several lessons in the room is listed once.
    const QString lessons = QStringLiteral("SELECT DISTINCT CL.code_classe FROM %1 CL WHERE CL.id_salle = ?")
                                .arg(list.table(QStringLiteral("classe_lecon")));
    list.filter(QStringLiteral("C.code IN (%1)").arg(lessons), {idSalle});
    return list.objects(QStringLiteral("ORDER BY N.ordre ASC, C.code ASC"));
}

TCClasse::List TCClasse::ListClassesByListeOrdreNiveauIdSection(const QString& annee,
                                                                const QString& ordreDesNiveau,
                                                                int idSection)
{
    Entity::CheckYear(annee);
    ClassList list(annee, true);
    if (!Entity::IsBlank(ordreDesNiveau)) {
        const QVariantList ranks = levelRanks(ordreDesNiveau);
        // The ranks are bound one value per placeholder rather than spliced as text, after
        // levelRanks has checked that each is a number. An invalid list throws before any query
        // runs.
        list.filter(QStringLiteral("N.ordre IN (%1)").arg(Placeholders(int(ranks.size()))), ranks);
    }
    list.section(idSection);
    return list.objects(byLevelRank);
}
