#include "platform/workbook/SpreadsheetDateSerial.h"

#include <cmath>

namespace {

constexpr qint64 MillisecondsPerDay = 86400000;

// Serial 0 of each system, chosen so that serial n is n days later (1900:
// from 01/03/1900 on, which is where the phantom leap day stops mattering).
const QDate Epoch1900(1899, 12, 30);
const QDate Epoch1904(1904, 1, 1);
const QDate FirstTrueSerial1900(1900, 3, 1);

} // namespace

std::optional<double> SpreadsheetDateSerial::FromDateTime(const QDateTime& dateTime)
{
    const std::optional<double> days = FromDate(dateTime.date());
    if (!days)
        return std::nullopt;
    return *days + FromTime(dateTime.time());
}

std::optional<double> SpreadsheetDateSerial::FromDate(const QDate& date)
{
    if (!date.isValid() || date < QDate(1900, 1, 1))
        return std::nullopt;
    qint64 days = Epoch1900.daysTo(date);
    if (date < FirstTrueSerial1900)
        --days;
    return double(days);
}

double SpreadsheetDateSerial::FromTime(const QTime& time)
{
    return time.isValid() ? double(time.msecsSinceStartOfDay()) / MillisecondsPerDay : 0.0;
}

QDateTime SpreadsheetDateSerial::ToDateTime(double serial, bool date1904)
{
    // Rounded to the millisecond so that 0.5 gives 12:00:00 and not 11:59:59.999.
    const qint64 totalMs = qint64(std::llround(serial * MillisecondsPerDay));
    qint64 days = totalMs / MillisecondsPerDay;
    qint64 ms = totalMs % MillisecondsPerDay;
    if (ms < 0) {
        ms += MillisecondsPerDay;
        --days;
    }
    QDate date;
    if (date1904)
        date = Epoch1904.addDays(days);
    else if (days >= 61)
        date = Epoch1900.addDays(days);
    else
        date = Epoch1900.addDays(days + 1).addDays(days == 60 ? -1 : 0);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}
