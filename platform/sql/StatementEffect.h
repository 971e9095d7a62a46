#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What a statement does to what is stored, as the write wall judges it
// before sending it: a read, a setting of the session, or a write, with the
// tables the write changes. It is judged by what the server would run, not
// by its first word: comments are skipped (the server's executable comments
// `/*! ... */` read as the code they hold, and one asking a version above
// the server's, `/*!999999 ... */`, as the comment the server skips; with
// the version unknown, such a statement is a write no save owns), a call of
// a stored function that writes is a write to its tables, a statement that
// ends or changes the transaction (COMMIT, BEGIN, SAVEPOINT, XA, SET
// autocommit...) or moves a sequence (NEXTVAL, SETVAL, LASTVAL, NEXT VALUE
// FOR) is a write no save owns, `SET STATEMENT ... FOR` is judged
// by the statement after FOR, a WITH by the statement after its tables, and
// `SET PASSWORD`, `SET GLOBAL`, `SELECT ... INTO OUTFILE` are writes.
// Anything not recognised as a plain read or a plain session setting is a
// write whose tables are unknown (DDL, rights, LOAD DATA, DO, HANDLER, USE,
// PREPARE...): no save owns those.
class StatementEffect {
public:
    enum class Kind { Read, SessionSetting, Write };

    // How the server reads: its version (10.6.11 is 100611; 0 unknown) and
    // its stored functions that write, each with the tables it writes.
    struct Server {
        unsigned long version = 0;
        QHash<QString, QStringList> writingFunctions = {};
    };

    static StatementEffect Of(const QString& sql, const Server& server);
    StatementEffect(Kind kind, QStringList tables, QString procedure)
        : m_kind(kind), m_tables(std::move(tables)), m_procedure(std::move(procedure))
    {
    }

    Kind kind() const { return m_kind; }
    bool reads() const { return m_kind == Kind::Read; }
    bool writes() const { return m_kind == Kind::Write; }
    // The tables a write changes, lower-case as the server compares them
    // ("recu", "bd_2010_2011.personne" when it names its database).
    const QStringList& tables() const { return m_tables; }
    // The procedure a CALL runs (lower-case): what it writes is declared
    // with the save that calls it.
    const QString& procedure() const { return m_procedure; }
    // A write whose tables could not be told: refused under every door.
    bool targetsUnknown() const { return writes() && m_tables.isEmpty() && m_procedure.isEmpty(); }
    // It ends, opens or changes the session's transaction: inside a save it
    // would commit or undo part of it behind its door.
    bool touchesTransaction() const { return m_transaction; }
    // ANALYZE TABLE: the statistics of its tables refreshed, no row changed.
    bool refreshesStatistics() const { return m_statistics; }
    void setRefreshesStatistics() { m_statistics = true; }
    void setTouchesTransaction() { m_transaction = true; }

private:
    Kind m_kind = Kind::Write;
    QStringList m_tables;
    QString m_procedure;
    bool m_transaction = false;
    bool m_statistics = false;
};
