/*
 * Lets the logged-in user change his own password. BitBtn1Click checks the new password's rules,
 * then the old password against the stored account, then the confirmation, and only then saves,
 * keeps the new digest in SavedPasswordDigest and accepts. Fermer asks UnsavedWorkGuard before
 * rejecting.
 */
#include "shell/admin/ModifPassUserU.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/text/PasswordDigest.h"
#include "forms/FormSave.h"
#include "platform/sql/AppError.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/PasswordForm.h"
#include "shell/admin/UserAccounts.h"

#include <QLineEdit>
#include <QPushButton>

TModifPassUser::TModifPassUser(const QString& login, QWidget* parent)
    : QDialog(parent), Login(login)
{
    setObjectName(QStringLiteral("ModifPassUser"));
    SetFormBackground(this);
    PasswordForm form(this);
    Edit1 = form.AddPassword("Edit1", QStringLiteral("Ancien mot de passe :"));
    Edit2 = form.AddPassword("Edit2", QStringLiteral("Nouveau mot de passe :"));
    Edit3 = form.AddPassword("Edit3", QStringLiteral("Confirmer nouveau mot de passe :"));
    BitBtn1 = form.AddButton("BitBtn1", QStringLiteral("&Modifier"));
    BitBtn2 = form.AddButton("BitBtn2", QStringLiteral("&Fermer"));
    BitBtn1->setDefault(true);

    connect(BitBtn1, &QPushButton::clicked, this, &TModifPassUser::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (UnsavedWorkGuard::UserAgreesToClose(this))
            reject();
    });
}

// The rule check needs no server call and runs first; the old password is checked before the
// confirmation is compared.
void TModifPassUser::BitBtn1Click()
{
    const QString password = Edit2->text();
    if (const auto problem = UserAccounts::NewPasswordProblem(password)) {
        MessageDialogs::Warning(*problem, this);
        return;
    }
    std::optional<RecordAsRead> checked;
    try {
        // The record returned for a correct old password is kept, so ChangeOwnPassword writes
        // against the account as it was read.
        checked = UserAccounts::CheckedPassword(Login, Edit1->text());
        if (!checked) {
            MessageDialogs::Warning(QStringLiteral("L'ancien mot de passe est erronné."), this);
            return;
        }
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
        return;
    }
    if (password != Edit3->text()) {
        MessageDialogs::Warning(UserAccounts::WrongConfirmationMessage, this);
        return;
    }
    // When the save fails the dialog stays open and SavedPasswordDigest stays empty.
    if (!SaveFromForm([&] { UserAccounts::ChangeOwnPassword(*checked, password); },
                      {QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"), this}))
        return;
    // The main window keeps the password's digest, never the password.
    SavedPasswordDigest = UserPasswordDigest(password);
    accept();
}

#include "moc_ModifPassUserU.cpp"
