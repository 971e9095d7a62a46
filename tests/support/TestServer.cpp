/*
 * Gives the tests one MariaDB server, whose connection values come from the ORVANE_DB_*
 * environment variables or fixed defaults. The single instance registers the administration
 * connection when it is first built, and then tries to claim the server. Each method that changes
 * the server calls claim first. claim checks the server's mark once per process and ends the
 * program with code 2 if the server is refused. Schemas are loaded by running the mariadb client
 * on the files under db/, and emptyDatabase clears the tables between cases through the
 * administration connection.
 */
#include "support/TestServer.h"
#include "support/TestServerMark.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolYear.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>

#include <cstdio>
#include <cstdlib>

namespace {

// The name under which ApplyConnectionSettings registers the administration account, and which
// every SqlRunner here uses to reach it.
const QString adminConnection = QStringLiteral("TestServerAdmin");

// Ends the program with a clear refusal unless the server is the tests' own
// (TestServerMark); every change made here claims it first. Raises AppError
// when the server cannot be reached.
void claim(const QString& host, const QString& port)
{
    // Static, so once a claim succeeds no later call queries the server again. A claim that throws
    // AppError leaves it false, so the next change retries the claim.
    static bool claimed = false;
    if (claimed)
        return;
    const QString refusal = TestServerMark::Claim(SqlRunner(adminConnection), host + QLatin1Char(':') + port);
    if (!refusal.isEmpty()) {
        // Every case would meet the same server: one clear word, then stop.
        std::fprintf(stderr, "\n%s\n", refusal.toLocal8Bit().constData());
        // std::_Exit does not flush stdio buffers or run atexit handlers, so the refusal is
        // flushed first or it could be lost.
        std::fflush(stderr);
        std::_Exit(2);
    }
    claimed = true;
}

QString setting(const char* name, const QString& fallback)
{
    const QByteArray value = qgetenv(name);
    // An empty variable counts as unset: ORVANE_DB_PORT="" gives the port 3407.
    return value.isEmpty() ? fallback : QString::fromUtf8(value);
}

} // namespace

TestServer& TestServer::instance()
{
    static TestServer server;
    return server;
}

TestServer::TestServer()
    : m_host(setting("ORVANE_DB_HOST", QStringLiteral("127.0.0.1"))),
      m_port(setting("ORVANE_DB_PORT", QStringLiteral("3407"))),
      m_user(setting("ORVANE_DB_USER", QStringLiteral("orvane"))),
      m_password(setting("ORVANE_DB_PASSWORD", QStringLiteral("orvane"))),
      m_adminUser(setting("ORVANE_DB_ADMIN_USER", QStringLiteral("orvane_admin"))),
      m_adminPassword(setting("ORVANE_DB_ADMIN_PASSWORD", QStringLiteral("orvane_admin")))
{
    // Registered before the claim, because claim runs its query through this connection; the empty
    // database name selects no database.
    ApplyConnectionSettings(adminConnection, adminSettings(QString()), ConnectionUse::Fixture);
    // A server that may be a school's is refused before anything runs on it.
    try {
        // An unreachable server is tolerated here; exec, loadFile and emptyDatabase each claim
        // again and raise the AppError at that point.
        claim(m_host, m_port);
    } catch (const AppError&) {
        // Not reachable: the cases that need it say so.
    }
}

ConnectionSettings TestServer::settings(const QString& database) const
{
    return {m_host, database, m_user, m_port, m_password};
}

ConnectionSettings TestServer::adminSettings(const QString& database) const
{
    return {m_host, database, m_adminUser, m_port, m_adminPassword};
}

SqlResult TestServer::exec(const QString& sql, const QVariantList& values)
{
    claim(m_host, m_port);
    return SqlRunner(adminConnection).run(sql, values);
}

void TestServer::dropDatabase(const QString& database)
{
    exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database));
}

void TestServer::createCentralDatabase()
{
    dropDatabase(QStringLiteral("orvane"));
    exec(QStringLiteral("CREATE DATABASE `orvane`"));
    // ORVANE_SOURCE_DIR is a compile definition pasted into the literal, so the schema path is
    // fixed when the tests are built.
    loadFile(QStringLiteral("orvane"), QStringLiteral(ORVANE_SOURCE_DIR "/db/central.sql"));
}

void TestServer::createYearDatabase(const QString& code)
{
    // The year database's name is derived from the year code by YearDatabaseName, so drop, create
    // and load all use the same name.
    const QString name = YearDatabaseName(code);
    dropDatabase(name);
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(name));
    loadFile(name, QStringLiteral(ORVANE_SOURCE_DIR "/db/year.sql"));
}

QString TestServer::loadFile(const QString& database, const QString& path)
{
    claim(m_host, m_port);
    if (!QFile::exists(path))
        throw AppError(QStringLiteral("Schéma introuvable: %1").arg(path));
    QProcess client;
    client.setStandardInputFile(path);
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--host=") + m_host,
                  QStringLiteral("--port=") + m_port, QStringLiteral("--user=") + m_adminUser,
                  QStringLiteral("--password=") + m_adminPassword, database});
    // Waits at most 120000 ms. A timeout or a non-zero exit code raises AppError with the client's
    // error output; otherwise its standard output is returned.
    if (!client.waitForFinished(120000) || client.exitCode() != 0)
        throw AppError(QStringLiteral("Chargement de %1 impossible: %2")
                           .arg(path, QString::fromUtf8(client.readAllStandardError())));
    return QString::fromUtf8(client.readAllStandardOutput());
}

void TestServer::emptyDatabase(const QString& database)
{
    claim(m_host, m_port);
    SqlRunner admin(adminConnection);
    // Rows are sorted on a boolean: 0 for every other table and 1 for the two summing tables, so
    // those two are emptied last.
    const SqlResult tables = admin.run(
        QStringLiteral("SELECT table_name AS name, auto_increment AS next_id "
                       "FROM information_schema.tables "
                       "WHERE table_schema = ? AND table_type = 'BASE TABLE' "
                       // Last: deleting the rows they sum takes their amounts off them.
                       "ORDER BY table_name IN ('solde_eleve_frais', 'verse_tranche_eleve')"),
        {database});
    for (int i = 0; i < tables.size(); ++i) {
        const QString table = QStringLiteral("`%1`.`%2`").arg(database, tables.text(i, "name"));
        admin.run(QStringLiteral("DELETE FROM ") + table);
        // The counter is reset only when it has moved past 1. A table with no auto-increment gives
        // NULL, which converts to 0 and is skipped.
        if (tables.value(i, "next_id").toLongLong() > 1)
            admin.run(QStringLiteral("ALTER TABLE %1 AUTO_INCREMENT = 1").arg(table));
    }
}
