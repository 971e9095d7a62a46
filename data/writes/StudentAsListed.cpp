/*
 * Turns a listed student into the row check his deletion depends on, and collects a list's
 * matricules.
 */
#include "data/writes/StudentAsListed.h"

#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/StudentValidReceipts.h"

RecordAsRead StudentAsListed::AsRead() const
{
    // The class and the trimmed surname plus given names are compared with classe and nomPrenom,
    // in that order; a missing given name adds nothing.
    return RecordAsRead::AsShown(
        SchoolRecord::Student(matricule),
        {QStringLiteral("idclasse"),
         QStringLiteral("(SELECT TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) FROM personne P "
                        "WHERE P.mat = eleve.mat)")},
        RecordAsRead::ChangedBeforeDeletion(QStringLiteral("l'élève ") + matricule), {classe, nomPrenom});
}

void StudentAsListed::GuardDeletion(GuardedWrite& guard) const
{
    // The matricule is copied into the check, so the check does not depend on this object
    // outliving it.
    guard.Replacing(AsRead()).Checking([matricule = matricule] { StudentHoldsValidReceipts::RefuseDeletion(matricule); });
}

QStringList StudentAsListed::Matricules(const QList<StudentAsListed>& students)
{
    QStringList matricules;
    for (const StudentAsListed& student : students)
        matricules.append(student.matricule);
    return matricules;
}
