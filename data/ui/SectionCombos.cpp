/*
 * Fills a combo box with a year's sections, optionally headed by a "Toutes les sections" entry,
 * and leaves nothing selected; FreeCombobox empties the box.
 */
#include "data/CVFonctions.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"

void TCSection::LoadCombobox(QComboBox* combobox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(combobox, QStringLiteral("Impossible de charger un composant null"));
    const QList<std::shared_ptr<TCSection>> sections = ListSections(annee);
    // The box is emptied only after the read, so a failed query keeps the box's previous entries.
    FreeComboBoxObjects(combobox);
    if (withAllOption) {
        Entity::AddItem(
            combobox, QStringLiteral("Toutes les sections"),
            std::make_shared<TCSection>(0, QStringLiteral("Toutes"),
                                        QStringLiteral("Toutes les sections"), nullptr));
    }
    Entity::AddItems(combobox, sections, &TCSection::GetLibelle);
    // Index -1 leaves the box blank until the user picks an entry.
    combobox->setCurrentIndex(-1);
}

void TCSection::FreeCombobox(QComboBox* combobox)
{
    FreeComboBoxObjects(combobox);
}
