#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The user's rights as stored now, not as they were at his login. An
// administrator may deactivate an account or withdraw a right while the
// user's window is open: the menus follow at the next login, but the save
// that the window still offers must not go through. Each check runs inside
// the save's transaction and reads the account's row with a shared lock, so
// that a change of the account waits until the save ends, and raises
// AppError before anything is written.
namespace SessionRights {

// The right keys whose saves check them again.
inline const QString Payment = QStringLiteral("VERSEMENT_AJOUT");
inline const QString Cancellation = QStringLiteral("VERSEMENT_ANNULE");
inline const QString StudentEdit = QStringLiteral("ELEVE_MODIFICATION");
inline const QString StudentDeletion = QStringLiteral("ELEVE_SUPPRESSION");
// Sub-rights of the student edit: needed only by a save that changes their field.
inline const QString StudentName = QStringLiteral("ELEVE_MODIFICATION_NOM");
inline const QString StudentBirthDate = QStringLiteral("ELEVE_MODIFICATION_DATE_NAISSANCE");
inline const QString StudentPhoto = QStringLiteral("ELEVE_MODIFICATION_PHOTO");

inline const QString AccountDeactivated = QStringLiteral(
    "Vos droits ont changé depuis votre connexion : votre compte a été désactivé. Rien n'a été enregistré.");
inline const QString RightWithdrawn = QStringLiteral(
    "Vos droits ont changé depuis votre connexion : cette opération ne vous est plus permise. "
    "Rien n'a été enregistré.");
inline const QString FeeWithdrawn = QStringLiteral(
    "Vos droits ont changé depuis votre connexion : vous n'êtes plus autorisé à encaisser l'un des frais "
    "de ce versement. Rien n'a été enregistré.");

// Every one of idsFrais is among the fees he may collect, as an AccountCheck
// read them.
void RequireCollectable(const QSet<int>& collectable, const QList<int>& idsFrais);

} // namespace SessionRights
