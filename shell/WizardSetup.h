#pragma once

#include "data/ConnectionSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The establishment identity typed in the first-run wizard: it becomes the
// year's establishment row, which every header and paper reads.
struct WizardEstablishment {
    QString nom;          // nom_fr
    QString devise;       // devise_fr
    QString localisation; // localisation
    QString telephone;
    QString adresse;
    QString fax;
};

// The first administrator typed in the wizard; the password is only ever
// kept as its digest once the account is written.
struct WizardAdministrator {
    QString nom;
    QString login;
    QString password;
};

// What the wizard finds for the year it is given.
struct WizardYearState {
    bool configurationIsEmpty = false; // the year database has no establishment row
    bool yearInCentral = false;        // the central list already holds the year
};

// The database work of the first-run wizard: it checks that the central
// database and the year database exist (it creates neither), points the
// program's connections at them, and writes the first installation.
class WizardSetup {
public:
    // The central database the wizard installs into, whatever the configuration file names.
    static inline const QString CentralDatabase = QStringLiteral("orvane");

    // The rights of the first administrator: every right of the rights form.
    static const QStringList& AdministratorRights();
    // The right that shows an account of the year is an administrator's.
    static inline const QString AdministratorProofRight =
        QStringLiteral("ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES");
    static inline const QString ExistingAccountsMessage =
        QStringLiteral("Cette année scolaire possède déjà des comptes utilisateurs.\r\nVeuillez "
                       "saisir le login et le mot de passe d'un administrateur de cette année.");

    // server, user, port and password of the configuration file.
    explicit WizardSetup(ConnectionSettings server);

    bool CentralDatabaseExists() const;
    // False as well for a text that is not a school-year code.
    bool YearDatabaseExists(const QString& yearCode) const;

    // Points the central connection at the central database and the year
    // connection at the year's database, and reads what is already there.
    WizardYearState ReadYearState(const QString& yearCode) const;

    // Writes what the installation still lacks, all or nothing per database:
    // first, in one transaction on the year database, the establishment row
    // (when the table is empty) and, on a year without any account, the
    // administrator with his rights; then, in one transaction on the central
    // database, the year as the only active one (unless it is already
    // listed). On a year that has accounts no account is created or changed:
    // the administrator typed must be an active account of the year with that
    // password and the administrators' right, or nothing is written. So a run
    // stopped between the two transactions is completed at the next start by
    // the same entries, and nobody gains an account by emptying the central list.
    void Save(const QString& yearCode, const std::optional<WizardEstablishment>& establishment,
              const std::optional<WizardAdministrator>& administrator) const;

private:
    ConnectionSettings settingsFor(const QString& database) const;
    void saveYearRows(const QString& yearCode, const std::optional<WizardEstablishment>& establishment,
                      const std::optional<WizardAdministrator>& administrator) const;
    // The first account and its rights, on a year without accounts.
    void saveAdministrator(const QString& yearCode, const WizardAdministrator& administrator) const;
    // Refuses unless the entries are an existing administrator's of the year.
    void checkExistingAdministrator(const QString& yearCode, const WizardAdministrator& administrator) const;
    void saveCentralRows(const QString& yearCode, const QString& establishmentName) const;

    ConnectionSettings m_server;
};
