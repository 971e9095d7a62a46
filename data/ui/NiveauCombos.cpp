#include "data/CVFonctions.h"
#include "data/entities/UniteCNiveau.h"
#include "data/ui/EntityCombos.h"

void TCNiveau::LoadComboboxNiveau(QComboBox* combobox, const QString& annee, int idSection,
                                  bool withAllOption)
{
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCNiveau>> niveaux = ListNiveaux(annee, idSection);
    FreeComboBoxObjects(combobox);
    if (withAllOption)
        Entity::AddItem(
            combobox, QStringLiteral("Tous les niveaux"),
            std::make_shared<TCNiveau>(QString(), QStringLiteral("Tous les niveaux"), 0));
    Entity::AddItems(combobox, niveaux, &TCNiveau::GetNom);
    Entity::SelectFirstItem(combobox);
}

void TCNiveau::LoadComboNiveauBySection(QComboBox* combobox, const QString& annee, int idSection)
{
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCNiveau>> niveaux = ListNiveauxBySection(annee, idSection);
    FreeComboBoxObjects(combobox);
    Entity::AddItems(combobox, niveaux, &TCNiveau::GetNom);
    Entity::SelectFirstItem(combobox);
}

void TCNiveau::FreeComboboxNiveau(QComboBox* combobox)
{
    FreeComboBoxObjects(combobox);
}
