#pragma once

#include "data/ConnectionSettings.h"

#include <QString>
#include <QVariantList>

// The private MariaDB server that tools/db-server.sh started for this test run.
// It builds the central and year databases from db/ and empties them between cases.
class TestServer {
public:
    static TestServer& instance();

    // Connection values of the test account (ORVANE_DB_* settings, else the script's defaults).
    ConnectionSettings settings(const QString& database) const;

    // Drops and creates a database, then loads the schema files into it.
    void createCentralDatabase();
    void createYearDatabase(const QString& code);

    // Deletes every row of every table of a database, auto-increments back to 1.
    void emptyDatabase(const QString& database);

    // Drops a database when it exists.
    void dropDatabase(const QString& database);

    // Runs a statement on the administration connection (no database selected).
    void exec(const QString& sql, const QVariantList& values = {});

    // Loads a file of statements into a database with the server's client.
    void loadFile(const QString& database, const QString& path);

private:
    TestServer();

    QString m_host;
    QString m_port;
    QString m_user;
    QString m_password;
};
