#include "data/entities/UniteCBanque.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"

namespace {

// The columns a caller may look a bank up by.
const QStringList bankColumns{QStringLiteral("id"), QStringLiteral("nom"),
                              QStringLiteral("numero_compte"), QStringLiteral("etat")};

const QString selectFrom = QStringLiteral("SELECT `B`.`nom`, `B`.`id` FROM `banque` `B` ");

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
    const QString column = Entity::CheckedColumn(nomChamp, bankColumns);
    return Entity::FirstOrNone<TCBanque>(Entity::Query(
        selectFrom + QStringLiteral("WHERE `B`.`%1` = ? ORDER BY `B`.`nom` ASC").arg(column),
        {valeurChamp}));
}

void TCBanque::LoadComboboxBanque(QComboBox* combobox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(combobox);
    Entity::CheckYear(annee);
    FreeComboBoxObjects(combobox);
    if (withAllOption) {
        const QString all = QStringLiteral("Toutes les banques");
        Entity::AddItem(combobox, all, std::make_shared<TCBanque>(-1, all));
    }
    Entity::AddItems<TCBanque>(combobox, Entity::Query(selectFrom + QStringLiteral("ORDER BY `B`.`nom` ASC")),
                               &TCBanque::GetNom);
    Entity::SelectFirstItem(combobox);
}
