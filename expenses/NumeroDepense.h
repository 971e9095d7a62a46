#pragma once

#include <QDate>
#include <QString>

// The expense number proposed to the user: the calendar year of the
// workstation's date, "/", and one more than the highest expense id
// (2019/15). The sequence follows the ids, so it never restarts with a new
// year; the unique key on the number is what keeps two expenses apart.

// The highest expense id of the year database, 0 when it has none.
int getHishestDepenseID();

void GenerateNumeroDepense(QString& numero, const QDate& today = QDate::currentDate());
