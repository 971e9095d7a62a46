/*
 * Puts one student into a student group inside a single SaveCall run: the guard first checks that
 * the student's group column still reads as the picker showed it, and only then is the row updated
 * and the change journalled under the login.
 */
#include "fees/payments/engine/StudentGroupEntry.h"

#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "fees/payments/engine/ListeInscrits.h"

void AjouterEleveAuGroupe(const QString& login, const EleveInscrit& eleve, const TCGroupeEleve& groupe)
{
    // Everything below runs in the one lambda given to Run, so a refusal by the guard stops it
    // before the UPDATE or the journal line.
    SaveCall(Write::StudentIntoGroup, login).Run([&](GuardedWrite& door) {
        // The picker listed him in no group: another desk may have put him in
        // one since, or deleted him or the group.
        door.Replacing(RecordAsRead::AsShown(SchoolRecord::Student(eleve.mat),
                                             {QStringLiteral("CONCAT('', IFNULL(id_groupeeleve, ''))")},
                                             RecordAsRead::ChangedElsewhere(QStringLiteral("le groupe de cet élève")),
                                             {QString()}))
            .Naming(SchoolRecord::StudentGroup(groupe.GetID()))
            .Enter();
        // Named binds set the new group id on the single student row matched by his matricule.
        KVDataModule->Year().run(QStringLiteral("UPDATE eleve SET id_groupeeleve = :id_groupeeleve\r\n"
                                                "WHERE mat = :mat"),
                                 QVariantMap{{QStringLiteral("id_groupeeleve"), groupe.GetID()},
                                             {QStringLiteral("mat"), eleve.mat}});
        // Journalled only after the UPDATE has run, with the student and the group each set
        // between ## markers.
        JournalWriter::UpdateJournal(login,
                                     QStringLiteral("Ajout de l'élève ##") + eleve.mat + QStringLiteral(" -- ")
                                         + eleve.nom + QLatin1Char(' ') + eleve.pnom
                                         + QStringLiteral("## dans le groupe ##") + groupe.GetNom()
                                         + QStringLiteral("##"),
                                     QStringLiteral("3"), QStringLiteral("0"));
    });
}
