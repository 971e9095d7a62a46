#include "platform/sql/SqlRunner.h"
#include "platform/sql/ComposedTexts.h"

#include "platform/sql/AppError.h"
#include "platform/sql/NamedPlaceholders.h"
#include "platform/sql/NativeStatement.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/ServerWait.h"
#include "platform/sql/SessionRenewal.h"
#include "platform/sql/StatementsSent.h"
#include "platform/sql/WriteWall.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringList>

#include <mysql.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <memory>
#include <thread>

namespace {

// The driver reads a prepared statement's error as Latin-1 although the
// server writes it in UTF-8 ("reÃ§us" for "reçus"): text whose characters
// are all bytes that make valid UTF-8 is read again as UTF-8. A text already
// read right holds a character beyond Latin-1 or a lone accented byte, which
// is no valid UTF-8, and is kept.
QString readAsUtf8(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool beyondAscii = false;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return text;
        beyondAscii = beyondAscii || c.unicode() > 0x7F;
        bytes.append(char(c.unicode()));
    }
    if (!beyondAscii)
        return text;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? text : decoded;
}

QString errorText(const QSqlError& error)
{
    const QString database = error.databaseText().trimmed();
    return readAsUtf8(database.isEmpty() ? error.text().trimmed() : database);
}

std::optional<int> serverCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && code != 0 ? std::optional<int>(code) : std::nullopt;
}

AppError failure(const QSqlError& error)
{
    return SqlRunner::Failure(error);
}

QString hostPort(const QSqlDatabase& db)
{
    return db.hostName() + QLatin1Char(':') + QString::number(db.port());
}

constexpr qint64 lostAtOnceMs = SqlRunner::SilentServerMs;

// A connection that could not be opened: a server that cannot be reached is
// said so, with the address tried; one that took the connection and then kept
// silent past the time-out does not answer.
AppError connectingFailure(const QSqlDatabase& db, const QElapsedTimer& waited)
{
    const QSqlError error = db.lastError();
    const std::optional<int> code = serverCode(error);
    if (code && ServerErrorText::IsUnreachable(*code) && waited.hasExpired(lostAtOnceMs))
        return AppError(ServerErrorText::NotAnswering(hostPort(db)), code);
    return AppError(ServerErrorText::ForConnecting(code.value_or(0), errorText(error), hostPort(db)), code);
}

std::atomic<qint64>& statementsSent()
{
    static std::atomic<qint64> sent{0};
    return sent;
}

SqlRunner::StatementObserver& statementObserver()
{
    static SqlRunner::StatementObserver observer;
    return observer;
}

QHash<QString, QStringList>& sessionSetups()
{
    static QHash<QString, QStringList> setups;
    return setups;
}

QHash<QString, SqlRunner::ServerCheck>& serverChecks()
{
    static QHash<QString, SqlRunner::ServerCheck> checks;
    return checks;
}

// What the server says it is, read before anything else runs on the session.
QString serverVersion(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT VERSION()")))
        throw failure(query.lastError());
    return query.next() ? query.value(0).toString() : QString();
}

// ---- statements kept prepared, per connection and statement text.
//
// Preparing costs the server a round trip (and closing another packet), and a
// payment runs the same dozen statements every time: each connection keeps its
// statements prepared and only binds and executes them again. A prepared
// statement belongs to one server session, so the cache of a connection is
// dropped whenever that session may have ended: the connection reconfigured,
// closed and opened again, or its driver gone. Connections are used from the
// thread that made them, as Qt requires, so the cache needs no lock.

// Statements of one connection kept at most; beyond, the cache starts afresh
// (texts built for lists of varying length must not pile up on the server).
constexpr int cachedStatementsPerConnection = 200;

// A statement as the server holds it, with the names of its placeholders
// when it was written with names.
struct PreparedStatement {
    std::unique_ptr<NativeStatement> statement;
    QStringList names;
};

struct StatementCache {
    QPointer<QSqlDriver> driver;
    const void* handle = nullptr;  // the client library's session handle when filled
    QHash<QString, std::shared_ptr<PreparedStatement>> queries;
};

QHash<QString, StatementCache>& statementCaches()
{
    static QHash<QString, StatementCache> caches;
    return caches;
}

void dropStatements(const QString& connection)
{
    // Taken out first: destroying the queries may run code that looks at the caches.
    const StatementCache dropped = statementCaches().take(connection);
    Q_UNUSED(dropped);
}

const void* sessionHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || !handle.constData())
        return nullptr;
    return *static_cast<const void* const*>(handle.constData());
}

// The cache of an open connection, emptied when it was filled on another
// session than the connection's current one.
StatementCache& cacheFor(const QString& connection, const QSqlDatabase& db)
{
    QSqlDriver* driver = db.driver();
    const void* handle = sessionHandle(db);
    auto it = statementCaches().find(connection);
    if (it != statementCaches().end() && (it->driver != driver || it->handle != handle)) {
        dropStatements(connection);
        it = statementCaches().end();
    }
    if (it == statementCaches().end()) {
        it = statementCaches().insert(connection, StatementCache{driver, handle, {}});
        // The queries must not outlive their driver; a driver is watched once,
        // however often its connection reopens.
        static const char* const watched = "orvaneStatementsWatched";
        if (!driver->property(watched).toBool()) {
            driver->setProperty(watched, true);
            QObject::connect(driver, &QObject::destroyed, [connection] {
                auto found = statementCaches().find(connection);
                if (found != statementCaches().end() && found->driver.isNull())
                    dropStatements(connection);
            });
        }
    }
    return *it;
}

// ---- sessions: opened with their settings, checked after a while unused,
// reopened when the server ended them.
//
// A session the server ended (restarted, killed, idle past its wait_timeout)
// is reopened with its session settings when it is found gone before a
// statement is sent (outside a transaction), and the statement goes on unseen
// by the user. Once sent, only a read is sent again: a write whose reply was
// lost may be done on the server (see onLiveSession). Inside a transaction
// the server has rolled the work back: the statement fails with the French
// message that nothing was saved, and the connection is reopened by the next
// action. The driver's own reconnection stays off: it would drop the session
// settings and a transaction unseen, and send a write again.

// When each connection last spoke to its server.
QHash<QString, QElapsedTimer>& lastExchanges()
{
    static QHash<QString, QElapsedTimer> exchanges;
    return exchanges;
}

// A connection unused this long is asked whether its session still lives
// before its next statement (one round trip): the server may have been
// restarted, or ended the session past its wait_timeout, and a statement is
// better not sent on a session already gone.
constexpr qint64 idleBeforeCheckMs = 2000;

st_mysql* sessionOf(const QSqlDatabase& db)
{
    return static_cast<st_mysql*>(const_cast<void*>(sessionHandle(db)));
}

// A session as the server knows it: its id (the server's thread), and since
// when it lives, so that an id the server gave again after a restart is never
// taken for it.
struct ServerSession {
    unsigned long id = 0;
    QElapsedTimer opened;
};

QHash<QString, ServerSession>& openSessions()
{
    static QHash<QString, ServerSession> sessions;
    return sessions;
}

// The sessions each connection lost while the server may still run them:
// a statement whose reply never came goes on there until it ends, its
// commit included.
QHash<QString, QList<ServerSession>>& lostSessions()
{
    static QHash<QString, QList<ServerSession>> sessions;
    return sessions;
}

void noteOpened(const QString& name, const QSqlDatabase& db)
{
    if (st_mysql* session = sessionOf(db)) {
        ServerSession opened{mysql_thread_id(session), {}};
        opened.opened.start();
        openSessions().insert(name, opened);
    }
}

void noteLost(const QString& name)
{
    const auto open = openSessions().find(name);
    if (open == openSessions().end())
        return;
    // A few at most: the oldest ones have long ended by themselves.
    constexpr int keptAtMost = 8;
    QList<ServerSession>& lost = lostSessions()[name];
    lost.append(*open);
    if (lost.size() > keptAtMost)
        lost.removeFirst();
    openSessions().erase(open);
}

// No statement of ours loads a file of this machine into the tables: should
// a server ask the client for one (LOAD DATA LOCAL INFILE), whoever holds the
// program's account could fill the school's tables with any file the
// workstation can read. The driver offers no such connect option, so the
// client library is told on each new session, before its first statement.
void refuseLocalFiles(const QSqlDatabase& db)
{
    const unsigned int off = 0;
    if (st_mysql* session = sessionOf(db))
        mysql_options(session, MYSQL_OPT_LOCAL_INFILE, &off);
}

QSqlDatabase openConnection(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid())
        throw AppError(QStringLiteral("Connexion inconnue: %1").arg(name));
    if (db.isOpen())
        return db;
    // A new session: the statements prepared on the previous one are gone.
    dropStatements(name);
    QElapsedTimer connecting;
    connecting.start();
    if (!db.open())
        throw connectingFailure(db, connecting);
    refuseLocalFiles(db);
    noteOpened(name, db);
    // The wall reads statements as this server does (its executable comments).
    if (const void* handle = sessionHandle(db))
        WriteWall::KnowServer(name, mysql_get_server_version(static_cast<MYSQL*>(const_cast<void*>(handle))));
    if (const SqlRunner::ServerCheck check = serverChecks().value(name)) {
        try {
            check(serverVersion(db));
        } catch (...) {
            // A refused server keeps no session: the next use asks again.
            db.close();
            throw;
        }
    }
    for (const QString& statement : sessionSetups().value(name)) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            const AppError error = failure(query.lastError());
            db.close();
            throw error;
        }
    }
    lastExchanges()[name].start();
    return db;
}

// Whether the session holds a transaction, as the server said in its last
// answer: then a lost session took the transaction's work with it.
bool inTransaction(const QSqlDatabase& db)
{
    const st_mysql* session = sessionOf(db);
    return session && (session->server_status & SERVER_STATUS_IN_TRANS);
}

// Closes a connection whose session the server ended; its next use opens it again.
void closeLost(const QString& name)
{
    noteLost(name);
    dropStatements(name);
    QSqlDatabase::database(name, false).close();
}

QSqlDatabase reopen(const QString& name)
{
    closeLost(name);
    return openConnection(name);
}

// Whether the server ended the session while it sat unused: between two
// statements nothing may arrive on it, so anything to read (the server's
// farewell, or the end of the stream) says it is gone. Asked without waiting
// before each statement, so that a statement is never sent on a session
// already gone: sent there, its fate could not be told.
bool foundDead(const QSqlDatabase& db)
{
    st_mysql* session = sessionOf(db);
    if (!session)
        return false;
    pollfd socket{int(mysql_get_socket(session)), POLLIN, 0};
    return ::poll(&socket, 1, 0) > 0 && (socket.revents & (POLLIN | POLLHUP | POLLERR));
}

AppError notAnsweringCheck(const QSqlDatabase& db)
{
    return AppError(ServerErrorText::NotAnswering(hostPort(db)), 2013);
}

// The connection open, its session checked when it sat unused a while
// outside a transaction, and reopened when it is found gone. A check that
// waited for a silent server ends the work: reopening would wait again.
QSqlDatabase liveConnection(const QString& name, const QElapsedTimer& waited)
{
    QSqlDatabase db = openConnection(name);
    QElapsedTimer& lastExchange = lastExchanges()[name];
    const bool idle = !lastExchange.isValid() || lastExchange.hasExpired(idleBeforeCheckMs);
    lastExchange.start();
    if (inTransaction(db))
        return db;
    if (foundDead(db))
        return reopen(name);
    if (idle && mysql_ping(sessionOf(db)) != 0) {
        if (waited.hasExpired(lostAtOnceMs)) {
            const AppError silent = notAnsweringCheck(db);
            closeLost(name);
            throw silent;
        }
        return reopen(name);
    }
    return db;
}

// A server that kept silent past the client's time-out. What it did with
// the statement is unknown: a write outside a transaction may be done.
AppError notAnswering(const QSqlDatabase& db, const AppError& lost, bool mayBeDone)
{
    const QString sentence = mayBeDone ? ServerErrorText::Silent(hostPort(db))
                                             + QStringLiteral(" L'opération a peut-être été enregistrée. ")
                                             + ServerErrorText::CheckBeforeRedoing()
                                       : ServerErrorText::NotAnswering(hostPort(db));
    return ServerErrorText::LostConnectionRestated(lost, sentence);
}

// A write whose reply was lost: the server may have done it.
AppError replyLost(const AppError& lost)
{
    return ServerErrorText::LostConnectionRestated(lost, ServerErrorText::ReplyLost());
}

// Whether a statement only reads: sent again, it changes nothing.
bool onlyReads(const QString& sql)
{
    return WriteWall::Reads(sql);
}

// Whether the client library found the session gone before the statement
// left (its sending failed, or the server's farewell was waiting): the
// server never saw it.
bool neverReached(const AppError& lost)
{
    constexpr int goneBeforeSending = 2006;
    constexpr int endedWhileIdle = 4031;
    return lost.serverCode() == goneBeforeSending || lost.serverCode() == endedWhileIdle;
}

// Runs work on the connection. A session found gone before the work was sent
// has held nothing of ours: it is reopened with its settings and the work
// runs again, once. So is a lost read. A write whose reply was lost is not
// sent again: outside a transaction the server may have done it, and the
// user is told to check; inside one the server rolled the work back, and the
// failure goes to the caller, which rolls back and tells the user. A server
// that kept silent past the time-out is told as such, and nothing more is
// tried. Either way a lost connection is closed, and its next use opens it
// again. Whether sql only reads is asked only then, not on every statement.
template <typename Work>
auto onLiveSession(const QString& name, const QString& sql, Work work)
{
    QElapsedTimer waited;
    waited.start();
    QSqlDatabase db = liveConnection(name, waited);
    const bool heldWork = inTransaction(db);
    try {
        return work(db);
    } catch (const AppError& error) {
        if (!ServerErrorText::IsConnectionLost(error))
            throw;
        closeLost(name);
        const bool reads = onlyReads(sql);
        if (waited.hasExpired(lostAtOnceMs))
            throw notAnswering(db, error, !reads && !heldWork);
        if (heldWork)
            throw;
        if (!reads && !neverReached(error))
            throw replyLost(error);
    }
    db = openConnection(name);
    try {
        return work(db);
    } catch (const AppError& error) {
        if (!ServerErrorText::IsConnectionLost(error))
            throw;
        closeLost(name);
        const bool reads = onlyReads(sql);
        if (waited.hasExpired(lostAtOnceMs))
            throw notAnswering(db, error, !reads);
        throw reads ? error : replyLost(error);
    }
}

std::shared_ptr<PreparedStatement> prepared(const QSqlDatabase& db, const QString& sql, bool named)
{
    auto session = static_cast<st_mysql*>(const_cast<void*>(sessionHandle(db)));
    if (!session)
        throw AppError(QStringLiteral("Connexion sans session MariaDB : %1").arg(db.connectionName()));
    auto prepared = std::make_shared<PreparedStatement>();
    if (named) {
        NamedPlaceholders parsed = NamedPlaceholders::Parse(sql);
        prepared->statement = std::make_unique<NativeStatement>(session, parsed.positionalSql);
        prepared->names = std::move(parsed.names);
    } else {
        prepared->statement = std::make_unique<NativeStatement>(session, sql);
    }
    return prepared;
}

// Every statement is prepared, values or not: the connection accepts several
// statements in one text (the driver always asks for it), and a prepared
// statement is refused unless it is exactly one. Values by name are put in
// the order of the placeholders (a name not given binds NULL).
SqlResult executeOn(QSqlDatabase& db, const QString& connection, const QString& sql, const QVariantList& values,
                    const QVariantMap* named)
{
    StatementCache& cache = cacheFor(connection, db);
    std::shared_ptr<PreparedStatement> statement = cache.queries.value(sql);
    if (!statement) {
        statement = prepared(db, sql, named != nullptr);
        if (cache.queries.size() >= cachedStatementsPerConnection)
            cache.queries.clear();
        cache.queries.insert(sql, statement);
    }
    QVariantList bound = values;
    if (named) {
        for (const QString& name : statement->names)
            bound.append(named->value(name));
    }
    if (bound.size() != statement->statement->parameterCount()) {
        // Given another number of values than it takes, a statement is run
        // as a fresh one, so that the server refuses it as it always did
        // instead of taking the previous run's values.
        statement = prepared(db, sql, named != nullptr);
    }
    ComposedTexts::Compose(bound);
    try {
        return statement->statement->execute(bound);
    } catch (...) {
        // A failed statement is prepared again next time: whatever state the
        // failure left it in is not reused.
        auto& queries = statementCaches()[connection].queries;
        if (queries.value(sql) == statement)
            queries.remove(sql);
        throw;
    }
}

SqlResult execute(const QString& connection, const QString& sql, const QVariantList& values,
                  const QVariantMap* named)
{
    return onLiveSession(connection, sql,
                         [&](QSqlDatabase& db) { return executeOn(db, connection, sql, values, named); });
}

} // namespace

SqlRunner::SqlRunner(QString connectionName) : m_connectionName(std::move(connectionName)) {}

SqlResult SqlRunner::run(const QString& sql, const QVariantList& values) const
{
    WriteWall::Check(m_connectionName, sql);
    const ServerWait waiting;
    ++statementsSent();
    if (statementObserver())
        statementObserver()(sql, values, {});
    return execute(m_connectionName, sql, values, nullptr);
}

SqlResult SqlRunner::run(const QString& sql, const QVariantMap& values) const
{
    WriteWall::Check(m_connectionName, sql);
    const ServerWait waiting;
    ++statementsSent();
    if (statementObserver())
        statementObserver()(sql, {}, values);
    return execute(m_connectionName, sql, {}, &values);
}

void SqlRunner::insertRows(const QString& head, const QString& rowPattern, const QList<QVariantList>& rows,
                           int batchRows) const
{
    const int batch = batchRows > 0 ? batchRows : int(rows.size());
    for (int first = 0; first < rows.size(); first += batch) {
        const int count = std::min(batch, int(rows.size()) - first);
        QStringList patterns;
        QVariantList values;
        for (int i = first; i < first + count; ++i) {
            patterns.append(rowPattern);
            values.append(rows[i]);
        }
        run(head + patterns.join(QStringLiteral(", ")), values);
    }
}

// Every failure comes out French first (see ServerErrorText).
AppError SqlRunner::Failure(const QSqlError& error)
{
    const std::optional<int> code = serverCode(error);
    return AppError(ServerErrorText::ForStatement(code.value_or(0), errorText(error)), code);
}

QString SqlRunner::HostPort(const QString& connectionName)
{
    return hostPort(QSqlDatabase::database(connectionName, false));
}

QDateTime SqlRunner::LastSentAt(const QString& connectionName)
{
    const QElapsedTimer sent = lastExchanges().value(connectionName);
    if (!sent.isValid())
        return {};
    return QDateTime::currentDateTime().addMSecs(-sent.elapsed());
}

int SqlRunner::CachedStatementCount(const QString& connectionName)
{
    return int(statementCaches().value(connectionName).queries.size());
}

qint64 StatementsSent()
{
    return statementsSent();
}

void SqlRunner::SetStatementObserver(StatementObserver observer)
{
    statementObserver() = std::move(observer);
}

void SqlRunner::SetSessionSetup(const QString& connectionName, const QStringList& statements)
{
    // Called when the connection is pointed at a server: whatever it prepared belongs to the old one.
    dropStatements(connectionName);
    lostSessions().remove(connectionName);
    openSessions().remove(connectionName);
    sessionSetups().insert(connectionName, statements);
}

void SqlRunner::SetServerCheck(const QString& connectionName, ServerCheck check)
{
    serverChecks().insert(connectionName, std::move(check));
}

void SqlRunner::EnsureOpen(const QString& connectionName)
{
    // Checked too when it sat unused a while: what comes next (a transaction
    // begun through the driver) must not meet a session already gone.
    const ServerWait waiting;
    QElapsedTimer waited;
    waited.start();
    liveConnection(connectionName, waited);
}

void RenewSession(const QString& connectionName)
{
    const ServerWait waiting;
    reopen(connectionName);
}

namespace {

// How long the server has run, in milliseconds: after a restart it runs none
// of the sessions it had, and gives their ids again.
qint64 serverUptimeMs(const QString& name)
{
    const SqlResult up = execute(name,
                                 QStringLiteral("SELECT VARIABLE_VALUE AS seconds FROM information_schema.GLOBAL_STATUS "
                                                "WHERE VARIABLE_NAME = 'UPTIME'"),
                                 {}, nullptr);
    // Whole seconds: a second's grace.
    return (up.value(QStringLiteral("seconds")).toLongLong() + 1) * 1000;
}

void killSession(const QString& name, unsigned long id)
{
    try {
        // An account may end its own sessions: no right is needed.
        execute(name, QStringLiteral("KILL CONNECTION ?"), {QVariant(qint64(id))}, nullptr);
    } catch (const AppError& error) {
        // Already ended (unknown thread), or the id is no longer ours.
        constexpr int unknownThread = 1094;
        constexpr int notOwner = 1095;
        if (error.serverCode() != unknownThread && error.serverCode() != notOwner)
            throw;
    }
}

// How many of these sessions of the account the server still runs: a
// session told to end finishes the statement it cannot break off (a
// commit) and rolls back the rest before it leaves the list.
int stillRunning(const QString& name, const QList<ServerSession>& sessions)
{
    QVariantList ids;
    for (const ServerSession& session : sessions)
        ids.append(QVariant(qint64(session.id)));
    return execute(name,
                   QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE ID IN (%1) "
                                  "AND USER = SUBSTRING_INDEX(USER(), '@', 1)")
                       .arg(Placeholders(int(ids.size()))),
                   ids, nullptr)
        .value(QStringLiteral("n"))
        .toInt();
}

} // namespace

bool EndLostSessions(const QString& connectionName, std::chrono::milliseconds within)
{
    const QList<ServerSession> lost = lostSessions().value(connectionName);
    if (lost.isEmpty())
        return true;
    const ServerWait waiting;
    const QDeadlineTimer deadline(within);
    const qint64 uptimeMs = serverUptimeMs(connectionName);
    QList<ServerSession> running;
    for (const ServerSession& session : lost) {
        if (session.opened.elapsed() <= uptimeMs) {
            killSession(connectionName, session.id);
            running.append(session);
        }
    }
    constexpr auto pause = std::chrono::milliseconds(20);
    while (!running.isEmpty() && stillRunning(connectionName, running) > 0) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(pause);
    }
    lostSessions().remove(connectionName);
    return true;
}

QString EscapeLikePattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped;
}

QString Placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}
