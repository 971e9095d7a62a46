#include "data/entities/UnitCMotifReduction.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"
#include "platform/sql/AppError.h"

namespace {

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

void TCMotifReduction::LoadComboBox(QComboBox* comboBox, const QString& /*annee*/,
                                    bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    const SqlResult rows = Entity::Query(selectReasons + QStringLiteral("ORDER BY `M`.`motif` ASC"));
    if (withAllOption) {
        const QString all = QStringLiteral("Tout");
        Entity::AddItem(comboBox, all, std::make_shared<TCMotifReduction>(-1, all, all, -1.0));
    }
    Entity::AddItems<TCMotifReduction>(comboBox, rows, &TCMotifReduction::GetMotif);
    Entity::SelectFirstItem(comboBox);
}

void TCMotifReduction::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}

std::unique_ptr<TCMotifReduction> TCMotifReduction::FindByID(int id, const QString& annee)
{
    if (id == -1)
        throw AppError(QStringLiteral("Vous devez indiquer l'identifiant du motif de réduction."));
    Entity::CheckYear(annee);
    return Entity::FirstOrNone<TCMotifReduction>(
        Entity::Query(selectReasons + QStringLiteral("WHERE `M`.`id` = ?"), {id}));
}
