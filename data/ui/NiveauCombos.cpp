#include "data/CVFonctions.h"
#include "data/entities/UniteCNiveau.h"
#include "data/ui/EntityCombos.h"

// The levels are read for a year and section before the box is freed. An optional "Tous les
// niveaux" entry has an empty code and 0, then come one item per level and the first one selected.
void TCNiveau::LoadComboboxNiveau(QComboBox* combobox, const QString& annee, int idSection,
                                  bool withAllOption)
{
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCNiveau>> niveaux = ListNiveaux(annee, idSection);
    FreeComboBoxObjects(combobox);
    const QString all = QStringLiteral("Tous les niveaux");
    // The empty code keeps the "all" entry apart from any real level.
    const auto allEntry = withAllOption ? std::make_shared<TCNiveau>(QString(), all, 0) : nullptr;
    Entity::AddItemsAfterAll(combobox, all, allEntry, niveaux, &TCNiveau::GetNom);
}

// Uses a different list from LoadComboboxNiveau and never adds an "all" entry, but it too selects
// the first level.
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
