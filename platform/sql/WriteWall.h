#pragma once

#include "platform/sql/AppError.h"

#include <QString>

// Every write of the program passes a door: a save first checks, inside its
// transaction, the user's account as stored now and the records it relies
// on, and only then writes. The runner asks this wall before each statement
// it sends on a guarded connection (the program's own; a test's fixtures
// write through connections of their own) and refuses a statement that
// writes unless a door was entered on the connection's open transaction:
// a save left out of the door fails at its first run instead of writing
// unchecked. A write outside any transaction has entered no door either
// (a door's locks last until its transaction ends) and is refused too.
// The few writes that belong to no save run under a WriteOutsideSave scope
// that names them.
class WriteWall {
public:
    // The connection's writes need a door from now on (or no longer).
    static void Guard(const QString& connection, bool guarded = true);
    // `save` passed its door on the connection's open transaction: its
    // statements go through until that transaction ends.
    static void Enter(const QString& connection, const QString& save);
    // The connection's transaction began or ended (committed, rolled back,
    // or committed by the server itself): no door is entered on it.
    static void Close(const QString& connection);
    // The save whose door was entered on the connection's transaction;
    // empty when none was.
    static QString Entered(const QString& connection);

    // Whether a write on the connection would be refused now: it is guarded,
    // its transaction entered no door, and no WriteOutsideSave scope runs.
    static bool Shut(const QString& connection);
    // Raises WriteRefused when `sql` writes on a connection the wall shuts.
    static void Check(const QString& connection, const QString& sql);
    // Whether a statement only reads.
    static bool Reads(const QString& sql);
    // Whether a statement may change what is stored: anything but a read
    // or a setting of the session.
    static bool Writes(const QString& sql);
};

// A write refused by the wall: a fault of the program, never of the user or
// the server; nothing was sent.
class WriteRefused : public AppError {
public:
    explicit WriteRefused(const QString& message) : AppError(message) {}
};

// A write that belongs to no save, let through on one connection while the
// scope lives; `reason` says why it needs no door (see the scopes' callers).
class WriteOutsideSave {
public:
    WriteOutsideSave(QString connection, QString reason);
    ~WriteOutsideSave();
    WriteOutsideSave(const WriteOutsideSave&) = delete;
    WriteOutsideSave& operator=(const WriteOutsideSave&) = delete;

private:
    QString m_connection;
};
