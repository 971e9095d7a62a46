#pragma once

#include "data/RecordAsRead.h"
#include "platform/sql/SqlResult.h"

#include <QString>

// The student groups of the year chosen at login (table groupeeleve; a
// student's group is eleve.id_groupeeleve). Names are unique once blanks are
// removed and letter case ignored. Each write runs in one transaction of the
// data module with its journal row and raises AppError after rolling it back.
class GestionGroupeEleve {
public:
    // id_groupeeleve, nom_groupeeleve of the groups whose name contains the
    // trimmed filter (all when blank), by name.
    static SqlResult Liste(const QString& filtre);
    // mat, nom, pnom, idClasse, nomprenom of the group's members not excluded.
    static SqlResult Membres(int idGroupe);

    // Why the name cannot be given to a group, or nothing. idExclu: the group
    // being renamed (0 for a new one), which may keep its own name.
    static QString VerifierNom(const QString& nom, int idExclu);

    static void Creer(const QString& nom, const QString& login);
    // The group as its dialog shows it: its name.
    static RecordAsRead Lire(int idGroupe);
    // The journal names the former name as read. Refuses a group no longer as
    // read (RecordChangedElsewhere) or gone (AppError), nothing written.
    static void Renommer(const RecordAsRead& groupe, const QString& nom, const QString& login);

    // Whether any student, excluded ones included, still belongs to the group.
    static bool ADesMembres(int idGroupe);
    // Deletes a group that has no member; one that has raises AppError, one
    // renamed since the list showed it `nom` RecordChangedElsewhere.
    static void Supprimer(int idGroupe, const QString& nom, const QString& login);

    // Takes the student out of the group the list showed him in, for login
    // (still allowed to change students, as stored).
    static void RetirerMembre(const QString& matricule, const QString& nomPrenom, int idGroupe,
                              const QString& nomGroupe, const QString& login);
    static inline const QString DejaRetire = QStringLiteral(
        "Cet élève a déjà été retiré de ce groupe depuis un autre poste : rien n'a été enregistré. La liste montre "
        "maintenant les membres enregistrés.");
};
