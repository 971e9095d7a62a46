#pragma once

#include <QDate>
#include <QString>

// A date as French long text: "Lundi le, 4 Février 2019".
QString FrenchLongDate(const QDate& date);
