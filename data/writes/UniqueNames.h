#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The names a record keeps unique in its table, as a reader reads them
// (NameKey): a room's name, a level's code and name, a login... A write's
// catalogue entry declares them (WriteEntry::unique); its save gives each
// name it stores at its door (GuardedWrite::Unique), which locks the name's
// key, so that two desks giving one name, or two names that read as one,
// take turns, then compares it with every name stored in that column but the
// record's own, and refuses the save when one reads the same. The table's
// unique keys stay a last guard for what the program did not foresee.
struct UniqueNames {
    QString table;
    QString keyColumn;     // the record's key, telling its own name apart
    QStringList columns;   // each unique by itself
    QString what;          // the record, in the user's words ("une salle")

    bool declared() const { return !columns.isEmpty(); }
};

// One name a save stores, in a declared column.
struct UniqueName {
    QString column;
    QString text;
    QVariant own;     // the record's key; none for a record being created
    QString refusal;  // the form's own words when it reads as another; none for the door's
};

// The text key (LockTextKey) a name's lock takes: its reading (NameKey) in
// its table and column.
QString UniqueNameLock(const UniqueNames& declared, const QString& column, const QString& text);

// Locks the names' keys, in one order whoever takes them, then refuses
// (DuplicateRefusal) the first that reads as a name stored in its column by
// another record. Blank names are left to the form's own check.
void LockAndRequireUnique(const UniqueNames& declared, const QList<UniqueName>& names);
