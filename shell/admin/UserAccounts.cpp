/*
 * Reads, checks and writes user accounts in the utilisateur table of the year's database.
 * CheckAccount validates a form's input before Save, which renames an existing account or creates
 * a new one. Save runs inside a SaveCall whose guarded write is entered before any SQL runs;
 * SetActive, ResetPassword and ChangeOwnPassword work the same way. Names are stored in Unicode
 * composed form, so texts that look the same are stored the same. Each write is journalled under
 * the acting login.
 */
#include "shell/admin/UserAccounts.h"
#include "data/AccountLogins.h"
#include "data/text/NameKey.h"
#include "data/text/NameRules.h"
#include "data/text/NameScripts.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/text/PasswordDigest.h"
#include "data/RecordLock.h"
#include "data/SchoolRecord.h"
#include "platform/sql/SqlRunner.h"
#include "data/AccountAuthority.h"
#include "data/RecordChangedElsewhere.h"
#include "data/writes/DuplicateKey.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"


namespace {

SqlResult run(const QString& sql, const QVariantList& values)
{
    // Every query runs on the current year's connection.
    return KVDataModule->Year().run(sql, values);
}

void journal(const QString& byLogin, const QString& label, const QString& operation)
{
    JournalWriter::UpdateJournal(byLogin, label, operation, UserAccounts::JournalDomain);
}

QString flag(bool on)
{
    // Flags are stored as the text 1 or 0.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// One spelling for texts that look the same: "é" typed as one letter or as
// "e" and a combining accent.
QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace

// The chosen column gets the escaped prefix and the other column matches anything; etat must equal
// the chosen state. For example, by login with text a_b lists only logins that begin with a_b
// itself, not with aXb.
SqlResult UserAccounts::List(bool byLogin, const QString& text, bool actifs)
{
    // A prefix search: what the user typed matches itself, wildcards included.
    const QString prefix = EscapeLikePattern(text) + QLatin1Char('%');
    const QString any = QStringLiteral("%");
    return run(QStringLiteral("SELECT login, nom, IF(etat = '0', 'Non', 'Oui') AS etat,\n"
                              "IF(IS_ENSEIGNANT='0', 'Non', 'Oui') AS ENSEIGNANT\n"
                              "FROM utilisateur\n"
                              "WHERE login LIKE ? AND nom LIKE ? AND etat = ?\n"
                              "ORDER BY login ASC, nom ASC, etat ASC"),
               {byLogin ? prefix : any, byLogin ? any : prefix, flag(actifs)});
}

std::optional<QString> UserAccounts::NewPasswordProblem(const QString& password)
{
    // The length is counted in QString's UTF-16 code units.
    if (password.size() < MinimumPasswordLength)
        return ShortPasswordMessage;
    if (!IsStorablePassword(password))
        return UnstorablePasswordMessage();
    return std::nullopt;
}

// Runs the checks in a fixed order and returns only the first failure. The visibility, code and
// password checks apply only to new accounts, since an existing one keeps its login and password.
// A teacher whose login is not a staff matricule, and a new login that already exists, are
// reported as errors rather than warnings.
std::optional<AccountCheckFailure> UserAccounts::CheckAccount(const AccountInput& input)
{
    const auto warning = [](const QString& message) {
        return AccountCheckFailure{MessageKind::Warning, message};
    };
    const QString login = LoginOf(input);
    // Tested on the login as typed, before trimming and composition.
    if (!input.existing && ShowsFalsely(input.login))
        return warning(InvisibleLoginMessage);
    if (!input.existing) {
        if (const QString refusal = NameScripts::CodeRefusal(login); !refusal.isEmpty())
            return warning(refusal);
    }
    if (login.size() < MinimumLoginLength)
        return warning(QStringLiteral("Veuillez entrer un login d'au moins quatre caractères."));
    if (NameMissing(input.nom))
        return warning(QStringLiteral("Veuillez saisir le nom de l'utilisateur"));
    if (ShowsFalsely(input.nom))
        return warning(InvisibleNameMessage);
    if (const QString refusal = PersonNameRefusal(input.nom); !refusal.isEmpty())
        return warning(refusal);
    if (!input.existing) {
        if (const auto problem = NewPasswordProblem(input.password))
            return warning(*problem);
        if (input.password != input.confirmation)
            return warning(WrongConfirmationMessage);
    }
    if (input.enseignant && !IsStaffMatricule(login))
        return AccountCheckFailure{
            MessageKind::Error,
            QStringLiteral("Si cet utilisateur est un enseignant, son login doit correspondre à son "
                           "matricule\r\n Ce n'est pas le cas avec le login saisi.")};
    if (!input.existing && LoginExists(login))
        return AccountCheckFailure{MessageKind::Error, LoginTakenMessage};
    return std::nullopt;
}

// Reads the account's nom as stored, for the rename to compare with when it is saved.
RecordAsRead UserAccounts::Read(const QString& login)
{
    return RecordAsRead::Read(SchoolRecord::User(login), {QStringLiteral("nom")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("cet utilisateur")));
}

void UserAccounts::Save(const AccountInput& input, const QString& byLogin)
{
    SaveCall(input.existing ? Write::AccountRename : Write::AccountCreation, byLogin).Run([&](GuardedWrite& door) {
        if (input.existing) {
            // Another desk's renaming is never written over (RecordChangedElsewhere).
            door.PersonNamed({composed(input.nom)})
                .OnAccount(input.login)
                .Replacing(input.asRead ? *input.asRead : Read(input.login))
                .Enter();
            // Only the name changes: the teacher flag and the password stay.
            run(QStringLiteral("UPDATE utilisateur\nSET nom = ?\nWHERE login = ?"),
                {composed(input.nom), input.login});
            journal(byLogin, QStringLiteral("Modification de l'utilisateur: ") + input.login,
                    QStringLiteral("Modification"));
            return;
        }
        // A new login is trimmed and composed through LoginOf before the check and the insert.
        const QString login = LoginOf(input);
        // The form found the login free; another desk may have taken it since,
        // or take it at the same instant (the key then refuses the second).
        // Under the login's lock, so that two desks creating logins that read
        // as one take turns and the second is refused.
        door.Coded({input.login})
            .PersonNamed({composed(input.nom)})
            .OnAccount(QString())
            .Unique(QStringLiteral("login"), login, {}, LoginTakenMessage)
            .Enter();
        // A duplicate-key error from the insert becomes the same refusal as the Unique check, for
        // a login taken between that check and the insert.
        try {
            run(QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom, IS_ENSEIGNANT)\n"
                               "VALUES(?, ?, '1', ?, ?)"),
                {login, UserPasswordDigest(input.password), composed(input.nom), flag(input.enseignant)});
        } catch (const AppError& error) {
            if (IsDuplicateKey(error))
                throw DuplicateRefusal(LoginTakenMessage);
            throw;
        }
        // The journal names the login as stored, after trimming and composition.
        journal(byLogin, QStringLiteral("Ajout de l'utilisateur: ") + login, QStringLiteral("Ajout"));
    });
}

QString UserAccounts::LoginOf(const AccountInput& input)
{
    // An account shown for renaming keeps its login exactly as stored, the key
    // of its row.
    return input.existing ? input.login : composed(input.login.trimmed());
}

void UserAccounts::SetActive(const QString& login, bool active, const QString& byLogin)
{
    SaveCall(Write::AccountState, byLogin).Run([&](GuardedWrite& door) {
        // The list showed the other state: a desk that changed it meanwhile did
        // what this one asks, and is not done twice (nor journalled twice).
        const RecordAsRead shown = RecordAsRead::AsShown(
            SchoolRecord::User(login), {QStringLiteral("etat")},
            active ? AlreadyActivatedMessage : AlreadySuspendedMessage, {flag(!active)});
        door.OnAccount(login).Replacing(shown).Enter();
        run(QStringLiteral("UPDATE utilisateur SET etat = ? WHERE login = ?"), {flag(active), login});
        journal(byLogin,
                (active ? QStringLiteral("Activation de l'utilisateur ")
                        : QStringLiteral("Désactivation de l'utilisateur "))
                    + login,
                QStringLiteral("Modification"));
    });
}

void UserAccounts::ResetPassword(const QString& login, const QString& password,
                                 const QString& byLogin)
{
    SaveCall(Write::AccountPasswordReset, byLogin).Run([&](GuardedWrite& door) {
        // A reset only enters the guarded write on the account; the old password is not compared.
        door.OnAccount(login).Enter();
        setPassword(login, password, byLogin);
    });
}

// Returns the account as read only when the typed password is storable and its digest equals the
// stored one. An unknown login and a wrong password both give nullopt.
std::optional<RecordAsRead> UserAccounts::CheckedPassword(const QString& login, const QString& typed)
{
    if (!IsStorablePassword(typed))
        return std::nullopt;
    std::optional<RecordAsRead> account =
        RecordAsRead::Find(SchoolRecord::User(login), {QStringLiteral("pass")}, PasswordChangedElsewhereMessage);
    if (!account || account->text(QStringLiteral("pass")) != UserPasswordDigest(typed))
        return std::nullopt;
    return account;
}

// Takes the record returned by CheckedPassword, so the write compares with the password as it was
// checked; the user is journalled as the author of their own change.
void UserAccounts::ChangeOwnPassword(const RecordAsRead& checked, const QString& password)
{
    const QString login = checked.key().toString();
    SaveCall(Write::OwnPassword, login).Run([&](GuardedWrite& door) {
        door.Replacing(checked).Enter();
        setPassword(login, password, login);
    });
}

bool UserAccounts::IsStaffMatricule(const QString& login)
{
    // True when a personnel row has this login as its matricule.
    return !run(QStringLiteral("SELECT mat FROM personnel WHERE mat = ?"), {login}).isEmpty();
}

bool UserAccounts::IsTeacherAccount(const QString& login)
{
    // True only when is_enseignant is stored as 1.
    return run(QStringLiteral("SELECT is_enseignant FROM utilisateur WHERE login = ?"), {login})
               .value(QStringLiteral("is_enseignant"))
               .toString()
           == flag(true);
}

bool UserAccounts::LoginExists(const QString& login)
{
    // "Caisse1", "caïsse1" and "cаisse1" (a Cyrillic а) read as "caisse1";
    // an account created with blanks around its login is found too.
    return !AccountLogins::ReadingAs(login).isEmpty();
}

// Builds a confirmation question that lists the other accounts whose names have the same NameKey.
// It returns empty when there are no such accounts, or when a rename keeps a name whose key equals
// the key of the name as read.
QString UserAccounts::NamesakeQuestion(const AccountInput& input)
{
    const QString own = input.existing ? input.login : QString();
    const QString key = NameKey::Of(input.nom);
    // A name kept as it reads is not asked about again.
    if (input.existing && input.asRead && NameKey::Of(input.asRead->text(QStringLiteral("nom"))) == key)
        return {};
    const SqlResult accounts = run(QStringLiteral("SELECT login, nom FROM utilisateur ORDER BY login"), {});
    QStringList namesakes;
    for (int row = 0; row < accounts.size(); ++row) {
        const QString login = accounts.text(row, QStringLiteral("login"));
        // The account being renamed is left out of its own namesakes.
        if (login != own && NameKey::Of(accounts.text(row, QStringLiteral("nom"))) == key)
            namesakes.append(accounts.text(row, QStringLiteral("nom")) + QStringLiteral(" (login ")
                             + NameScripts::ShownCode(login) + QLatin1Char(')'));
    }
    if (namesakes.isEmpty())
        return {};
    return QStringLiteral("Il existe déjà un ou plusieurs utilisateurs portant ce nom :\r\n")
           + namesakes.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\n\r\nVoulez-vous quand même enregistrer cet utilisateur ?");
}

// Stores only the password's digest and journals the change; each caller enters its guarded write
// first.
void UserAccounts::setPassword(const QString& login, const QString& password,
                               const QString& byLogin)
{
    run(QStringLiteral("UPDATE utilisateur SET pass = ? WHERE login = ?"),
        {UserPasswordDigest(password), login});
    journal(byLogin, QStringLiteral("Modification du mot de passe de l'utilisateur: ") + login,
            QStringLiteral("Modification"));
}
