/*
 * Google Test cases that drive the configuration wizard page by page through its next button and
 * check the outcome in three places. These are the messages the fixture recorded, the rows in the
 * central and year databases, and the state left in `accueil`. The fixture copies the test
 * server's connection into `accueil` and prepares a fresh wizard for `Year` before each test.
 * `Etape` counts the pages: 0 is the welcome page, 1 the year, 2 the establishment, 3 the
 * administrator and 4 the last page. The cases cover validation on each page, the rows a full run
 * writes, years or establishments that already exist, a failed write then retried, quitting, and
 * the whole start-up on an empty server.
 */
#include "data/CVFonctions.h"
#include "data/text/PasswordDigest.h"
#include "data/ui/ReportHeaders.h"
#include "platform/report/Report.h"
#include "shell/AccueilU.h"
#include "shell/AssistantConfigU.h"
#include "shell/MenuVisibility.h"
#include "shell/ShellFixture.h"
#include "shell/Upassword.h"
#include "shell/WizardSetup.h"
#include "shell/admin/UserAccounts.h"
#include "shell/admin/ParametresEtablissementU.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

class WizardTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // The fixture's setup runs first, so that `accueil` exists before its connection fields
        // are set.
        ShellFixture::SetUp();
        const ConnectionSettings server = TestServer::instance().settings(QString());
        accueil->Serveur = server.server;
        accueil->Port = server.port;
        accueil->Utilisateur = server.user;
        accueil->MotDePasse = server.password;
        wizard = std::make_unique<TAssistantConfig>();
        // The wizard is prepared for the fixture's year, and tests that need another year call
        // `Prepare` again.
        wizard->Prepare(Year);
    }

    void TearDown() override
    {
        // The wizard is destroyed before the fixture tears down what it set up.
        wizard.reset();
        ShellFixture::TearDown();
    }

    // `BitBtn4` is the next button, captioned "&Suivant", which becomes "&Terminer" on the last
    // page.
    void next() { wizard->BitBtn4->click(); }

    // The default name has surrounding spaces, and the full run expects it stored trimmed as
    // "Lycée Bilingue".
    void fillEstablishment(const QString& nom = "  Lycée Bilingue  ")
    {
        wizard->NomEtablissementEdit->setText(nom);
        wizard->DeviseEdit->setText("Savoir");
        wizard->LocalisationEdit->setText("Nordville");
        wizard->TelephoneEdit->setText("222 000");
        wizard->AdresseEdit->setText("Rue de la Gare");
        wizard->FaxEdit->setText("222 001");
    }

    void fillAdministrator(const QString& login, const QString& pass, const QString& confirm)
    {
        wizard->LoginEdit->setText(login);
        wizard->MotDePasseSMEdit->setText(pass);
        wizard->ConfirmMotDePasseEdit->setText(confirm);
    }

    // Welcome, year, establishment, administrator: the wizard stands on its last page.
    void walkToLastPage(const QString& login = "admin", const QString& pass = "secret")
    {
        next();
        next();
        fillEstablishment();
        next();
        fillAdministrator(login, pass, pass);
        next();
    }

    // The value is read from column `n`, so every query passed here aliases its count `AS n`.
    int count(const QString& sql) { return year(sql).value("n").toInt(); }

    std::unique_ptr<TAssistantConfig> wizard;
};

TEST_F(WizardTest, FullRunInstallsTheYearTheSchoolAndTheAdministrator)
{
    // The back button `BitBtn3` is hidden on the welcome page and shown from page 1 on.
    EXPECT_FALSE(wizard->BitBtn3->isVisibleTo(wizard.get()));
    next();
    EXPECT_EQ(wizard->Etape, 1);
    EXPECT_TRUE(wizard->BitBtn3->isVisibleTo(wizard.get()));
    next();
    EXPECT_EQ(wizard->Etape, 2);
    // Both flags are set on an empty server with no configuration and no registered year.
    EXPECT_TRUE(wizard->CONFIGURATION_IS_EMPTY);
    EXPECT_TRUE(wizard->BD_ANNEE_COURANTE_PAS_DANS_ANNEE_SCOLAIRE);
    next();
    // A refused page keeps `Etape` unchanged and reports its first missing field.
    EXPECT_EQ(lastMessage(), "Veuillez entrer le nom de l'établissement scolaire.");
    EXPECT_EQ(wizard->Etape, 2);
    fillEstablishment();
    next();
    EXPECT_EQ(wizard->Etape, 3);
    fillAdministrator("adm", "secret", "secret");
    next();
    // "adm" has three characters and is refused, while "admin" passes the length check.
    EXPECT_EQ(lastMessage(), "Veuillez entrer un login d'au moins quatre caractères.");
    fillAdministrator("admin", "", "");
    next();
    EXPECT_EQ(lastMessage(), "Veuillez entrer le mot de passe de l'administrateur.");
    // The confirmation is compared case-sensitively, so "Secret" is refused against "secret".
    fillAdministrator("admin", "secret", "Secret");
    next();
    EXPECT_EQ(lastMessage(), "La confirmation du mot de passe est incorrecte.");
    EXPECT_EQ(wizard->Etape, 3);
    fillAdministrator("admin", "secret", "secret");
    next();
    EXPECT_EQ(wizard->Etape, 4);
    EXPECT_EQ(wizard->BitBtn4->text(), "&Terminer");
    next();

    EXPECT_EQ(lastMessage(), "PARAMETRES ENREGISTRES AVEC SUCCES");
    EXPECT_TRUE(wizard->OK);
    // `date_debut = CURDATE()` yields 1 when the installed year starts today.
    const SqlResult years = central("SELECT code, active, date_debut = CURDATE() AS today, "
                                    "nom_etablissement FROM annee_scolaire");
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years.text("code"), Year);
    EXPECT_EQ(years.text("active"), "1");
    EXPECT_EQ(years.value("today").toInt(), 1);
    EXPECT_EQ(years.text("nom_etablissement"), "Lycée Bilingue");
    const SqlResult school = year("SELECT * FROM configuration");
    ASSERT_EQ(school.size(), 1);
    // Each item typed lands in the column every header reads.
    const QList<std::pair<QString, QString>> columns = {
        {"nom_fr", "Lycée Bilingue"}, {"devise_fr", "Savoir"},  {"localisation", "Nordville"},
        {"telephone", "222 000"},     {"adresse", "Rue de la Gare"}, {"fax", "222 001"},
        {"boite_postale", ""},        {"ville", ""},
    };
    // The column name is streamed out so that a failure names it; `boite_postale` and `ville` stay
    // empty because the wizard never fills them.
    for (const auto& [column, value] : columns)
        EXPECT_EQ(school.text(column), value) << column.toStdString();
    // The password is checked in SQL as `SHA1('secret')`, and `accueil->Pass` below holds the
    // application's digest rather than the plain text.
    const SqlResult account = year("SELECT login, etat, nom, is_enseignant, pass = SHA1('secret') AS same "
                                   "FROM utilisateur");
    ASSERT_EQ(account.size(), 1);
    EXPECT_EQ(account.text("login"), "admin");
    EXPECT_EQ(account.text("etat"), "1");
    EXPECT_EQ(account.text("nom"), "Administrateur");
    EXPECT_EQ(account.text("is_enseignant"), "0");
    EXPECT_EQ(account.value("same").toInt(), 1);
    QStringList rights;
    for (const QVariant& right : year("SELECT droit FROM droits WHERE utilisateur = 'admin'").column("droit"))
        rights.append(right.toString());
    // Both lists are sorted so the comparison ignores order while still catching missing or extra
    // rights.
    rights.sort();
    QStringList expected = WizardSetup::AdministratorRights();
    expected.sort();
    EXPECT_EQ(rights, expected);
    EXPECT_EQ(accueil->Annee, Year);
    EXPECT_TRUE(accueil->AnneeActive);
    EXPECT_EQ(accueil->BaseDeDonnees, YearDatabase);
    EXPECT_EQ(accueil->Login, "admin");
    EXPECT_EQ(accueil->Pass, UserPasswordDigest("secret"));
    EXPECT_TRUE(journal().isEmpty());
}

// The age limits "Paramètres globaux" shows from the start are the ones the
// checks apply: a student older than the limit shown is refused.
TEST_F(WizardTest, AgeLimitsTheSettingsFormShowsAreStoredAndApplied)
{
    walkToLastPage();
    next();
    ASSERT_TRUE(wizard->OK);
    TParametresEtablissementF form;
    form.Open(Year, "admin");
    const SqlResult limits = year("SELECT age_min, age_max FROM configuration");
    EXPECT_EQ(limits.text("age_min"), form.JvValidateEditAgeMin->text());
    EXPECT_EQ(limits.text("age_max"), form.JvValidateEditAgeMax->text());
    // The server's date is used, not the local clock, to match what the age check compares
    // against.
    const int thisYear = GetServerDateTime().date().year();
    const int oldest = form.JvValidateEditAgeMax->text().toInt();
    const int youngest = form.JvValidateEditAgeMin->text().toInt();
    QString message;
    // A student born `oldest + 1` years before this year is refused as too old, and one born
    // `youngest - 1` years before as too young. One born exactly `oldest` years before is
    // accepted, so the upper limit is inclusive.
    EXPECT_FALSE(CheckStudentAge(message, QDate(thisYear - oldest - 1, 6, 1)));
    EXPECT_EQ(message, "Elève trop vieux");
    EXPECT_FALSE(CheckStudentAge(message, QDate(thisYear - youngest + 1, 6, 1)));
    EXPECT_EQ(message, "Elève trop jeune");
    EXPECT_TRUE(CheckStudentAge(message, QDate(thisYear - oldest, 6, 1)));
}

TEST_F(WizardTest, YearWhoseDatabaseIsMissingKeepsTheYearPage)
{
    // The second code contains a quote, and it must still come back verbatim in the same message.
    for (const QString& code : {QString("2099/2100"), QString("2099-21'0")}) {
        wizard->Prepare(code);
        next();
        next();
        EXPECT_EQ(lastMessage(), "LA BASE DE DONNEE POUR L'ANNEE " + code + " N'EXISTE PAS");
        // The missing database is reported as information, and the wizard stays on the year page.
        EXPECT_EQ(messages.last().kind, MessageKind::Information);
        EXPECT_EQ(wizard->Etape, 1);
    }
}

TEST_F(WizardTest, ExistingEstablishmentStillGetsTheAdministratorItWasGiven)
{
    // An existing configuration row is kept: its name is not overwritten, and no second row
    // appears.
    setEstablishment("Ancien Nom");
    walkToLastPage();
    next();
    EXPECT_TRUE(wizard->OK);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM configuration"), 1);
    EXPECT_EQ(year("SELECT nom_fr FROM configuration").text("nom_fr"), "Ancien Nom");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM utilisateur WHERE login = 'admin'"), 1);
    // The rights count equals the length of the administrator's list, so only that one account
    // received rights.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM droits"), WizardSetup::AdministratorRights().size());
    EXPECT_EQ(central("SELECT code FROM annee_scolaire WHERE active = '1'").text("code"), Year);
}

TEST_F(WizardTest, InstalledYearGoesStraightToTheEndAndWritesNothing)
{
    setEstablishment("Lycée");
    // With the year already registered as active, two clicks skip straight to the last page and
    // `Num` stays false.
    addYear(Year, true);
    next();
    next();
    EXPECT_EQ(wizard->Etape, 4);
    EXPECT_FALSE(wizard->Num);
    // Back from the last page returns to the year page and restores the "&Suivant" caption.
    wizard->BitBtn3->click();
    EXPECT_EQ(wizard->Etape, 1);
    EXPECT_EQ(wizard->BitBtn4->text(), "&Suivant");
    next();
    next();
    EXPECT_TRUE(wizard->OK);
    // Finishing an installed year creates no account and no second row in `annee_scolaire`.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM utilisateur"), 0);
    EXPECT_EQ(central("SELECT COUNT(*) AS n FROM annee_scolaire").value("n").toInt(), 1);
}

// A year that already has accounts (a new central database, deleted rows):
// the wizard creates or changes no account, whatever login it is given.
TEST_F(WizardTest, YearWithAccountsGivesNoAccountToWhoeverRunsTheWizard)
{
    addUser("directeur", "secret");
    year("INSERT INTO droits (utilisateur, droit) VALUES "
         "('directeur', 'ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES')");
    for (const auto& [login, pass] : {std::pair<QString, QString>{"admin", "secret"},
                                      {"directeur", "autre"}}) {
        // Each round clears the messages and prepares the wizard anew. The second round uses an
        // existing login with a wrong password, and it is refused all the same.
        messages.clear();
        wizard->Prepare(Year);
        walkToLastPage(login, pass);
        next();
        EXPECT_FALSE(wizard->OK);
        EXPECT_EQ(wizard->Etape, 4);
        EXPECT_EQ(lastMessage(), "Une erreur est survenue. \r\nCette année scolaire possède déjà des "
                                 "comptes utilisateurs.\r\nVeuillez saisir le login et le mot de "
                                 "passe d'un administrateur de cette année.");
    }
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM utilisateur"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM droits"), 1);
    // No configuration row and no central row remain, so the refusal happens before anything is
    // written.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM configuration"), 0);
    EXPECT_TRUE(central("SELECT code FROM annee_scolaire").isEmpty());
}

TEST_F(WizardTest, YearWithAccountsIsInstalledByOneOfItsAdministratorsWithoutChangingAnyAccount)
{
    addUser("directeur", "secret");
    year("INSERT INTO droits (utilisateur, droit) VALUES "
         "('directeur', 'ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES')");
    // The right password of an account that holds the privilege completes the install with the
    // counts unchanged.
    walkToLastPage("directeur", "secret");
    next();
    EXPECT_TRUE(wizard->OK);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM utilisateur"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM droits"), 1);
    EXPECT_EQ(central("SELECT code FROM annee_scolaire WHERE active = '1'").text("code"), Year);
}

TEST_F(WizardTest, PasswordTheDigestCannotTellApartIsRefused)
{
    next();
    next();
    fillEstablishment();
    next();
    fillAdministrator("admin", "Пароль1", "Пароль1");
    next();
    EXPECT_EQ(lastMessage(), "Le mot de passe ne peut contenir que des lettres latines (accentuées "
                             "ou non), des chiffres et les signes usuels.");
    // The refused password keeps the wizard on the administrator page.
    EXPECT_EQ(wizard->Etape, 3);
}

// The first account would be listed as "admin" beside whatever account is
// later made "admin": refused as the accounts form refuses it.
TEST_F(WizardTest, AnAdministratorWithAnInvisibleCharacterIsRefused)
{
    next();
    next();
    fillEstablishment();
    next();
    const struct {
        QString login;
        QString nom;
        QString told;
    } cases[] = {
        {"admin" + QString(QChar(0x034F)), "Administrateur", UserAccounts::InvisibleLoginMessage},
        {"admin" + QString(QChar(0x3164)), "Administrateur", UserAccounts::InvisibleLoginMessage},
        {"admin", "Adminis" + QString(QChar(0x200B)) + "trateur", UserAccounts::InvisibleNameMessage},
        {"admin", "Administrateur" + QString(QChar(0x202E)), UserAccounts::InvisibleNameMessage},
    };
    // Each case must produce exactly one message, the expected one, and must keep the wizard on
    // page 3.
    for (const auto& c : cases) {
        messages.clear();
        wizard->NomUtilisateurEdit->setText(c.nom);
        fillAdministrator(c.login, "secret", "secret");
        next();
        EXPECT_EQ(messageTexts(), QStringList{c.told}) << c.login.toStdString() << " " << c.nom.toStdString();
        EXPECT_EQ(wizard->Etape, 3);
    }
    // Once the offending character is removed, the same page passes, so a refusal leaves no
    // lasting state.
    wizard->NomUtilisateurEdit->setText("Administrateur");
    fillAdministrator("admin", "secret", "secret");
    next();
    EXPECT_EQ(wizard->Etape, 4);
}

// The establishment's texts and the first account pass the rule every save
// of a name passes: no direction override in the school's name, a login of
// keyboard characters only, a person's name holding a letter.
TEST_F(WizardTest, TheEstablishmentAndTheFirstAccountFollowTheNamesRule)
{
    next();
    next();
    messages.clear();
    fillEstablishment(QStringLiteral("Bilingual ") + QChar(0x202E) + QStringLiteral("LOOHCS HGIH"));
    next();
    ASSERT_EQ(messages.size(), 1);
    // The refusal names the offending code point in brackets.
    EXPECT_TRUE(messages[0].text.contains("[U+202E]")) << messages[0].text.toStdString();
    EXPECT_EQ(wizard->Etape, 2);
    fillEstablishment();
    next();
    const struct {
        QString login;
        QString nom;
        const char* told;
    } cases[] = {
        {QString::fromUtf8("\uFF41dmin"), "Administrateur", "U+FF41"},
        {QString::fromUcs4(U"\U0001D5BAdmin"), "Administrateur", "U+1D5BA"},
        {QString::fromUtf8("adm\u2010in"), "Administrateur", "U+2010"},
        {"admin", "0", "ne contient aucune lettre"},
    };
    for (const auto& c : cases) {
        // The expected fragment labels any failure inside the loop.
        SCOPED_TRACE(c.told);
        messages.clear();
        wizard->NomUtilisateurEdit->setText(c.nom);
        fillAdministrator(c.login, "secret", "secret");
        next();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8(c.told))) << messages[0].text.toStdString();
        EXPECT_EQ(wizard->Etape, 3);
    }
}

TEST_F(WizardTest, RetryAfterAFailedCentralWriteCompletesTheInstallation)
{
    // The central insert fails once the year's rows are committed.
    central("ALTER TABLE annee_scolaire MODIFY nom_etablissement VARCHAR(2) NULL");
    // The guard restores the column width even when an assertion ends the test early.
    const auto restore = qScopeGuard([this] {
        central("ALTER TABLE annee_scolaire MODIFY nom_etablissement VARCHAR(100) NULL");
    });
    walkToLastPage();
    next();
    EXPECT_FALSE(wizard->OK);
    EXPECT_TRUE(lastMessage().startsWith("Une erreur est survenue. \r\n"));
    // After the failure no central row is left, so the retry starts from a clean central table.
    EXPECT_TRUE(central("SELECT code FROM annee_scolaire").isEmpty());

    central("ALTER TABLE annee_scolaire MODIFY nom_etablissement VARCHAR(100) NULL");
    // The same next click retries, and the counts show that configuration, account and rights were
    // not duplicated.
    next();
    EXPECT_TRUE(wizard->OK);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM configuration"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM utilisateur"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM droits"), WizardSetup::AdministratorRights().size());
    EXPECT_EQ(central("SELECT COUNT(*) AS n FROM annee_scolaire WHERE active = '1'").value("n").toInt(), 1);
}

TEST_F(WizardTest, QuittingEndsTheProgramAndWritesNothing)
{
    next();
    next();
    // The queued No keeps the program running after the first quit question.
    answers = {MessageAnswer::No};
    wizard->BitBtn5->click();
    EXPECT_EQ(lastMessage(), "Voulez-vous quitter le logiciel et le paramètrer plus tard?");
    EXPECT_EQ(programEnds, 0);
    // The second click finds no queued answer left, and this time the program ends exactly once.
    wizard->BitBtn5->click();
    EXPECT_TRUE(password->Quit);
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(wizard->OK);
    EXPECT_TRUE(central("SELECT code FROM annee_scolaire").isEmpty());
}

// The whole road on an empty server: the start-up opens the wizard, the
// administrator it creates logs in and finds the menus of every right.
TEST_F(WizardTest, EmptyServerLeadsThroughTheWizardToTheMainWindow)
{
    // The fixture's wizard is dropped here, because the start-up opens its own.
    wizard.reset();
    // The values shown reappear later as the school's name, its motto, the phone number in the
    // address, and the password "premier" used to log in.
    const QString current = startOnEmptyServer({"Collège Neuf", "Discipline", "Sudville", "233 10 20", "premier"});
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(password->ComboBoxAnnees->currentText(), current);
    EXPECT_TRUE(password->isVisible());

    login("admin", "premier");
    ASSERT_TRUE(accueil->isVisible());
    // What the school typed is what the banner and the receipts' header show.
    EXPECT_EQ(accueil->Label1->text(), "Collège Neuf -- ");
    EXPECT_EQ(accueil->Label2->text(), "Discipline -- ");
    Report receipt;
    ReportBand& band = receipt.addTitle(20);
    ReportItem& name = band.addLabel({0, 0, 80, 4}, QString());
    ReportItem& motto = band.addLabel({0, 4, 80, 4}, QString());
    ReportItem& address = band.addLabel({0, 8, 80, 4}, QString());
    // The null slots leave the other header parts unset, and only the name, motto and address
    // labels are filled for the returned year.
    InitDocumentsHeader(false, nullptr, &name, nullptr, &motto, nullptr, &address, nullptr, nullptr, nullptr,
                        current);
    EXPECT_EQ(name.text(), "Collège Neuf");
    EXPECT_EQ(motto.text(), "Discipline");
    // The wizard asks for no post box and no town: the identity form adds them.
    EXPECT_EQ(address.text(), "B.P.  Tél. 233 10 20 ");
    const QSet<QString> expected =
        VisibleMenuItems({WizardSetup::AdministratorRights(), true, false});
    // He holds every right, so that he may hand each one out.
    for (const QString item : {"AdministrationUtilisateurConsulterMenuItem", "AdministrationUtilisateurDroits",
                                "AdministrationJournalMenuItem", "ScolariteMenuItem", "MenuDpenses",
                                "FichierNiveauMenuItem"}) {
        // Each item must be both in the computed set and visible in the real menu.
        EXPECT_TRUE(expected.contains(item)) << item.toStdString();
        EXPECT_TRUE(accueil->MenuItem(item)->isVisible()) << item.toStdString();
    }
    EXPECT_TRUE(accueil->BitBtnJournal->isVisibleTo(accueil.get()));
    EXPECT_TRUE(accueil->BitBtnEleve->isVisibleTo(accueil.get()));
}

} // namespace
