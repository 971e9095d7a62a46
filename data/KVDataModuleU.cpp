#include "data/KVDataModuleU.h"
#include "data/SchemaWrites.h"
#include "data/ServerWaits.h"
#include "data/WritesOutsideSaves.h"
#include "data/ServerRequirement.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlTransaction.h"
#include "platform/sql/WriteWall.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QUuid>

#include <utility>

TKVDataModule* KVDataModule = nullptr;

namespace {

const QString driverName = QStringLiteral("QMYSQL");

// A server that does not answer must not freeze the program: connecting
// gives up after 10 seconds, and waiting for an answer (or for the server to
// take a request) after the reply wait.
QString connectOptions()
{
    return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1")
        .arg(ReplySeconds());
}

// Every connection works at READ COMMITTED, whatever the server's default is.
// Derived tables are never split per row of the outer query ("lateral"): the
// server (seen on 10.11) may drop a split derived table's own conditions when
// it runs a prepared statement again after the tables changed, and our
// statements are prepared once and run many times. A balance list then summed
// every fee's payments under one fee. A row another workstation holds is
// waited for a few seconds, not the server's default of nearly a minute, while
// the cashier looks at a frozen window. A transaction whose workstation
// stops talking in the middle (cable pulled, machine frozen or switched off)
// is ended by the server after a minute of silence, with its locks: left to
// wait_timeout (hours), it would keep the student's record from every other
// cashier all that time. No save of ours idles inside its transaction: what
// it asks the user, it asks before beginning, and a long save sends its
// statements one after the other. Reopening a connection runs them all again.
QStringList sessionStatements()
{
    return {
        QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"),
        QStringLiteral("SET SESSION optimizer_switch = 'split_materialized=off'"),
        QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(LockWaitSeconds()),
        QStringLiteral("SET SESSION idle_transaction_timeout = %1").arg(IdleTransactionSeconds()),
    };
}

// The rule each connection's server meets before any statement of ours runs
// on it: on another server the session settings above would already fail
// with an error that tells the user nothing.
void programRule(const QString& serverVersion)
{
    ServerRequirement::Check(serverVersion);
}

SqlRunner::ServerCheck& serverRule()
{
    static SqlRunner::ServerCheck rule = programRule;
    return rule;
}

// Points a connection at a server, with the program's connect options.
void setConnectionValues(QSqlDatabase& db, const ConnectionSettings& settings)
{
    db.setHostName(settings.server);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPort(settings.port.toInt());
    db.setPassword(settings.password);
    db.setConnectOptions(connectOptions());
}

} // namespace

void ApplyConnectionSettings(const QString& connectionName, const ConnectionSettings& settings,
                             ConnectionUse use)
{
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(driverName, connectionName);
    db.close();
    setConnectionValues(db, settings);
    SqlRunner::SetServerCheck(connectionName, serverRule());
    SqlRunner::SetSessionSetup(connectionName, sessionStatements());
    WriteWall::Close(connectionName);
    WriteWall::Guard(connectionName, use == ConnectionUse::Program);
    // A statement calling a stored function that writes is a write.
    WriteWall::KnowWritingFunctions(SchemaWrites::Year().WritingFunctions());
    WritesOutsideSaves::Define();
}

void SetServerVersionCheck(SqlRunner::ServerCheck check)
{
    serverRule() = check ? std::move(check) : SqlRunner::ServerCheck(programRule);
}

TKVDataModule::TKVDataModule(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("KVDataModule"));
}

TKVDataModule::~TKVDataModule()
{
    RollbackTransaction();
    for (const QString& name : {KVSQLConnection, KVKorvalinSQLConnection}) {
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
}

void TKVDataModule::ConfigureYearConnection(const ConnectionSettings& settings)
{
    configure(KVSQLConnection, settings);
}

void TKVDataModule::ConfigureCentralConnection(const ConnectionSettings& settings)
{
    configure(KVKorvalinSQLConnection, settings);
}

void TKVDataModule::configure(const QString& connectionName, const ConnectionSettings& settings)
{
    // Pointing the year connection elsewhere would silently drop the open work.
    if (connectionName == KVSQLConnection && m_transactionOpen)
        throw AppError(QStringLiteral("Une transaction est en cours sur la base de l'année."));
    ApplyConnectionSettings(connectionName, settings);
}

void TKVDataModule::StartTransaction()
{
    // A second BEGIN on the server would silently commit the first one.
    if (m_transactionOpen)
        throw AppError(QStringLiteral("Une transaction est déjà en cours."));
    SqlTransaction::Begin(KVSQLConnection);
    m_transactionOpen = true;
    m_commitChecks.clear();
}

void TKVDataModule::CheckBeforeCommit(std::function<void()> check)
{
    m_commitChecks.push_back(std::move(check));
}

void TKVDataModule::CommitTransaction()
{
    if (!m_transactionOpen)
        throw AppError(QStringLiteral("Aucune transaction n'est en cours."));
    // On failure the transaction stays open so that the caller's handler rolls it back.
    const std::vector<std::function<void()>> checks = std::exchange(m_commitChecks, {});
    for (const auto& check : checks)
        check();
    SqlTransaction::Commit(KVSQLConnection);
    m_transactionOpen = false;
}

void TKVDataModule::NoteCommittedByServer()
{
    m_transactionOpen = false;
    m_commitChecks.clear();
    WriteWall::Close(KVSQLConnection);
}

void TKVDataModule::RollbackTransaction()
{
    if (!m_transactionOpen)
        return;
    m_transactionOpen = false;
    m_commitChecks.clear();
    SqlTransaction::Rollback(KVSQLConnection);
}

void TKVDataModule::CloseAllDataSet()
{
    for (SqlDataSet* dataSet : {&SQLQuery1, &SQLQuery2, &SQLQuery3, &SQLQuery4,
                                &ClientDataSetDonnees1, &ClientDataSetDonnees2})
        dataSet->close();
}

void TKVDataModule::CloseKorvalinConnection()
{
    KorvalinClientDataSetDonnee.close();
    KorvalinSQLQuery.close();
}

void TKVDataModule::CloseYearSession()
{
    RollbackTransaction();
    CloseAllDataSet();
    ClientDataSetDonnees3.close();
    if (QSqlDatabase::contains(KVSQLConnection))
        QSqlDatabase::database(KVSQLConnection, false).close();
}

void TKVDataModule::cleanComponentByName(const QString& componentName, bool free)
{
    for (QObject* child : children()) {
        if (child->objectName().compare(componentName, Qt::CaseInsensitive) != 0)
            continue;
        if (free) {
            delete child;
        } else {
            const int suffix = int(QRandomGenerator::global()->bounded(1000000));
            child->setObjectName(componentName + QString::number(suffix));
        }
        return;
    }
}

bool TestConnection(const QString& database, const QString& userName, const QString& password,
                    const QString& server, const QString& port)
{
    const QString name = QStringLiteral("TestConnection-") + QUuid::createUuid().toString();
    bool accepted = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverName, name);
        setConnectionValues(db, ConnectionSettings{server, database, userName, port, password});
        accepted = db.open();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return accepted;
}

QDateTime GetServerDateTime()
{
    if (!KVDataModule)
        throw AppError(QStringLiteral("Impossible de renvoyer l'heure du serveur."));
    const SqlResult result =
        KVDataModule->Central().run(QStringLiteral("SELECT NOW() AS date_time_now"));
    if (result.isEmpty())
        throw AppError(QStringLiteral("Impossible de renvoyer l'heure du serveur."));
    if (result.size() > 1)
        throw AppError(QStringLiteral("Impossible de renvoyer un résultat unique."));
    return result.value(QStringLiteral("date_time_now")).toDateTime();
}

#include "moc_KVDataModuleU.cpp"
