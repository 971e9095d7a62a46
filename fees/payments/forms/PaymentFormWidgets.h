#pragma once

#include "fees/payments/engine/PaymentEntryRules.h"

#include <QColor>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;
class TPaymentAmountEdit;

// Widgets the payment forms share. What the cashier reads but cannot type
// into sits on the form's own colour.
void ShowAsReadOnly(QLineEdit* edit);
QLineEdit* ReadOnlyEdit(QWidget* parent, const QString& name);
TPaymentAmountEdit* ReadOnlyAmount(QWidget* parent, const QString& name, const QColor& colour = {});
QGroupBox* NamedGroup(QWidget* parent, const QString& title, const QString& name = {});

// The bank box of a payment: enabled with every bank, the first chosen, when
// payments go to several banks (the multi-bank parameter is "1") and a bank
// exists; otherwise cleared and disabled, the cash desk taking the money.
void LoadBankChoice(const QString& annee, QGroupBox* box, QComboBox* banques, QLineEdit* reference);
void DisableBankChoice(QGroupBox* box, QComboBox* banques, QLineEdit* reference);

// What the box holds, as the bank check reads it (PaymentEntryRules::BankRefusal).
PaymentEntryRules::BankEntry ChosenBank(QGroupBox* box, QComboBox* banques, QLineEdit* reference);

// That box built, "Banque :" and "N° Ref. :" over the bank list and the deposit
// reference, disabled until LoadBankChoice decides; returns the box.
QGroupBox* NewBankChoiceBox(QWidget* parent, QComboBox*& banques, QLineEdit*& reference);

// The colours of what was paid and what is owed.
inline const QColor PaidColour(0, 128, 0);
inline const QColor OwedColour(200, 0, 0);
