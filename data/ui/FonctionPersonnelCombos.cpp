#include "data/CVFonctions.h"
#include "data/entities/UniteCFonctionPersonnel.h"
#include "data/ui/EntityCombos.h"

void TCFonctionPersonnel::LoadComboboxFonctionPersonnel(QComboBox* combobox, bool withAllOption,
                                                        bool withEmptyOption)
{
    // Filling a missing box would crash; refuse it as every other loader does.
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCFonctionPersonnel>> fonctions = ListFonctionsPersonnel();
    FreeComboboxFonctionPersonnel(combobox);
    if (withAllOption) {
        const QString all = QStringLiteral("Tout");
        Entity::AddItem(combobox, all, std::make_shared<TCFonctionPersonnel>(-1, all, all));
    } else if (withEmptyOption) {
        Entity::AddItem(combobox, QString(), std::make_shared<TCFonctionPersonnel>(-1, QString(), QString()));
    }
    Entity::AddItems(combobox, fonctions, &TCFonctionPersonnel::GetNom);
    // The selection stays as the clearing left it: none.
    combobox->setCurrentIndex(-1);
}

void TCFonctionPersonnel::FreeComboboxFonctionPersonnel(QComboBox* combobox)
{
    FreeComboBoxObjects(combobox);
}
