#include "data/CVFonctions.h"
#include "data/entities/UniteCBanque.h"
#include "data/ui/EntityCombos.h"

void TCBanque::LoadComboboxBanque(QComboBox* combobox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCBanque>> banques = ListBanques(annee);
    FreeComboBoxObjects(combobox);
    if (withAllOption) {
        const QString all = QStringLiteral("Toutes les banques");
        Entity::AddItem(combobox, all, std::make_shared<TCBanque>(-1, all));
    }
    Entity::AddItems(combobox, banques, &TCBanque::GetNom);
    Entity::SelectFirstItem(combobox);
}
