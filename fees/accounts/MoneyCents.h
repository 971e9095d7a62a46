#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

// Amounts that decide something (paid against due, what remains, how a payment
// is split) are handled in whole cents: the columns hold two decimals, and
// doubles would let 0.1 + 0.2 differ from 0.3.
using Cents = qint64;

// The nearest whole number of cents of an amount.
Cents ToCents(double amount);
// A column value (DECIMAL read as text or as a number); NULL gives 0.
Cents CentsOf(const QVariant& value);
// The amount of a number of cents, as the columns and the entity objects take it.
double FromCents(Cents cents);

// An amount in general number format: up to 15 significant digits, no
// trailing zeros, "," as the decimal separator as on a French-language
// workstation, whatever this machine's own settings (12500, 12500,5).
QString GeneralNumberText(double amount);
