/*
 * Holds the parts of the combo helpers that are not templates: the null check every loader runs
 * before touching its box, and the default first-item selection.
 */
#include "data/ui/EntityCombos.h"
#include "platform/sql/AppError.h"

namespace Entity {

void CheckCombo(const QComboBox* comboBox, const QString& message)
{
    if (!comboBox)
        throw AppError(message);
}

void CheckCombo(const QComboBox* comboBox)
{
    CheckCombo(comboBox, QStringLiteral("Impossible de charger un composant null."));
}

void SelectFirstItem(QComboBox* comboBox)
{
    // With 0 items the index is -1, which selects nothing.
    if (comboBox)
        comboBox->setCurrentIndex(comboBox->count() > 0 ? 0 : -1);
}

} // namespace Entity
