#pragma once

#include <QString>
#include <QStringList>

// Sets each listed student's en_regle from the good-standing test
// (TCEleve::IsEnRegle), both ways: "1" when he owes nothing, "0" otherwise.
// Runs inside the caller's transaction, so the test sees what it wrote; a
// handful of updates whatever the number of students.
void SetStandingsFromTest(const QStringList& matricules, const QString& annee);
