#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The working days of a school year: Monday to Friday from the first of
// September to the end of June, without the Christmas break. Cashiers work
// from half past seven; moments are whole minutes, as receipts keep them.
class SchoolCalendar {
public:
    explicit SchoolCalendar(const QString& yearCode);

    int dayCount() const { return int(m_days.size()); }
    const QDate& day(int index) const { return m_days[index]; }
    const QDate& first() const { return m_days.first(); }
    const QDate& last() const { return m_days.last(); }
    // The moment a number of minutes after midnight of a working day.
    QDateTime at(int dayIndex, int minuteOfDay) const;

private:
    QList<QDate> m_days;
};
