/*
 * A dialog in which the logged-in user changes his own password, laid out through PasswordForm
 * with three password fields and two buttons. The click handler runs its checks in this order: the
 * new password's length, the old password against the stored account, then the confirmation. Only
 * then does it save inside a transaction and update the main window's stored digest.
 */
#include "shell/ModifPassUserU.h"
#include "shell/AccueilU.h"
#include "shell/FormBackground.h"
#include "shell/PasswordDigest.h"
#include "shell/PasswordForm.h"
#include "shell/TransactionalSave.h"
#include "shell/UserAccounts.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"

#include <QLineEdit>
#include <QPushButton>

TModifPassUser::TModifPassUser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModifPassUser"));
    SetFormBackground(this);
    PasswordForm form(this);
    Edit1 = form.AddPassword("Edit1", QStringLiteral("Ancien mot de passe :"));
    Edit2 = form.AddPassword("Edit2", QStringLiteral("Nouveau mot de passe :"));
    Edit3 = form.AddPassword("Edit3", QStringLiteral("Confirmer nouveau mot de passe :"));
    BitBtn1 = form.AddButton("BitBtn1", QStringLiteral("&Modifier"));
    BitBtn2 = form.AddButton("BitBtn2", QStringLiteral("&Fermer"));
    // As the default button, it is pressed by Enter in any of the three edits.
    BitBtn1->setDefault(true);

    connect(BitBtn1, &QPushButton::clicked, this, &TModifPassUser::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TModifPassUser::BitBtn1Click()
{
    // The login comes from the main window; with no main window it is an empty string.
    const QString login = Accueil ? Accueil->Login : QString();
    const QString password = Edit2->text();
    // The length is checked first, so a short new password is refused before any database read.
    if (password.size() < UserAccounts::MinimumPasswordLength) {
        MessageDialogs::Warning(UserAccounts::ShortPasswordMessage, this);
        return;
    }
    // Only an AppError from the lookup is caught: it is shown as an error, not as a wrong
    // password, and the dialog stays open.
    try {
        if (!UserAccounts::PasswordMatches(login, Edit1->text())) {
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
    // When SaveInTransaction reports failure, the dialog stays open with its fields kept and Pass
    // unchanged.
    if (!SaveInTransaction([&] { UserAccounts::ChangeOwnPassword(login, password); },
                           QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"), this))
        return;
    // The main window keeps the password's digest, never the password.
    if (Accueil)
        Accueil->Pass = UserPasswordDigest(password);
    // Closes with Accepted only after both the save and the digest update.
    accept();
}
