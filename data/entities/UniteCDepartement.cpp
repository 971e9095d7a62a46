/*
 * Reads teaching departments from the departement table of a given year: selectDepartments builds
 * the SELECT of number and name, FindByNom and ListDepartements append their clause, and FromRow
 * turns a row into an object.
 */
#include "data/entities/UniteCDepartement.h"
#include "data/EntitySupport.h"

namespace {

// The trailing space lets callers append their WHERE or ORDER BY clause directly.
QString selectDepartments(const QString& annee)
{
    return QStringLiteral("SELECT D.num, D.nom FROM %1 D ")
        .arg(Entity::YearTable(annee, QStringLiteral("departement")));
}

} // namespace

TCDepartement::TCDepartement(int num, const QString& nom) : Num(num), Nom(nom) {}

TCDepartement::TCDepartement(const QString& nom) : Nom(nom) {}

std::unique_ptr<TCDepartement> TCDepartement::FromRow(const SqlResult& rows, int row)
{
    return std::make_unique<TCDepartement>(rows.value(row, "num").toInt(), rows.text(row, "nom"));
}

std::unique_ptr<TCDepartement> TCDepartement::FindByNom(const QString& annee, const QString& nom)
{
    Entity::CheckYear(annee);
    Entity::CheckText(nom, QStringLiteral("Vous devez passer le nom du département."));
    const SqlResult rows = Entity::Query(selectDepartments(annee) + QStringLiteral("WHERE D.nom = ?"), {nom});
    // Several matches give the last row read; none gives null.
    return rows.isEmpty() ? nullptr : FromRow(rows, rows.size() - 1);
}

QList<std::shared_ptr<TCDepartement>> TCDepartement::ListDepartements(const QString& annee)
{
    Entity::CheckYear(annee);
    return Entity::ObjectsOf<TCDepartement>(
        Entity::Query(selectDepartments(annee) + QStringLiteral("ORDER BY D.nom ASC")));
}
