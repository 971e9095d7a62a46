/*
 * Fills a reduction-reason box. The year is ignored, because the list of reasons takes no year. An
 * optional "Tout" entry with id -1 and an amount of -1.0 comes first, then one item per reason.
 * The box is not freed here, so callers use FreeCombobox first.
 */
#include "data/CVFonctions.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/ui/EntityCombos.h"

void TCMotifReduction::LoadComboBox(QComboBox* comboBox, const QString& /*annee*/,
                                    bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    const QList<std::shared_ptr<TCMotifReduction>> motifs = ListMotifs();
    const QString all = QStringLiteral("Tout");
    const auto allEntry =
        withAllOption ? std::make_shared<TCMotifReduction>(-1, all, all, -1.0) : nullptr;
    Entity::AddItemsAfterAll(comboBox, all, allEntry, motifs, &TCMotifReduction::GetMotif);
}

void TCMotifReduction::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}
