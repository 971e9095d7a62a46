#include "data/CVFonctions.h"
#include "data/entities/UniteCDepartement.h"
#include "data/ui/EntityCombos.h"

void TCDepartement::LoadCombobox(QComboBox* comboBox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    const QList<std::shared_ptr<TCDepartement>> departements = ListDepartements(annee);
    FreeCombobox(comboBox);
    if (withAllOption) {
        const QString all = QStringLiteral("Tout les départements");
        Entity::AddItem(comboBox, all, std::make_shared<TCDepartement>(-1, all));
    }
    Entity::AddItems(comboBox, departements, &TCDepartement::GetNom);
    Entity::SelectFirstItem(comboBox);
}

void TCDepartement::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}
