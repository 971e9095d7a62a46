/*
 * A modal dialog takes two passwords and checks them for the given year with
 * DoubleAuthentication::Validate. PassesDoubleAuthentication shows it and returns whether the
 * check passed. Valider closes the dialog whatever the check's result, an error included, while
 * Fermer closes without checking.
 */
#include "forms/UnitDoubleAuthentication.h"
#include "fees/payments/engine/DoubleAuthentication.h"
#include "platform/sql/AppError.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/PasswordForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormDoubleAuthentication::TFormDoubleAuthentication(QWidget* parent, const QString& annee)
    : QDialog(parent), m_annee(annee)
{
    setObjectName(QStringLiteral("FormDoubleAuthentication"));
    setWindowTitle(QStringLiteral("Double authentification"));
    SetFormBackground(this);
    PasswordForm form(this);
    EditPassUser1 =
        form.AddPassword("EditPassUser1", QStringLiteral("Mot de passer utilisateur 1 :"), "Label1");
    EditPassUser2 =
        form.AddPassword("EditPassUser2", QStringLiteral("Mot de passer utilisateur 2 :"), "Label2");
    // The labels are found by the names AddPassword gave them.
    Label1 = findChild<QLabel*>(QStringLiteral("Label1"));
    Label2 = findChild<QLabel*>(QStringLiteral("Label2"));
    BitBtn1 = form.AddButton("BitBtn1", QStringLiteral("Valider"));
    BitBtn2 = form.AddButton("BitBtn2", QStringLiteral("Fermer"));
    // Enter triggers Valider.
    BitBtn1->setDefault(true);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormDoubleAuthentication::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormDoubleAuthentication::BitBtn2Click);
}

void TFormDoubleAuthentication::BitBtn1Click()
{
    // Entries of blanks only are refused, yet Validate receives the untrimmed text.
    if (EditPassUser1->text().trimmed().isEmpty() || EditPassUser2->text().trimmed().isEmpty()) {
        MessageDialogs::Error(QStringLiteral("Les deux mots de passe sont obligatoire"), this);
        return;
    }
    try {
        authenticated =
            DoubleAuthentication::Validate(m_annee, EditPassUser1->text(), EditPassUser2->text());
    } catch (const AppError& error) {
        // authenticated keeps its value: the guarded operation stays refused.
        MessageDialogs::Error(error.message(), this);
    }
    // Closes even after a wrong or failed check, so each opening gives one try.
    close();
}

void TFormDoubleAuthentication::BitBtn2Click()
{
    close();
}

bool PassesDoubleAuthentication(QWidget* parent, const QString& annee)
{
    TFormDoubleAuthentication dialog(parent, annee);
    // Reset before showing, so that closing without a passing Valider returns false.
    dialog.authenticated = false;
    dialog.EditPassUser1->clear();
    dialog.EditPassUser2->clear();
    ShowModal(dialog);
    return dialog.authenticated;
}

#include "moc_UnitDoubleAuthentication.cpp"
