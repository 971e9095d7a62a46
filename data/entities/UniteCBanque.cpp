/*
 * Reads banks from the banque table. FindByField looks one up by a column the caller names and
 * ListBanques lists them all; both build on selectBanks and turn rows into banks through FromRow.
 */
#include "data/entities/UniteCBanque.h"
#include "data/EntitySupport.h"

namespace {

// The columns a caller may look a bank up by.
const QStringList bankColumns{QStringLiteral("id"), QStringLiteral("nom"),
                              QStringLiteral("numero_compte"), QStringLiteral("etat")};

// Only nom and id are read, whichever column a lookup filters on, and the table is named without a
// year.
const QString selectBanks = QStringLiteral("SELECT `B`.`nom`, `B`.`id` FROM `banque` `B` ");

} // namespace

TCBanque::TCBanque(const QString& nom) : Nom(nom) {}

TCBanque::TCBanque(int id, const QString& nom) : Id(id), Nom(nom) {}

std::unique_ptr<TCBanque> TCBanque::FromRow(const SqlResult& rows, int row)
{
    return std::make_unique<TCBanque>(rows.value(row, "id").toInt(), rows.text(row, "nom"));
}

std::unique_ptr<TCBanque> TCBanque::FindByField(const QString& nomChamp, const QString& valeurChamp,
                                                const QString& annee)
{
    Entity::CheckText(nomChamp, QStringLiteral("Vous devez indiquer le nom du champ."));
    Entity::CheckText(valeurChamp, QStringLiteral("Vous devez indiquer la valeur du champ."));
    Entity::CheckYear(annee);
    // The column name is spliced into the statement rather than bound, so it is first checked
    // against bankColumns; the value itself is bound.
    const QString column = Entity::CheckedColumn(nomChamp, bankColumns);
    return Entity::FirstOrNone<TCBanque>(Entity::Query(
        selectBanks + QStringLiteral("WHERE `B`.`%1` = ? ORDER BY `B`.`nom` ASC").arg(column),
        {valeurChamp}));
}

QList<std::shared_ptr<TCBanque>> TCBanque::ListBanques(const QString& annee)
{
    Entity::CheckYear(annee);
    return Entity::ObjectsOf<TCBanque>(
        Entity::Query(selectBanks + QStringLiteral("ORDER BY `B`.`nom` ASC")));
}
