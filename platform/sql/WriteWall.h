#pragma once

#include "platform/sql/AppError.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// What a door lets through: the tables its save writes (lower-case, as the
// server compares them) and the year database's procedures it may call, each
// with the tables that procedure writes. What the server's triggers write
// after them (a class's head count, a student's balances) is the server's
// own work and no statement of the save.
struct WriteDoor {
    QString save;
    QStringList tables;
    QHash<QString, QStringList> procedures;
    // Of its tables, those opened to one statement alone (what the save does
    // to them, such as a counter carried past and never set back): any other
    // statement writing one is refused.
    QHash<QString, QString> onlyThrough = {};
};

// Every write of the program passes a door: a save first checks, inside its
// transaction, the user's account as stored now and the records it relies
// on, and only then writes. The runner asks this wall before each statement
// it sends on a guarded connection (the program's own; a test's fixtures
// write through connections of their own) and refuses a statement that
// writes unless a door was entered on the connection's open transaction:
// a save left out of the door fails at its first run instead of writing
// unchecked. A write outside any transaction has entered no door either
// (a door's locks last until its transaction ends) and is refused too.
// The door also knows what it lets through: a write to a table its save does
// not declare (or a statement whose tables cannot be told: DDL, rights,
// server files, sequences) is refused before it is sent, whatever door was
// entered, and so is a statement that would end or change the save's
// transaction behind its door (COMMIT, SAVEPOINT, SET autocommit...).
// The few writes that belong to no save run under a WriteOutsideSave scope
// that names its reason, from a closed list: each opens only what it names.
class WriteWall {
public:
    // The connection's writes need a door from now on (or no longer).
    static void Guard(const QString& connection, bool guarded = true);
    // `door` was passed on the connection's open transaction: the writes it
    // declares go through until that transaction ends.
    static void Enter(const QString& connection, WriteDoor door);
    // The connection's transaction began or ended (committed, rolled back,
    // or committed by the server itself): no door is entered on it.
    static void Close(const QString& connection);
    // The save whose door was entered on the connection's transaction;
    // empty when none was.
    static QString Entered(const QString& connection);

    // Whether a write on the connection would be refused now: it is guarded,
    // its transaction entered no door, and no WriteOutsideSave scope runs.
    static bool Shut(const QString& connection);
    // Raises WriteRefused when `sql` writes on a connection the wall shuts,
    // or writes a table the door entered on it does not declare.
    static void Check(const QString& connection, const QString& sql);
    // Whether a statement only reads (see StatementEffect), judged without
    // knowing the server: one it may read otherwise is no read.
    static bool Reads(const QString& sql);

    // How the server of a connection reads statements: its version, read
    // once from its session (an executable comment asking a higher one is a
    // comment), and the stored functions of the schema that write, each with
    // its tables (a statement calling one is a write to them).
    static void KnowServer(const QString& connection, unsigned long version);
    static void KnowWritingFunctions(const QHash<QString, QStringList>& functions);


    // Told of every write let through a door: the save and the tables the
    // statement writes (a test compares them with what the save declares).
    using WriteObserver = std::function<void(const QString& save, const QStringList& tables)>;
    static void ObserveWrites(WriteObserver observer);
};

// A write refused by the wall: a fault of the program, never of the user or
// the server; nothing was sent.
class WriteRefused : public AppError {
public:
    explicit WriteRefused(const QString& message) : AppError(message) {}
};

// The writes that belong to no save, a closed list. The program's own open
// only what the data module says each may write (WritesOutsideSaves); a
// test's fixtures and a benchmark's prepared rows stand for what a school
// already holds, written below the program's saves, and open every table.
enum class OutsideSave {
    SessionJournal,
    FirstRun,
    TableStatistics,
    TriggerReload,
    TestFixtures,
    BenchmarkRows,
};

// What a write outside any save may do while its scope lives: write these
// tables, call these procedures, refresh the statistics of any table (no row
// changes). Nothing else: no other table, no DDL, right or transaction.
struct OutsideSaveOpening {
    QString why;  // in the user's words, for a refusal
    QStringList tables;
    QStringList procedures;
    bool statistics = false;
};

// A write that belongs to no save, let through on one connection while the
// scope lives, within what its reason opens.
class WriteOutsideSave {
public:
    WriteOutsideSave(QString connection, OutsideSave reason);
    ~WriteOutsideSave();
    WriteOutsideSave(const WriteOutsideSave&) = delete;
    WriteOutsideSave& operator=(const WriteOutsideSave&) = delete;

    // What a reason of the program opens (a reason left undefined opens nothing).
    static void Define(OutsideSave reason, OutsideSaveOpening opening);

private:
    QString m_connection;
};
