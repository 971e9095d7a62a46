#pragma once

#include "data/RecordAsRead.h"

#include <QList>
#include <QString>

// The fees a user may collect (table auth_frais, one row per user and fee),
// in the year chosen at login.
class AuthVersement {
public:
    // Whether a second person confirmed the save (the double authentication
    // of a cancellation): nobody widens his own authorisations alone.
    enum class SecondPerson { Absent, Confirmed };

    // Replaces the user's grants by the fees listed (none: he may collect
    // nothing), in one transaction of the data module, once the user and the
    // fees are locked, and journals the fees given and withdrawn; AppError
    // after the rollback (one of them deleted meanwhile, byLogin no longer
    // allowed to touch his account, or any failure) leaves his former grants.
    // The account rule of the rights form holds: byLogin, read as stored, is
    // active and holds "Création des utilisateurs", and the user holds no
    // right byLogin lacks. Fees added to byLogin's own grants need `second`
    // Confirmed, or the save is refused (RuleRefusal); withdrawing from his
    // own is free.
    static void Enregistrer(const QString& login, const QList<int>& idsFrais, const QString& byLogin,
                            SecondPerson second = SecondPerson::Absent);
    // The same from what the form read: another workstation's change to his
    // grants since (RecordChangedElsewhere) gets nothing written.
    static void Enregistrer(const RecordAsRead& lu, const QList<int>& idsFrais, const QString& byLogin,
                            SecondPerson second = SecondPerson::Absent);
    // The user with his grants, as the form reads them.
    static RecordAsRead Lire(const QString& login);

    // The fees of idsFrais missing from the grants read in `lu` when its
    // account is byLogin's own (as the server compares logins); none for
    // another's account. The form asks the second person for them, and the
    // save asks again under its lock, where `lu` is found to be as stored.
    static QList<int> OwnAdditions(const RecordAsRead& lu, const QList<int>& idsFrais, const QString& byLogin);

    static inline const QString OwnWideningRefused = QStringLiteral(
        "Vous ne pouvez pas vous autoriser vous-même à encaisser d'autres frais sans l'accord d'une seconde "
        "personne. Confirmez-le par la double authentification (les mots de passe des deux utilisateurs "
        "désignés pour l'annulation des versements), ou faites-le faire par un autre compte qui gère les "
        "utilisateurs. Rien n'a été enregistré.");
};
