/*
 * Turns values into display text for report masks. Format picks the path. Qt date and time values
 * go to FormatDateTime. Other values go there too when IsDateMask finds date letters and the text
 * parses as a date. Text that parses as a number goes to FormatNumber, and anything else falls
 * back to PlainText. Number masks are split into sections, each parsed into a NumberSection. The
 * digits are rounded as a decimal string, so the result follows the value as written rather than
 * its binary form.
 */
#include "platform/report/ReportMask.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <cmath>

namespace {

// ---- numbers ----

struct NumberSection {
    // Literal text around the digit area, with quotes removed.
    QString prefix;
    QString suffix;
    // Count of '0' placeholders before the point; the integer part is padded with zeros to this
    // width.
    int minIntegerDigits = 0;
    // Position of the last '0' after the point, so '0.0#' keeps at least one decimal and at most
    // two.
    int minDecimals = 0;
    int maxDecimals = 0;
    // Set by any comma met before the first point; commas after it are ignored.
    bool grouping = false;
};

bool isQuote(QChar c) { return c == QLatin1Char('\'') || c == QLatin1Char('"'); }

// Splits on ';' outside quotes only. A mask without ';' gives one section, and a trailing ';'
// gives an empty last section.
QStringList splitSections(const QString& mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        // Quote characters are kept in the section so that parseSection can still tell quoted text
        // from placeholders.
        current.append(c);
    }
    sections.append(current);
    return sections;
}

bool isPlaceholder(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// Text of a stretch of mask with its quotes removed.
QString literalText(const QString& part)
{
    QString text;
    QChar quote;
    for (QChar c : part) {
        // A quote closes only on the same character, so an apostrophe inside a double-quoted
        // stretch is printed. An unclosed quote leaves the rest literal.
        if (!quote.isNull() && c == quote)
            quote = QChar();
        else if (quote.isNull() && isQuote(c))
            quote = c;
        else
            text.append(c);
    }
    return text;
}

NumberSection parseSection(const QString& section)
{
    // Where the digits lie: from the first placeholder (with a "." or ","
    // just before it) to the last one, outside quotes.
    int first = -1;
    int last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (isPlaceholder(c)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    NumberSection parsed;
    // With no placeholder the whole section is prefix, so a zero value prints that text alone.
    if (first < 0) {
        parsed.prefix = literalText(section);
        return parsed;
    }
    // A separator right before the first placeholder belongs to the digit area, so '.00' means two
    // decimals rather than a literal '.' prefix.
    while (first > 0 && (section[first - 1] == QLatin1Char('.') || section[first - 1] == QLatin1Char(',')))
        --first;
    parsed.prefix = literalText(section.left(first));
    parsed.suffix = literalText(section.mid(last + 1));
    bool seenPoint = false;
    // For '#,##0.00': the comma before the point sets grouping. The single '0' before it gives
    // minIntegerDigits 1. The two '0's after it give minDecimals = maxDecimals = 2. A '#' before
    // the point changes nothing.
    for (int i = first; i <= last; ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('.')) {
            seenPoint = true;
        } else if (c == QLatin1Char(',')) {
            parsed.grouping = parsed.grouping || !seenPoint;
        } else if (isPlaceholder(c) && seenPoint) {
            ++parsed.maxDecimals;
            if (c == QLatin1Char('0'))
                parsed.minDecimals = parsed.maxDecimals;
        } else if (c == QLatin1Char('0')) {
            ++parsed.minIntegerDigits;
        }
    }
    return parsed;
}

// The decimal digits of |value| rounded half away from zero: the value is first
// written with fifteen significant digits so that 2.675 rounds as written.
QString roundedDigits(double magnitude, int decimals)
{
    // Count of integer digits, 1 below one: 2.675 gives 1, 50000 gives 5.
    const int integerDigits = magnitude >= 1.0 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    // Fifteen significant digits, bounded by the decimals asked and by 15. For 2.675 with 2
    // decimals this is 14, which prints 2.67500000000000, so the value rounds up even though the
    // double lies just below it.
    const int precise = qBound(decimals, 15 - integerDigits, 15);
    QString text = QString::number(magnitude, 'f', precise);
    const int point = text.indexOf(QLatin1Char('.'));
    QString integerPart = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Only the first dropped digit decides. Five or more increases the magnitude, which is away
    // from zero for the signed value.
    const bool roundUp = fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5');
    QString kept = integerPart + fraction.left(decimals);
    // The carry runs right to left over integer and fraction digits together. For 9.995 with 2
    // decimals, 999 becomes 1000, which the caller splits as 10 and 00.
    if (roundUp) {
        int i = int(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[i] == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
    }
    return kept; // digits only, the last `decimals` of them after the point
}

QString groupThousands(const QString& digits, QChar separator)
{
    QString grouped;
    const int count = int(digits.size());
    for (int i = 0; i < count; ++i) {
        // A separator goes before each digit with a multiple of three digits to its right: 1234567
        // gives 1 234 567.
        if (i > 0 && (count - i) % 3 == 0)
            grouped.append(separator);
        grouped.append(digits[i]);
    }
    return grouped;
}

QString formatSection(double magnitude, const NumberSection& section, QChar thousands, QChar decimal)
{
    const QString digits = roundedDigits(magnitude, section.maxDecimals);
    QString integerPart = digits.left(digits.size() - section.maxDecimals);
    QString fraction = digits.right(section.maxDecimals);
    // Trailing zeros beyond minDecimals are dropped, so '#.##' prints 2.50 as 2,5.
    while (fraction.size() > section.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    while (integerPart.size() > 1 && integerPart.startsWith(QLatin1Char('0')))
        integerPart.remove(0, 1);
    // A zero integer part disappears when the mask has no '0' before the point, so '#.00' prints
    // 0.5 as ,50.
    if (integerPart == QLatin1String("0") && section.minIntegerDigits == 0)
        integerPart.clear();
    while (integerPart.size() < section.minIntegerDigits)
        integerPart.prepend(QLatin1Char('0'));
    // Grouping comes after zero padding, so padded zeros are grouped too.
    if (section.grouping)
        integerPart = groupThousands(integerPart, thousands);
    QString number = integerPart;
    // With no fraction left the decimal separator is omitted as well.
    if (!fraction.isEmpty())
        number += decimal + fraction;
    return section.prefix + number + section.suffix;
}

bool roundsToZero(double magnitude, int decimals)
{
    // True when the value shows as zero at those decimals: 0.004 at two decimals gives digits 000.
    const QString digits = roundedDigits(magnitude, decimals);
    for (QChar c : digits) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}

// ---- dates ----

const char* const monthNames[] = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet",
                                  "août", "septembre", "octobre", "novembre", "décembre"};
// Both tables are indexed by number minus one; QDate::dayOfWeek counts Monday as 1. The names are
// decoded as UTF-8.
const char* const dayNames[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};

int runLength(const QString& mask, int at)
{
    // Case is ignored, so 'Dd' is one run of two.
    const QChar c = mask[at].toLower();
    int length = 1;
    while (at + length < mask.size() && mask[at + length].toLower() == c)
        ++length;
    return length;
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

QString ReportMask::FormatNumber(double value, const QString& mask, QChar thousands, QChar decimal)
{
    if (mask.isEmpty())
        return PlainText(value);
    // The positive section's decimals decide whether the value counts as zero, even when other
    // sections exist.
    const QStringList sections = splitSections(mask);
    const NumberSection positive = parseSection(sections[0]);
    const double magnitude = std::fabs(value);
    const bool zero = roundsToZero(magnitude, positive.maxDecimals);
    // The zero section applies only when present and non-empty; with 'a;b;' the positive section
    // formats zero.
    if (zero && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(0.0, parseSection(sections[2]), thousands, decimal);
    // A negative value that rounds to zero prints unsigned: -0.001 with '0.00' gives 0,00.
    if (value < 0 && !zero) {
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return formatSection(magnitude, parseSection(sections[1]), thousands, decimal);
        // Without a negative section, the minus goes before the positive section's prefix.
        return QLatin1Char('-') + formatSection(magnitude, positive, thousands, decimal);
    }
    return formatSection(magnitude, positive, thousands, decimal);
}

QString ReportMask::FormatDateTime(const QDateTime& moment, const QString& mask)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    // Set by an hour run. It is cleared by every other letter run, but quotes and other characters
    // leave it as it was. So in hh:mm the colon keeps it and mm reads as minutes.
    bool afterHour = false;
    int i = 0;
    while (i < mask.size()) {
        const QChar c = mask[i];
        // A quoted stretch is copied without its quotes. An unclosed quote copies the rest of the
        // mask.
        if (isQuote(c)) {
            const int end = mask.indexOf(c, i + 1);
            out += mask.mid(i + 1, (end < 0 ? mask.size() : end) - i - 1);
            i = end < 0 ? int(mask.size()) : end + 1;
            continue;
        }
        const int length = runLength(mask, i);
        switch (c.toLower().unicode()) {
        case 'd':
            // Four or more d's give the day name, three its first three letters, two the
            // zero-padded day and one the bare day.
            if (length >= 4)
                out += QString::fromUtf8(dayNames[date.dayOfWeek() - 1]);
            else if (length == 3)
                out += QString::fromUtf8(dayNames[date.dayOfWeek() - 1]).left(3);
            else
                out += length == 2 ? twoDigits(date.day()) : QString::number(date.day());
            break;
        case 'm':
            // Only runs of one or two m's read as minutes after an hour. mmm there still prints a
            // month abbreviation.
            if (afterHour && length <= 2) {
                out += length == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
                afterHour = false;
            } else if (length >= 4) {
                out += QString::fromUtf8(monthNames[date.month() - 1]);
            } else if (length == 3) {
                out += QString::fromUtf8(monthNames[date.month() - 1]).left(3);
            } else {
                out += length == 2 ? twoDigits(date.month()) : QString::number(date.month());
            }
            break;
        case 'y':
            // One or two y's give the last two digits padded (2005 gives 05). Three or more give
            // the full year.
            out += length <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            break;
        case 'h':
            out += length >= 2 ? twoDigits(time.hour()) : QString::number(time.hour());
            afterHour = true;
            // Skips the reset below so that a following m run can read as minutes.
            i += length;
            continue;
        case 'n':
            out += length >= 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            break;
        case 's':
            out += length >= 2 ? twoDigits(time.second()) : QString::number(time.second());
            break;
        case 'z':
            // Three or more z's pad milliseconds to three digits; shorter runs print them bare.
            out += length >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'))
                               : QString::number(time.msec());
            break;
        default:
            // Any other character is repeated as often as it ran, so / and : pass through
            // unchanged.
            out += QString(length, c);
            i += length;
            continue;
        }
        afterHour = false;
        i += length;
    }
    return out;
}

bool ReportMask::IsDateMask(const QString& mask)
{
    bool letters = false;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        // A digit placeholder outside quotes makes the mask numeric at once. Otherwise any of d,
        // m, y, h, n, s in either case marks a date. Quoted text is skipped.
        if (isQuote(c))
            quote = c;
        else if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            return false;
        else if (QStringLiteral("dmyhns").contains(c.toLower()))
            letters = true;
    }
    return letters;
}

QString ReportMask::PlainText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        // Fixed day-first patterns, independent of the locale. Doubles use up to fifteen
        // significant digits, so a sum like 0.1 + 0.2 prints 0.3.
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

QString ReportMask::Format(const QVariant& value, const QString& mask, QChar thousands, QChar decimal)
{
    if (value.isNull())
        return {};
    if (mask.isEmpty())
        return PlainText(value);
    const int type = value.typeId();
    if (type == QMetaType::QDate)
        return FormatDateTime(QDateTime(value.toDate(), QTime(0, 0)), mask);
    if (type == QMetaType::QDateTime)
        return FormatDateTime(value.toDateTime(), mask);
    if (type == QMetaType::QTime)
        return FormatDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()), mask);
    // Other values are tried as an ISO date-time, then an ISO date, then yyyy/MM/dd. Text none of
    // these accepts prints as plain text.
    if (IsDateMask(mask)) {
        const QString text = value.toString().trimmed();
        QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
        if (!moment.isValid())
            moment = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
        if (!moment.isValid())
            moment = QDateTime(QDate::fromString(text, QStringLiteral("yyyy/MM/dd")), QTime(0, 0));
        return moment.isValid() ? FormatDateTime(moment, mask) : PlainText(value);
    }
    bool numeric = false;
    const double number = value.toString().trimmed().toDouble(&numeric);
    if (!numeric)
        return PlainText(value);
    return FormatNumber(number, mask, thousands, decimal);
}
