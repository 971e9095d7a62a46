/*
 * Reads student groups from the groupeeleve table, to find one by id or to fill a combo box. Both
 * paths share one SELECT of id and name, and fromRow builds each TCGroupeEleve. The table is the
 * same for every year; the year must only be given.
 */
#include "data/UniteCGroupeEleve.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"
#include "platform/AppError.h"

namespace {

const QString yearMessage = QStringLiteral("Vous devez passer l'annéée scolaire.");

const QString selectGroups = QStringLiteral(
    "SELECT `G`.`id_groupeeleve`, `G`.`nom_groupeeleve` FROM `groupeeleve` `G` ");

TCGroupeEleve fromRow(const SqlResult& rows, int row)
{
    return TCGroupeEleve(rows.value(row, "id_groupeeleve").toInt(),
                         rows.text(row, "nom_groupeeleve"));
}

} // namespace

TCGroupeEleve::TCGroupeEleve(const QString& nom) : Nom(nom) {}

TCGroupeEleve::TCGroupeEleve(int id, const QString& nom) : ID(id), Nom(nom) {}

std::unique_ptr<TCGroupeEleve> TCGroupeEleve::FindByID(int id, const QString& annee)
{
    // Id -1 marks the 'Tous les groupes' entry, not a group, so it is refused before any query is
    // made.
    if (id == -1)
        throw AppError(QStringLiteral("Vous devez indiquer l'ID du groupe d'lélève."));
    Entity::CheckText(annee, yearMessage);
    const SqlResult rows =
        Entity::Query(selectGroups + QStringLiteral("WHERE `G`.`id_groupeeleve` = ?"), {id});
    return rows.isEmpty() ? nullptr : std::make_unique<TCGroupeEleve>(fromRow(rows, 0));
}

void TCGroupeEleve::LoadComboboxGoupeEleve(QComboBox* combobox, const QString& annee,
                                           bool withAllOption)
{
    Entity::CheckCombo(combobox, QStringLiteral("Impossible de charger un composant null."));
    Entity::CheckText(annee, yearMessage);
    // The box is cleared and its item objects released before refilling, so a reload does not add
    // to the old entries.
    FreeComboBoxObjects(combobox);
    if (withAllOption) {
        const QString all = QStringLiteral("Tous les groupes");
        Entity::AddItem(combobox, all, std::make_shared<TCGroupeEleve>(-1, all));
    }
    const SqlResult rows =
        Entity::Query(selectGroups + QStringLiteral("ORDER BY `G`.`nom_groupeeleve` ASC"));
    for (int row = 0; row < rows.size(); ++row) {
        auto groupe = std::make_shared<TCGroupeEleve>(fromRow(rows, row));
        Entity::AddItem(combobox, groupe->GetNom(), groupe);
    }
    // Selects the first entry, or nothing when the box is empty. The first entry is 'Tous les
    // groupes' when it was added, otherwise the first group by name.
    combobox->setCurrentIndex(combobox->count() > 0 ? 0 : -1);
}

void TCGroupeEleve::FreeComboboxGoupeEleve(QComboBox* combobox)
{
    FreeComboBoxObjects(combobox);
}
