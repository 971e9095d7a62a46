/*
 * Reads student groups from the bare groupeeleve table, so the connection's year applies and annee
 * is only checked with CheckYear. Rows map to groups through FromRow.
 */
#include "data/entities/UniteCGroupeEleve.h"
#include "data/EntitySupport.h"
#include "platform/sql/AppError.h"

namespace {

// Backquoted identifiers and a trailing space, so FindByID and ListGroupesEleve append their
// clause directly.
const QString selectGroups = QStringLiteral(
    "SELECT `G`.`id_groupeeleve`, `G`.`nom_groupeeleve` FROM `groupeeleve` `G` ");

} // namespace

TCGroupeEleve::TCGroupeEleve(const QString& nom) : Nom(nom) {}

TCGroupeEleve::TCGroupeEleve(int id, const QString& nom) : ID(id), Nom(nom) {}

std::unique_ptr<TCGroupeEleve> TCGroupeEleve::FromRow(const SqlResult& rows, int row)
{
    return std::make_unique<TCGroupeEleve>(rows.value(row, "id_groupeeleve").toInt(),
                                           rows.text(row, "nom_groupeeleve"));
}

std::unique_ptr<TCGroupeEleve> TCGroupeEleve::FindByID(int id, const QString& annee)
{
    // -1 is the id kept by a group built from a name alone, so such a group cannot be looked up.
    if (id == -1)
        throw AppError(QStringLiteral("Vous devez indiquer l'ID du groupe d'lélève."));
    Entity::CheckYear(annee);
    return Entity::FirstOrNone<TCGroupeEleve>(
        Entity::Query(selectGroups + QStringLiteral("WHERE `G`.`id_groupeeleve` = ?"), {id}));
}

QList<std::shared_ptr<TCGroupeEleve>> TCGroupeEleve::ListGroupesEleve(const QString& annee)
{
    Entity::CheckYear(annee);
    return Entity::ObjectsOf<TCGroupeEleve>(
        Entity::Query(selectGroups + QStringLiteral("ORDER BY `G`.`nom_groupeeleve` ASC")));
}
