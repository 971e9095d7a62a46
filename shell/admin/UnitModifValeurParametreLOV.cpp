/*
 * Edits a parameter whose value must be one of the allowed values passed to SetAllowedValues after
 * construction. Until then the combo box is empty, and saving only warns that no value is
 * selected.
 */
#include "shell/admin/UnitModifValeurParametreLOV.h"
#include "platform/ui/MessageDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

TFormModifValeurParametreLOV::TFormModifValeurParametreLOV(QWidget* parent,
                                                           const TParametre& parametre,
                                                           const UserSession& session)
    : ParameterEditorForm(parent, parametre, session)
{
    setObjectName(QStringLiteral("FormModifValeurParametreLOV"));
    ComboBoxLOV = new QComboBox(this);
    ComboBoxLOV->setObjectName(QStringLiteral("ComboBoxLOV"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Valeur :"), ComboBoxLOV);
    ValueArea()->addLayout(fields);
}

void TFormModifValeurParametreLOV::SetAllowedValues(const QStringList& values)
{
    ComboBoxLOV->clear();
    ComboBoxLOV->addItems(values);
    const QString stored = Parametre.GetValeurText().trimmed();
    int selected = -1;
    // Stops at the first value equal to the stored text with letter case ignored, so a stored oui
    // selects Oui; a blank stored value selects nothing.
    for (int index = 0; !stored.isEmpty() && index < values.size() && selected < 0; ++index) {
        if (values.at(index).compare(Parametre.GetValeurText(), Qt::CaseInsensitive) == 0)
            selected = index;
    }
    ComboBoxLOV->setCurrentIndex(selected);
}

void TFormModifValeurParametreLOV::BitBtn1Click()
{
    if (ComboBoxLOV->currentIndex() < 0) {
        MessageDialogs::Warning(QStringLiteral("Veuillez sélectionner une valeur pour ce paramètre"),
                                this);
        return;
    }
    // The chosen entry is stored trimmed.
    Parametre.SetValeurText(ComboBoxLOV->currentText().trimmed());
    Save();
}

#include "moc_UnitModifValeurParametreLOV.cpp"
