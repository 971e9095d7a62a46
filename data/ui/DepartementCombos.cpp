/*
 * Fills a department box for a year. The list is read before the box is freed, so a failing read
 * leaves the box as it was. An optional "all" entry with id -1 comes first, then one item per
 * department under its name, with the first item selected.
 */
#include "data/CVFonctions.h"
#include "data/entities/UniteCDepartement.h"
#include "data/ui/EntityCombos.h"

void TCDepartement::LoadCombobox(QComboBox* comboBox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    const QList<std::shared_ptr<TCDepartement>> departements = ListDepartements(annee);
    FreeCombobox(comboBox);
    const QString all = QStringLiteral("Tout les départements");
    const auto allEntry = withAllOption ? std::make_shared<TCDepartement>(-1, all) : nullptr;
    Entity::AddItemsAfterAll(comboBox, all, allEntry, departements, &TCDepartement::GetNom);
}

// Releases the objects the box's items own.
void TCDepartement::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}
