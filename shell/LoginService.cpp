#include "shell/LoginService.h"
#include "data/JournalConstants.h"
#include "data/JournalWriter.h"
#include "data/AccountLogins.h"
#include "data/KVDataModuleU.h"
#include "data/text/PasswordDigest.h"
#include "data/YearSchemaVersion.h"
#include "data/entities/UniteCUtilisateur.h"
#include "shell/admin/UserRights.h"

namespace {

const QString archiveRight = QStringLiteral("CONSULTER_LES_ARCHIVES");
const QString archiveEditRight = QStringLiteral("MODIFIER_LES_ARCHIVES");

QString attemptLabel(const LoginRequest& request, const QString& ending)
{
    return QStringLiteral("[") + request.login
           + QStringLiteral("] - Calvorine - Tentative de connexion, Essai ")
           + QString::number(request.attempt) + QStringLiteral(". ") + ending;
}

void journal(const LoginRequest& request, const QString& label)
{
    JournalWriter::SessionEvent(request.login, label, LoginService::JournalOperation,
                                JournalConstants::AdministrationDomain());
}

} // namespace

LoginOutcome LoginService::refusal(LoginResult result, const LoginRequest& request,
                                   const QString& message)
{
    LoginOutcome outcome;
    outcome.result = result;
    // Whatever the reason, the limit ends the program without a word.
    if (request.attempt >= AttemptLimit) {
        outcome.failureSound = true;
        outcome.endsProgram = true;
        return outcome;
    }
    outcome.failureSound = result != LoginResult::ArchiveRefused;
    outcome.message = message;
    outcome.clearPassword = result != LoginResult::Suspended;
    return outcome;
}

LoginOutcome LoginService::Attempt(const LoginRequest& typed)
{
    // Blanks typed around the login are no part of it.
    LoginRequest request = typed;
    request.login = typed.login.trimmed();
    // A year of an earlier or a newer shape is not read at all, not even its accounts.
    const QString otherShape = YearSchemaVersion::Refusal(KVDataModule->Year(), request.annee);
    if (!otherShape.isEmpty()) {
        // A year to be upgraded: the upgrade refuses while a session is on it.
        KVDataModule->CloseYearSession();
        LoginOutcome outcome;
        outcome.result = LoginResult::YearOfAnotherShape;
        outcome.message = otherShape;
        outcome.failureSound = true;
        return outcome;
    }
    // A login typed with another spelling that reads the same (case,
    // accents, a look-alike letter of another script) opens that account.
    const QString stored = AccountLogins::Resolve(request.login);
    const QString digest = UserPasswordDigest(request.password);
    // A password the digest cannot tell apart never matches: it could only
    // have been stored as its "?" look-alike.
    const SqlResult account =
        IsStorablePassword(request.password)
            ? KVDataModule->Year().run(
                  QStringLiteral("SELECT nom, login, etat, is_enseignant  FROM utilisateur "
                                 "WHERE login = ? AND pass = ?"),
                  {stored, digest})
            : SqlResult();

    if (account.isEmpty()) {
        if (TCUtilisateur::Exists(stored, request.annee))
            journal(request, attemptLabel(request, QStringLiteral("Login ou mot de passe incorrect.")));
        return refusal(LoginResult::WrongCredentials, request,
                       request.attempt == 3
                           ? QStringLiteral("Nom d'utilisateur ou mot de passe incorrect.\r\n"
                                            "Il vous reste 2 tentatives.")
                           : QStringLiteral("Nom d'utilisateur ou mot de passe incorrect."));
    }
    // The account's login as stored: "Admin" typed opens the account "admin",
    // and the session and the journal name it as every other list does.
    request.login = account.text(QStringLiteral("login"));
    if (!TCUtilisateur::IsActiveState(account.text(QStringLiteral("etat")))) {
        journal(request, attemptLabel(request, QStringLiteral("Compte suspendu.")));
        const QString message =
            QStringLiteral("Votre compte a été suspendu.\r\nVeuillez contacter votre administrateur.");
        return refusal(LoginResult::Suspended, request,
                       request.attempt == 3 ? message : message + QLatin1Char(' '));
    }
    if (account.text(QStringLiteral("is_enseignant")) == QLatin1String("1")) {
        LoginOutcome outcome;
        outcome.result = LoginResult::Teacher;
        outcome.message = QStringLiteral("Vous n'avez pas le droit de vous connecter à ORVANE "
                                         "Calvorine avec un compte enseignant.");
        outcome.endsProgram = true;
        return outcome;
    }

    const QStringList rights = UserRights::Load(request.login);

    // An archived year is refused before anything is journalled as a success.
    if (!request.anneeActive && !rights.contains(archiveRight)) {
        journal(request, attemptLabel(request, QStringLiteral("Année scolaire ") + request.annee
                                                   + QStringLiteral(" non autorisée.")));
        return refusal(LoginResult::ArchiveRefused, request,
                       QStringLiteral("Vous n'êtes pas autorisé à vous connecter pour  l'année "
                                      "scolaire ")
                           + request.annee);
    }

    journal(request, QStringLiteral("[") + request.login
                         + QStringLiteral("] - Calvorine - Tentative de connexion, Nombre d'essais: ")
                         + QString::number(request.attempt) + QStringLiteral(". Connexion réussie."));
    LoginOutcome outcome;
    outcome.result = LoginResult::Success;
    outcome.login = request.login;
    outcome.name = account.text(QStringLiteral("nom"));
    outcome.passwordDigest = digest;
    outcome.rights = rights;
    outcome.canEditArchive = request.anneeActive || rights.contains(archiveEditRight);
    return outcome;
}
