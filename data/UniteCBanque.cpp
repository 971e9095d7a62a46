/*
 * Looks banks up in the banque table and fills combo boxes with them. Both paths read only the
 * name and the id through one SELECT and build TCBanque objects with fromRow. The year must be
 * given, but the table is the same for every year.
 */
#include "data/UniteCBanque.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"

namespace {

const QString yearMessage = QStringLiteral("Vous devez passer l'annéée scolaire.");

// The columns a caller may look a bank up by.
const QStringList bankColumns{QStringLiteral("id"), QStringLiteral("nom"),
                              QStringLiteral("numero_compte"), QStringLiteral("etat")};

const QString selectFrom = QStringLiteral("SELECT `B`.`nom`, `B`.`id` FROM `banque` `B` ");

TCBanque fromRow(const SqlResult& rows, int row)
{
    return TCBanque(rows.value(row, "id").toInt(), rows.text(row, "nom"));
}

} // namespace

TCBanque::TCBanque(const QString& nom) : Nom(nom) {}

TCBanque::TCBanque(int id, const QString& nom) : Id(id), Nom(nom) {}

std::unique_ptr<TCBanque> TCBanque::FindByField(const QString& nomChamp, const QString& valeurChamp,
                                                const QString& annee)
{
    Entity::CheckText(nomChamp, QStringLiteral("Vous devez indiquer le nom du champ."));
    Entity::CheckText(valeurChamp, QStringLiteral("Vous devez indiquer la valeur du champ."));
    Entity::CheckText(annee, yearMessage);
    // Only a column name listed in bankColumns is spliced into the SQL, after CheckedColumn has
    // checked it; the value itself is bound. For example, nomChamp "nom" gives WHERE `B`.`nom` =
    // ?.
    const QString column = Entity::CheckedColumn(nomChamp, bankColumns);
    const SqlResult rows = Entity::Query(
        selectFrom + QStringLiteral("WHERE `B`.`%1` = ? ORDER BY `B`.`nom` ASC").arg(column),
        {valeurChamp});
    // When several banks match, the first one by name is returned.
    return rows.isEmpty() ? nullptr : std::make_unique<TCBanque>(fromRow(rows, 0));
}

void TCBanque::LoadComboboxBanque(QComboBox* combobox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(combobox, QStringLiteral("Impossible de charger un composant null."));
    Entity::CheckText(annee, yearMessage);
    // The box is cleared and its item objects released before refilling, so a reload replaces the
    // list instead of adding to it.
    FreeComboBoxObjects(combobox);
    if (withAllOption) {
        const QString all = QStringLiteral("Toutes les banques");
        // The 'Toutes les banques' entry carries id -1 to set it apart from the banks read after
        // it.
        Entity::AddItem(combobox, all, std::make_shared<TCBanque>(-1, all));
    }
    const SqlResult rows = Entity::Query(selectFrom + QStringLiteral("ORDER BY `B`.`nom` ASC"));
    for (int row = 0; row < rows.size(); ++row) {
        auto banque = std::make_shared<TCBanque>(fromRow(rows, row));
        Entity::AddItem(combobox, banque->GetNom(), banque);
    }
    combobox->setCurrentIndex(combobox->count() > 0 ? 0 : -1);
}
