#pragma once

#include "data/ConnectionSettings.h"
#include "platform/sql/SqlResult.h"

#include <QString>
#include <QVariantList>

// The private MariaDB server that tools/db-server.sh started for this test run.
// It builds the central and year databases from db/ and empties them between
// cases with an administration account of its own: the program's account
// holds only what the program needs, as on a school's server.
class TestServer {
public:
    static TestServer& instance();

    // Connection values of the program's account (ORVANE_DB_* settings, else the script's defaults).
    ConnectionSettings settings(const QString& database) const;
    // Those of the administration account (ORVANE_DB_ADMIN_USER, ORVANE_DB_ADMIN_PASSWORD).
    ConnectionSettings adminSettings(const QString& database) const;

    // Drops and creates a database, then loads the schema files into it.
    void createCentralDatabase();
    void createYearDatabase(const QString& code);

    // Deletes every row of every table of a database, auto-increments back to 1.
    void emptyDatabase(const QString& database);

    // Drops a database when it exists.
    void dropDatabase(const QString& database);

    // Runs a statement on the administration connection (no database selected).
    SqlResult exec(const QString& sql, const QVariantList& values = {});

    // Loads a file of statements into a database with the server's client;
    // gives what the client printed (the results of its queries).
    QString loadFile(const QString& database, const QString& path);

private:
    TestServer();

    QString m_host;
    QString m_port;
    QString m_user;
    QString m_password;
    QString m_adminUser;
    QString m_adminPassword;
};
