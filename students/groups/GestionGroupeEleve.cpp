/*
 * Reads and writes the student groups through the data module's year connection: the list, member
 * and name queries return rows or a refusal text, and each write runs inside a SaveCall whose
 * GuardedWrite door is given its conditions and entered before the SQL statement and its journal
 * row run. Creation declares the name and its uniqueness, renaming adds the group as read,
 * deletion adds the group as the list showed it plus a member check, and withdrawal only the
 * student as shown. Renaming and deleting take the name from a RecordAsRead, not from the database
 * at write time.
 */
#include "students/groups/GestionGroupeEleve.h"

#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "platform/sql/AppError.h"

namespace {

const QString domaineEleves = QStringLiteral("Gestion des eleves");
const QString memberDeleteRefusal
    = QStringLiteral("Impossible de supprimer ce groupe d'elève, il  y a encore des élèves dans ce groupe.");

// Every statement of this file goes to KVDataModule->Year(); the values bind to the ? placeholders
// in order.
SqlResult run(const QString& sql, const QVariantList& values = {})
{
    return KVDataModule->Year().run(sql, values);
}

} // namespace

SqlResult GestionGroupeEleve::Liste(const QString& filtre)
{
    QString sql = QStringLiteral("SELECT G.id_groupeeleve, G.nom_groupeeleve\nFROM  groupeeleve G\n");
    QVariantList values;
    // A blank or all-space filter adds no WHERE, so every group is listed; otherwise the trimmed
    // filter, passed through EscapeLikePattern, is wrapped in % so it matches anywhere in the
    // name.
    if (!filtre.trimmed().isEmpty()) {
        sql += QStringLiteral("WHERE  G.nom_groupeeleve LIKE ?\n");
        values.append(QStringLiteral("%") + EscapeLikePattern(filtre.trimmed()) + QStringLiteral("%"));
    }
    // The id after the name keeps groups with equal names in one fixed order.
    return run(sql + QStringLiteral("ORDER BY G.nom_groupeeleve asc, G.id_groupeeleve asc"), values);
}

SqlResult GestionGroupeEleve::Membres(int idGroupe)
{
    // Only students with exclu = '0' are listed; nomprenom upper-cases "nom pnom", an absent first
    // name becoming '' so CONCAT is not null and TRIM drops the trailing space: nom Diallo with
    // pnom NULL gives "DIALLO".
    return run(QStringLiteral("SELECT E.mat, P.nom, P.pnom, E.idClasse, "
                              "UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) as nomprenom\n"
                              "FROM  eleve E, personne P\n"
                              "WHERE  E.mat = P.mat AND E.exclu = '0' AND E.id_groupeeleve = ?\n"
                              "ORDER BY P.nom asc, pnom asc, E.mat asc"),
               {idGroupe});
}

QString GestionGroupeEleve::VerifierNom(const QString& nom, int idExclu)
{
    // A missing name is refused before any query is run.
    if (NameMissing(nom))
        return QStringLiteral("Veuillez saisir le nom du groupe");
    // All groups are read and TakenByAnother compares the name against each, skipping the row
    // whose id equals idExclu; with idExclu 0 for a new group, every row counts.
    const SqlResult groups = run(QStringLiteral("SELECT id_groupeeleve, nom_groupeeleve FROM groupeeleve"));
    return TakenByAnother(groups, QStringLiteral("id_groupeeleve"), idExclu, QStringLiteral("nom_groupeeleve"), nom)
               ? QStringLiteral("Il existe un groupe portant ce Nom.") : QString();
}

void GestionGroupeEleve::Creer(const QString& nom, const QString& login)
{
    // The name and its uniqueness are declared before Enter; the insert and journal below run only
    // once Enter has returned.
    SaveCall(Write::StudentGroupCreation, login).Run([&](GuardedWrite& door) {
        door.Named({nom})
            .Unique(QStringLiteral("nom_groupeeleve"), nom)
            .Enter();
        // The trimmed name is stored, and the journal names the same trimmed text.
        run(QStringLiteral("INSERT INTO groupeeleve (nom_groupeeleve) VALUES(?)"), {nom.trimmed()});
        JournalWriter::UpdateJournal(login, QStringLiteral("Ajout du Groupe d'élève: ") + nom.trimmed(),
                                     QStringLiteral("Ajout"), domaineEleves);
    });
}

RecordAsRead GestionGroupeEleve::Lire(int idGroupe)
{
    // Only nom_groupeeleve is read; the ChangedElsewhere text names the group in the refusal a
    // later change would raise.
    return RecordAsRead::Read(SchoolRecord::StudentGroup(idGroupe),
                              {QStringLiteral("nom_groupeeleve")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("ce groupe d'élèves")));
}

void GestionGroupeEleve::Renommer(const RecordAsRead& groupe, const QString& nom, const QString& login)
{
    // Taken from the record as read, before the write, so the journal names the name the user saw.
    const QString ancienNom = groupe.text(QStringLiteral("nom_groupeeleve"));
    SaveCall(Write::StudentGroupRename, login).Run([&](GuardedWrite& door) {
        door.Named({nom})
            .Replacing(groupe)
            .Unique(QStringLiteral("nom_groupeeleve"), nom, groupe.key())
            .Enter();
        // The row is addressed by the key of the record as read.
        run(QStringLiteral("UPDATE groupeeleve SET nom_groupeeleve = ?\nWHERE id_groupeeleve = ?"),
            {nom.trimmed(), groupe.key()});
        JournalWriter::UpdateJournal(login,
                                     QStringLiteral("Modification du Groupe d'élève. Ancien Nom : ") + ancienNom
                                         + QStringLiteral("-- Nouveau nom :") + nom.trimmed(),
                                     QStringLiteral("Modification"), domaineEleves);
    });
}

bool GestionGroupeEleve::ADesMembres(int idGroupe)
{
    // Unlike Membres, excluded students count here; LIMIT 1 stops at the first member found.
    return !run(QStringLiteral("SELECT id_groupeeleve FROM eleve WHERE id_groupeeleve = ? LIMIT 1"), {idGroupe})
                .isEmpty();
}

void GestionGroupeEleve::Supprimer(int idGroupe, const QString& nom, const QString& login)
{
    SaveCall(Write::StudentGroupDeletion, login).Run([&](GuardedWrite& door) {
        // The group first: a member being added at another workstation holds
        // it until he is in, and is then seen below; one added after waits.
        // Checked again inside the transaction: a member added from another
        // workstation since the list was read keeps the group.
        // The group as the list showed it: one renamed at another desk since
        // is not deleted under the name the user saw.
        door.Replacing(RecordAsRead::AsShown(SchoolRecord::StudentGroup(idGroupe), {QStringLiteral("nom_groupeeleve")},
                                             RecordAsRead::ChangedBeforeDeletion(QStringLiteral("ce groupe d'élèves")),
                                             {nom}))
            .Checking([idGroupe] {
                // Runs as the door's Checking step, so a member row found here throws AppError
                // before the DELETE; FOR UPDATE locks the first matching row found.
                if (!run(QStringLiteral("SELECT id_groupeeleve FROM eleve WHERE id_groupeeleve = ? LIMIT 1 FOR UPDATE"),
                         {idGroupe})
                         .isEmpty())
                    throw AppError(memberDeleteRefusal);
            })
            .Enter();
        // Reached only when Enter returned, after the group as shown and the member check both
        // passed.
        run(QStringLiteral("DELETE FROM groupeeleve WHERE id_groupeeleve = ?"), {idGroupe});
        // The journal names the group by the name the caller passed, the one checked against the
        // stored row.
        JournalWriter::UpdateJournal(login, QStringLiteral("Suppression du groupe d'élève : ") + nom,
                                     QStringLiteral("Suppression"), domaineEleves);
    });
}

void GestionGroupeEleve::RetirerMembre(const QString& matricule, const QString& nomPrenom, int idGroupe,
                                       const QString& nomGroupe, const QString& login)
{
    // The student in the group, as the list showed him: one withdrawn (or
    // moved) at another desk since is not withdrawn nor journalled twice.
    const RecordAsRead shown =
        RecordAsRead::AsShown(SchoolRecord::Student(matricule), {QStringLiteral("id_groupeeleve")}, DejaRetire,
                              {idGroupe});
    // The snapshot is built before Run from the group id the list showed, with DejaRetire as its
    // refusal text.
    SaveCall(Write::StudentOutOfGroup, login).Run([&](GuardedWrite& door) {
        // Only the student as shown is checked: no name or uniqueness condition applies to a
        // withdrawal.
        door.Replacing(shown).Enter();
        // Setting the group to NULL leaves the student in no group, so he can be picked again for
        // any group.
        run(QStringLiteral("UPDATE eleve SET id_groupeeleve = NULL\nWHERE mat = ?"), {matricule});
        // The matricule, the name and the group name are framed by ## in the text; unlike the
        // other writes, the last two arguments are "3" and "0".
        JournalWriter::UpdateJournal(login,
                                     QStringLiteral("Retrait de l'élève ##") + matricule + QStringLiteral(" -- ")
                                         + nomPrenom + QStringLiteral("## du groupe ##") + nomGroupe
                                         + QStringLiteral("##"),
                                     QStringLiteral("3"), QStringLiteral("0"));
    });
}
