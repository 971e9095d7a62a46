/*
 * Reads the exam series of a year: by number, by name, all of them in two orders, or those linked
 * to an exam through examens_series. Every query starts from selectFrom, whose trailing space lets
 * a JOIN, WHERE or ORDER clause be appended. Rows become TCSerie objects through FromRow.
 */
#include "data/entities/UniteCSerie.h"
#include "data/EntitySupport.h"
#include "platform/sql/AppError.h"

namespace {

QString selectFrom(const QString& annee)
{
    return QStringLiteral("SELECT S.num, S.nom FROM %1 S ")
        .arg(Entity::YearTable(annee, QStringLiteral("series")));
}

// The series table is the year's given; the exam links are read bare, from the
// year the connection is attached to.
QString selectAllowed(const QString& annee)
{
    return selectFrom(annee)
           + QStringLiteral(
               "INNER JOIN examens_series ES ON ES.num_serie = S.num "
               "INNER JOIN examens E ON E.num = ES.num_examen ");
}

void checkNum(int numSerie, const QString& annee)
{
    // Only negative numbers are refused; zero passes. The year is checked after the number.
    if (numSerie < 0)
        throw AppError(QStringLiteral("Vous devez passer un numéro de série positif."));
    Entity::CheckYear(annee);
}

SqlResult findByNum(int numSerie, const QString& annee)
{
    checkNum(numSerie, annee);
    // Shared by both lookups by number, which differ only in how they treat an empty or repeated
    // result.
    return Entity::Query(selectFrom(annee) + QStringLiteral("WHERE S.num = ?"), {numSerie});
}

TCSerie::List listed(const QString& sql, const QVariantList& values)
{
    return Entity::ObjectsOf<TCSerie>(Entity::Query(sql, values));
}

} // namespace

TCSerie::TCSerie(const QString& nom) : Nom(nom) {}

TCSerie::TCSerie(int num, const QString& nom) : Num(num), Nom(nom) {}

std::unique_ptr<TCSerie> TCSerie::FromRow(const SqlResult& rows, int row, const QString& suffix)
{
    return std::make_unique<TCSerie>(rows.value(row, "num" + suffix).toInt(),
                                     rows.text(row, "nom" + suffix));
}

std::unique_ptr<TCSerie> TCSerie::FindByNom(const QString& nom, const QString& annee)
{
    Entity::CheckText(nom, QStringLiteral("Vous devez passer le nom de la série en paramètre."));
    Entity::CheckYear(annee);
    // The name is matched exactly, case included; if several series share it, the first one
    // returned is kept.
    return Entity::FirstOrNone<TCSerie>(
        Entity::Query(selectFrom(annee) + QStringLiteral("WHERE S.nom = ?"), {nom}));
}

QString TCSerie::FindNameByNum(int numSerie, const QString& annee)
{
    const SqlResult rows = findByNum(numSerie, annee);
    // An empty QString when there is no such series; if there are several, the first row's name,
    // where FindObjectByNum raises.
    return rows.isEmpty() ? QString() : rows.text(0, "nom");
}

std::unique_ptr<TCSerie> TCSerie::FindObjectByNum(int numSerie, const QString& annee)
{
    const SqlResult rows = findByNum(numSerie, annee);
    // For number 7 with no row, the message ends in "identifiant 7"; two rows with number 7 raise
    // the second message.
    if (rows.isEmpty())
        throw AppError(QStringLiteral("Aucune série trouvée avec l'identifiant %1").arg(numSerie));
    if (rows.size() > 1)
        throw AppError(
            QStringLiteral("Plus d'une série avec le même identifiant %1").arg(numSerie));
    return FromRow(rows, 0);
}

TCSerie::List TCSerie::ListSeries(const QString& annee)
{
    Entity::CheckYear(annee);
    return listed(selectFrom(annee) + QStringLiteral("ORDER BY S.num ASC"), {});
}

TCSerie::List TCSerie::ListSeriesByNom(const QString& annee)
{
    Entity::CheckYear(annee);
    return listed(selectFrom(annee) + QStringLiteral("ORDER BY S.nom ASC"), {});
}

TCSerie::List TCSerie::ListSeriesByNiveau(const QString& annee, const QString& codeNiveau)
{
    Entity::CheckYear(annee);
    // The level is joined bare through its exam (N.examen). codeNiveau itself is not checked, so
    // an unknown code gives an empty list.
    return listed(selectAllowed(annee)
                      + QStringLiteral(
                          "INNER JOIN niveau N ON N.examen = E.num WHERE N.code = ? ORDER BY S.nom ASC"),
                  {codeNiveau});
}

TCSerie::List TCSerie::ListSeriesByExamen(const QString& annee, int idExamen)
{
    Entity::CheckYear(annee);
    // idExamen is not checked; an exam with no linked series gives an empty list.
    return listed(selectAllowed(annee) + QStringLiteral("WHERE E.num = ? ORDER BY S.nom ASC"),
                  {idExamen});
}
