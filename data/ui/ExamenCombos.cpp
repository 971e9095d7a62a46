#include "data/CVFonctions.h"
#include "data/entities/UniteCExamen.h"
#include "data/ui/EntityCombos.h"

void TCExamen::LoadComboboxExamen(QComboBox* combobox, const QString& annee)
{
    Entity::CheckCombo(combobox);
    const QList<std::shared_ptr<TCExamen>> examens = ListExamens(annee);
    FreeComboBoxObjects(combobox);
    Entity::AddItems(combobox, examens, &TCExamen::GetNom);
    // The caller chooses: the box is left with nothing selected, as the clearing left it.
    combobox->setCurrentIndex(-1);
}
