/*
 * Fills a teacher box with one item per teacher, shown as the name and then the first name,
 * separated by a space. An optional "all" entry, built with empty fields and no linked objects,
 * comes first, and the first item is selected.
 */
#include "data/entities/UniteCEnseignant.h"
#include "data/ui/EntityCombos.h"

void TCEnseignant::LoadComboBox(QComboBox* comboBox, bool withAllOption)
{
    // Filling a missing box would crash; refuse it as every other loader does.
    Entity::CheckCombo(comboBox);
    const QList<std::shared_ptr<TCEnseignant>> enseignants = ListEnseignants();
    // The same text function shows both the "all" entry and each teacher, so that entry's text
    // comes from its own fields.
    const auto textOf = [](const TCEnseignant& enseignant) {
        return enseignant.GetNom() + QLatin1Char(' ') + enseignant.GetPrenom();
    };
    const QString none;
    const auto all = withAllOption ? std::make_shared<TCEnseignant>(none, QStringLiteral("Tous les enseignants"),
                                                                    none, none, none, none, none, none, none,
                                                                    none, nullptr, nullptr, nullptr, none)
                                   : nullptr;
    // When withAllOption is false, all is null, and AddItemsAfterAll adds no entry for it.
    Entity::AddItemsAfterAll(comboBox, all ? textOf(*all) : none, all, enseignants, textOf);
}
