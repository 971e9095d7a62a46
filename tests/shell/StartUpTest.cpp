/*
 * Drives the login form's start-up against the test server and checks each way it can end. The
 * failing starts are a missing configuration file, an unreachable port, refused credentials, an
 * unsupported server version, an empty or inconsistent year list, and an active year with no
 * database. Each of these expects exactly one recorded message and one counted program end. The
 * successful starts check the deciphered settings copied into the main window, the year list on
 * the login form, and switching the year connection. Years are added to the central list before
 * startUp reads it.
 */
#include "data/KVDataModuleU.h"
#include "data/ServerRequirement.h"
#include "shell/AccueilU.h"
#include "shell/ShellFixture.h"
#include "shell/Upassword.h"

#include <QComboBox>
#include <QScopeGuard>

namespace {

// Shared opening of the refused-login and missing-database messages; the tests compare only the
// start because more text follows it.
const QString connectionFailure =
    "Impossible de se connecter au serveur de base de données.\r\nParamètres de connexion "
    "incorrectes.\r\n\r\n";
const QString inconsistency =
    "Il y'a des incohérences au niveau de la base de données. Pour assurer un bon fonctionnement "
    "de votre application, vous devez contacter votre fournisseur";

class StartUpTest : public ShellFixture {
protected:
    // Item texts of the year combo, in display order.
    QStringList listedYears() const
    {
        QStringList codes;
        for (int i = 0; i < password->ComboBoxAnnees->count(); ++i)
            codes.append(password->ComboBoxAnnees->itemText(i));
        return codes;
    }
};

TEST_F(StartUpTest, MissingConfigurationFileEndsTheProgramWithTheWarning)
{
    // The path lies in the temporary folder but is never written, so the file is absent.
    password->ConfigPath = folder.filePath("absent.ini");
    password->Timer1Timer();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].text, "Vous devez untilier ORVANE Tolvex pour installer le serveur de base "
                                "de données avant de poursuivre.");
    EXPECT_TRUE(password->PeutFermer);
    EXPECT_EQ(programEnds, 1);
}

// The settings may well be right: the message names the address tried, not the settings.
TEST_F(StartUpTest, UnreachableServerEndsTheProgramNamingItsAddress)
{
    // Port 1 in the file makes the server unreachable. The expected text names the test server's
    // address followed by that port.
    startUp({{"port", "1"}});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    const QString unreachable = "Le serveur de base de données est injoignable à l'adresse "
                                + TestServer::instance().settings({}).server + ":1.\r\n";
    EXPECT_TRUE(messages[0].text.startsWith(unreachable)) << messages[0].text.toStdString();
    EXPECT_GT(messages[0].text.size(), unreachable.size()); // the client library's own words follow
    EXPECT_EQ(programEnds, 1);
}

TEST_F(StartUpTest, RefusedLoginKeepsTheWrongSettingsMessage)
{
    addYear(Year, true);
    // A wrong password in the file must give the settings message without echoing the password
    // itself.
    startUp({{"password", "pas le bon"}});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(connectionFailure)) << messages[0].text.toStdString();
    EXPECT_FALSE(messages[0].text.contains("pas le bon"));
    EXPECT_EQ(programEnds, 1);
}

TEST_F(StartUpTest, AServerThatIsNotASupportedMariaDbIsNamedOnTheLoginForm)
{
    addYear(Year, true);
    // The version check is replaced by one that demands 99.0.0, which the test server fails. The
    // scope guard restores the default check even when an ASSERT returns early.
    SetServerVersionCheck([](const QString& version) { ServerRequirement::Check(version, {99, 0, 0}); });
    auto restore = qScopeGuard([] { SetServerVersionCheck({}); });
    startUp();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.startsWith("Ce serveur de base de données ne convient pas au programme.\r\n"
                                            "Version trouvée : "))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.endsWith("Version nécessaire : MariaDB 99.0.0 ou plus récente."));
    EXPECT_EQ(programEnds, 1);
}

TEST_F(StartUpTest, ValuesOfTheFileAreDecipheredIntoTheMainWindow)
{
    addYear(Year, true);
    startUp();
    const ConnectionSettings server = TestServer::instance().settings("orvane");
    // After deciphering, BaseDeDonneesKV takes the file's database name and the other four fields
    // take the server settings.
    EXPECT_EQ(accueil->BaseDeDonneesKV, "orvane");
    EXPECT_EQ(accueil->Serveur, server.server);
    EXPECT_EQ(accueil->Port, server.port);
    EXPECT_EQ(accueil->Utilisateur, server.user);
    EXPECT_EQ(accueil->MotDePasse, server.password);
}

TEST_F(StartUpTest, EmptyYearListRunsTheWizardAndEndsUnlessItSaved)
{
    int wizardRuns = 0;
    // The wizard is replaced by a stub that reports nothing saved, and start-up then ends without
    // a message.
    password->RunFirstRunWizard = [&] {
        ++wizardRuns;
        return false;
    };
    startUp();
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(programEnds, 1);
}

TEST_F(StartUpTest, AnythingButOneActiveYearIsAnInconsistency)
{
    struct Case {
        QList<std::pair<QString, bool>> years;
    };
    // The first case has two active years, the second has none. Each case first empties the
    // central year list and resets the recorded messages and the end count.
    const QList<Case> cases = {
        {{{"2010/2011", true}, {Year, true}}},
        {{{"2010/2011", false}, {Year, false}}},
    };
    for (const Case& c : cases) {
        central("DELETE FROM annee_scolaire");
        messages.clear();
        programEnds = 0;
        for (const auto& [code, active] : c.years)
            addYear(code, active);
        startUp();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_EQ(messages[0].text, inconsistency);
        EXPECT_EQ(programEnds, 1);
    }
}

TEST_F(StartUpTest, ActiveYearWithoutItsDatabaseEndsTheProgram)
{
    // 2030/2031 is active, but no database was created for it.
    addYear("2030/2031", true);
    startUp();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(connectionFailure));
    EXPECT_EQ(programEnds, 1);
}

TEST_F(StartUpTest, LoginFormListsTheYearsWithTheActiveOneChosen)
{
    addYear(Year, true);
    addYear("2010/2011", false);
    startUp();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(programEnds, 0);
    // Both years are expected in this order, with the active one selected and copied into the main
    // window.
    EXPECT_EQ(listedYears(), QStringList({"2010/2011", Year}));
    EXPECT_EQ(password->ComboBoxAnnees->currentText(), Year);
    EXPECT_EQ(accueil->Annee, Year);
    EXPECT_TRUE(accueil->AnneeActive);
    EXPECT_EQ(accueil->BaseDeDonnees, YearDatabase);
    EXPECT_TRUE(password->isVisible());
    EXPECT_FALSE(accueil->isVisible());
    EXPECT_FALSE(password->PeutFermer);
}

TEST_F(StartUpTest, YearWhoseDatabaseIsMissingIsRefusedAndTheYearStays)
{
    addYear(Year, true);
    addYear("2009/2010", false);
    startUp();
    // No database exists for 2009/2010, so choosing it is refused and the combo and the main
    // window keep the active year.
    password->ComboBoxAnnees->setCurrentText("2009/2010");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Impossible de se connecter au serveur de base de données.\r\n"
                                "L'année scolaire sélectionnée n'est pas valide.");
    EXPECT_EQ(password->ComboBoxAnnees->currentText(), Year);
    EXPECT_EQ(accueil->Annee, Year);
    EXPECT_TRUE(accueil->AnneeActive);
}

TEST_F(StartUpTest, ChoosingAnotherYearSwitchesTheYearConnection)
{
    // The other year's database is created first so that the switch can connect. The live year
    // connection's DATABASE() is then checked.
    createOtherYear("2010/2011");
    addYear(Year, true);
    addYear("2010/2011", false);
    startUp();
    password->ComboBoxAnnees->setCurrentText("2010/2011");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(accueil->Annee, "2010/2011");
    EXPECT_FALSE(accueil->AnneeActive);
    EXPECT_EQ(accueil->BaseDeDonnees, "bd_2010_2011");
    EXPECT_EQ(KVDataModule->Year().run("SELECT DATABASE() AS db").text("db"), "bd_2010_2011");
}

} // namespace
