/*
 * Fills a combo box with a year's rooms, optionally after one all-rooms entry.
 */
#include "data/CVFonctions.h"
#include "data/entities/UniteCSalle.h"
#include "data/ui/EntityCombos.h"

void TCSalle::LoadComboboxSalle(QComboBox* combobox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCSalle>> salles = ListSalles(annee);
    // The box is emptied only after the read has succeeded, so a failing query leaves its earlier
    // entries in place.
    FreeComboBoxObjects(combobox);
    const QString all = QStringLiteral("(Toute les Salles)");
    const auto allEntry = withAllOption ? std::make_shared<TCSalle>(0, all, all, 100) : nullptr;
    Entity::AddItemsAfterAll(combobox, all, allEntry, salles, &TCSalle::GetNom);
}
