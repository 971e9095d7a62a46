/*
 * Replaces a language box's items with one item per language of the year, shown by its label. The
 * list is read before the box is freed.
 */
#include "data/CVFonctions.h"
#include "data/entities/UniteCLangue.h"
#include "data/ui/EntityCombos.h"

void TCLangue::LoadComboboxLangue(QComboBox* combobox, const QString& annee)
{
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCLangue>> langues = ListLangues(annee);
    FreeComboBoxObjects(combobox);
    Entity::AddItems(combobox, langues, &TCLangue::GetLibelle);
    // Unlike most loaders, this one leaves nothing selected, so the caller chooses.
    combobox->setCurrentIndex(-1);
}

void TCLangue::FreeComboboxLangue(QComboBox* combobox)
{
    FreeComboBoxObjects(combobox);
}
