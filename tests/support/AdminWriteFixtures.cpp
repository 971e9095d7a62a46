/*
 * Builds the fixtures for the administration writes (accounts, rights, fees a cashier may collect,
 * the school's identity and parameters), keyed by Write in the map AdminWriteFixtures() returns.
 * Each fixture starts with an opening that loads its rows on the year database and reads what the
 * form would read, then returns the save itself as a closure to run later. Next come lists of
 * entries, each holding a description, the statements another workstation runs, and the message
 * the save is then expected to give. The account fixtures share accountNamed() for the deleted
 * account and for the right the clerk lacks.
 */
#include "support/AdminWriteFixtures.h"

#include "data/AccountAuthority.h"
#include "data/UnitParametres.h"
#include "data/writes/SaveCall.h"
#include "fees/payments/engine/DoubleAuthentication.h"
#include "fees/setup/AuthVersement.h"
#include "shell/admin/EstablishmentSettings.h"
#include "shell/admin/ParameterList.h"
#include "shell/admin/UserAccounts.h"
#include "shell/admin/UserRights.h"
#include "platform/sql/AppError.h"

namespace WriteFixtures {

namespace {

// The account the clerk, as administrator, changes.
const QString cashier = QStringLiteral("caisse3");

void addCashier(const YearSql& year)
{
    // INSERT IGNORE lets several openings, or a meanwhile change, add the account again without
    // failing on its login; its password is SHA1('x').
    year(QStringLiteral("INSERT IGNORE INTO utilisateur (login, pass, nom) VALUES (?, SHA1('x'), 'Caisse trois')"), {cashier});
}

// What every change of an account names: the account, and the rule that it
// holds no right the clerk lacks.
QList<Meanwhile> accountNamed()
{
    // Both entries apply to every fixture that changes caisse3, so each save on an account must
    // check that the account still exists and that it holds no right beyond the clerk's.
    return {{QStringLiteral("le compte supprimé"),
             [](const YearSql& year) { year(QStringLiteral("DELETE FROM utilisateur WHERE login = ?"), {cashier}); },
             QStringLiteral("Cet utilisateur n'existe plus")},
            {QStringLiteral("un droit que le commis n'a pas donné au compte"),
             [](const YearSql& year) {
                 // VERSEMENT_AJOUT is added to caisse3 while the form is open; the save is
                 // expected to refuse with the message that the account holds rights the clerk
                 // does not have.
                 year(QStringLiteral("INSERT INTO droits (utilisateur, droit) VALUES (?, 'VERSEMENT_AJOUT')"),
                      {cashier});
             },
             QStringLiteral("détient des droits que vous n'avez pas")}};
}

WriteFixture accountCreation()
{
    return {[](const YearSql&) -> std::function<void()> {
                // The form's checks pass: the login is free.
                const AccountInput input{QStringLiteral("caisse4"), QStringLiteral("Caisse quatre"),
                                         QStringLiteral("secret1"), QStringLiteral("secret1"), false, false,
                                         std::nullopt};
                // A result that tests true means the form would stop before saving, so the fixture
                // throws rather than hand back a save that never reaches the database.
                if (UserAccounts::CheckAccount(input))
                    throw AppError(QStringLiteral("La fixture n'a rien pu lire."));
                return [input] { UserAccounts::Save(input, Clerk); };
            },
            {{QStringLiteral("le même login créé à un autre poste"),
              [](const YearSql& year) {
                  // "Caisse4" differs from the form's "caisse4" only in case, yet the expected
                  // message is the taken-login one, so the case treats such a login as already
                  // taken.
                  year(QStringLiteral("INSERT INTO utilisateur (login, pass, nom) VALUES ('Caisse4', SHA1('y'), 'x')"),
                       {});
              },
              UserAccounts::LoginTakenMessage}},
            {}};
}

WriteFixture accountRename()
{
    return {[](const YearSql& year) -> std::function<void()> {
                addCashier(year);
                // The passwords stay empty, and the record read here is carried into the save, so
                // a change made to caisse3 afterwards counts as changed.
                AccountInput input{cashier, QStringLiteral("Caisse numéro trois"), {}, {}, false, true,
                                   UserAccounts::Read(cashier)};
                return [input] { UserAccounts::Save(input, Clerk); };
            },
            {{QStringLiteral("un autre nom enregistré"),
              [](const YearSql& year) {
                  year(QStringLiteral("UPDATE utilisateur SET nom = 'Caisse 3' WHERE login = ?"), {cashier});
              },
              Changed}},
            accountNamed()};
}

WriteFixture accountState()
{
    return {[](const YearSql& year) -> std::function<void()> {
                // The account is added active; the meanwhile entry below suspends it first.
                addCashier(year);
                // The list shows him active: "Désactiver".
                return [] { UserAccounts::SetActive(cashier, false, Clerk); };
            },
            {{QStringLiteral("le compte déjà désactivé"),
              [](const YearSql& year) {
                  // With etat already '0', the deactivation is expected to stop with
                  // AlreadySuspendedMessage rather than write it again.
                  year(QStringLiteral("UPDATE utilisateur SET etat = '0' WHERE login = ?"), {cashier});
              },
              UserAccounts::AlreadySuspendedMessage}},
            accountNamed()};
}

// This fixture has no meanwhile entry of its own; only the deleted-account and extra-right rules
// apply to the reset.
WriteFixture accountPasswordReset()
{
    return {[](const YearSql& year) -> std::function<void()> {
                addCashier(year);
                return [] {
                    UserAccounts::ResetPassword(cashier, QStringLiteral("nouveau1"), Clerk);
                };
            },
            {},
            accountNamed()};
}

// The clerk changing his own password ("x" in the common school).
WriteFixture ownPassword()
{
    return {[](const YearSql&) -> std::function<void()> {
                // "x" matches the SHA1('x') password that grantRights and addCashier give; an
                // empty result means the check failed, so the fixture throws.
                const std::optional<RecordAsRead> checked = UserAccounts::CheckedPassword(Clerk, QStringLiteral("x"));
                if (!checked)
                    throw AppError(QStringLiteral("La fixture n'a rien pu lire."));
                return [checked] {
                    UserAccounts::ChangeOwnPassword(*checked, QStringLiteral("nouveau1"));
                };
            },
            {{QStringLiteral("le mot de passe redéfini par l'administrateur à un autre poste"),
              [](const YearSql& year) {
                  // The administrator's reset to SHA1('autre1') comes after the check read the old
                  // password, and the own-password save is expected to give
                  // PasswordChangedElsewhereMessage.
                  year(QStringLiteral("UPDATE utilisateur SET pass = SHA1('autre1') WHERE login = ?"), {Clerk});
              },
              UserAccounts::PasswordChangedElsewhereMessage}},
            {}};
}

WriteFixture accountRights()
{
    return {[](const YearSql& year) -> std::function<void()> {
                addCashier(year);
                // The rights are read before any meanwhile change, so the save carries the set as
                // it was then.
                const RecordAsRead lus = UserRights::Read(cashier);
                return [lus] {
                    UserRights::Replace(lus, {AccountAuthority::ManagingRight}, Clerk);
                };
            },
            {{QStringLiteral("un droit donné au compte à un autre poste"),
              [](const YearSql& year) {
                  // The right added elsewhere is the very one the save grants, yet the expected
                  // message is Changed: the saved set is compared with the set read, not with the
                  // target.
                  year(QStringLiteral("INSERT INTO droits (utilisateur, droit) VALUES (?, ?)"),
                       {cashier, AccountAuthority::ManagingRight});
              },
              Changed}},
            accountNamed()};
}

WriteFixture accountCollectableFees()
{
    QList<Meanwhile> named = accountNamed();
    // The meanwhile deletion removes fee 2, one of the two fees the save authorises, so it is
    // appended to the account rules for this fixture only.
    named.append({QStringLiteral("un frais autorisé supprimé"),
                  [](const YearSql& year) {
                      // The tranches of fee 2 go first, as they name it through id_frais.
                      year(QStringLiteral("DELETE FROM tranche WHERE id_frais = 2"), {});
                      year(QStringLiteral("DELETE FROM frais WHERE id = 2"), {});
                  },
                  QStringLiteral("Ce frais n'existe plus")});
    return {[](const YearSql& year) -> std::function<void()> {
                addCashier(year);
                const RecordAsRead lus = AuthVersement::Lire(cashier);
                // The save authorises fees 1 and 2; fee 3, which the meanwhile entry authorises,
                // falls outside that set.
                return [lus] { AuthVersement::Enregistrer(lus, {1, 2}, Clerk); };
            },
            {{QStringLiteral("un frais autorisé au compte à un autre poste"),
              [](const YearSql& year) {
                  year(QStringLiteral("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (3, ?)"),
                       {cashier});
              },
              Changed}},
            named};
}

WriteFixture establishmentIdentity()
{
    return {[](const YearSql&) -> std::function<void()> {
                // A year without its row yet: the first save.
                const std::optional<RecordAsRead> lue = EstablishmentSettings::ReadAsStored();
                return [lue] {
                    QHash<QString, QString> texts;
                    texts.insert(QStringLiteral("ville"), QStringLiteral("Douala"));
                    texts.insert(QStringLiteral("age_min"), QStringLiteral("8"));
                    texts.insert(QStringLiteral("age_max"), QStringLiteral("30"));
                    EstablishmentSettings::Save(Clerk, texts, {}, {}, lue);
                };
            },
            {{QStringLiteral("l'identité enregistrée la première à un autre poste"),
              [](const YearSql& year) {
                  // Another workstation inserts the first configuration row, which Save is
                  // expected to report as Changed instead of adding a second row.
                  year(QStringLiteral("INSERT INTO configuration (nom_fr, ville) VALUES ('Lycée', 'Yaoundé')"), {});
              },
              Changed}},
            {}};
}

// The parameter `nom` given `value` from its editor; the first of the two
// cancellation users is chosen as its editor saves him, journalled.
Opening parameterSaved(const QString& nom, const QString& value)
{
    return [nom, value](const YearSql& year) -> std::function<void()> {
        // The parameter row is inserted with an empty text so that ReadOne finds it and the save
        // is an update of a row that was read.
        year(QStringLiteral("INSERT INTO parametres (nom, valeur_text, description, type_param) VALUES (?, '', '', 'CH')"),
             {nom});
        const RecordAsRead lu = ParameterList::ReadOne(nom);
        return [lu, nom, value] {
            const TParametre parametre(nom, value, QString(), QStringLiteral("CH"));
            // The callback handed to Save journals the cancellation user only for
            // DoubleAuthentication::User1Key; for any other key it does nothing.
            ParameterList::Save(Year, Clerk, lu, parametre, [&] {
                if (nom == DoubleAuthentication::User1Key)
                    ParameterList::JournalCancellationUser(Year, Clerk, nom, value);
            });
        };
    };
}

WriteFixture parameterValue()
{
    return {parameterSaved(QStringLiteral("CALVORINE_DEVISE"), QStringLiteral("XAF")),
            {{QStringLiteral("une autre valeur enregistrée"),
              [](const YearSql& year) {
                  // The stored value becomes EUR after the read, while the save writes XAF, so
                  // Save is expected to report Changed.
                  year(QStringLiteral("UPDATE parametres SET valeur_text = 'EUR' WHERE nom = 'CALVORINE_DEVISE'"), {});
              },
              Changed}},
            {},
            {{{QStringLiteral("journal")}, [](const YearSql&) {}, parameterSaved(DoubleAuthentication::User1Key, Clerk)}}};
}

} // namespace

std::map<Write, WriteFixture> AdminWriteFixtures()
{
    return {
        {Write::AccountCreation, accountCreation()},
        {Write::AccountRename, accountRename()},
        {Write::AccountState, accountState()},
        {Write::AccountPasswordReset, accountPasswordReset()},
        {Write::OwnPassword, ownPassword()},
        {Write::AccountRights, accountRights()},
        {Write::AccountCollectableFees, accountCollectableFees()},
        {Write::EstablishmentIdentity, establishmentIdentity()},
        {Write::ParameterValue, parameterValue()},
    };
}

} // namespace WriteFixtures
