#include "fees/accounts/MoneyCents.h"

#include <QMetaType>

#include <cmath>
#include <optional>

Cents ToCents(double amount)
{
    return qRound64(amount * 100.0);
}

namespace {

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The cents of a decimal as the server writes one: spaces around, an
// optional minus, digits and at most two decimals. Nothing for any other
// text. Read by hand: amounts are read by the hundred on every payment, and
// a pattern match costs several times the rest of their reading.
std::optional<Cents> decimalCents(QStringView text)
{
    // Sixteen digits already pass any amount a column holds.
    constexpr int mostDigits = 16;
    qsizetype at = 0;
    const qsizetype end = text.size();
    while (at < end && isAsciiSpace(text[at]))
        ++at;
    const bool negative = at < end && text[at] == u'-';
    if (negative)
        ++at;
    Cents whole = 0;
    int digits = 0;
    for (; at < end && isAsciiDigit(text[at]); ++at, ++digits) {
        if (digits == mostDigits)
            return std::nullopt;
        whole = whole * 10 + (text[at].unicode() - u'0');
    }
    if (digits == 0)
        return std::nullopt;
    Cents fraction = 0;
    if (at < end && text[at] == u'.') {
        ++at;
        int decimals = 0;
        for (; at < end && isAsciiDigit(text[at]); ++at, ++decimals)
            fraction = fraction * 10 + (text[at].unicode() - u'0');
        if (decimals == 0 || decimals > 2)
            return std::nullopt;
        if (decimals == 1)
            fraction *= 10;
    }
    while (at < end && isAsciiSpace(text[at]))
        ++at;
    if (at != end)
        return std::nullopt;
    const Cents cents = whole * 100 + fraction;
    return negative ? -cents : cents;
}

} // namespace

Cents CentsOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        // A decimal read as text converts exactly; other texts go through the number.
        if (const std::optional<Cents> cents = decimalCents(value.toString()))
            return *cents;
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
