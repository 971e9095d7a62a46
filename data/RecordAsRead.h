#pragma once

#include "data/RecordLock.h"
#include "platform/sql/SqlResult.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// A record as an edit form read it: the columns the form edits, with their
// values when it opened the record. Another workstation may change the
// record meanwhile; the save then compares, under the record's lock, what was
// read with what is stored, and writes nothing over the other desk's change.
class RecordAsRead {
public:
    // The record's columns as stored now; none when the record is gone.
    // `changedMessage` is what a save refused by CheckUnchanged tells the user.
    static std::optional<RecordAsRead> Find(const RecordLock& record, const QStringList& columns,
                                            const QString& changedMessage);
    // The same with columns that are expressions over rows naming the record
    // (a student's rows of one fee), their placeholders bound to
    // columnValues: what another desk changes in those rows is caught too.
    static std::optional<RecordAsRead> Find(const RecordLock& record, const QStringList& columns,
                                            const QString& changedMessage, const QVariantList& columnValues);
    // The row of a table that holds one (keyed by its "id"; the lowest when
    // there are several), named for the user as `subject` ("l'identité de
    // l'établissement"); none when the table is empty.
    static std::optional<RecordAsRead> FindOnlyRow(const QString& table, const QString& subject, bool feminine,
                                                   const QStringList& columns);
    // The record as a list showed it (its values in the columns' order), for
    // a change asked from the list itself.
    static RecordAsRead AsShown(const RecordLock& record, const QStringList& columns, const QString& changedMessage,
                                const QVariantList& values);
    // The record as a row of its list showed it, for its deletion from that
    // list: its `columns` against the row's `fields` of the same place (the
    // same names when `fields` is empty). Another desk's change since is told
    // by ChangedBeforeDeletion(subject).
    static RecordAsRead Listed(const RecordLock& record, const QStringList& columns, const QString& subject,
                               const SqlRow& row, const QStringList& fields = {});
    // The same, raising AppError(record.goneMessage) when the record is gone.
    static RecordAsRead Read(const RecordLock& record, const QStringList& columns, const QString& changedMessage);

    // The record's key, as the lock names it.
    QVariant key() const { return m_record.key; }
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }

    // Inside the save's transaction, before anything is written: locks the
    // record, raises AppError(goneMessage) when it is gone and
    // RecordChangedElsewhere(changedMessage) when a column differs from what
    // was read. Whoever else writes the record then waits until we end.
    void LockUnchanged() const;

    // The same columns read again, as stored now (the record's lock not taken).
    std::optional<RecordAsRead> Reread() const
    {
        return Find(m_record, m_columns, m_changedMessage, m_columnValues);
    }
    // After a failed save: the record as stored now, nothing when it is
    // gone, and this reading when the server cannot say (the failure may be
    // that the server went out of reach): the form then stays as it is.
    std::optional<RecordAsRead> RereadAfterFailure() const;

    // "Un autre poste a modifié cette classe depuis l'ouverture de la fiche :
    // rien n'a été enregistré." and how the form goes on, from "cette classe".
    static QString ChangedElsewhere(const QString& subject);
    // The same for a deletion: "Un autre poste a modifié cette classe depuis
    // l'affichage de la liste : rien n'a été supprimé." and how the list goes on.
    static QString ChangedBeforeDeletion(const QString& subject);

private:
    RecordAsRead(RecordLock record, QStringList columns, QString changedMessage, QVariantList columnValues,
                 QVariantList values);

    static std::optional<QVariantList> storedValues(const RecordLock& record, const QStringList& columns,
                                                    const QVariantList& columnValues);

    RecordLock m_record;
    QStringList m_columns;
    QString m_changedMessage;
    QVariantList m_columnValues;
    QVariantList m_values;
};
