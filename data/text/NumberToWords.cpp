#include "data/text/NumberToWords.h"

#include <QStringList>

#include <cmath>

namespace {

// Index n is the word of n (index 0 unused).
const QStringList unitsFR = {
    QString(),          QStringLiteral("UN"),     QStringLiteral("DEUX"),   QStringLiteral("TROIS"),
    QStringLiteral("QUATRE"), QStringLiteral("CINQ"), QStringLiteral("SIX"), QStringLiteral("SEPT"),
    QStringLiteral("HUIT"),   QStringLiteral("NEUF"), QStringLiteral("DIX"), QStringLiteral("ONZE"),
    QStringLiteral("DOUZE"),  QStringLiteral("TREIZE"), QStringLiteral("QUATORZE"),
    QStringLiteral("QUINZE"), QStringLiteral("SEIZE"),
};

// By tens digit; 7 and 9 never index the table (they become 6 and 8 plus ten).
const QStringList tensFR = {
    QString(), QString(), QStringLiteral("VINGT"), QStringLiteral("TRENTE"),
    QStringLiteral("QUARANTE"), QStringLiteral("CINQUANTE"), QStringLiteral("SOIXANTE"),
    QString(), QStringLiteral("QUATRE-VINGT"), QString(),
};

// By group of three digits: hundreds, then the scales. The scales beyond the
// billion keep a 64-bit amount writable instead of running off the table.
const QStringList scalesFR = {
    QStringLiteral("CENT"),    QStringLiteral("MILLE"),    QStringLiteral("MILLION"),
    QStringLiteral("MILLIARD"), QStringLiteral("BILLION"), QStringLiteral("BILLIARD"),
    QStringLiteral("TRILLION"),
};

const QStringList unitsEN = {
    QStringLiteral("zero "),     QStringLiteral("one "),       QStringLiteral("two "),
    QStringLiteral("three "),    QStringLiteral("four "),      QStringLiteral("five "),
    QStringLiteral("six "),      QStringLiteral("seven "),     QStringLiteral("eight "),
    QStringLiteral("nine "),     QStringLiteral("ten "),       QStringLiteral("eleven "),
    QStringLiteral("twelve "),   QStringLiteral("thirteen "),  QStringLiteral("fourteen "),
    QStringLiteral("fifteen "),  QStringLiteral("sixteen "),   QStringLiteral("seventeen "),
    QStringLiteral("eighteen "), QStringLiteral("nineteen "),
};

const QStringList tensEN = {
    QString(), QString(), QStringLiteral("twenty "), QStringLiteral("thirty "),
    QStringLiteral("forty "), QStringLiteral("fifty "), QStringLiteral("sixty "),
    QStringLiteral("seventy "), QStringLiteral("eighty "), QStringLiteral("ninety "),
};

// By group index (index 0, the units group, has no word).
const QStringList scalesEN = {
    QString(), QStringLiteral("thousand, "), QStringLiteral("million, "),
    QStringLiteral("billion, "), QStringLiteral("trillion, "), QStringLiteral("quadrillion, "),
};

// Beyond the quadrillions there is no scale word left.
constexpr double largestWritableEN = 1e18;

// The words of the last three digits of n, without the hundreds; n loses them.
QString tensAndUnitsFR(unsigned long long& n, const QString& soFar, QString& suffix)
{
    int u = int(n % 10);
    n /= 10;
    int t = int(n % 10);
    n /= 10;
    // 70-79 and 90-99 are sixty and eighty followed by ten to nineteen.
    if (t == 1 || t == 7 || t == 9) {
        --t;
        u += 10;
    }
    QString words;
    if (t > 1) {
        words = QLatin1Char(' ') + tensFR[t];
        if (t < 8 && (u == 1 || u == 11))
            words += QStringLiteral(" et");
    }
    if (u > 16) {
        words += QLatin1Char(' ') + unitsFR[10];
        u -= 10;
    }
    if (u > 0)
        words += QLatin1Char(' ') + unitsFR[u];
    // A final QUATRE-VINGT takes the plural.
    if (soFar.isEmpty() && t == 8 && u == 0)
        suffix = QStringLiteral("S");
    return words;
}

} // namespace

void SplitAmount(double value, long long& intPart, long long& cents)
{
    // The shortest general form with up to 15 significant digits, "." always.
    const QString text = QString::number(value, 'g', 15);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    cents = 0;
    if (point < 0 || text.contains(QLatin1Char('e'))) {
        intPart = static_cast<long long>(std::trunc(value));
        return;
    }
    bool ok = false;
    intPart = text.left(point).toLongLong(&ok);
    if (!ok)
        intPart = 0;
    QString fraction = text.mid(point + 1, 2);
    if (fraction.size() == 1)
        fraction += QLatin1Char('0');
    cents = fraction.toLongLong(&ok);
    if (!ok)
        cents = 0;
}

void IntToWordsFR(long long n, QString& s)
{
    if (n == 0) {
        s = QStringLiteral(" Zéro");
        return;
    }
    const bool negative = n < 0;
    unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(n)
                                       : static_cast<unsigned long long>(n);
    s.clear();
    int group = 0;
    while (rest > 0) {
        QString plural;
        const QString tens = tensAndUnitsFR(rest, s, plural);
        s = tens + plural + s;

        const int h = int(rest % 10);
        rest /= 10;
        if (h > 0) {
            QString words = h > 1 ? QLatin1Char(' ') + unitsFR[h] : QString();
            words += QLatin1Char(' ') + scalesFR[0];
            if (s.isEmpty() && h > 1)
                s = QStringLiteral("S");
            s = words + s;
        }

        if (rest > 0) {
            ++group;
            const unsigned long long g = rest % 1000;
            // MILLION and MILLIARD take the plural, MILLE never does.
            if (g > 1 && group > 1)
                s = QStringLiteral("S") + s;
            if (g > 0)
                s = QLatin1Char(' ') + scalesFR[group] + s;
            // One thousand is MILLE alone, without UN.
            if (g == 1 && group == 1)
                --rest;
        }
    }
    if (negative) {
        s = QStringLiteral("Moins") + s;
    } else if (s.size() > 1 && s[1].isLower()) {
        s[1] = s[1].toUpper();
    }
}

void NumberToWordsFR(QString& s, double value)
{
    long long intPart = 0;
    long long cents = 0;
    SplitAmount(value, intPart, cents);
    IntToWordsFR(intPart, s);
    s += intPart < 2 ? QStringLiteral(" Franc CFA") : QStringLiteral(" Francs CFA");
    if (cents > 0) {
        QString centimes;
        IntToWordsFR(cents, centimes);
        centimes += cents == 1 ? QStringLiteral(" Centime") : QStringLiteral(" Centimes");
        s += QStringLiteral(" et ") + centimes;
    }
}

QString NumberToWordsFR(double montant)
{
    QString s;
    NumberToWordsFR(s, montant);
    return s;
}

void ConvertHundredsEN(const QString& group, QString& s)
{
    const QString digits = group.rightJustified(3, QLatin1Char('0'));
    const int hundreds = digits[0].digitValue();
    const int tens = digits[1].digitValue();
    const int units = digits[2].digitValue();
    if (hundreds > 0) {
        s += unitsEN[hundreds] + QStringLiteral("hundred ");
        if (tens != 0 || units != 0)
            s += QStringLiteral("and ");
    }
    if (tens == 1) {
        s += unitsEN[10 + units];
        return;
    }
    if (tens > 1)
        s += tensEN[tens];
    if (units > 0)
        s += unitsEN[units];
}

namespace {

// The words of the whole part, groups of three digits from the highest.
QString wholeWordsEN(unsigned long long whole)
{
    QString s;
    for (int index = 0; whole > 0; ++index, whole /= 1000) {
        const unsigned long long group = whole % 1000;
        if (index > 0 && group == 0)
            continue;
        QString words;
        ConvertHundredsEN(QString::number(group), words);
        s = words + scalesEN[index] + s;
    }
    // A final "thousand, " or "million, " loses its comma.
    if (s.size() >= 2 && s[s.size() - 2] == QLatin1Char(','))
        s.remove(s.size() - 2, 1);
    return s;
}

// Up to nine decimals, trailing zeros dropped; empty for a whole number.
// A fraction that rounds up to 1 carries into the whole part.
QString fractionDigitsEN(double value, unsigned long long& whole)
{
    whole = static_cast<unsigned long long>(std::trunc(value));
    long long nanos = std::llround((value - std::trunc(value)) * 1e9);
    if (nanos >= 1000000000LL) {
        ++whole;
        nanos = 0;
    }
    if (nanos <= 0)
        return QString();
    QString digits = QString::number(nanos).rightJustified(9, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return digits;
}

} // namespace

void NumberToWordsEN(bool asCurrency, QString& s, double value)
{
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude) || magnitude >= largestWritableEN) {
        s = QStringLiteral("ERROR:");
        return;
    }
    unsigned long long whole = 0;
    QString fraction = fractionDigitsEN(magnitude, whole);
    s = wholeWordsEN(whole);

    if (asCurrency && !fraction.isEmpty()) {
        if (!s.isEmpty())
            s = s.toUpper() + QStringLiteral("Franc CFA and ");
        if (fraction.size() == 1)
            fraction += QLatin1Char('0');
        ConvertHundredsEN(fraction.left(2), s);
        s += QStringLiteral("paise.");
    } else if (asCurrency) {
        if (!s.isEmpty())
            s = s.toUpper() + QStringLiteral("Franc CFA.");
    } else if (!fraction.isEmpty()) {
        s += QStringLiteral("decimal ");
        for (QChar digit : fraction)
            s += unitsEN[digit.digitValue()];
    }
    if (negative)
        s = (asCurrency ? QStringLiteral("minus ") : QStringLiteral("negative ")) + s;
}
