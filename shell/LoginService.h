#pragma once

#include <QString>
#include <QStringList>

// A press of "&Valider" on the login form.
struct LoginRequest {
    QString login;
    QString password;
    int attempt = 1;        // attempts since the login form was shown, this one included
    QString annee;          // the chosen school year (the year connection names its database)
    bool anneeActive = false;
};

enum class LoginResult { WrongCredentials, Suspended, Teacher, ArchiveRefused, YearOfAnotherShape, Success };

// What the login form does with an attempt: the sound, the dialog, whether the
// password is cleared and whether the program ends; on success, the user.
struct LoginOutcome {
    LoginResult result = LoginResult::WrongCredentials;
    QString message;            // error dialog; empty for none
    bool failureSound = false;
    bool clearPassword = false;
    bool endsProgram = false;

    QString login;              // the login typed, without blanks around it
    QString name;               // utilisateur.nom
    QString passwordDigest;     // what the main window keeps instead of the password
    QStringList rights;
    bool canEditArchive = false;
};

// The login checks against the chosen year's accounts, with their journal rows.
class LoginService {
public:
    // The program ends at a refusal once this many attempts have been made.
    static constexpr int AttemptLimit = 5;

    static inline const QString JournalOperation = QStringLiteral("Connexion");

    // Refuses a year database older than the program needs (the command
    // that upgrades it named), before anything is read or journalled in it;
    // checks the login and password (the digest is computed here and bound),
    // refuses suspended and teacher accounts and, for a year other than the
    // active one, users without CONSULTER_LES_ARCHIVES; journals the attempt
    // (a failed one only when the login exists in that year, a teacher's not
    // at all) and, on success, reads the user's rights.
    static LoginOutcome Attempt(const LoginRequest& typed);

private:
    static LoginOutcome refusal(LoginResult result, const LoginRequest& request,
                                const QString& message);
};
