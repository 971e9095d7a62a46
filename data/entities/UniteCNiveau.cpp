/*
 * Reads school levels together with their section and the section's language in one joined
 * statement, and for some finders the level's exam as well. selectLevels builds the statement from
 * extra columns, an extra join and a condition. firstWithExamen and levelsWithExamen add the exam
 * join and attach a TCExamen to each level whose row names one. FindByChamp and CountByChamp take
 * a column name from the caller and check it against a fixed list before it reaches the SQL.
 */
#include "data/entities/UniteCNiveau.h"
#include "data/EntitySupport.h"
#include "platform/sql/AppError.h"

namespace {

// The columns a generic finder may name.
const QStringList niveauColumns
    = {QStringLiteral("code"),       QStringLiteral("nom"),    QStringLiteral("ordre"),
       QStringLiteral("id_section"), QStringLiteral("examen"), QStringLiteral("ex_req_pro")};

// Levels come with their section and its language: a level whose section or
// language row is missing is never returned. Bare tables: the connection's year.
QString selectLevels(const QString& extraColumns, const QString& extraJoin,
                     const QString& condition)
{
    // %1 must start with a comma because it follows libelle_langue. %2 and %3 may be empty, as in
    // FindByChamp's call that passes only a condition. Every result is ordered by ordre.
    return QStringLiteral(
               "SELECT N.code, N.nom, N.ordre, S.id AS id_section, S.code AS code_section, "
               "S.libelle AS libelle_section, L.id AS id_langue, L.code AS code_langue, "
               "L.libelle AS libelle_langue%1 FROM niveau N "
               "INNER JOIN section S ON S.id = N.id_section "
               "INNER JOIN langue L ON L.id = S.id_langue %2 %3 ORDER BY N.ordre ASC")
        .arg(extraColumns, extraJoin, condition);
}

// The level of the first row with its exam, when the row names one.
std::unique_ptr<TCNiveau> firstWithExamen(const QString& condition, const QVariantList& values)
{
    // The exam join here names the bare examens table, whereas levelsWithExamen uses the year's
    // table.
    const SqlResult rows = Entity::Query(
        selectLevels(QStringLiteral(", E.num AS id_examen, E.nom AS nom_examen"),
                     QStringLiteral("LEFT JOIN examens E ON E.num = N.examen"), condition),
        values);
    std::unique_ptr<TCNiveau> niveau = Entity::FirstOrNone<TCNiveau>(rows);
    // The LEFT JOIN keeps levels with no exam; their row has a NULL id_examen and gets no
    // TCExamen. Row 0 is the first row of the result.
    if (niveau && !rows.value(0, "id_examen").isNull()) {
        niveau->SetExamen(std::make_shared<TCExamen>(rows.value(0, "id_examen").toInt(),
                                                     rows.text(0, "nom_examen")));
    }
    return niveau;
}

void checkChamp(const QString& nomChamp, const QString& valeurChamp, const QString& annee)
{
    Entity::CheckText(nomChamp, QStringLiteral("Vous devez indiquer le nom du champ."));
    Entity::CheckText(valeurChamp, QStringLiteral("Vous devez indiquer la valeur du champ."));
    Entity::CheckYear(annee);
}

// One level per row, each with its exam as the year given holds it, read in
// the levels' own statement: every list of levels would otherwise cost a
// statement more, or one per level.
QList<std::shared_ptr<TCNiveau>> levelsWithExamen(const QString& condition, const QVariantList& values,
                                                  const QString& annee)
{
    const SqlResult rows = Entity::Query(
        selectLevels(QStringLiteral(", E.num AS id_examen, E.nom AS nom_examen"),
                     QStringLiteral("LEFT JOIN %1 E ON E.num = N.examen")
                         .arg(Entity::YearTable(annee, QStringLiteral("examens"))),
                     condition),
        values);
    // niveaux[row] pairs each object with its row, which holds as long as ObjectsOf gives one
    // object per row, in row order.
    QList<std::shared_ptr<TCNiveau>> niveaux = Entity::ObjectsOf<TCNiveau>(rows);
    for (int row = 0; row < rows.size(); ++row) {
        if (!rows.value(row, "id_examen").isNull())
            niveaux[row]->SetExamen(
                std::make_shared<TCExamen>(rows.value(row, "id_examen").toInt(), rows.text(row, "nom_examen")));
    }
    return niveaux;
}

} // namespace

TCNiveau::TCNiveau(const QString& code, const QString& nom, int ordre)
    : Ordre(ordre),
      Code(code),
      Nom(nom)
{
}

TCNiveau::TCNiveau(const QString& code, const QString& nom, int ordre,
                   std::shared_ptr<TCSection> section)
    : Ordre(ordre),
      Code(code),
      Nom(nom),
      Section(std::move(section))
{
}

// The delegated constructor leaves Examen empty, so a copy carries the section through
// Entity::CopyOf but carries no exam.
TCNiveau::TCNiveau(const TCNiveau& niveau)
    : TCNiveau(niveau.Code, niveau.Nom, niveau.Ordre, Entity::CopyOf(niveau.Section))
{
}

TCNiveau& TCNiveau::operator=(const TCNiveau& niveau)
{
    if (this != &niveau) {
        Ordre = niveau.Ordre;
        Code = niveau.Code;
        Nom = niveau.Nom;
        Section = Entity::CopyOf(niveau.Section);
        Examen = nullptr;
    }
    return *this;
}

std::unique_ptr<TCNiveau> TCNiveau::FromRow(const SqlResult& rows, int row)
{
    return std::make_unique<TCNiveau>(rows.text(row, "code"), rows.text(row, "nom"),
                                      rows.value(row, "ordre").toInt(),
                                      TCSection::FromRow(rows, row, QStringLiteral("_section")));
}

std::unique_ptr<TCNiveau> TCNiveau::FindByCode(const QString& code, const QString& annee)
{
    Entity::CheckText(code, QStringLiteral("Vous devez indiquer le code du niveau."));
    Entity::CheckYear(annee);
    return firstWithExamen(QStringLiteral("WHERE N.code = ?"), {code});
}

std::unique_ptr<TCNiveau> TCNiveau::FindNiveauSuperieur(const TCNiveau* niveauCourant,
                                                        const QString& annee)
{
    const QString levelMessage = QStringLiteral("Vous devez indiquer le niveau courant.");
    if (!niveauCourant)
        throw AppError(levelMessage);
    Entity::CheckYear(annee);
    // The next level is looked for within the current level's section: a level
    // that does not hold its section cannot say where to look.
    if (!niveauCourant->GetSection())
        throw AppError(levelMessage);
    // The next level is the one a step higher in ordre within the same section. A level at ordre 3
    // in section 7 leads to ordre 4 in section 7, and the last level of a section gives none.
    return firstWithExamen(QStringLiteral("WHERE N.ordre = ? AND N.id_section = ?"),
                           {niveauCourant->GetOrdre() + 1, niveauCourant->GetSection()->GetId()});
}

std::unique_ptr<TCNiveau> TCNiveau::FindByChamp(const QString& nomChamp, const QString& valeurChamp,
                                                const QString& annee)
{
    checkChamp(nomChamp, valeurChamp, annee);
    // nomChamp is spliced into the statement between backquotes, so it first goes through
    // CheckedColumn with niveauColumns. The value itself is bound as a parameter.
    const QString column = Entity::CheckedColumn(nomChamp, niveauColumns);
    // There is no exam join here, so the level returned carries no exam.
    return Entity::FirstOrNone<TCNiveau>(Entity::Query(
        selectLevels({}, {}, QStringLiteral("WHERE N.`%1` = ?").arg(column)), {valeurChamp}));
}

int TCNiveau::CountByChamp(const QString& nomChamp, const QString& valeurChamp,
                           const QString& annee)
{
    checkChamp(nomChamp, valeurChamp, annee);
    const QString column = Entity::CheckedColumn(nomChamp, niveauColumns);
    // Counts on niveau alone, without the section and language joins. A level whose section or
    // language row is missing is therefore counted here, though FindByChamp would not return it.
    return Entity::Query(
               QStringLiteral("SELECT COUNT(*) AS row_count FROM niveau N WHERE N.`%1` = ?")
                   .arg(column),
               {valeurChamp})
        .value("row_count")
        .toInt();
}

QList<std::shared_ptr<TCNiveau>> TCNiveau::ListNiveaux(const QString& annee, int idSection)
{
    Entity::CheckYear(annee);
    // -1 stands for every section: the condition and its value are then both left out, and the
    // list holds all levels.
    const bool allSections = idSection == -1;
    return levelsWithExamen(allSections ? QString() : QStringLiteral("WHERE S.id = ?"),
                            allSections ? QVariantList{} : QVariantList{idSection}, annee);
}

QList<std::shared_ptr<TCNiveau>> TCNiveau::ListNiveauxBySection(const QString& annee, int idSection)
{
    Entity::CheckText(annee, QStringLiteral("Vous devez indiquer l'année scolaire."));
    Entity::CheckId(idSection, QStringLiteral("Vous devez indisquer l'identifiant de la section."));
    // This list skips the exam join, so its levels carry no exam, unlike those of ListNiveaux.
    return Entity::ObjectsOf<TCNiveau>(
        Entity::Query(selectLevels({}, {}, QStringLiteral("WHERE S.id = ?")), {idSection}));
}

bool TCNiveau::ExamenRequisPourPrommotion(const QString& code, const QString& annee)
{
    Entity::CheckText(annee, QStringLiteral("Vous devez indiquer l'année scolaire."));
    // Reads the year's niveau table, unlike the other finders here. A code with no row gives
    // false, so an unknown level requires no exam.
    const SqlResult rows
        = Entity::Query(QStringLiteral("SELECT N.ex_req_pro, N.code FROM %1 N WHERE N.code = ?")
                            .arg(Entity::YearTable(annee, QStringLiteral("niveau"))),
                        {code});
    // Only "0" waives the exam; an empty or NULL value requires it.
    return !rows.isEmpty() && rows.text(0, "ex_req_pro") != QLatin1String("0");
}

