#pragma once

#include "platform/sql/SqlResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class AppError;
class QDateTime;
class QSqlError;

// Runs one statement on a named connection with its values bound, and hands
// back its rows. Every value reaches the server as a bound parameter; a
// failure raises AppError with the server's message and error number.
//
// Each connection keeps the statements it ran prepared, by their text, and
// runs them again with new values; the statements of a connection are
// forgotten when it closes or is pointed elsewhere, and a statement that
// failed is prepared afresh the next time.
class SqlRunner {
public:
    explicit SqlRunner(QString connectionName);

    // Positional placeholders ("?").
    SqlResult run(const QString& sql, const QVariantList& values = {}) const;
    // Named placeholders (":name").
    SqlResult run(const QString& sql, const QVariantMap& values) const;
    // Writes many rows in few round trips: multi-row INSERT statements, head
    // ("INSERT INTO t (a, b) VALUES ") followed by rowPattern ("(?, ?)") once
    // per row, at most batchRows rows a statement (all at once when 0). Runs
    // nothing for no row.
    void insertRows(const QString& head, const QString& rowPattern, const QList<QVariantList>& rows,
                    int batchRows = 0) const;

    const QString& connectionName() const { return m_connectionName; }

    // Statements run on a connection each time it opens (session settings).
    static void SetSessionSetup(const QString& connectionName, const QStringList& statements);
    // Sees the server's version text (SELECT VERSION()) each time the
    // connection opens, before its session settings run; what it raises
    // refuses the server, and the connection is closed again.
    using ServerCheck = std::function<void(const QString& serverVersion)>;
    static void SetServerCheck(const QString& connectionName, ServerCheck check);
    // Opens the connection when it is closed, running its session settings.
    static void EnsureOpen(const QString& connectionName);
    // A driver's failure as the program reports it: the server's own text and
    // error number (so that a conflict can be told from other failures).
    static AppError Failure(const QSqlError& error);
    // A failure met after waiting this long came from a server that stopped
    // answering (the client's read or connect time-out): nothing more is
    // tried, so that the user waits one time-out from his action to the
    // message, not two. A session the server ended, or a server that refuses
    // connections, fails at once.
    static constexpr qint64 SilentServerMs = 3000;
    // The server a connection points at, "host:port", as messages name it.
    static QString HostPort(const QString& connectionName);
    // When the connection last sent its server a statement (invalid when it
    // never did): a transaction abandoned in its middle has heard nothing
    // from this workstation since, and the server counts its idle time from
    // then (from that statement's end at the latest).
    static QDateTime LastSentAt(const QString& connectionName);
    // How many statements the connection keeps prepared.
    static int CachedStatementCount(const QString& connectionName);

    // Sees each statement just before it runs, with its values (positional
    // or named): a benchmark replays what a routine ran. None by default.
    using StatementObserver =
        std::function<void(const QString& sql, const QVariantList& values, const QVariantMap& named)>;
    static void SetStatementObserver(StatementObserver observer);

private:
    QString m_connectionName;
};

// Escapes the LIKE wildcards of a text typed by a user so that it matches itself.
QString EscapeLikePattern(const QString& text);

// One "?" per value, comma separated: the placeholders of an IN (...) list.
QString Placeholders(int count);
