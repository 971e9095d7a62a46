/*
 * Reads fee-reduction reasons from motif_reduction. Both lookups append their own WHERE or ORDER
 * BY clause to one shared SELECT, and FromRow turns each result row into a reason.
 */
#include "data/entities/UnitCMotifReduction.h"
#include "data/EntitySupport.h"
#include "platform/sql/AppError.h"

namespace {

// Ends in a space so the clause appended after it reads as its own SQL word. The table is named
// without a year, so rows come from whatever year the connection is on; FindByID only checks
// annee.
const QString selectReasons = QStringLiteral(
    "SELECT `M`.`id`, `M`.`motif`, `M`.`typeReduction`, `M`.`valeurReduction` "
    "FROM `motif_reduction` `M` ");

} // namespace

TCMotifReduction::TCMotifReduction(int id, const QString& motif, const QString& typeReduction,
                                   double valeurReduction)
    : Id(id), Motif(motif), TypeReduction(typeReduction), ValeurReduction(valeurReduction)
{
}

std::unique_ptr<TCMotifReduction> TCMotifReduction::FromRow(const SqlResult& rows, int row)
{
    return std::make_unique<TCMotifReduction>(rows.value(row, "id").toInt(), rows.text(row, "motif"),
                                              rows.text(row, "typeReduction"),
                                              rows.value(row, "valeurReduction").toDouble());
}

std::unique_ptr<TCMotifReduction> TCMotifReduction::FindByID(int id, const QString& annee)
{
    // -1 is refused before any query runs.
    if (id == -1)
        throw AppError(QStringLiteral("Vous devez indiquer l'identifiant du motif de réduction."));
    Entity::CheckYear(annee);
    return Entity::FirstOrNone<TCMotifReduction>(
        Entity::Query(selectReasons + QStringLiteral("WHERE `M`.`id` = ?"), {id}));
}

QList<std::shared_ptr<TCMotifReduction>> TCMotifReduction::ListMotifs()
{
    return Entity::ObjectsOf<TCMotifReduction>(
        Entity::Query(selectReasons + QStringLiteral("ORDER BY `M`.`motif` ASC")));
}
