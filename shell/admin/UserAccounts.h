#pragma once

#include "data/JournalConstants.h"
#include "data/RecordAsRead.h"
#include "platform/sql/SqlResult.h"
#include "platform/ui/MessageDialogs.h"

#include <QString>

#include <optional>

// What the account form was given.
struct AccountInput {
    QString login;
    QString nom;
    QString password;
    QString confirmation;
    bool enseignant = false;
    bool existing = false; // an account shown for renaming
    std::optional<RecordAsRead> asRead; // that account as the form read it
};

// The first check an input failed: its dialog kind and message.
struct AccountCheckFailure {
    MessageKind kind;
    QString message;
};

// The year's user accounts as the administration forms read and change them.
// Passwords reach the table as their digest only; every change writes its
// journal row in the caller's transaction.
class UserAccounts {
public:
    static inline const QString JournalDomain = JournalConstants::AdministrationDomain();
    static inline const QString ShortPasswordMessage =
        QStringLiteral("Le mot de passe doit contenir au moin six (06) caractères.");
    static inline const QString WrongConfirmationMessage =
        QStringLiteral("La confirmation du mot de passe est incorrecte.");
    static constexpr int MinimumPasswordLength = 6;
    static constexpr int MinimumLoginLength = 4;
    static inline const QString LoginTakenMessage =
        QStringLiteral("Il existe déjà un utilisateur ayant ce login. Veuillez le modifier.");
    static inline const QString AlreadySuspendedMessage = QStringLiteral(
        "Cet utilisateur a déjà été désactivé depuis un autre poste : rien n'a été enregistré. La liste montre "
        "maintenant son état enregistré.");
    static inline const QString AlreadyActivatedMessage = QStringLiteral(
        "Cet utilisateur a déjà été activé depuis un autre poste : rien n'a été enregistré. La liste montre "
        "maintenant son état enregistré.");
    static inline const QString PasswordChangedElsewhereMessage = QStringLiteral(
        "Le mot de passe de ce compte a été modifié depuis un autre poste : rien n'a été enregistré. Saisissez "
        "de nouveau l'ancien mot de passe.");
    static inline const QString InvisibleLoginMessage = QStringLiteral(
        "Le login ne doit contenir aucun caractère invisible ni caractère de contrôle (espace de largeur nulle, "
        "tabulation...), ni n'être fait que d'accents sans lettre.");
    static inline const QString InvisibleNameMessage = QStringLiteral(
        "Le nom ne doit contenir aucun caractère invisible ni caractère de contrôle (espace de largeur nulle, "
        "tabulation...), ni n'être fait que d'accents sans lettre.");

    // The accounts whose login (byLogin) or name begins with the text, active
    // or suspended ones, with "Oui"/"Non" for their state and teacher flag.
    static SqlResult List(bool byLogin, const QString& text, bool actifs);

    // What is wrong with a password being chosen (too short, or with a
    // character the stored digest cannot tell apart); nothing when it will do.
    static std::optional<QString> NewPasswordProblem(const QString& password);

    // The login an input saves: a new one without the blanks typed around it,
    // which would make an account that looks like another in every list.
    static QString LoginOf(const AccountInput& input);
    // The account form's checks in their order; nothing when all pass.
    static std::optional<AccountCheckFailure> CheckAccount(const AccountInput& input);
    // New account (active) or, for an existing one, its name only.
    // An account as the renaming form shows it: its name.
    static RecordAsRead Read(const QString& login);
    static void Save(const AccountInput& input, const QString& byLogin);

    // Suspends or reactivates an account, and sets a listed account's
    // password, once byLogin is found allowed to touch it (AccountAuthority);
    // the row is journalled under the administrator who did it.
    static void SetActive(const QString& login, bool active, const QString& byLogin);
    static void ResetPassword(const QString& login, const QString& password, const QString& byLogin);
    // The account's password as its owner proved it, typing it: none when
    // `typed` is not its current one.
    static std::optional<RecordAsRead> CheckedPassword(const QString& login, const QString& typed);
    // The owner's new password, in the caller's transaction: refused when his
    // account was suspended, or its password changed since it was checked (an
    // administrator's reset is never written over).
    static void ChangeOwnPassword(const RecordAsRead& checked, const QString& password);

    static bool IsStaffMatricule(const QString& login);
    // Whether the account is stored as a teacher's (is_enseignant "1").
    static bool IsTeacherAccount(const QString& login);
    // Why the account form shows an existing account's teacher flag without
    // letting it change: renaming keeps it as stored.
    static inline const QString TeacherFlagKeptMessage = QStringLiteral(
        "Un compte existant garde son statut d'enseignant tel qu'il a été enregistré : seul son nom se modifie "
        "ici. Pour un enseignant, créez un compte dont le login est son matricule.");
    // A login taken, apart from case, accents and blanks around it.
    static bool LoginExists(const QString& login);
    // The question about the other accounts whose name reads as the one
    // typed (NameKey), naming each with its login; none when there is none.
    static QString NamesakeQuestion(const AccountInput& input);

private:
    static void setPassword(const QString& login, const QString& password, const QString& byLogin);
};
