/*
 * Wraps a line edit around the shared parser in FeeSetupTexts. IsValid, Scaled and Value parse the
 * current text again on each call, so nothing is cached and a text change needs no handling. The
 * constructor and SetLargestScaled derive the typing limit from the largest value, and SetScaled
 * writes a value back in a form the parser accepts.
 */
#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupTexts.h"

TFeeNumberEdit::TFeeNumberEdit(QWidget* parent, const QString& name, int decimals, bool zeroAllowed,
                               qint64 largestScaled)
    : QLineEdit(parent), m_decimals(decimals), m_zeroAllowed(zeroAllowed), m_largest(largestScaled)
{
    setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetLargestScaled(largestScaled);
}

void TFeeNumberEdit::SetLargestScaled(qint64 largestScaled)
{
    m_largest = largestScaled;
    qint64 scale = 1;
    for (int i = 0; i < m_decimals; ++i)
        scale *= 10;
    // "1 234 567,89": the whole digits, a blank between thousands, the decimals.
    const int wholeDigits = int(QString::number(qMax<qint64>(largestScaled / scale, 1)).size());
    // Example: with 2 decimals and the default largest of 999999999999999 cents, 9999999999999
    // whole units have 13 digits, plus 4 blanks and 3 characters for the comma and decimals, so 20
    // characters.
    setMaxLength(wholeDigits + (wholeDigits - 1) / 3 + (m_decimals > 0 ? 1 + m_decimals : 0));
}

bool TFeeNumberEdit::IsValid() const
{
    const std::optional<qint64> scaled = ScaledNumberFromText(text(), m_decimals);
    return scaled && *scaled <= m_largest && (m_zeroAllowed || *scaled > 0);
}

qint64 TFeeNumberEdit::Scaled() const
{
    return IsValid() ? *ScaledNumberFromText(text(), m_decimals) : 0;
}

double TFeeNumberEdit::Value() const
{
    double scale = 1.0;
    for (int i = 0; i < m_decimals; ++i)
        scale *= 10.0;
    return double(Scaled()) / scale;
}

void TFeeNumberEdit::SetScaled(qint64 scaled)
{
    if (m_decimals == 2) {
        setText(AmountEntryText(scaled));
        return;
    }
    qint64 scale = 1;
    for (int i = 0; i < m_decimals; ++i)
        scale *= 10;
    QString value = QString::number(scaled / scale);
    if (scaled % scale != 0) {
        // The fraction is padded to m_decimals digits and then stripped of trailing zeros: with 3
        // decimals, scaled 12500 gives 12 and "500", so "12.5".
        QString fraction = QStringLiteral("%1").arg(scaled % scale, m_decimals, 10, QLatin1Char('0'));
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        value += QLatin1Char('.') + fraction;
    }
    setText(value);
}

#include "moc_FeeNumberEdit.cpp"
