#pragma once

#include "shell/admin/ParameterEditorForm.h"

#include <QStringList>

class QComboBox;

// Edits a parameter whose value is one of a list of allowed values.
class TFormModifValeurParametreLOV : public ParameterEditorForm {
    Q_OBJECT
public:
    TFormModifValeurParametreLOV(QWidget* parent, const TParametre& parametre,
                                 const UserSession& session);

    QComboBox* ComboBoxLOV;

    // Fills the list and selects the stored value (letter case ignored), or nothing.
    void SetAllowedValues(const QStringList& values);

    void BitBtn1Click() override;
};
