/*
 * Fills a fee box in three ways: every fee, the fees of a level for a year and pupil, or the fees
 * not in a level. Each loader checks the box, reads its list and passes it to fillCombo. The
 * loaders never clear the box, so callers who want only the new list call FreeCombobox first.
 */
#include "data/CVFonctions.h"
#include "data/entities/UniteCFrais.h"
#include "data/ui/EntityCombos.h"

namespace {

// Adds the optional placeholder, then one item per fee, to what the box holds,
// and selects its first item.
void fillCombo(QComboBox* comboBox, const QList<TCFrais>& fees, bool withAllOption,
               const QString& allText)
{
    // The placeholder fee has id -1, an amount of 0.0 and -1 as its last value, so no real fee
    // matches it.
    if (withAllOption)
        Entity::AddItem(comboBox, allText, std::make_shared<TCFrais>(-1, allText, 0.0, -1));
    // Each fee is copied into its own shared object, so the box owns it apart from the list, which
    // is only a temporary.
    for (const TCFrais& fee : fees)
        Entity::AddItem(comboBox, fee.GetLibelle(), std::make_shared<TCFrais>(fee));
    Entity::SelectFirstItem(comboBox);
}

} // namespace

void TCFrais::LoadComboBox(QComboBox* comboBox, bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    // The "all" placeholder reads "Tout" here and in LoadComboBoxByNiveau.
    fillCombo(comboBox, ListFrais(), withAllOption, QStringLiteral("Tout"));
}

void TCFrais::LoadComboBoxByNiveau(QComboBox* comboBox, const QString& codeNiveau,
                                   const QString& annee, const QString& matriculeEleve,
                                   bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    fillCombo(comboBox, ListFraisByNiveau(codeNiveau, annee, matriculeEleve), withAllOption,
              QStringLiteral("Tout"));
}

void TCFrais::LoadComboBoxFraisNotInNiveau(QComboBox* comboBox, const QString& codeNiveau,
                                           const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    // Here the placeholder has an empty text, so the box shows a blank first item.
    fillCombo(comboBox, ListFraisNotInNiveau(codeNiveau, annee), withAllOption, QString());
}

void TCFrais::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}
