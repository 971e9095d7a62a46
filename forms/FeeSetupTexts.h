#pragma once

#include "fees/accounts/MoneyCents.h"

#include <QDate>
#include <QString>

#include <optional>

// Texts of the fee set-up forms: captions, dates and amounts as they are shown
// and typed. None depends on the workstation's regional settings.

// The application title followed by the form's purpose.
QString FeeSetupCaption(const QString& suffix);

// dd/MM/yyyy.
QString FeeDateText(const QDate& date);

// "#,##0.00" as a French-language workstation writes it: 60 000,00.
QString FeeAmountText(Cents cents);

// An amount as an entry shows it and the instalment list keeps it: no
// thousands separator, "," before the cents, cents only when there are some
// (60000, 12500,50).
QString AmountEntryText(Cents cents);

// Two decimals after a comma, no thousands separator: 25000,00.
QString PaymentAmountText(Cents cents);

// A number typed into an entry, scaled by 10^decimals: blanks (thousands
// separators) are ignored and "," or "." may separate the decimals. None for
// an empty text, a sign, more decimals than allowed, or anything but digits.
std::optional<qint64> ScaledNumberFromText(const QString& text, int decimals);

// An amount typed into an entry, in cents (ScaledNumberFromText with 2 decimals).
std::optional<Cents> CentsFromText(const QString& text);
