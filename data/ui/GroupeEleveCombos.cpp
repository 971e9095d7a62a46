#include "data/CVFonctions.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "data/ui/EntityCombos.h"

void TCGroupeEleve::LoadComboboxGoupeEleve(QComboBox* combobox, const QString& annee,
                                           bool withAllOption)
{
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCGroupeEleve>> groupes = ListGroupesEleve(annee);
    FreeComboBoxObjects(combobox);
    if (withAllOption) {
        const QString all = QStringLiteral("Tous les groupes");
        Entity::AddItem(combobox, all, std::make_shared<TCGroupeEleve>(-1, all));
    }
    Entity::AddItems(combobox, groupes, &TCGroupeEleve::GetNom);
    Entity::SelectFirstItem(combobox);
}

void TCGroupeEleve::FreeComboboxGoupeEleve(QComboBox* combobox)
{
    FreeComboBoxObjects(combobox);
}
