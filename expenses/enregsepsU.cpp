/*
 * Takes a new amount for one expense line already read, and stores it. The constructor builds the
 * amount field and its two buttons. Valider runs BitBtn1Click, which checks the amount, asks for
 * confirmation and saves through SaveFromForm; on success it runs OnChanged and closes with
 * accept. LigneLue and OnChanged are public and must be set before Valider is pressed.
 */
#include "expenses/enregsepsU.h"
#include "forms/ColumnLimits.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "expenses/ConsultationDepenses.h"
#include "expenses/ExpenseWidgets.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FormWidgets.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

Tenregseps::Tenregseps(const UserSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("enregseps"));
    JvValidateEdit1 = new TFeeNumberEdit(this, QStringLiteral("JvValidateEdit1"), 2, false);
    LimitToColumn(JvValidateEdit1, QStringLiteral("lignedepense.mtant"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Valider"));
    BitBtn1->setDefault(true);
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));
    auto* fields = new QFormLayout;
    fields->addRow(new QLabel(QStringLiteral("Saisissez le montant de la dépense "), this));
    fields->addRow(QStringLiteral("Montant :"), JvValidateEdit1);
    LayOutFieldsOverButtons(this, fields, {BitBtn1, BitBtn2});
    resize(360, 130);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Fermer asks before throwing away a typed amount, because the dialog is watched by
    // UnsavedWorkGuard below.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (UnsavedWorkGuard::UserAgreesToClose(this))
            reject();
    });
    UnsavedWorkGuard::Watch(this);
}

void Tenregseps::BitBtn1Click()
{
    if (!JvValidateEdit1->IsValid()) {
        RefuseExpenseInput(QStringLiteral("La valeur saisie est incorrecte."), this);
        return;
    }
    if (!MessageDialogs::Confirm(QStringLiteral("Confirmez-vous cette modification ?"), this))
        return;
    // The amount is checked and confirmed first, so with no line read the user confirms and then
    // nothing happens.
    if (!LigneLue)
        return;
    // A failed change leaves the dialog open with the amount typed; the next
    // one compares with the line as stored now.
    const auto rereadLine = [this] {
        // When the reread gives nothing, LigneLue keeps the line it held.
        if (const auto stored = LigneLue->RereadAfterFailure())
            LigneLue = stored;
    };
    const auto change = [this] {
        ConsultationDepenses::ModifierMontant(m_session, *LigneLue, JvValidateEdit1->Scaled());
    };
    if (!SaveFromForm(change, ExpenseSaveFailure(this, rereadLine)))
        return;
    // OnChanged is optional and runs only after the change succeeded, before accept closes the
    // dialog.
    if (OnChanged)
        RunGuarded(this, OnChanged);
    accept();
}

#include "moc_enregsepsU.cpp"
