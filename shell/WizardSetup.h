#pragma once

#include "data/ConnectionSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The establishment identity typed in the first-run wizard.
struct WizardEstablishment {
    QString nom;
    QString devise;
    QString localisation;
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

    // The rights of the first administrator.
    static const QStringList& AdministratorRights();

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
    // (when the table is empty) and the administrator with his rights (the
    // account is created, or found with the same password, and given the rights
    // it lacks); then, in one transaction on the central database, the year as
    // the only active one (unless it is already listed). A run stopped between
    // the two leaves the central list empty, so the wizard opens again at the
    // next start and the same entries complete the installation. An account of
    // that login with another password is refused: nothing is written.
    void Save(const QString& yearCode, const std::optional<WizardEstablishment>& establishment,
              const std::optional<WizardAdministrator>& administrator) const;

private:
    ConnectionSettings settingsFor(const QString& database) const;
    void saveYearRows(const std::optional<WizardEstablishment>& establishment,
                      const std::optional<WizardAdministrator>& administrator) const;
    // The account (created, or found with the same password) and the rights it lacks.
    void saveAdministrator(const WizardAdministrator& administrator) const;
    void saveCentralRows(const QString& yearCode, const QString& establishmentName) const;

    ConnectionSettings m_server;
};
