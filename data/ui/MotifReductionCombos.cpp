#include "data/CVFonctions.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/ui/EntityCombos.h"

void TCMotifReduction::LoadComboBox(QComboBox* comboBox, const QString& /*annee*/,
                                    bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    const QList<std::shared_ptr<TCMotifReduction>> motifs = ListMotifs();
    if (withAllOption) {
        const QString all = QStringLiteral("Tout");
        Entity::AddItem(comboBox, all, std::make_shared<TCMotifReduction>(-1, all, all, -1.0));
    }
    Entity::AddItems(comboBox, motifs, &TCMotifReduction::GetMotif);
    Entity::SelectFirstItem(comboBox);
}

void TCMotifReduction::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}
