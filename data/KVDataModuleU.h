#pragma once

#include "data/ConnectionSettings.h"
#include "platform/sql/SqlDataSet.h"
#include "platform/sql/SqlRunner.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// Holds the program's two connections and its one write transaction.
//
// The year connection carries every query of the chosen school year and every
// transaction, so reads made while a form holds the transaction see the rows it
// has written but not committed. The central connection serves the list of
// school years and the server clock.
class TKVDataModule : public QObject {
    Q_OBJECT
public:
    static inline const QString KVSQLConnection = QStringLiteral("KVCONNECTION");
    static inline const QString KVKorvalinSQLConnection = QStringLiteral("KVKORVALINCONNECTION");

    explicit TKVDataModule(QObject* parent = nullptr);
    ~TKVDataModule() override;

    // Points a connection at a server and database; it opens on first use.
    void ConfigureYearConnection(const ConnectionSettings& settings);
    void ConfigureCentralConnection(const ConnectionSettings& settings);

    // Statement runners on each connection.
    SqlRunner Year() const { return SqlRunner(KVSQLConnection); }
    SqlRunner Central() const { return SqlRunner(KVKorvalinSQLConnection); }

    // The one write transaction, always on the year connection.
    void StartTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return m_transactionOpen; }
    // A check that a save's door leaves to run on what the save wrote, once
    // it has written it and just before its commit: the rule of a state the
    // writes must leave (every right still held). Raising, it fails the
    // commit, and the caller rolls the save back. Dropped when the
    // transaction ends, either way.
    void CheckBeforeCommit(std::function<void()> check);
    // The server committed the transaction itself (a stored procedure that
    // ends it): nothing is left to commit or roll back.
    void NoteCommittedByServer();

    // Closes the shared datasets of the year connection (not the third pipeline,
    // not the central ones); connections stay as they are.
    void CloseAllDataSet();
    // Closes the central shared datasets.
    void CloseKorvalinConnection();
    // Ends this workstation's session on the year (its datasets closed): a
    // year the program may not open is left free for the server's tools. The
    // next statement opens a new session.
    void CloseYearSession();

    // Frees, or renames out of the way, the child component carrying a name
    // (compared without regard to letter case).
    void cleanComponentByName(const QString& componentName, bool free);

    // Shared datasets on the year connection.
    SqlDataSet SQLQuery1{QStringLiteral("SQLQuery1"), KVSQLConnection};
    SqlDataSet SQLQuery2{QStringLiteral("SQLQuery2"), KVSQLConnection};
    SqlDataSet SQLQuery3{QStringLiteral("SQLQuery3"), KVSQLConnection};
    SqlDataSet SQLQuery4{QStringLiteral("SQLQuery4"), KVSQLConnection};
    SqlDataSet ClientDataSetDonnees1{QStringLiteral("ClientDataSetDonnees1"), KVSQLConnection};
    SqlDataSet ClientDataSetDonnees2{QStringLiteral("ClientDataSetDonnees2"), KVSQLConnection};
    SqlDataSet ClientDataSetDonnees3{QStringLiteral("ClientDataSetDonnees3"), KVSQLConnection};
    // Shared datasets on the central connection.
    SqlDataSet KorvalinClientDataSetDonnee{QStringLiteral("KorvalinClientDataSetDonnee"),
                                           KVKorvalinSQLConnection};
    SqlDataSet KorvalinSQLQuery{QStringLiteral("KorvalinSQLQuery"), KVKorvalinSQLConnection};

private:
    void configure(const QString& connectionName, const ConnectionSettings& settings);

    bool m_transactionOpen = false;
    std::vector<std::function<void()>> m_commitChecks;
};

// The data module of the running program (created at start-up, or by a test).
extern TKVDataModule* KVDataModule;

// Whether a server accepts a set of connection values. Tries them on a
// temporary connection, never raises, and leaves no connection behind.
bool TestConnection(const QString& database, const QString& userName, const QString& password,
                    const QString& server, const QString& port);

// The database server's current date and time, read on the central connection.
QDateTime GetServerDateTime();

// Whose statements a connection carries. The program's writes each pass a
// save's door (WriteWall); a test's or a benchmark's own connection loads
// and reads rows around the program's work, and needs none.
enum class ConnectionUse { Program, Fixture };

// Opens a connection configured by the program (used by the runners on first use).
// The server must be one the program runs on (ServerRequirement), or the
// connection is refused with UnsupportedServer before anything runs on it.
void ApplyConnectionSettings(const QString& connectionName, const ConnectionSettings& settings,
                             ConnectionUse use = ConnectionUse::Program);

// The check of the server applied to connections configured from now on:
// ServerRequirement::Check, or none given; a test may demand more of the
// server to see the refusal through a real connection.
void SetServerVersionCheck(SqlRunner::ServerCheck check);
