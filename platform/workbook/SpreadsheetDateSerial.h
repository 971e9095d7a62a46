#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

// Spreadsheets keep dates and times as serial numbers: whole days since the
// start of the workbook's date system, the time of day as the fraction.
// The 1900 system counts a 29/02/1900 that never was (serial 60), so serials
// before 01/03/1900 are one day off the calendar; the 1904 system counts from
// 01/01/1904.
class SpreadsheetDateSerial {
public:
    // Serial of a date and time in the 1900 system; none before 01/01/1900,
    // which such a workbook cannot hold as a date.
    static std::optional<double> FromDateTime(const QDateTime& dateTime);
    static std::optional<double> FromDate(const QDate& date);
    static double FromTime(const QTime& time);

    // The date and time a serial stands for (the phantom 29/02/1900 reads as 28/02/1900).
    static QDateTime ToDateTime(double serial, bool date1904 = false);
};
