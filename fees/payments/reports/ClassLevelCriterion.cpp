/*
 * Creates and drives the print-criterion controls on the caller's widget: a three-button radio
 * group, a caption label, and one combo box each for class and level. Load fills both combos for a
 * year and resets the choice to Tout. The radio group is not connected here, so the caller calls
 * Apply when it changes, and Apply shows only the matching chooser. The accessors read the radio
 * index or the object held by the current combo item, and return an empty string when there is
 * none.
 */
#include "fees/payments/reports/ClassLevelCriterion.h"

#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCNiveau.h"
#include "data/ui/EntityCombos.h"
#include "forms/FeeSetupWidgets.h"
#include "platform/ui/RadioGroupBox.h"

#include <QComboBox>
#include <QLabel>

ClassLevelCriterion::ClassLevelCriterion(QWidget* parent, const QString& labelName)
{
    // The buttons are in the order of Choice's values, so ItemIndex maps directly onto Tout,
    // ParClasse and ParNiveau.
    RadioGroupCritere = new RadioGroupBox(
        QStringLiteral("Critère d'impression"),
        {QStringLiteral("Tout"), QStringLiteral("Par classe"), QStringLiteral("Par niveau")}, Qt::Horizontal, parent);
    RadioGroupCritere->setObjectName(QStringLiteral("RadioGroupCritere"));
    Label = NewFeeLabel(parent, QString(), labelName);
    ComboBoxClasse = NewFeeComboBox(parent, QStringLiteral("ComboBoxClasse"));
    ComboBoxNiveau = NewFeeComboBox(parent, QStringLiteral("ComboBoxNiveau"));
}

void ClassLevelCriterion::Load(const QString& annee)
{
    // Clearing first stops a second Load from stacking a new year's items on the previous ones.
    ComboBoxNiveau->clear();
    ComboBoxClasse->clear();
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, annee, -1, false);
    TCClasse::LoadComboboxClasse(ComboBoxClasse, annee, QString(), false);
    Entity::SelectFirstItem(ComboBoxNiveau);
    Entity::SelectFirstItem(ComboBoxClasse);
    // Resetting to Tout and then calling Apply hides both choosers and the label, whatever was
    // showing before.
    RadioGroupCritere->SetItemIndex(Tout);
    Apply();
}

void ClassLevelCriterion::Apply()
{
    const Choice current = choice();
    Label->setText(current == ParClasse   ? QStringLiteral("Classe : ")
                   : current == ParNiveau ? QStringLiteral("Niveau : ")
                                          : QString());
    Label->setVisible(current != Tout);
    ComboBoxClasse->setVisible(current == ParClasse);
    ComboBoxNiveau->setVisible(current == ParNiveau);
}

ClassLevelCriterion::Choice ClassLevelCriterion::choice() const
{
    const int index = RadioGroupCritere->ItemIndex();
    // Any index other than 1 or 2 maps to Tout.
    return index == ParClasse ? ParClasse : index == ParNiveau ? ParNiveau : Tout;
}

QString ClassLevelCriterion::codeClasse() const
{
    // With no current item, CurrentObject yields nothing and the code is empty; the other
    // accessors follow the same pattern.
    const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse);
    return classe ? classe->GetCode() : QString();
}

QString ClassLevelCriterion::libelleClasse() const
{
    const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse);
    return classe ? classe->GetLibelle() : QString();
}

QString ClassLevelCriterion::codeNiveau() const
{
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    return niveau ? niveau->GetCode() : QString();
}

QString ClassLevelCriterion::nomNiveau() const
{
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    return niveau ? niveau->GetNom() : QString();
}

QString ClassLevelCriterion::niveauDesFrais() const
{
    switch (choice()) {
    case ParClasse: {
        const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse);
        // Both the class and its level are checked; if either is missing the result is an empty
        // code, the same as Tout.
        return classe && classe->GetCNiveau() ? classe->GetCNiveau()->GetCode() : QString();
    }
    case ParNiveau:
        return codeNiveau();
    default:
        return QString();
    }
}
