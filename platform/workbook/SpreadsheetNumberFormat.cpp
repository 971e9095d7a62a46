/*
 * Classifies number formats, built-in ids by fixed id ranges and custom codes by scanning their
 * first section, then turns a cell's number into a date, time or plain number by that kind through
 * SpreadsheetDateSerial. OfCellFormats caches the kind per format id, and a stored code takes
 * precedence over the built-in kind of the same id.
 */
#include "platform/workbook/SpreadsheetNumberFormat.h"
#include "platform/workbook/SpreadsheetDateSerial.h"

#include <QRegularExpression>

SpreadsheetNumberFormat::Kind SpreadsheetNumberFormat::OfBuiltIn(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return Kind::Date;
    if (id == 18 || id == 20)
        return Kind::TimeToTheMinute;
    if (id == 19 || id == 21 || id == 45 || id == 47)
        return Kind::Time;
    if (id == 46)
        return Kind::Elapsed;
    if (id == 22)
        return Kind::DateTime;
    return Kind::Number;
}

SpreadsheetNumberFormat::Kind SpreadsheetNumberFormat::OfCode(const QString& code)
{
    static const QRegularExpression elapsed(QStringLiteral("^(h+|m+|s+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString plain;
    bool elapsedTime = false;
    // The scan stops at the first ';' that lies outside quotes, escapes and brackets, so only the
    // first section counts.
    for (qsizetype i = 0; i < code.size() && code[i] != u';'; ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            // Quoted text is skipped whole; an unclosed quote ends the scan with what was gathered
            // so far.
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // The character after \, _ or * is skipped, so letters used this way never count as
            // date or time codes.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0)
                break;
            // Bracketed options are skipped; only content made wholly of h, m or s counts as
            // elapsed, so [hh] does and [Red] does not.
            elapsedTime = elapsedTime || elapsed.match(code.mid(i + 1, end - i - 1)).hasMatch();
            i = end;
        } else {
            plain += c.toLower();
        }
    }
    plain.remove(QStringLiteral("general"));
    const bool date = plain.contains(u'd') || plain.contains(u'y');
    const bool seconds = plain.contains(u's');
    const bool time = elapsedTime || plain.contains(u'h') || seconds;
    if (date)
        return time ? Kind::DateTime : Kind::Date;
    if (elapsedTime)
        return Kind::Elapsed;
    if (time)
        return seconds ? Kind::Time : Kind::TimeToTheMinute;
    // An m with no hour or second beside it is read as a month, so "mm" alone counts as a date.
    return plain.contains(u'm') ? Kind::Date : Kind::Number;
}

QList<SpreadsheetNumberFormat::Kind> SpreadsheetNumberFormat::OfCellFormats(const QList<int>& formatIds,
                                                                            const QHash<int, QString>& codes)
{
    QHash<int, Kind> analysed;
    QList<Kind> kinds;
    kinds.reserve(formatIds.size());
    for (int id : formatIds) {
        auto known = analysed.constFind(id);
        if (known == analysed.cend()) {
            const auto code = codes.constFind(id);
            known = analysed.insert(id, code != codes.cend() ? OfCode(*code) : OfBuiltIn(id));
        }
        kinds.append(*known);
    }
    return kinds;
}

QVariant SpreadsheetNumberFormat::Value(double number, Kind kind, bool date1904)
{
    if (kind == Kind::Number)
        return number;
    const QDateTime dateTime = SpreadsheetDateSerial::ToDateTime(number, date1904);
    switch (kind) {
    case Kind::Date: return dateTime.date();
    // A date and time at midnight is a date typed into a cell that shows
    // the time too: a birth date stored so reads as the date.
    case Kind::DateTime: return dateTime.time() == QTime(0, 0) ? QVariant(dateTime.date()) : QVariant(dateTime);
    // Negative numbers and invalid dates stay numbers, as a time of day cannot show them.
    case Kind::Time: return number >= 0 && dateTime.isValid() ? QVariant(dateTime.time()) : QVariant(number);
    case Kind::TimeToTheMinute:
        return number >= 0 && dateTime.isValid() ? QVariant(QTime(dateTime.time().hour(), dateTime.time().minute()))
                                                 : QVariant(number);
    // A duration of a day or more stays a number: 1.5 would otherwise lose its whole day and read
    // as 12:00.
    case Kind::Elapsed: return number >= 0 && number < 1 ? QVariant(dateTime.time()) : QVariant(number);
    case Kind::Number: break;
    }
    return number;
}
