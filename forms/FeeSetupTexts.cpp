/*
 * Formats and parses the amounts, dates and numbers of the fee set-up forms by hand, so the
 * results never follow regional settings. The three amount formatters split a magnitude into whole
 * units and cents. They differ only in separators and in whether zero cents are written.
 * ScaledNumberFromText is the single parser, bounded by the same DECIMAL(15,2) limit.
 */
#include "forms/FeeSetupTexts.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Above this, an amount no longer fits the DECIMAL(15,2) columns.
constexpr qint64 largestScaledValue = 999999999999999LL;

QString withThousands(qint64 whole)
{
    QString digits = QString::number(whole);
    // Blanks go in from the right, so the earlier positions stay valid: 1234567 becomes "1234
    // 567", then "1 234 567".
    for (int position = digits.size() - 3; position > 0; position -= 3)
        digits.insert(position, QLatin1Char(' '));
    return digits;
}

QString twoDigits(qint64 cents)
{
    // Pads to two digits: 5 cents gives "05".
    return QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

} // namespace

QString FeeSetupCaption(const QString& suffix)
{
    return QCoreApplication::applicationName() + suffix;
}

QString FeeDateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString FeeAmountText(Cents cents)
{
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return sign + withThousands(magnitude / 100) + QLatin1Char(',') + twoDigits(magnitude % 100);
}

QString AmountEntryText(Cents cents)
{
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = cents < 0 ? -cents : cents;
    const QString whole = sign + QString::number(magnitude / 100);
    return magnitude % 100 == 0 ? whole : whole + QLatin1Char(',') + twoDigits(magnitude % 100);
}

QString PaymentAmountText(Cents cents)
{
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return sign + QString::number(magnitude / 100) + QLatin1Char(',') + twoDigits(magnitude % 100);
}

std::optional<qint64> ScaledNumberFromText(const QString& text, int decimals)
{
    QString compact = text;
    // Ordinary, no-break and narrow no-break spaces are all dropped, whichever separator the text
    // was typed or pasted with.
    compact.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{202F}]")));
    const QRegularExpression number(decimals > 0
                                        ? QStringLiteral("^(\\d{1,15})(?:[.,](\\d{1,%1}))?$").arg(decimals)
                                        : QStringLiteral("^(\\d{1,15})$"));
    const QRegularExpressionMatch match = number.match(compact);
    if (!match.hasMatch())
        return std::nullopt;
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Missing decimals are padded with zeros: "12,5" with 2 decimals gives "50", so the result is
    // 1250.
    const QString fraction = (match.captured(2) + QString(decimals, QLatin1Char('0'))).left(decimals);
    const qint64 whole = match.captured(1).toLongLong();
    // This is checked before multiplying, so the product cannot overflow qint64.
    if (whole > largestScaledValue / scale)
        return std::nullopt;
    const qint64 value = whole * scale + (decimals > 0 ? fraction.toLongLong() : 0);
    if (value > largestScaledValue)
        return std::nullopt;
    return value;
}

std::optional<Cents> CentsFromText(const QString& text)
{
    return ScaledNumberFromText(text, 2);
}
