/*
 * Reads the exams of a given year from that year's table. Each finder checks its inputs, appends
 * one clause to the shared SELECT of num and nom, and turns the rows into TCExamen objects through
 * FromRow. FindByNom goes through FirstOrNone, while FindByID goes through OnlyOrNone.
 */
#include "data/entities/UniteCExamen.h"
#include "data/EntitySupport.h"

namespace {

QString selectExams(const QString& annee)
{
    // The trailing space lets callers append a WHERE or ORDER BY clause directly. The table name
    // depends on the year, so each caller checks annee with CheckYear before building the
    // statement.
    return QStringLiteral("SELECT E.num, E.nom FROM %1 E ")
        .arg(Entity::YearTable(annee, QStringLiteral("examens")));
}

} // namespace

TCExamen::TCExamen(int id, const QString& nom) : Id(id), Nom(nom) {}

std::unique_ptr<TCExamen> TCExamen::FromRow(const SqlResult& rows, int row)
{
    return std::make_unique<TCExamen>(rows.value(row, "num").toInt(), rows.text(row, "nom"));
}

std::unique_ptr<TCExamen> TCExamen::FindByNom(const QString& nom, const QString& annee)
{
    Entity::CheckText(nom, QStringLiteral("Vous devez passer le nom de la série en paramètre."));
    Entity::CheckYear(annee);
    return Entity::FirstOrNone<TCExamen>(
        Entity::Query(selectExams(annee) + QStringLiteral("WHERE E.nom = ?"), {nom}));
}

std::unique_ptr<TCExamen> TCExamen::FindByID(int id, const QString& annee)
{
    Entity::CheckYear(annee);
    // Only an unambiguous match gives an exam; several rows give none, like no row.
    return Entity::OnlyOrNone<TCExamen>(
        Entity::Query(selectExams(annee) + QStringLiteral("WHERE E.num = ?"), {id}));
}

QList<std::shared_ptr<TCExamen>> TCExamen::ListExamens(const QString& annee)
{
    Entity::CheckYear(annee);
    return Entity::ObjectsOf<TCExamen>(
        Entity::Query(selectExams(annee) + QStringLiteral("ORDER BY E.num ASC")));
}
