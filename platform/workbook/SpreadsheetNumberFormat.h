#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// What a cell's number format makes of its number: both workbook readers
// read a number shown as a date as a date, whatever the file's format.
class SpreadsheetNumberFormat {
public:
    // A time format shows the time of day, to the second or the minute; an
    // elapsed one ([h]:mm) a duration, which may pass a day.
    enum class Kind { Number, Date, DateTime, Time, TimeToTheMinute, Elapsed };

    // The formats every workbook knows by number, without storing them.
    static Kind OfBuiltIn(int id);
    // A format shows a date when its first section has day, month or year
    // codes outside quoted text, escaped characters and bracketed options; a
    // time when it has hours or seconds, to the minute without seconds; a
    // duration when it has an elapsed [h], [m] or [s].
    static Kind OfCode(const QString& code);
    // The kind of each cell format, by the number format it names (codes
    // by number, else a built-in one): each number format is analysed once,
    // however many cell formats name it.
    static QList<Kind> OfCellFormats(const QList<int>& formatIds, const QHash<int, QString>& codes);

    // The cell's value: a QDate, QDateTime or QTime for a number its format
    // shows as one, the number itself otherwise. A time format shows the time
    // of day whatever the date the number holds (to the minute when it shows
    // no seconds); a duration reads as a time only within a day.
    static QVariant Value(double number, Kind kind, bool date1904);
};
