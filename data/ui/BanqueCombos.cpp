/*
 * Fills a combo box with the banks of a year, reading them before the box is cleared, with an
 * optional "Toutes les banques" entry that is a bank built from -1 and that text.
 */
#include "data/CVFonctions.h"
#include "data/entities/UniteCBanque.h"
#include "data/ui/EntityCombos.h"

void TCBanque::LoadComboboxBanque(QComboBox* combobox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCBanque>> banques = ListBanques(annee);
    FreeComboBoxObjects(combobox);
    const QString all = QStringLiteral("Toutes les banques");
    const auto allEntry = withAllOption ? std::make_shared<TCBanque>(-1, all) : nullptr;
    Entity::AddItemsAfterAll(combobox, all, allEntry, banques, &TCBanque::GetNom);
}
