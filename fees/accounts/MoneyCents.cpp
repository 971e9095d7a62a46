#include "fees/accounts/MoneyCents.h"

#include <QMetaType>
#include <QRegularExpression>

#include <cmath>

Cents ToCents(double amount)
{
    return qRound64(amount * 100.0);
}

Cents CentsOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        // A decimal read as text converts exactly; other texts go through the number.
        static const QRegularExpression decimal(QStringLiteral("^\\s*(-?)(\\d+)(?:\\.(\\d{1,2}))?\\s*$"));
        const QRegularExpressionMatch match = decimal.match(value.toString());
        if (match.hasMatch()) {
            const Cents whole = match.captured(2).toLongLong();
            const Cents fraction = (match.captured(3) + QStringLiteral("00")).left(2).toLongLong();
            const Cents cents = whole * 100 + fraction;
            return match.captured(1).isEmpty() ? cents : -cents;
        }
    }
    return ToCents(value.toDouble());
}

double FromCents(Cents cents)
{
    return double(cents) / 100.0;
}

QString GeneralNumberText(double amount)
{
    // -0 would print as "-0".
    if (amount == 0.0)
        return QStringLiteral("0");
    // A French-language workstation writes the decimals after a comma.
    return QString::number(amount, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}
