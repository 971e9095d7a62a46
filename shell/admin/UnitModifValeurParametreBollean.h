#pragma once

#include "shell/admin/ParameterEditorForm.h"

class RadioGroupBox;

// Edits a yes/no parameter. The double-authentication switch goes on only
// when both cancellation users are set, and off only with their two passwords.
class TFormModifValeurParametreBollean : public ParameterEditorForm {
    Q_OBJECT
public:
    TFormModifValeurParametreBollean(QWidget* parent, const TParametre& parametre,
                                     const UserSession& session);

    RadioGroupBox* RadioGroup1;   // "Oui/Vrai", "Non/Faux"

    void BitBtn1Click() override;

private:
    QString switchedOnValue();
    bool mayTurnOff();
};
