#pragma once

#include "data/RecordAsRead.h"

class GuardedWrite;

#include <QList>
#include <QString>
#include <QStringList>

// A student as a list of students shows him, for his deletion from it: his
// name and given names as one text (as the lists write them, trimmed) and his
// class. Another desk that renamed him or moved him to another class since
// the list was read makes the deletion refuse (RecordChangedElsewhere, told
// as ChangedBeforeDeletion), so that nobody deletes a student other than the
// one he saw.
struct StudentAsListed {
    QString matricule;
    QString nomPrenom;
    QString classe;

    RecordAsRead AsRead() const;
    // Every deletion of a student passes here: at its place in the door's
    // order, his row locked and compared with the list, then refused while he
    // holds a valid receipt (StudentHoldsValidReceipts).
    void GuardDeletion(GuardedWrite& guard) const;
    // The students' matricules, in the list's order.
    static QStringList Matricules(const QList<StudentAsListed>& students);
};
