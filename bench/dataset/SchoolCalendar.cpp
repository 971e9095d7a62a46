/*
 * Lists the working days from the year code and turns a day index and a minute count into a
 * moment.
 */
#include "dataset/SchoolCalendar.h"

namespace {

bool christmasBreak(const QDate& day)
{
    return (day.month() == 12 && day.day() > 20) || (day.month() == 1 && day.day() < 3);
}

} // namespace

SchoolCalendar::SchoolCalendar(const QString& yearCode)
{
    const int firstYear = yearCode.left(4).toInt();
    // From 1 September of the code's first four digits to 30 June, weekends and 21 December to 2
    // January dropped.
    for (QDate day(firstYear, 9, 1); day <= QDate(firstYear + 1, 6, 30); day = day.addDays(1)) {
        if (day.dayOfWeek() <= 5 && !christmasBreak(day))
            m_days.append(day);
    }
}

QDateTime SchoolCalendar::at(int dayIndex, int minuteOfDay) const
{
    return QDateTime(m_days[dayIndex], QTime(minuteOfDay / 60, minuteOfDay % 60));
}
