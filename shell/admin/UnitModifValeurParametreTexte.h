#pragma once

#include "shell/admin/ParameterEditorForm.h"

class QLineEdit;

// Edits a text, whole-number or decimal parameter; the two users who
// authorise payment cancellations must be distinct active accounts.
class TFormModifValeurParametreTexte : public ParameterEditorForm {
    Q_OBJECT
public:
    TFormModifValeurParametreTexte(QWidget* parent, const TParametre& parametre,
                                   const UserSession& session);

    QLineEdit* EditValeurParametre;

    // A cancellation user changed while the switch is on, without both passwords.
    static inline const QString ChangeRefusedMessage =
        QStringLiteral("Impossible de modifier les utilisateurs responsables de l'annulation des "
                       "versements sans la double authentification.");

    void BitBtn1Click() override;

private:
    // A number of the parameter's type, or the refusal shown and the stored value back.
    bool acceptsNumber(const QString& text);
    // The login kept for a cancellation user: empty when refused.
    QString checkedCancellationUser(const QString& login);
};
