#pragma once

#include "fees/accounts/MoneyCents.h"

#include <QLineEdit>

// An amount of the payment form: digits with up to two decimals after "." or
// ",", never a sign (the minimum is 0). It keeps a largest value (what remains
// to pay, the fee a reduction comes off) that the form checks on saving with
// its own message; meanwhile a typed amount above it shows in red. Values are
// shown with two decimals and "." ("25000.00"), as the journal records them.
class TPaymentAmountEdit : public QLineEdit {
    Q_OBJECT
public:
    TPaymentAmountEdit(QWidget* parent, const QString& name);

    // False for an empty text, or one that is not an amount.
    bool IsValid() const;
    // The amount in cents; 0 when invalid.
    Cents Value() const;
    void SetValue(Cents cents);

    Cents Maximum() const { return m_maximum; }
    void SetMaximum(Cents cents);

    // The colour of the text, for the totals shown read-only.
    void SetTextColour(const QColor& colour);

private:
    void showRange();

    Cents m_maximum = 0;
    QColor m_colour;
    QColor m_defaultColour;
};
