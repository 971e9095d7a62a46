/*
 * Drives the login form and the main window through the shell fixture against a test database
 * server. The tests cover refusals and the five-attempt limit, the journal rows each outcome
 * writes, archive-year rights and year schema versions, and logout, quit and logging in again.
 * SetUp registers the fixture's active year, names the establishment and starts the program, so
 * each test only adds users and rights and then calls login. Results are read from the fixture's
 * captured messages, its count of program ends, the window states and the journal table.
 */
#include "data/text/PasswordDigest.h"
#include "data/YearSchemaVersion.h"
#include "forms/ApplicationTitle.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/SoundPlayer.h"
#include "shell/AccueilU.h"
#include "shell/admin/JournalU.h"
#include "shell/ShellFixture.h"
#include "shell/Upassword.h"
#include "support/BitmapBytes.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Shown for a wrong password and for an unknown login; at the third refusal the test expects the
// remaining-attempt count appended.
const QString wrong = "Nom d'utilisateur ou mot de passe incorrect.";
// Expected with a trailing space at every attempt except the third.
const QString suspended = "Votre compte a été suspendu.\r\nVeuillez contacter votre administrateur.";
// Domain written on every connection and stop row of the journal.
const QString domain = "Administration de la Base de donnees";

class LoginTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The second argument marks the year as active; a former year is added with false in
        // chooseArchiveYear.
        addYear(Year, true);
        setEstablishment("Lycée de Test");
        startUp();
    }

    // A former year, listed on the login form and chosen.
    void chooseArchiveYear()
    {
        // Creates the 2010/2011 year database and registers it as inactive.
        createOtherYear("2010/2011");
        addYear("2010/2011", false);
        // Reloads the year list so the new year appears in the combo box.
        password->InitData();
        password->ComboBoxAnnees->setCurrentText("2010/2011");
        ASSERT_EQ(accueil->Annee, "2010/2011");
    }

    QStringList journalLabels()
    {
        // Reads every journal row of the current year, in the order given by the fixture's journal
        // query.
        const SqlResult rows = journal();
        QStringList labels;
        for (int i = 0; i < rows.size(); ++i)
            labels.append(rows.text(i, "libelle"));
        return labels;
    }
};

TEST_F(LoginTest, WrongPasswordsEndTheProgramAtTheFifthAttempt)
{
    // The account exists, so wrong passwords are journalled, unlike an unknown login.
    addUser("caisse", "juste");
    // Each wrong try must clear the password field before the next one.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        login("caisse", "faux");
        EXPECT_EQ(password->Edit2->text(), "") << attempt;
    }
    EXPECT_EQ(messageTexts(),
              QStringList({wrong, wrong, wrong + "\r\nIl vous reste 2 tentatives.", wrong}));
    EXPECT_EQ(programEnds, 0);
    // The fifth failure ends the program without adding a message.
    login("caisse", "faux");
    EXPECT_EQ(messages.size(), 4); // no word at the fifth
    EXPECT_EQ(programEnds, 1);

    // All five attempts, the fifth included, write a row; row 2 is the third attempt.
    const SqlResult rows = journal();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.text(2, "libelle"),
              "[caisse] - Calvorine - Tentative de connexion, Essai 3. Login ou mot de passe incorrect.");
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows.text(i, "operation"), "Connexion");
        EXPECT_EQ(rows.text(i, "domaine"), domain);
    }
}

TEST_F(LoginTest, UnknownLoginIsRefusedWithoutAJournalRow)
{
    // No account has this login.
    login("personne", "faux");
    EXPECT_EQ(messageTexts(), QStringList({wrong}));
    // An unknown login shows the wrong-login message yet writes no journal row.
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(LoginTest, SuspendedAccountKeepsThePasswordAndCountsTowardTheLimit)
{
    // The third argument is the account state; "0" is refused as suspended.
    addUser("suspendu", "juste", "0");
    for (int attempt = 1; attempt <= 4; ++attempt)
        login("suspendu", "juste");
    EXPECT_EQ(messageTexts(), QStringList({suspended + " ", suspended + " ", suspended, suspended + " "}));
    // A suspended refusal keeps the typed password, unlike a wrong one.
    EXPECT_EQ(password->Edit2->text(), "juste");
    EXPECT_EQ(journalLabels().last(),
              "[suspendu] - Calvorine - Tentative de connexion, Essai 4. Compte suspendu.");
    login("suspendu", "juste");
    EXPECT_EQ(programEnds, 1);
}

TEST_F(LoginTest, OnlyAnActiveAccountLogsIn)
{
    // A state other than "0" or "1" is refused with the suspended message too.
    addUser("bizarre", "juste", "2");
    login("bizarre", "juste");
    EXPECT_EQ(messageTexts(), QStringList({suspended + " "}));
    EXPECT_FALSE(accueil->isVisible());
}

TEST_F(LoginTest, PasswordTheDigestCannotTellApartOpensNothing)
{
    // The stored password is the typed Cyrillic one with each non-Latin letter replaced by a
    // question mark; the login must still be refused.
    addUser("dora", "??????1");
    login("dora", "Пароль1");
    EXPECT_EQ(messageTexts(), QStringList({wrong}));
    EXPECT_FALSE(accueil->isVisible());
}

TEST_F(LoginTest, AnyMixOfRefusalsReachesTheLimit)
{
    chooseArchiveYear();
    addUser("suspendu", "juste", "0");
    // Registered in the archive database without the archive consultation right, so logging in on
    // that year is refused.
    addUser("ancien", "juste", "1", "0", "Ancien", "bd_2010_2011");
    login("ancien", "juste");   // archive refused
    login("ancien", "faux");    // wrong password
    // Back to the active year, where the suspended account and the unknown login are tried.
    password->ComboBoxAnnees->setCurrentText(Year);
    login("suspendu", "juste"); // suspended
    login("x", "y");            // unknown
    // Four refusals of four kinds so far, and the program still runs.
    EXPECT_EQ(messages.size(), 4);
    EXPECT_TRUE(messages[0].text.startsWith("Vous n'êtes pas autorisé"));
    EXPECT_EQ(programEnds, 0);
    password->ComboBoxAnnees->setCurrentText("2010/2011");
    // The fifth refusal, of yet another kind, reaches the limit: all kinds share one counter.
    login("ancien", "juste");   // fifth: archive refused again
    EXPECT_EQ(programEnds, 1);
}

TEST_F(LoginTest, RefusalsSoundTheFailureAndSuccessTheOpening)
{
    // The sounds are files of the working directory.
    QTemporaryDir installation;
    // The program plays sounds by paths relative to the working directory, so copies are placed
    // under son/ in a temporary installation.
    QDir(installation.path()).mkdir("son");
    for (const char* sound : {"echec.wav", "ouverture.wav"})
        QFile::copy(QString(ORVANE_SOURCE_DIR "/resources/son/") + sound,
                    installation.filePath(QString("son/") + sound));
    const QString previous = QDir::currentPath();
    // Switched to the temporary installation so those relative paths resolve to the copies.
    QDir::setCurrent(installation.path());
    // Restores the working directory even when an assertion ends the test early.
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    addUser("admin", "a");

    // Counted from the current value, since the player's count is not reset between tests.
    const int before = SoundPlayer::StartedCount();
    login("admin", "b");
    EXPECT_EQ(SoundPlayer::StartedCount(), before + 1);
    EXPECT_EQ(SoundPlayer::LastStarted(), "son/echec.wav");
    login("admin", "a");
    EXPECT_EQ(SoundPlayer::StartedCount(), before + 2);
    EXPECT_EQ(SoundPlayer::LastStarted(), "son/ouverture.wav");
}

TEST_F(LoginTest, TeacherAccountEndsTheProgramWithoutAJournalRow)
{
    // The fourth argument marks a teacher account, refused and ending the program at the first
    // try.
    addUser("prof", "juste", "1", "1");
    login("prof", "juste");
    EXPECT_EQ(messageTexts(), QStringList({"Vous n'avez pas le droit de vous connecter à ORVANE "
                                           "Calvorine avec un compte enseignant."}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_FALSE(accueil->isVisible());
}

TEST_F(LoginTest, SuccessHandsTheUserToTheMainWindow)
{
    // A password holding both quote characters must still match the stored one.
    addUser("admin", "mot'de\"passe", "1", "0", "Administrateur");
    addRights("admin", {"JOURNAL_CONSULTATION", "ELEVE_CONSULTATION"});
    // Fills the English name, both mottos and the logo, an 8 by 8 blue bitmap, which the main
    // window shows below.
    year("UPDATE configuration SET nom_en = 'Test High School', devise_fr = 'Travail', devise_en = 'Work', "
         "logo = ?",
         {bmpBytes(8, 8, Qt::blue)});
    login("admin", "mot'de\"passe");

    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(accueil->Login, "admin");
    EXPECT_EQ(accueil->Name, "Administrateur");
    EXPECT_EQ(accueil->Pass, UserPasswordDigest("mot'de\"passe")); // the digest, never the password
    QStringList rights = accueil->Droits;
    // Sorted so the check does not depend on the order the rights are loaded in.
    rights.sort();
    EXPECT_EQ(rights, QStringList({"ELEVE_CONSULTATION", "JOURNAL_CONSULTATION"}));
    EXPECT_TRUE(accueil->CanEditArchive);
    EXPECT_FALSE(accueil->IsEnseignant);
    EXPECT_EQ(ApplicationTitle(), "ORVANE Calvorine 2019 - Lycée de Test");
    EXPECT_EQ(accueil->windowTitle(), ApplicationTitle());
    EXPECT_EQ(accueil->Label1->text(), "Lycée de Test -- Test High School");
    EXPECT_EQ(accueil->Label2->text(), "Travail -- Work");
    // Samples one pixel to check that the stored logo is the one shown.
    EXPECT_EQ(accueil->ImageLogo->pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(accueil->StatusPanelText(1), "admin ---- Année académique 2011/2012");
    EXPECT_TRUE(accueil->BitBtnJournal->isVisibleTo(accueil.get()));
    EXPECT_TRUE(accueil->BitBtnEleve->isVisibleTo(accueil.get()));
    EXPECT_EQ(accueil->BitBtnEleve->text(), "Elèves");
    EXPECT_TRUE(accueil->isVisible());
    EXPECT_FALSE(password->isVisible());
    EXPECT_TRUE(password->PeutFermer);
    EXPECT_EQ(journalLabels(),
              QStringList({"[admin] - Calvorine - Tentative de connexion, Nombre d'essais: 1. "
                           "Connexion réussie."}));
}

// " admin " used to be looked up as typed: refused, or another account; and
// "Admin" opened the account "admin" under a second spelling.
TEST_F(LoginTest, TheSessionNamesTheAccountAsStoredWhateverWasTyped)
{
    addUser("admin", "secret", "1", "0", "Administrateur");
    // Case, blanks around, and letters of another script that read as Latin
    // ones (a Cyrillic а, a Greek Ι) open the account the login reads as.
    for (const QString typed : {"  admin ", "ADMIN", " Admin", "\u0430dmin", "ADM\u0399N"}) {
        // Names the typed variant in any failure message.
        SCOPED_TRACE(typed.toStdString());
        // Each variant starts with an empty journal and no messages, so the checks see only its
        // own login.
        year("DELETE FROM journal");
        messages.clear();
        login(typed, "secret");

        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(accueil->Login, "admin");
        EXPECT_EQ(accueil->StatusPanelText(1), "admin ---- Année académique 2011/2012");
        EXPECT_EQ(journalLabels(),
                  QStringList({"[admin] - Calvorine - Tentative de connexion, Nombre d'essais: 1. "
                               "Connexion réussie."}));
        EXPECT_EQ(journal().text("utilisateur"), "admin");
        // Logs out to bring back the login form for the next variant.
        accueil->FichierDeconnexionMenuItemClick();
    }
}

// Accounts an earlier version stored under logins that read as one: each
// opens by its exact login, with its own password, and is journalled as
// itself; none is merged with another.
TEST_F(LoginTest, AccountsWhoseLoginsReadAsOneEachLogInByTheirExactLogin)
{
    // A fullwidth "a" and a mathematical sans-serif "a", each followed by "dmin": with plain
    // "admin" they make three stored logins that read as one.
    const QString fullwidth = QString::fromUtf8("\uFF41dmin");
    const QString mathematical = QString::fromUcs4(U"\U0001D5BAdmin");
    addUser("admin", "secret", "1", "0", "Administrateur");
    // Each account gets its own password, so opening the wrong one of them would be refused.
    addUser(fullwidth, "autre12", "1", "0", "Administrateur");
    addUser(mathematical, "autre34", "1", "0", "Administrateur");
    const struct {
        QString login;
        const char* password;
    } cases[] = {{"admin", "secret"}, {fullwidth, "autre12"}, {mathematical, "autre34"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        year("DELETE FROM journal");
        messages.clear();
        login(c.login, c.password);
        EXPECT_TRUE(messages.isEmpty()) << messageTexts().join("|").toStdString();
        // The session keeps the exact stored login, not a folded spelling.
        EXPECT_EQ(accueil->Login, c.login);
        EXPECT_EQ(journal().text("utilisateur"), c.login);
        accueil->FichierDeconnexionMenuItemClick();
    }
}

TEST_F(LoginTest, ArchiveYearNeedsTheConsultationRight)
{
    chooseArchiveYear();
    // Three archive users: one without rights, one who may only consult, one who may also modify.
    const QString archive = "bd_2010_2011";
    addUser("lecteur", "juste", "1", "0", "Lecteur", archive);
    addUser("archiviste", "juste", "1", "0", "Archiviste", archive);
    // Rights are stored in the archive database, the year being logged into.
    addRights("archiviste", {"CONSULTER_LES_ARCHIVES"}, archive);
    addUser("gardien", "juste", "1", "0", "Gardien", archive);
    addRights("gardien", {"CONSULTER_LES_ARCHIVES", "MODIFIER_LES_ARCHIVES"}, archive);

    login("lecteur", "juste");
    EXPECT_EQ(messageTexts(),
              QStringList({"Vous n'êtes pas autorisé à vous connecter pour  l'année scolaire 2010/2011"}));
    EXPECT_EQ(password->Edit2->text(), "");
    EXPECT_FALSE(accueil->isVisible());
    // The refusal is journalled in the archive's own journal, read through the fixture year
    // connection by qualifying the database name.
    const SqlResult rows = SqlRunner("FixtureYear").run(
        "SELECT libelle, operation FROM bd_2010_2011.journal ORDER BY numero");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows.text(0, "libelle").contains("réussie"));
    EXPECT_EQ(rows.text(0, "operation"), "Connexion");

    login("archiviste", "juste");
    EXPECT_TRUE(accueil->isVisible());
    // Consulting alone opens the year read-only.
    EXPECT_FALSE(accueil->CanEditArchive);

    accueil->FichierDeconnexionMenuItemClick();
    login("gardien", "juste");
    EXPECT_TRUE(accueil->CanEditArchive);
}

TEST_F(LoginTest, AYearOfAnEarlierOrANewerShapeIsRefusedSayingWhatMustBeUpdated)
{
    chooseArchiveYear();
    const QString archive = "bd_2010_2011";
    addUser("archiviste", "juste", "1", "0", "Archiviste", archive);
    addRights("archiviste", {"CONSULTER_LES_ARCHIVES"}, archive);
    // Expected for a year with no version function or a version below the one required.
    const QString refused = "La base de l'année scolaire 2010/2011 a été créée par une version antérieure du "
                            "programme : elle doit être mise à jour avant d'être ouverte.\r\n"
                            "Sur le serveur, tous les postes fermés, lancez l'outil de mise à jour des "
                            "années fourni avec le programme (upgrade-year.sh, dans son dossier tools) :\r\n"
                            "upgrade-year.sh 2010/2011\r\npuis reconnectez-vous.";
    // Routines are made by the server's client, as the installer makes them.
    const auto schemaChange = [&](const QString& sql) {
        // The change is written to a file and loaded into the archive by the server's client.
        QTemporaryDir folder;
        QFile file(folder.filePath("change.sql"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sql.toUtf8());
        file.close();
        TestServer::instance().loadFile(archive, file.fileName());
    };
    // Builds a version function returning the given body; CREATE OR REPLACE lets each case replace
    // the previous one.
    const auto version = [](const QString& body) {
        return QStringLiteral("CREATE OR REPLACE FUNCTION version_schema() RETURNS INT "
                              "DETERMINISTIC NO SQL SQL SECURITY INVOKER %1;").arg(body);
    };
    // Upgraded for a newer program: this one's saves would fail on its routines.
    const QString newer = QStringLiteral("La base de l'année scolaire 2010/2011 a été mise à jour pour une version "
                                         "plus récente du programme (version %1 de son schéma ; ce programme lit la "
                                         "version %2) : le programme de ce poste doit être mis à jour avant de "
                                         "l'ouvrir.\r\nInstallez sur ce poste la version du programme livrée avec "
                                         "cette mise à jour, puis reconnectez-vous.")
                              .arg(YearSchemaVersion::Required + 1)
                              .arg(YearSchemaVersion::Required);
    // Applied in order to the same archive: the first drops the function, and the last sets
    // exactly the required version, the only case that opens.
    const struct {
        QString change;
        QString refusal; // empty: the year opens
    } cases[] = {
        {"DROP FUNCTION version_schema;", refused}, // made before the version was recorded
        {version("RETURN 0"), refused},
        {version("RETURN 1"), refused},
        {version("RETURN " + QString::number(YearSchemaVersion::Required - 1)), refused},
        {version("RETURN " + QString::number(YearSchemaVersion::Required + 1)), newer},
        {version("RETURN " + QString::number(YearSchemaVersion::Required)), {}},
    };
    // Each case logs in once more, so refused cases add to the attempt count; five refusals come
    // before the success.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.toStdString());
        schemaChange(c.change);
        messages.clear();
        login("archiviste", "juste");
        // The main window shows only when no refusal is expected.
        EXPECT_EQ(accueil->isVisible(), c.refusal.isEmpty());
        EXPECT_EQ(messageTexts(), c.refusal.isEmpty() ? QStringList() : QStringList({c.refusal}));
    }
    // Nothing was read or written in the year while it was refused.
    const SqlResult rows = SqlRunner("FixtureYear").run("SELECT libelle FROM bd_2010_2011.journal");
    // A single row, from the final successful login: the refused logins wrote nothing in the
    // archive's journal.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.text(0, "libelle").contains("réussie"));
}

// Refused on a year to be upgraded, the workstation keeps no session on it:
// the upgrade its message names refuses while one is open.
TEST_F(LoginTest, ALoginRefusedOnAnOlderYearLeavesNoSessionOnIt)
{
    chooseArchiveYear();
    // Without its version function the year reads as made before versions were recorded, so login
    // on it is refused.
    TestServer::instance().exec("DROP FUNCTION bd_2010_2011.version_schema");
    // The server ends a closed connection's thread a moment after the
    // client has gone: a session still listed is looked at again for a few
    // seconds before it counts.
    const auto sessionsOnTheYear = [] {
        // Polls every 50 ms for up to 5 seconds and returns the last count, stopping as soon as it
        // reaches 0.
        int sessions = 0;
        for (QDeadlineTimer deadline(5000); !deadline.hasExpired(); QThread::msleep(50)) {
            sessions = TestServer::instance()
                           .exec("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE DB = 'bd_2010_2011'")
                           .value("n")
                           .toInt();
            // One count of 0 is enough; a nonzero count is only trusted once the five seconds have
            // passed.
            if (sessions == 0)
                break;
        }
        return sessions;
    };
    login("archiviste", "juste");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messageTexts().first().contains("upgrade-year.sh 2010/2011")) << messageTexts().first().toStdString();
    EXPECT_EQ(sessionsOnTheYear(), 0);
    // Tried again, refused again, and still no session left.
    login("archiviste", "juste");
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(sessionsOnTheYear(), 0);
}

TEST_F(LoginTest, JournalButtonShowsTheStartUpViewerForTheChosenYear)
{
    addUser("admin", "a");
    addRights("admin", {"JOURNAL_CONSULTATION"});
    // The viewer is handed to the program through the global Journal, so the test can inspect what
    // the button showed.
    TJournal viewer;
    Journal = &viewer;
    QDialog* shown = nullptr;
    // Replaces showing modal forms: records which dialog was shown and returns 0 without blocking.
    SetModalFormHandler([&](QDialog& form) {
        shown = &form;
        return 0;
    });
    // Restores the handler and clears the global even when an expectation fails.
    const auto restore = qScopeGuard([] {
        SetModalFormHandler({});
        Journal = nullptr;
    });
    login("admin", "a");
    accueil->BitBtnJournal->click();
    EXPECT_EQ(shown, &viewer);
    EXPECT_EQ(viewer.AnneeScolaire, Year);
    EXPECT_EQ(viewer.Trisens, "DESC");
    // Only the successful login's row exists in the chosen year.
    EXPECT_EQ(viewer.Rows().size(), 1); // the login's own row
}

TEST_F(LoginTest, ActiveYearMayAlwaysBeModified)
{
    addUser("simple", "juste");
    login("simple", "juste");
    // The active year is editable for a user holding no archive rights.
    EXPECT_TRUE(accueil->AnneeActive);
    EXPECT_TRUE(accueil->CanEditArchive);
}

TEST_F(LoginTest, LoggingOutAndInAsAnotherUserReplacesTheContext)
{
    addUser("admin", "a");
    addRights("admin", {"JOURNAL_CONSULTATION", "USR_CREATION"});
    addUser("caisse", "c", "1", "0", "Caissier");
    addRights("caisse", {"VERSEMENT_CONSULTATION"});
    login("admin", "a");
    accueil->FichierDeconnexionMenuItemClick();

    EXPECT_EQ(lastMessage(), "Êtes-vous sûr de vouloir vous déconnecter?");
    EXPECT_TRUE(password->Deconnexion);
    EXPECT_FALSE(accueil->isVisible());
    EXPECT_TRUE(password->isVisible());
    // The attempt counter restarts after a logout.
    EXPECT_EQ(password->NbTentativesConnexion, 0);
    EXPECT_EQ(journalLabels().last(), "[admin] - Calvorine - Déconnexion");
    // Row 0 is the login; row 1 is the logout.
    EXPECT_EQ(journal().text(1, "operation"), "Déconnexion");

    login("caisse", "c");
    EXPECT_FALSE(password->Deconnexion);
    EXPECT_EQ(accueil->Login, "caisse");
    EXPECT_EQ(accueil->Name, "Caissier");
    EXPECT_EQ(accueil->Droits, QStringList({"VERSEMENT_CONSULTATION"}));
    EXPECT_EQ(ApplicationTitle(), "ORVANE Calvorine 2019 - Lycée de Test");
    // The second user lacks the journal and user-creation rights, so those menus are hidden for
    // the new session.
    EXPECT_FALSE(accueil->MenuItem("AdministrationJournalMenuItem")->isVisible());
    EXPECT_FALSE(accueil->MenuItem("AdministrationUtilisateurMenuItem")->isVisible());
    EXPECT_TRUE(accueil->MenuItem("ScolariteMenuItem")->isVisible());
    EXPECT_FALSE(accueil->BitBtnJournal->isVisibleTo(accueil.get()));
    EXPECT_EQ(accueil->StatusPanelText(1), "caisse ---- Année académique 2011/2012");
}

// A server restarted while the program stayed open: the sessions it held are
// gone, and logging out and in again goes on new ones without a word.
TEST_F(LoginTest, LoggingOutAndInWorksAfterTheServerEndedTheSessions)
{
    addUser("admin", "a");
    login("admin", "a");
    // Kills the server side of both the year and central connections by their IDs, as a restart
    // would.
    for (const SqlRunner& runner : {KVDataModule->Year(), KVDataModule->Central()})
        TestServer::instance().exec("KILL CONNECTION "
                                    + runner.run("SELECT CONNECTION_ID() AS id").text("id"));
    accueil->FichierDeconnexionMenuItemClick();
    EXPECT_TRUE(password->Deconnexion);
    EXPECT_EQ(journalLabels().last(), "[admin] - Calvorine - Déconnexion");

    login("admin", "a");
    EXPECT_FALSE(password->Deconnexion);
    EXPECT_EQ(accueil->Login, "admin");
    // Reconnecting after the lost sessions raises no error message.
    EXPECT_EQ(messages.size(), 1); // the logout's question only
}

// A year opened while the program runs (tools/new-year.sh) is offered at the
// next login; the year the user left is then a former year.
TEST_F(LoginTest, AYearOpenedMeanwhileIsListedAfterLogout)
{
    addUser("admin", "a");
    login("admin", "a");
    createOtherYear("2012/2013");
    // Every year is made inactive before the new one is registered as the active year.
    central("UPDATE annee_scolaire SET active = '0'");
    addYear("2012/2013", true);
    accueil->FichierDeconnexionMenuItemClick();
    ASSERT_TRUE(password->isVisible());
    QStringList listed;
    for (int i = 0; i < password->ComboBoxAnnees->count(); ++i)
        listed.append(password->ComboBoxAnnees->itemText(i));
    EXPECT_EQ(listed, QStringList({Year, "2012/2013"}));
    // The selection stays on the year the user left.
    EXPECT_EQ(password->ComboBoxAnnees->currentText(), Year);
    EXPECT_EQ(accueil->Annee, Year);
    // That year is no longer the active one.
    EXPECT_FALSE(accueil->AnneeActive);

    password->ComboBoxAnnees->setCurrentText("2012/2013");
    EXPECT_EQ(accueil->Annee, "2012/2013");
    EXPECT_TRUE(accueil->AnneeActive);
    EXPECT_EQ(messages.size(), 1); // the logout's question only
}

TEST_F(LoginTest, RefusedLogoutChangesNothing)
{
    addUser("admin", "a");
    login("admin", "a");
    // The next question is answered No, so the logout is refused.
    answers = {MessageAnswer::No};
    accueil->FichierDeconnexionMenuItemClick();
    EXPECT_TRUE(accueil->isVisible());
    EXPECT_FALSE(password->Deconnexion);
    // Only the login row: a refused logout is not journalled.
    EXPECT_EQ(journal().size(), 1);
}

TEST_F(LoginTest, QuittingIsJournalledButTheCloseBoxIsNot)
{
    addUser("admin", "a");
    login("admin", "a");

    // The close box asks and ends the program but writes no journal row.
    accueil->close();
    EXPECT_EQ(lastMessage(), "Êtes-vous sûr de vouloir fermer ORVANE Calvorine ?");
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(journal().size(), 1);

    // The Quit menu item asks with a slightly different text, without the space before the
    // question mark, and journals the stop.
    accueil->FichierQuitterMenuItemClick();
    EXPECT_EQ(lastMessage(), "Êtes-vous sûr de vouloir fermer ORVANE Calvorine?");
    EXPECT_EQ(programEnds, 2);
    const SqlResult rows = journal();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.text(1, "libelle"), "[admin] - Calvorine - Arrêt de l'application");
    EXPECT_EQ(rows.text(1, "operation"), "Arrêt");
    EXPECT_EQ(rows.text(1, "domaine"), domain);
}

TEST_F(LoginTest, AnsweringNoKeepsTheProgramRunning)
{
    addUser("admin", "a");
    login("admin", "a");
    // One No for each of the three questions the close box, the Quit item and the login form's
    // button ask.
    answers = {MessageAnswer::No, MessageAnswer::No, MessageAnswer::No};
    accueil->close();
    accueil->FichierQuitterMenuItemClick();
    // The login form's button asks as well and, answered No, keeps the program running.
    password->BitBtn3Click();
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(accueil->isVisible());
    EXPECT_EQ(journal().size(), 1);
}

TEST_F(LoginTest, ClosingTheHiddenWindowAfterLogoutAsksNothing)
{
    addUser("admin", "a");
    login("admin", "a");
    accueil->FichierDeconnexionMenuItemClick();
    messages.clear();
    // After logout the main window is hidden; closing it neither asks nor ends the program.
    accueil->close();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(programEnds, 0);
}

} // namespace
