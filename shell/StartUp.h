#pragma once

#include "data/ConnectionSettings.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the central list of school years.
struct SchoolYearRow {
    QString code;
    bool active = false;
};

// The database side of the program's start-up and of the choice of a school
// year: the connections to the central and year databases and the reads of the
// central list of years. Failures raise AppError with the server's text.
class StartUp {
public:
    // Points the central connection at the server and the database named in
    // the settings, then connects and disconnects as a test.
    static void ConnectCentral(const ConnectionSettings& settings);
    // The same for the year connection and the database of a school year.
    static void ConnectYear(const ConnectionSettings& server, const QString& yearCode);

    static int CountYears();
    static int CountActiveYears();
    // The code of the row marked active (the first one met).
    static QString ActiveYear();
    // Every year, by code, for the login form's list.
    static QList<SchoolYearRow> ListYears();
    // The year of that code, when exactly one row has it.
    static std::optional<SchoolYearRow> FindYear(const QString& code);
};
