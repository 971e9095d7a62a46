#pragma once

#include <QLineEdit>
#include <QString>

// A validating number entry: digits, optionally followed by up to `decimals`
// decimals after "," or "."; blanks are taken for thousands separators. The
// entry is invalid when its text is anything else, when the number is 0 and
// zero is not allowed, or when it is above the largest value given (in the
// entry's scaled units). Signs are never accepted: no amount, rate or
// priority of the fee set-up is negative. Typing stops at the length of the
// largest value written with its thousands separators and decimals.
class TFeeNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    TFeeNumberEdit(QWidget* parent, const QString& name, int decimals, bool zeroAllowed,
                   qint64 largestScaled = 999999999999999LL);

    bool IsValid() const;
    // The number times 10^decimals (cents for an amount); 0 when invalid.
    qint64 Scaled() const;
    double Value() const;
    void SetScaled(qint64 scaled);

    int Decimals() const { return m_decimals; }
    qint64 LargestScaled() const { return m_largest; }
    // A smaller largest value (its column's range): the typing limit follows.
    void SetLargestScaled(qint64 largestScaled);

private:
    int m_decimals;
    bool m_zeroAllowed;
    qint64 m_largest;
};
