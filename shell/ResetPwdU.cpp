/*
 * A dialog that sets a new password for the account passed in at construction, without asking for
 * its old one. It checks the length, then the confirmation, and only then resets the password
 * inside a transaction, naming the logged-in user as the one making the change.
 */
#include "shell/ResetPwdU.h"
#include "shell/AccueilU.h"
#include "shell/FormBackground.h"
#include "shell/PasswordForm.h"
#include "shell/TransactionalSave.h"
#include "shell/UserAccounts.h"
#include "platform/MessageDialogs.h"

#include <QLineEdit>
#include <QPushButton>

TFormResetPwd::TFormResetPwd(QWidget* parent, const QString& login)
    : QDialog(parent), Login(login)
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
    if (password.size() < UserAccounts::MinimumPasswordLength) {
        MessageDialogs::Warning(UserAccounts::ShortPasswordMessage, this);
        return;
    }
    if (password != EditConfirmNewPwd->text()) {
        MessageDialogs::Warning(UserAccounts::WrongConfirmationMessage, this);
        return;
    }
    // byLogin is the user who acts (empty with no main window); Login is the account being reset.
    const QString byLogin = Accueil ? Accueil->Login : QString();
    // Accepted only when the save succeeds; otherwise the dialog stays open with its fields kept.
    if (SaveInTransaction([&] { UserAccounts::ResetPassword(Login, password, byLogin); },
                          QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"), this))
        accept();
}
