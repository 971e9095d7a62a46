#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Which rows name each record of the year database: one line per column that
// holds another record's key, as the comments of db/year.sql name it
// ("-- niveau.code"), with what a deletion of the record does about it.
// A deletion locks its record, then refuses while a row still names it, or
// takes those rows with it; a row of history keeps the key it was written
// with. A test holds this table and the schema's comments equal.
struct RecordReference {
    enum class OnDeletion {
        Refuses,    // the record is not deleted while such a row names it
        TakenAlong, // such rows are deleted with the record
        Kept,       // history: the row keeps the key (journal, receipts' cashier)
    };
    QString table;       // the naming table
    QString column;      // its column holding the key
    QString record;      // the named table
    QString key;         // the named table's key column
    OnDeletion onDeletion;
    QString naming;      // what names it, for a refusal: "des frais y sont attachés"
};

namespace RecordReferences {

const QList<RecordReference>& All();

// Inside the deletion's transaction, once the record is locked: the refusal
// "Impossible de supprimer ce niveau : des frais y sont attachés." for the
// first kind of row that still names it (read in share mode, so that a save
// naming it now waits for us or is seen), or names a row that would go with
// it (marks entered for a test of a class's homework settings), or empty.
// subject: "ce niveau".
QString StillNamed(const QString& record, const QVariant& key, const QString& subject);

// Deletes the rows that go with the record, and down the chain the rows that
// go with those (a class's homework settings, then the tests under them).
// `only`, when given, keeps to the rows of those tables naming the record
// (and the rows that go with them): a student's fee rows alone. A receipt
// taken along leaves its number given: the receipt counter is carried past
// it first, so that the next receipt never takes the number again.
void TakeAlong(const QString& record, const QVariant& key, const QStringList& only = {});

// The tables TakeAlong writes for the same record and `only`: those it
// deletes rows of, and the receipt counter when receipts go.
QStringList TakenAlongTables(const QString& record, const QStringList& only = {});

} // namespace RecordReferences
