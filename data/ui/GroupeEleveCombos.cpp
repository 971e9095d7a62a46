/*
 * Fills a student-group box for a year. The list is read before the old items are freed, so a
 * failing read leaves the box unchanged. An optional "Tous les groupes" entry with id -1 comes
 * first, then one item per group, with the first item selected.
 */
#include "data/CVFonctions.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "data/ui/EntityCombos.h"

void TCGroupeEleve::LoadComboboxGoupeEleve(QComboBox* combobox, const QString& annee,
                                           bool withAllOption)
{
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCGroupeEleve>> groupes = ListGroupesEleve(annee);
    FreeComboBoxObjects(combobox);
    const QString all = QStringLiteral("Tous les groupes");
    // Id -1 marks the "all" entry apart from any real group.
    const auto allEntry = withAllOption ? std::make_shared<TCGroupeEleve>(-1, all) : nullptr;
    Entity::AddItemsAfterAll(combobox, all, allEntry, groupes, &TCGroupeEleve::GetNom);
}

void TCGroupeEleve::FreeComboboxGoupeEleve(QComboBox* combobox)
{
    FreeComboBoxObjects(combobox);
}
