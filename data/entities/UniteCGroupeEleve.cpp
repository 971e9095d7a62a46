#include "data/entities/UniteCGroupeEleve.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"
#include "platform/sql/AppError.h"

namespace {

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
    if (id == -1)
        throw AppError(QStringLiteral("Vous devez indiquer l'ID du groupe d'lélève."));
    Entity::CheckYear(annee);
    return Entity::FirstOrNone<TCGroupeEleve>(
        Entity::Query(selectGroups + QStringLiteral("WHERE `G`.`id_groupeeleve` = ?"), {id}));
}

void TCGroupeEleve::LoadComboboxGoupeEleve(QComboBox* combobox, const QString& annee,
                                           bool withAllOption)
{
    Entity::CheckCombo(combobox);
    Entity::CheckYear(annee);
    FreeComboBoxObjects(combobox);
    if (withAllOption) {
        const QString all = QStringLiteral("Tous les groupes");
        Entity::AddItem(combobox, all, std::make_shared<TCGroupeEleve>(-1, all));
    }
    Entity::AddItems<TCGroupeEleve>(
        combobox, Entity::Query(selectGroups + QStringLiteral("ORDER BY `G`.`nom_groupeeleve` ASC")),
        &TCGroupeEleve::GetNom);
    Entity::SelectFirstItem(combobox);
}

void TCGroupeEleve::FreeComboboxGoupeEleve(QComboBox* combobox)
{
    FreeComboBoxObjects(combobox);
}
