/*
 * Loads the reduction reasons (a reason text, a reduction type and a value) from the
 * motif_reduction table into TCMotifReduction objects, either to fill a combo box or to find one
 * by id. Both paths share one SELECT and build each object with fromRow. The table is the same for
 * every school year, so the year arguments play no part in the queries.
 */
#include "data/UnitCMotifReduction.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"
#include "platform/AppError.h"

namespace {

const QString selectReasons = QStringLiteral(
    "SELECT `M`.`id`, `M`.`motif`, `M`.`typeReduction`, `M`.`valeurReduction` "
    "FROM `motif_reduction` `M` ");

TCMotifReduction fromRow(const SqlResult& rows, int row)
{
    return TCMotifReduction(rows.value(row, "id").toInt(), rows.text(row, "motif"),
                            rows.text(row, "typeReduction"),
                            rows.value(row, "valeurReduction").toDouble());
}

} // namespace

TCMotifReduction::TCMotifReduction(int id, const QString& motif, const QString& typeReduction,
                                   double valeurReduction)
    : Id(id), Motif(motif), TypeReduction(typeReduction), ValeurReduction(valeurReduction)
{
}

void TCMotifReduction::LoadComboBox(QComboBox* comboBox, const QString& /*annee*/,
                                    bool withAllOption)
{
    Entity::CheckCombo(comboBox, QStringLiteral("Impossible de charger un composant null."));
    const SqlResult rows = Entity::Query(selectReasons + QStringLiteral("ORDER BY `M`.`motif` ASC"));
    if (withAllOption) {
        const QString all = QStringLiteral("Tout");
        // The 'Tout' entry carries id -1 and value -1.0. FindByID refuses that id, so the entry
        // can be told apart from any real reason.
        Entity::AddItem(comboBox, all, std::make_shared<TCMotifReduction>(-1, all, all, -1.0));
    }
    for (int row = 0; row < rows.size(); ++row) {
        auto motif = std::make_shared<TCMotifReduction>(fromRow(rows, row));
        Entity::AddItem(comboBox, motif->GetMotif(), motif);
    }
    // Selects the first entry, or nothing when the box is empty. The first entry is 'Tout' when it
    // was asked for, otherwise the first reason by text.
    comboBox->setCurrentIndex(comboBox->count() > 0 ? 0 : -1);
}

void TCMotifReduction::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}

std::unique_ptr<TCMotifReduction> TCMotifReduction::FindByID(int id, const QString& annee)
{
    if (id == -1)
        throw AppError(QStringLiteral("Vous devez indiquer l'identifiant du motif de réduction."));
    Entity::CheckText(annee, QStringLiteral("Vous devez passer l'annéée scolaire."));
    const SqlResult rows = Entity::Query(selectReasons + QStringLiteral("WHERE `M`.`id` = ?"), {id});
    return rows.isEmpty() ? nullptr : std::make_unique<TCMotifReduction>(fromRow(rows, 0));
}
