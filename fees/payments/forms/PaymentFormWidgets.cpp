/*
 * Builds the small pieces the payment forms share: read-only fields drawn on a background close to
 * the window's colour, named group boxes, and the bank box. NewBankChoiceBox creates the bank box
 * disabled. LoadBankChoice then either enables and fills it for a given year or disables it again,
 * and ChosenBank reads back what it holds for the bank check. DisableBankChoice is the single way
 * back to the emptied, disabled state, and both of the others call it.
 */
#include "fees/payments/forms/PaymentFormWidgets.h"
#include "forms/ColumnLimits.h"

#include "data/CVFonctions.h"
#include "data/entities/UniteCBanque.h"
#include "data/UnitParametres.h"
#include "data/ui/EntityCombos.h"
#include "fees/payments/forms/PaymentAmountEdit.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "forms/FeeSetupWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

void ShowAsReadOnly(QLineEdit* edit)
{
    edit->setReadOnly(true);
    // NoFocus keeps tabbing and clicks from landing in a field that cannot be typed into.
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette colours = edit->palette();
    for (const QPalette::ColorGroup state : {QPalette::Active, QPalette::Inactive})
        colours.setColor(state, QPalette::Base, colours.color(QPalette::Window).lighter(104));
    edit->setPalette(colours);
}

QLineEdit* ReadOnlyEdit(QWidget* parent, const QString& name)
{
    QLineEdit* edit = NewFeeEdit(parent, name);
    ShowAsReadOnly(edit);
    return edit;
}

TPaymentAmountEdit* ReadOnlyAmount(QWidget* parent, const QString& name, const QColor& colour)
{
    auto* edit = new TPaymentAmountEdit(parent, name);
    ShowAsReadOnly(edit);
    edit->setMinimumWidth(150);
    // An invalid colour, the default, keeps the text colour the edit already had.
    if (colour.isValid())
        edit->SetTextColour(colour);
    return edit;
}

QGroupBox* NamedGroup(QWidget* parent, const QString& title, const QString& name)
{
    auto* box = new QGroupBox(title, parent);
    // An empty name leaves the box's object name unset.
    if (!name.isEmpty())
        box->setObjectName(name);
    return box;
}

void LoadBankChoice(const QString& annee, QGroupBox* box, QComboBox* banques, QLineEdit* reference)
{
    // The parameter reads as "0" when it is absent, so any value but exactly "1" keeps the bank
    // box disabled.
    if (TParametre::GetParamValueText(annee, PaymentEntryRules::ParamPlusieursBanques, QStringLiteral("0"))
        != QLatin1String("1")) {
        DisableBankChoice(box, banques, reference);
        return;
    }
    // The three widgets are enabled again, since an earlier call may have disabled them, and the
    // reference is cleared before the list is loaded.
    for (QWidget* widget : {static_cast<QWidget*>(banques), static_cast<QWidget*>(reference), static_cast<QWidget*>(box)})
        widget->setEnabled(true);
    reference->clear();
    TCBanque::LoadComboboxBanque(banques, annee, false);
    // With the parameter on but no bank loaded for the year, the box falls back to disabled, as
    // when the cash desk takes the money.
    if (banques->count() == 0)
        DisableBankChoice(box, banques, reference);
    else
        banques->setCurrentIndex(0);
}

PaymentEntryRules::BankEntry ChosenBank(QGroupBox* box, QComboBox* banques, QLineEdit* reference)
{
    PaymentEntryRules::BankEntry banque;
    // A disabled box reports active as false, whatever the combo may still show.
    banque.active = box->isEnabled();
    const auto chosen = Entity::CurrentObject<TCBanque>(banques);
    banque.banqueChoisie = chosen != nullptr;
    // caisse is true only when the chosen bank's ID is CaisseLocaleId; with no bank chosen, both
    // caisse and banqueChoisie are false.
    banque.caisse = chosen && chosen->GetID() == TCBanque::CaisseLocaleId;
    banque.reference = reference->text();
    return banque;
}

void DisableBankChoice(QGroupBox* box, QComboBox* banques, QLineEdit* reference)
{
    // The combo's objects are freed and the reference cleared, so no bank or text from an earlier
    // payment is left behind.
    FreeComboBoxObjects(banques);
    reference->clear();
    for (QWidget* widget : {static_cast<QWidget*>(banques), static_cast<QWidget*>(reference), static_cast<QWidget*>(box)})
        widget->setEnabled(false);
}

QGroupBox* NewBankChoiceBox(QWidget* parent, QComboBox*& banques, QLineEdit*& reference)
{
    QGroupBox* box = NamedGroup(parent, QStringLiteral("Banque"), QStringLiteral("GroupBoxBanque"));
    banques = NewFeeComboBox(box, QStringLiteral("ComboBoxBanque"));
    // The reference starts at a length of 100; LimitToColumn then applies the limit of the
    // receipt's column.
    reference = NewFeeEdit(box, QStringLiteral("EditReferenceBanque"), 100);
    LimitToColumn(reference, QStringLiteral("recu.numero_quitancier"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(NewFeeLabel(box, QStringLiteral("Banque :")), 0, 0);
    grid->addWidget(banques, 0, 1);
    grid->addWidget(NewFeeLabel(box, QStringLiteral("N° Ref. :")), 1, 0);
    grid->addWidget(reference, 1, 1);
    grid->setColumnStretch(1, 1);
    // Starts disabled, so a form that never calls LoadBankChoice reports an inactive box.
    DisableBankChoice(box, banques, reference);
    return box;
}
