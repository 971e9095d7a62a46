#pragma once

#include <QString>
#include <QVariantList>

// A link a save relies on between records it names: the fee still on the
// student's level, the student still in the group, the series still offered by
// the exam. The query names the linking row by bound values; the save reads it
// in share mode inside its transaction, so that undoing the link waits until
// the save ends, and refuses before anything is written when the row is gone.
struct RecordLink {
    QString query;        // a SELECT naming the linking row, without its lock clause
    QVariantList values;
    QString brokenMessage; // what the user is told when the link is gone

    void LockShared() const;

    // "Ce frais n'est plus attaché au niveau de l'élève : " + what + " depuis un autre poste.
    // Rien n'a été enregistré." from its two parts.
    static QString BrokenElsewhere(const QString& subject, const QString& undone);
};
