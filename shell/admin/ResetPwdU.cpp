/*
 * A dialog that sets a new password for the account Login on behalf of ByLogin. Modifier checks
 * the password against UserAccounts' rules and its confirmation, then saves through SaveFromForm
 * and accepts only when the save succeeds; Fermer rejects.
 */
#include "shell/admin/ResetPwdU.h"
#include "forms/FormSave.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/PasswordForm.h"
#include "shell/admin/UserAccounts.h"

#include <QLineEdit>
#include <QPushButton>

TFormResetPwd::TFormResetPwd(QWidget* parent, const QString& login, const QString& byLogin)
    : QDialog(parent), Login(login), ByLogin(byLogin)
{
    setObjectName(QStringLiteral("FormResetPwd"));
    setWindowTitle(QStringLiteral("Réinitialisation du mot de passe"));
    SetFormBackground(this);
    PasswordForm form(this);
    EditNewPwd = form.AddPassword("EditNewPwd", QStringLiteral("Nouveau mot de passe :"));
    EditConfirmNewPwd =
        form.AddPassword("EditConfirmNewPwd", QStringLiteral("Confirmer nouveau mot de passe :"));
    BitBtn1 = form.AddButton("BitBtn1", QStringLiteral("&Modifier"));
    BitBtn2 = form.AddButton("BitBtn2", QStringLiteral("&Fermer"));
    BitBtn1->setDefault(true);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormResetPwd::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormResetPwd::BitBtn1Click()
{
    const QString password = EditNewPwd->text();
    // The rule check comes before the confirmation check, so a password that breaks the rules is
    // reported even when the two fields differ. Either failure keeps the dialog open with the text
    // still typed.
    if (const auto problem = UserAccounts::NewPasswordProblem(password)) {
        MessageDialogs::Warning(*problem, this);
        return;
    }
    if (password != EditConfirmNewPwd->text()) {
        MessageDialogs::Warning(UserAccounts::WrongConfirmationMessage, this);
        return;
    }
    if (SaveFromForm([&] { UserAccounts::ResetPassword(Login, password, ByLogin); },
                     {QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"), this}))
        accept();
}

#include "moc_ResetPwdU.cpp"
