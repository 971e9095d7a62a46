/*
 * Does the database work behind the first-run wizard. It checks whether the central and year
 * databases answer and reports whether the year has a configuration row and a central listing.
 * Save checks the year code and every text before any write. It then writes the year's rows,
 * meaning the establishment configuration and the first administrator with every right, and only
 * after that lists the year as the active one in the central database. A year that already has
 * accounts gets no new account; the wizard must instead give the password of an active account
 * holding AdministratorProofRight.
 */
#include "shell/WizardSetup.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/text/NameScripts.h"
#include "data/text/PasswordDigest.h"
#include "data/RightsCatalogue.h"
#include "data/SchoolYear.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/writes/SaveCall.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlTransaction.h"
#include "platform/sql/WriteWall.h"
#include "shell/admin/EstablishmentSettings.h"
#include "shell/admin/UserRights.h"

namespace {

// The wizard's texts as every save's: the establishment's as names, the
// administrator's as a person's name and a login. Refused before anything
// is written, whatever the pages let through.
void requireNamesAsEverySave(const std::optional<WizardEstablishment>& establishment,
                             const std::optional<WizardAdministrator>& administrator)
{
    // Each text gets its refusal. Accepted texts give an empty one, which is removed below, so
    // only the first real refusal is thrown. For example, if the name passes and the motto is
    // refused, the motto's message is thrown.
    QStringList refusals;
    if (establishment) {
        for (const QString& text : {establishment->nom, establishment->devise, establishment->localisation,
                                    establishment->telephone, establishment->adresse, establishment->fax})
            refusals << NameRefusal(text);
    }
    if (administrator)
        refusals << PersonNameRefusal(administrator->nom) << FalseNameRefusal(administrator->login)
                 << NameScripts::CodeRefusal(administrator->login);
    refusals.removeAll(QString());
    if (!refusals.isEmpty())
        throw AppError(refusals.first());
}

// A transaction on the central connection, rolled back unless committed.
class CentralTransaction {
public:
    // The transaction opens when the object is built. Because connection has a default member
    // initializer, it is set before this body runs.
    CentralTransaction() { SqlTransaction::Begin(connection); }
    ~CentralTransaction()
    {
        // If commit throws, m_open stays true and the transaction is still rolled back here.
        if (m_open)
            SqlTransaction::Rollback(connection);
    }
    void commit()
    {
        SqlTransaction::Commit(connection);
        m_open = false;
    }

private:
    const QString connection = TKVDataModule::KVKorvalinSQLConnection;
    bool m_open = true;
};

} // namespace

const QStringList& WizardSetup::AdministratorRights()
{
    // Every right the rights form offers: nobody gives a right he does not
    // hold, so the first administrator must hold them all to hand them out.
    static const QStringList rights = [] {
        QStringList keys;
        for (const RightBox& box : RightBoxes()) {
            if (!keys.contains(box.key))
                keys.append(box.key);
        }
        return keys;
    }();
    return rights;
}

WizardSetup::WizardSetup(ConnectionSettings server) : m_server(std::move(server)) {}

// A copy of the server settings with only the database name replaced.
ConnectionSettings WizardSetup::settingsFor(const QString& database) const
{
    ConnectionSettings settings = m_server;
    settings.database = database;
    return settings;
}

bool WizardSetup::CentralDatabaseExists() const
{
    return TestConnection(CentralDatabase, m_server.user, m_server.password, m_server.server,
                          m_server.port);
}

bool WizardSetup::YearDatabaseExists(const QString& yearCode) const
{
    // Only a well-formed code ever becomes a database name.
    if (!IsSchoolYearCode(yearCode))
        return false;
    return TestConnection(YearDatabaseName(yearCode), m_server.user, m_server.password,
                          m_server.server, m_server.port);
}

WizardYearState WizardSetup::ReadYearState(const QString& yearCode) const
{
    // Both connections of the shared KVDataModule are set to this year's databases and stay so
    // after the call, so later Year() and Central() queries use them.
    KVDataModule->ConfigureCentralConnection(settingsFor(CentralDatabase));
    KVDataModule->ConfigureYearConnection(settingsFor(YearDatabaseName(yearCode)));
    WizardYearState state;
    state.configurationIsEmpty =
        KVDataModule->Year().run(QStringLiteral("SELECT nom_fr FROM configuration")).isEmpty();
    state.yearInCentral =
        !KVDataModule->Central()
             .run(QStringLiteral("SELECT code, active, date_debut, date_fin FROM annee_scolaire "
                                 "WHERE code = ?"),
                  {yearCode})
             .isEmpty();
    return state;
}

void WizardSetup::Save(const QString& yearCode,
                       const std::optional<WizardEstablishment>& establishment,
                       const std::optional<WizardAdministrator>& administrator) const
{
    YearDatabaseName(yearCode); // refuses anything but a year code before writing
    requireNamesAsEverySave(establishment, administrator);
    // Both guards are held while all the rows below are written on the year and central
    // connections.
    const WriteOutsideSave year(KVDataModule->Year().connectionName(), OutsideSave::FirstRun);
    const WriteOutsideSave central(KVDataModule->Central().connectionName(), OutsideSave::FirstRun);
    // The year's rows are written first: if they throw, for instance when an existing account
    // fails the proof, the year is never listed in the central database.
    saveYearRows(yearCode, establishment, administrator);
    saveCentralRows(yearCode, establishment ? establishment->nom.trimmed() : QString());
}

void WizardSetup::saveYearRows(const QString& yearCode, const std::optional<WizardEstablishment>& establishment,
                               const std::optional<WizardAdministrator>& administrator) const
{
    const SqlRunner year = KVDataModule->Year();
    SaveCall::RunOutsideSave([&] {
        const bool configurationIsEmpty =
            year.run(QStringLiteral("SELECT nom_fr FROM configuration FOR UPDATE")).isEmpty();
        // An existing configuration row is never replaced; one is inserted only when the wizard
        // has establishment details and the table is empty.
        if (establishment && configurationIsEmpty) {
            // With the age limits "Paramètres globaux" shows from the start:
            // left empty, they would be shown and not applied.
            year.run(QStringLiteral("INSERT INTO CONFIGURATION(nom_fr, devise_fr, localisation, "
                                    "telephone, fax, adresse, age_min, age_max) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
                     {establishment->nom.trimmed(), establishment->devise,
                      establishment->localisation, establishment->telephone, establishment->fax,
                      establishment->adresse, EstablishmentSettings::DefaultAgeMin,
                      EstablishmentSettings::DefaultAgeMax});
        }
        if (administrator)
            saveAdministrator(yearCode, *administrator);
    });
}

void WizardSetup::saveAdministrator(const QString& yearCode, const WizardAdministrator& administrator) const
{
    const SqlRunner year = KVDataModule->Year();
    // Locks the accounts, so that no other workstation creates one meanwhile.
    const bool hasAccounts =
        !year.run(QStringLiteral("SELECT login FROM utilisateur LIMIT 1 FOR UPDATE")).isEmpty();
    if (hasAccounts) {
        // Whoever runs the wizard on a year that has accounts proves he is
        // one of its administrators; no account is created or changed.
        checkExistingAdministrator(yearCode, administrator);
        return;
    }
    // The password is stored as UserPasswordDigest, and the account starts in
    // TCUtilisateur::ActiveState.
    year.run(QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom) VALUES(?, ?, ?, ?)"),
             {administrator.login, UserPasswordDigest(administrator.password),
              TCUtilisateur::ActiveState, administrator.nom});
    QVariantList values;
    for (const QString& right : AdministratorRights())
        values << administrator.login << right;
    // One "(?, ?)" group for each login and right pair: three rights give three groups bound to
    // six values in one INSERT.
    QStringList rows(int(values.size() / 2), QStringLiteral("(?, ?)"));
    year.run(QStringLiteral("INSERT INTO droits(utilisateur, droit) VALUES ")
                 + rows.join(QStringLiteral(", ")),
             values);
}

void WizardSetup::checkExistingAdministrator(const QString& yearCode,
                                             const WizardAdministrator& administrator) const
{
    const QString account =
        TCUtilisateur::ActiveAccountWithPassword(yearCode, administrator.login, administrator.password);
    // Proof needs an active account with this login and password whose rights include
    // AdministratorProofRight; otherwise ExistingAccountsMessage is thrown before the central rows
    // are touched.
    if (account.isEmpty() || !UserRights::Load(account).contains(AdministratorProofRight))
        throw AppError(ExistingAccountsMessage);
}

void WizardSetup::saveCentralRows(const QString& yearCode, const QString& establishmentName) const
{
    const SqlRunner central = KVDataModule->Central();
    CentralTransaction transaction;
    const bool listed = !central
                             .run(QStringLiteral("SELECT code FROM annee_scolaire WHERE code = ? "
                                                 "FOR UPDATE"),
                                  {yearCode})
                             .isEmpty();
    // An unlisted year closes every active year on today's date and is inserted as the only active
    // one, matching the single active year the login start-up requires. A listed year changes
    // nothing, though the transaction is still committed.
    if (!listed) {
        // Dates come from the server's clock, not the workstation's.
        const QDate today = GetServerDateTime().date();
        central.run(QStringLiteral("UPDATE annee_scolaire SET active = '0', date_fin = ? "
                                   "WHERE active = '1'"),
                    {today});
        central.run(QStringLiteral("INSERT INTO annee_scolaire(code, active, date_debut, "
                                   "nom_etablissement) VALUES(?, ?, ?, ?)"),
                    {yearCode, QStringLiteral("1"), today, establishmentName});
    }
    transaction.commit();
}
