#include "data/writes/StudentAsListed.h"

#include "data/SchoolRecord.h"

RecordAsRead StudentAsListed::AsRead() const
{
    return RecordAsRead::AsShown(
        SchoolRecord::Student(matricule),
        {QStringLiteral("idclasse"),
         QStringLiteral("(SELECT TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) FROM personne P "
                        "WHERE P.mat = eleve.mat)")},
        RecordAsRead::ChangedBeforeDeletion(QStringLiteral("l'élève ") + matricule), {classe, nomPrenom});
}

QStringList StudentAsListed::Matricules(const QList<StudentAsListed>& students)
{
    QStringList matricules;
    for (const StudentAsListed& student : students)
        matricules.append(student.matricule);
    return matricules;
}
