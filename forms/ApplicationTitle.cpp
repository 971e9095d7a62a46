/*
 * Stores the application title as QCoreApplication's application name; the base title and the list
 * footer return one fixed string.
 */
#include "forms/ApplicationTitle.h"

#include <QCoreApplication>

QString BaseApplicationTitle()
{
    return QStringLiteral("ORVANE Calvorine 2019");
}

QString ApplicationTitle()
{
    return QCoreApplication::applicationName();
}

void SetApplicationTitle(const QString& title)
{
    QCoreApplication::setApplicationName(title);
}

QString ListFooterText()
{
    return BaseApplicationTitle();
}
