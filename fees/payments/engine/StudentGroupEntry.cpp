#include "fees/payments/engine/StudentGroupEntry.h"

#include "data/DataTransaction.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "fees/payments/engine/ListeInscrits.h"

void AjouterEleveAuGroupe(const QString& login, const EleveInscrit& eleve, const TCGroupeEleve& groupe)
{
    RunInTransaction([&] {
        // The student and the group the form read may have been deleted at
        // another workstation since.
        SchoolRecord::Student(eleve.mat).Lock();
        SchoolRecord::StudentGroup(groupe.GetID()).LockShared();
        KVDataModule->Year().run(QStringLiteral("UPDATE eleve SET id_groupeeleve = :id_groupeeleve\r\n"
                                                "WHERE mat = :mat"),
                                 QVariantMap{{QStringLiteral("id_groupeeleve"), groupe.GetID()},
                                             {QStringLiteral("mat"), eleve.mat}});
        JournalWriter::UpdateJournal(login,
                                     QStringLiteral("Ajout de l'élève ##") + eleve.mat + QStringLiteral(" -- ")
                                         + eleve.nom + QLatin1Char(' ') + eleve.pnom
                                         + QStringLiteral("## dans le groupe ##") + groupe.GetNom()
                                         + QStringLiteral("##"),
                                     QStringLiteral("3"), QStringLiteral("0"));
    });
}
