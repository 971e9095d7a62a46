/*
 * Builds French long text for a date by indexing fixed day and month name lists with the QDate's
 * fields.
 */
#include "shell/FrenchDate.h"

#include <QStringList>

QString FrenchLongDate(const QDate& date)
{
    // Monday is day 1 for QDate; the week starts on Sunday in this list.
    static const QStringList weekdays = {
        QStringLiteral("Dimanche"), QStringLiteral("Lundi"),    QStringLiteral("Mardi"),
        QStringLiteral("Mercredi"), QStringLiteral("Jeudi"),    QStringLiteral("Vendredi"),
        QStringLiteral("Samedi")};
    static const QStringList months = {
        QStringLiteral("Janvier"), QStringLiteral("Février"),  QStringLiteral("Mars"),
        QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
        QStringLiteral("Juillet"), QStringLiteral("Août"),     QStringLiteral("Septembre"),
        QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday). Taking it modulo 7 makes Sunday 0 and leaves
    // Monday to Saturday at 1 to 6, matching the list. For example, 4 February 2019 is a Monday: 1
    // gives "Lundi", and month 2 minus 1 gives index 1, "Février".
    return weekdays[date.dayOfWeek() % 7] + QStringLiteral(" le, ") + QString::number(date.day())
           + QLatin1Char(' ') + months[date.month() - 1] + QLatin1Char(' ')
           + QString::number(date.year());
}
