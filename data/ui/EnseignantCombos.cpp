#include "data/entities/UniteCEnseignant.h"
#include "data/ui/EntityCombos.h"

void TCEnseignant::LoadComboBox(QComboBox* comboBox, bool withAllOption)
{
    // Filling a missing box would crash; refuse it as every other loader does.
    Entity::CheckCombo(comboBox);
    const QList<std::shared_ptr<TCEnseignant>> enseignants = ListEnseignants();
    const auto textOf = [](const TCEnseignant& enseignant) {
        return enseignant.GetNom() + QLatin1Char(' ') + enseignant.GetPrenom();
    };
    if (withAllOption) {
        const QString none;
        const auto all = std::make_shared<TCEnseignant>(
            none, QStringLiteral("Tous les enseignants"), none, none, none, none, none, none, none,
            none, nullptr, nullptr, nullptr, none);
        Entity::AddItem(comboBox, textOf(*all), all);
    }
    Entity::AddItems(comboBox, enseignants, textOf);
    Entity::SelectFirstItem(comboBox);
}
