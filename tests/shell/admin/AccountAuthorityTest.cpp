#include "data/SessionRights.h"
#include "platform/sql/AppError.h"
#include "data/AccountAuthority.h"
#include "data/RuleRefusal.h"
#include "shell/admin/AdministrationFixture.h"
#include "shell/admin/AttributionDroitsU.h"
#include "shell/admin/UserAccounts.h"
#include "shell/admin/UserRights.h"
#include "support/RowHolder.h"

#include <QAction>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString lacksTheRights = "L'utilisateur admin détient des droits que vous n'avez pas (";
const QString cannotGive = "Vous ne pouvez pas attribuer un droit que vous ne détenez pas : ";

// A member of staff who was given only "Création des utilisateurs" and wants
// more: the administrator holds every right, the clerk none.
class AccountAuthorityTest : public AdministrationFixture {
protected:
    void SetUp() override
    {
        AdministrationFixture::SetUp();
        addUser("admin", "secret", "1", "0", "Administrateur");
        addRights("admin", everyRight());
        addUser("chef", "chef123", "1", "0", "Chef Comptable");
        addRights("chef", {"USR_CREATION"});
        addUser("commis", "commis1", "1", "0", "Commis Stagiaire");
        accueil->Login = "chef";
    }

    QStringList storedRights(const QString& login)
    {
        QStringList rights;
        for (const QVariant& right :
             year("SELECT droit FROM droits WHERE utilisateur = ? ORDER BY droit", {login}).column("droit"))
            rights.append(right.toString());
        return rights;
    }

    QString stateOf(const QString& login)
    {
        return year("SELECT etat FROM utilisateur WHERE login = ?", {login}).text("etat");
    }

    // The upgrade's rights step, run on the year as the upgrade loads it: the
    // lines it prints.
    QStringList runRightsUpgradeStep()
    {
        QFile file(ORVANE_SOURCE_DIR "/db/upgrade/administrator_rights.sql");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
            if (!line.startsWith("--"))
                lines.append(line);
        QStringList printed;
        for (const QString& statement : lines.join('\n').split(";\n")) {
            if (statement.trimmed().isEmpty())
                continue;
            const SqlResult result = year(statement);
            for (const SqlRow& row : result.rows)
                printed.append(row.value(0).toString());
        }
        return printed;
    }

    static void choose(TAttributionDroitsForm* form, const QString& name)
    {
        form->ComboBoxUtilisateur->setCurrentIndex(form->ComboBoxUtilisateur->findText(name));
        form->ComboBoxUtilisateurChange();
    }

    static void selectLogin(QDialog* list, const QString& login)
    {
        auto* grid = Child<QTableWidget>(list, "DBGrid1");
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->item(row, 0)->text() == login)
                grid->setCurrentCell(row, 0);
        }
        ASSERT_EQ(grid->item(grid->currentRow(), 0)->text(), login);
    }
};

TEST_F(AccountAuthorityTest, TheRightsFormGivesOnlyRightsTheUserHoldsToAccountsHoldingNoMore)
{
    driver.then([this](QDialog* dialog) {
        auto* form = static_cast<TAttributionDroitsForm*>(dialog);
        choose(form, "Chef Comptable");
        Child<QCheckBox>(form, "CheckBoxJOURNAL_CONSULTATION")->click();
        Child<QCheckBox>(form, "CheckBoxADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES")->click();
        form->ButtonEnregistrerCalvorine->click();
        EXPECT_EQ(lastMessage(),
                  cannotGive + "\"Consultation du journal\", \"Modification des privillèges\".");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.last().kind, MessageKind::Warning);
        EXPECT_EQ(storedRights("chef"), QStringList({"USR_CREATION"}));

        // The administrator's rights are out of his reach, even to take one away.
        choose(form, "Administrateur");
        Child<QCheckBox>(form, "CheckBoxJOURNAL_CONSULTATION")->click();
        form->ButtonEnregistrerCalvorine->click();
        EXPECT_EQ(lastMessage(), lacksTheRights
                                     + "\"Gestion des sections\", \"Gestion des niveaux\", "
                                       "\"Gestion des salles de classe\", ...) : vous ne pouvez pas "
                                       "modifier son compte.");
        EXPECT_EQ(storedRights("admin").size(), everyRight().size());

        // What he holds he may give to an account holding no more.
        messages.clear();
        choose(form, "Commis Stagiaire");
        Child<QCheckBox>(form, "CheckBoxUSR_CREATION")->click();
        form->ButtonEnregistrerCalvorine->click();
        EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(storedRights("commis"), QStringList({"USR_CREATION"}));
    });
    runCommand("AdministrationUtilisateurDroits");
    EXPECT_FALSE(dataModule->InTransaction());
}

TEST_F(AccountAuthorityTest, TheUsersListNeitherResetsTheAdministratorsPasswordNorDeactivatesHim)
{
    const QString adminPassword = passwordOf("admin");
    driver.then([this](QDialog* list) {
        selectLogin(list, "admin");
        list->findChild<QAction*>("MenuItemResetPwd")->trigger(); // opens no dialog
        EXPECT_TRUE(lastMessage().startsWith(lacksTheRights)) << lastMessage().toStdString();
        Child<QPushButton>(list, "ButtonActiverDesactiver")->click(); // asks nothing
        EXPECT_TRUE(lastMessage().startsWith(lacksTheRights)) << lastMessage().toStdString();
        EXPECT_EQ(messages.size(), 2);

        selectLogin(list, "commis");
        Child<QPushButton>(list, "ButtonActiverDesactiver")->click();
        EXPECT_EQ(lastMessage(), "Voulez-vous désactiver l'utilisateur commis ?");
    });
    runCommand("AdministrationUtilisateurConsulterMenuItem");
    EXPECT_EQ(passwordOf("admin"), adminPassword);
    EXPECT_EQ(stateOf("admin"), "1");
    EXPECT_EQ(stateOf("commis"), "0");
    EXPECT_EQ(journalLines(), QStringList({"chef | Désactivation de l'utilisateur commis | Modification"}));
}

// Whatever a form let through, the writes themselves refuse, with nothing written.
TEST_F(AccountAuthorityTest, TheWritesThemselvesRefuseAndWriteNothing)
{
    const QString adminPassword = passwordOf("admin");
    const QList<std::function<void()>> writes = {
        [] { UserRights::Replace(UserRights::Read("chef"), {"USR_CREATION", "JOURNAL_CONSULTATION"}, "chef"); },
        [] { UserRights::Replace(UserRights::Read("admin"), {"USR_CREATION"}, "chef"); },
        [] { UserAccounts::ResetPassword("admin", "nouveau1", "chef"); },
        [] { UserAccounts::SetActive("admin", false, "chef"); },
        [] { UserAccounts::Save(AccountInput{"admin", "Pirate", "", "", false, true, {}}, "chef"); },
    };
    for (int index = 0; index < writes.size(); ++index) {
        EXPECT_THROW(writes.at(index)(), AppError) << index;
        EXPECT_FALSE(dataModule->InTransaction());
    }
    EXPECT_EQ(storedRights("chef"), QStringList({"USR_CREATION"}));
    EXPECT_EQ(storedRights("admin").size(), everyRight().size());
    EXPECT_EQ(passwordOf("admin"), adminPassword);
    EXPECT_EQ(stateOf("admin"), "1");
    EXPECT_EQ(year("SELECT nom FROM utilisateur WHERE login = 'admin'").text("nom"), "Administrateur");
    EXPECT_TRUE(journalLines().isEmpty());

    // The administrator holding every right is not affected.
    UserAccounts::SetActive("chef", false, "admin");
    EXPECT_EQ(stateOf("chef"), "0");
}

TEST_F(AccountAuthorityTest, RightsAreReadAsStoredWhenTheChangeIsMade)
{
    struct Case {
        const char* what;
        QString before; // a statement run first
        QString actor;
        QString target;
        QStringList given;
        QString refusal; // the start of the message; empty when allowed
    };
    const QList<Case> cases = {
        {"a right he holds, to an account holding none", "", "chef", "commis", {"USR_CREATION"}, ""},
        {"his own rights, less", "", "chef", "chef", {}, ""},
        {"the administrator, anything", "", "admin", "chef", everyRight(), ""},
        {"a right withdrawn since login", "DELETE FROM droits WHERE utilisateur = 'chef'", "chef", "commis",
         {}, "Vous n'avez plus le droit de gérer les utilisateurs"},
        {"an account suspended since login", "UPDATE utilisateur SET etat = '0' WHERE login = 'chef'", "chef",
         "commis", {}, "Votre compte n'est plus actif"},
        {"an account deleted elsewhere", "DELETE FROM utilisateur WHERE login = 'commis'", "chef", "commis", {},
         "Cet utilisateur n'existe plus"},
        {"a clerk who was given a right since", "INSERT INTO droits (utilisateur, droit) VALUES ('commis', "
                                                "'ELEVE_AJOUT')",
         "chef", "commis", {}, "L'utilisateur commis détient des droits que vous n'avez pas (\"Ajout\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.before.isEmpty())
            year(c.before);
        const auto refusal = AccountAuthority::Refusal(c.actor, c.target, c.given);
        if (c.refusal.isEmpty())
            EXPECT_FALSE(refusal.has_value()) << refusal.value_or("").toStdString();
        else
            EXPECT_TRUE(refusal.value_or("").startsWith(c.refusal)) << refusal.value_or("").toStdString();
        // Back to the accounts the case started from.
        year("DELETE FROM droits WHERE utilisateur IN ('chef', 'commis')");
        year("INSERT INTO droits (utilisateur, droit) VALUES ('chef', 'USR_CREATION')");
        year("UPDATE utilisateur SET etat = '1'");
        if (c.before.startsWith("DELETE FROM utilisateur"))
            addUser("commis", "commis1", "1", "0", "Commis Stagiaire");
    }
}

// A users list left open after the account was suspended, or its right
// withdrawn, creates and renames nothing; the account is read as stored.
TEST_F(AccountAuthorityTest, AccountsAreCreatedAndRenamedOnlyByAnActiveHolderOfTheRight)
{
    const AccountInput created{"caisse2", "Caissier Deux", "caisse22", "caisse22", false, false, {}};
    const AccountInput renamed{"commis", "Commis Titulaire", "", "", false, true, {}};
    const struct {
        const char* what;
        QString before;
        QString refusal;
    } cases[] = {
        {"suspended", "UPDATE utilisateur SET etat = '0' WHERE login = 'chef'", SessionRights::AccountDeactivated},
        {"right withdrawn", "DELETE FROM droits WHERE utilisateur = 'chef'", SessionRights::RightWithdrawn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        year(c.before);
        for (const AccountInput& input : {created, renamed}) {
            try {
                UserAccounts::Save(input, "chef");
                ADD_FAILURE() << "saved " << input.login.toStdString();
            } catch (const AppError& error) {
                EXPECT_EQ(error.message(), c.refusal);
            }
        }
        EXPECT_EQ(year("SELECT COUNT(*) AS n FROM utilisateur WHERE login = 'caisse2'").value("n").toInt(), 0);
        EXPECT_EQ(year("SELECT nom FROM utilisateur WHERE login = 'commis'").text("nom"), "Commis Stagiaire");
        EXPECT_TRUE(journalLines().isEmpty());
        year("UPDATE utilisateur SET etat = '1'");
        year("INSERT INTO droits (utilisateur, droit) SELECT 'chef', 'USR_CREATION' FROM DUAL WHERE NOT EXISTS "
             "(SELECT 1 FROM droits WHERE utilisateur = 'chef')");
    }
    UserAccounts::Save(created, "chef");
    UserAccounts::Save(renamed, "chef");
    EXPECT_EQ(journalLines(), QStringList({"chef | Ajout de l'utilisateur: caisse2 | Ajout",
                                           "chef | Modification de l'utilisateur: commis | Modification"}));
}

// Rights are given only by their holders: no account change may leave a
// right that an account able to log in held without such a holder. A
// teacher's account, refused at the login form, and a suspended one count for
// nothing, whatever they hold. The clerk holding "Création des utilisateurs"
// keeps that one right held, not the administrator's eighty others.
TEST_F(AccountAuthorityTest, EveryAccountPathKeepsEachRightHeldByAnAccountThatCanLogIn)
{
    addUser("MAT001", "prof123", "1", "1", "Enseignant");
    addRights("MAT001", everyRight());
    addUser("adjoint", "adjoint1", "0", "0", "Adjoint suspendu");
    addRights("adjoint", everyRight());
    QStringList allButManaging = everyRight();
    allButManaging.removeAll("USR_CREATION");
    const AccountInput renamed{"admin", "Administrateur principal", "", "", false, true, {}};
    const QString lost = "Aucun autre compte actif pouvant se connecter";
    const struct {
        const char* path;
        std::function<void()> write;
        bool refused;
    } paths[] = {
        {"his own rights given up but one",
         [] { UserRights::Replace(UserRights::Read("admin"), {"USR_CREATION"}, "admin"); }, true},
        {"every right of his own given up", [] { UserRights::Replace(UserRights::Read("admin"), {}, "admin"); }, true},
        {"his own account suspended", [] { UserAccounts::SetActive("admin", false, "admin"); }, true},
        {"his own account renamed", [&] { UserAccounts::Save(renamed, "admin"); }, false},
        {"his own password reset", [] { UserAccounts::ResetPassword("admin", "nouveau1", "admin"); }, false},
        {"the clerk's own right given up, the administrator holding it",
         [] { UserRights::Replace(UserRights::Read("chef"), {}, "chef"); }, false},
        {"the right the clerk gave up given up by the administrator too",
         [&] { UserRights::Replace(UserRights::Read("admin"), allButManaging, "admin"); }, true},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        const QStringList held = storedRights("admin") + QStringList{"|"} + storedRights("chef");
        QString refusal;
        try {
            p.write();
        } catch (const AppError& error) {
            refusal = error.message();
        }
        EXPECT_EQ(refusal.startsWith(lost), p.refused) << refusal.toStdString();
        EXPECT_EQ(refusal.isEmpty(), !p.refused) << refusal.toStdString();
        if (p.refused) {
            EXPECT_TRUE(refusal.contains("Rien n'a été enregistré")) << refusal.toStdString();
            EXPECT_EQ(storedRights("admin") + QStringList{"|"} + storedRights("chef"), held);
            EXPECT_EQ(stateOf("admin"), "1");
        }
        EXPECT_FALSE(dataModule->InTransaction());
    }
    EXPECT_EQ(storedRights("admin").size(), everyRight().size());

    // Once the clerk holds every right too, the administrator may go.
    UserRights::Replace(UserRights::Read("chef"), everyRight(), "admin");
    UserAccounts::SetActive("admin", false, "admin");
    EXPECT_EQ(stateOf("admin"), "0");
}

// A right is given only by an account that holds it and opens the rights
// form: one that can log in and holds "Création des utilisateurs". A cashier
// holding "Gestion des dépenses" uses it, but could never give it again, and
// nobody lacking it could touch his account any more: each path that would
// leave it so is refused, and writes nothing.
TEST_F(AccountAuthorityTest, NoPathLeavesARightWithNobodyWhoCanGiveIt)
{
    const QString expenses = "NOTE_IMPRESSION"; // "Gestion des dépenses"
    addUser("caisse2", "caisse22", "1", "0", "Caisse Deux");
    addRights("caisse2", {expenses});
    addRights("chef", {expenses});
    const auto everything = [this] {
        QStringList state;
        for (const QString& login : QStringList{"admin", "chef", "caisse2", "commis"})
            state << login + ": " + storedRights(login).join(",") + " " + stateOf(login)
                         + year("SELECT nom FROM utilisateur WHERE login = ?", {login}).text("nom");
        return state + journalLines()
               + QStringList{year("SELECT COUNT(*) AS n FROM auth_frais").text("n")};
    };

    // The administrator gives it up: the clerk can still give it.
    QStringList allButExpenses = everyRight();
    allButExpenses.removeAll(expenses);
    UserRights::Replace(UserRights::Read("admin"), allButExpenses, "admin");

    const QString givesItNoMore = "ne détient ce droit : \"Gestion des dépenses\". ";
    const struct {
        const char* path;
        std::function<void()> write;
    } refused[] = {
        {"the clerk, last who can give it, gives it up",
         [] { UserRights::Replace(UserRights::Read("chef"), {"USR_CREATION"}, "chef"); }},
        {"the clerk, who gave it away, gives up \"Création des utilisateurs\"",
         [&] { UserRights::Replace(UserRights::Read("chef"), {expenses}, "chef"); }},
        {"the clerk suspends his own account", [] { UserAccounts::SetActive("chef", false, "chef"); }},
    };
    for (const auto& path : refused) {
        SCOPED_TRACE(path.path);
        const QStringList before = everything();
        try {
            path.write();
            ADD_FAILURE() << "written";
        } catch (const RuleRefusal& refusal) {
            EXPECT_TRUE(refusal.message().startsWith("Aucun autre compte actif pouvant se connecter et gérer les "
                                                     "utilisateurs"))
                << refusal.message().toStdString();
            // That right alone: "Création des utilisateurs" stays the administrator's to give.
            EXPECT_TRUE(refusal.message().contains(givesItNoMore)) << refusal.message().toStdString();
        }
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(dataModule->InTransaction());
    }

    // What takes nobody away from it goes through.
    UserAccounts::Save(AccountInput{"chef", "Chef Comptable principal", "", "", false, true, {}}, "chef");
    UserAccounts::ResetPassword("chef", "nouveau1", "chef");
    UserAccounts::SetActive("caisse2", false, "chef"); // the cashier could give nothing
    UserAccounts::SetActive("caisse2", true, "chef");
    EXPECT_EQ(stateOf("caisse2"), "1");
    // Given to another account that manages users, the clerk may let it go.
    UserRights::Replace(UserRights::Read("commis"), {expenses, "USR_CREATION"}, "chef");
    UserRights::Replace(UserRights::Read("chef"), {"USR_CREATION"}, "chef");
    EXPECT_EQ(storedRights("chef"), QStringList({"USR_CREATION"}));
}

// A year an earlier version left with a right nobody can give again (the
// cashier alone holds "Gestion des dépenses") refuses no other account
// change for it: the upgrade lists it instead, for the school to give back.
TEST_F(AccountAuthorityTest, ARightAlreadyLeftWithNobodyToGiveItRefusesNoOtherChange)
{
    QStringList allButExpenses = everyRight();
    allButExpenses.removeAll("NOTE_IMPRESSION");
    year("DELETE FROM droits WHERE utilisateur = 'admin'");
    addRights("admin", allButExpenses);
    addUser("caisse2", "caisse22", "1", "0", "Caisse Deux");
    addRights("caisse2", {"NOTE_IMPRESSION"});

    UserAccounts::Save(AccountInput{"chef", "Chef Comptable principal", "", "", false, true, {}}, "admin");
    UserAccounts::ResetPassword("commis", "nouveau1", "admin");
    UserRights::Replace(UserRights::Read("commis"), {"ELEVE_AJOUT", "USR_CREATION"}, "admin");
    UserRights::Replace(UserRights::Read("chef"), {}, "admin");
    UserAccounts::SetActive("chef", false, "admin");
    UserAccounts::SetActive("chef", true, "admin");
    EXPECT_EQ(storedRights("commis"), QStringList({"ELEVE_AJOUT", "USR_CREATION"}));
    EXPECT_TRUE(storedRights("chef").isEmpty());
    EXPECT_EQ(stateOf("chef"), "1");
    EXPECT_EQ(journalLines().size(), 4);
    // His account stays out of reach: he holds a right nobody else does.
    EXPECT_THROW(UserAccounts::SetActive("caisse2", false, "admin"), RuleRefusal);
    EXPECT_EQ(stateOf("caisse2"), "1");
}

// Two desks at once: the clerk's account is suspended at one desk while the
// administrator drops "Gestion des dépenses" from his own at another. The
// later save reads the holders under its locks: it waits for the other
// desk's and, once that is stored, is refused, so that someone who can give
// the right keeps it.
TEST_F(AccountAuthorityTest, TwoDesksAtOnceLeaveEachRightWithSomeoneWhoCanGiveIt)
{
    addRights("chef", {"NOTE_IMPRESSION"});
    addUser("caisse2", "caisse22", "1", "0", "Caisse Deux");
    addRights("caisse2", {"NOTE_IMPRESSION"});
    QStringList allButExpenses = everyRight();
    allButExpenses.removeAll("NOTE_IMPRESSION");
    {
        const RowHolder otherDesk({{"UPDATE utilisateur SET etat = '0' WHERE login = 'chef'", {}}},
                                  std::chrono::milliseconds(1500), RowHolder::Ending::Commit);
        EXPECT_THROW(UserRights::Replace(UserRights::Read("admin"), allButExpenses, "admin"), RuleRefusal);
    }
    EXPECT_EQ(stateOf("chef"), "0");
    EXPECT_TRUE(storedRights("admin").contains("NOTE_IMPRESSION"));
}

// A refusal reads as one at the rights form: a warning, its sentence ended,
// under no failure's heading.
TEST_F(AccountAuthorityTest, TheRightsFormTellsTheRefusalAsAWarning)
{
    addUser("caisse2", "caisse22", "1", "0", "Caisse Deux");
    addRights("caisse2", {"JOURNAL_CONSULTATION"});
    addRights("chef", {"JOURNAL_CONSULTATION"});
    driver.then([this](QDialog* dialog) {
        auto* form = static_cast<TAttributionDroitsForm*>(dialog);
        choose(form, "Chef Comptable");
        Child<QCheckBox>(form, "CheckBoxJOURNAL_CONSULTATION")->click();
        form->ButtonEnregistrerCalvorine->click();
    });
    year("DELETE FROM droits WHERE utilisateur = 'admin' AND droit = 'JOURNAL_CONSULTATION'");
    runCommand("AdministrationUtilisateurDroits");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().kind, MessageKind::Warning);
    EXPECT_EQ(lastMessage(), AccountAuthority::LeftWithoutHolder({"JOURNAL_CONSULTATION"}));
    EXPECT_TRUE(lastMessage().endsWith("."));
    EXPECT_EQ(storedRights("chef"), QStringList({"JOURNAL_CONSULTATION", "USR_CREATION"}));
}

// The refusal names the rights that would be left without a holder, as the
// rights form shows them, the first dozen and the others counted.
TEST_F(AccountAuthorityTest, TheRefusalNamesTheRightsLeftWithoutHolder)
{
    try {
        UserRights::Replace(UserRights::Read("admin"), {"USR_CREATION"}, "admin");
        FAIL() << "written";
    } catch (const AppError& error) {
        const int lost = int(everyRight().size()) - 1;
        EXPECT_TRUE(error.message().contains(QString("ne détient ces %1 droits : \"").arg(lost)))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString("et %1 autres").arg(lost - 12))) << error.message().toStdString();
        // Twelve rights named, and "Création des utilisateurs" twice in the advice.
        EXPECT_TRUE(error.message().contains("\"Consultation du journal\"") || error.message().count('"') == 28)
            << error.message().toStdString();
    }
    const QString one = AccountAuthority::LeftWithoutHolder({"JOURNAL_CONSULTATION"});
    EXPECT_TRUE(one.startsWith("Aucun autre compte actif pouvant se connecter et gérer les utilisateurs (droit "
                               "\"Création des utilisateurs\") ne détient ce droit : \"Consultation du journal\"."))
        << one.toStdString();
    EXPECT_TRUE(one.endsWith("Donnez d'abord ce droit à un autre compte actif qui détient \"Création des "
                             "utilisateurs\", ou gardez-le. Rien n'a été enregistré."))
        << one.toStdString();
}

// A name typed with a combining accent is stored as the same name typed
// with the accented letter.
TEST_F(AccountAuthorityTest, LoginsAndNamesAreStoredComposed)
{
    UserAccounts::Save(AccountInput{QString::fromUtf8("jose\u0301"), QString::fromUtf8("Jose\u0301 Ngono"),
                                        "secret1", "secret1", false, false, {}},
                           "admin");
    const SqlResult stored = year("SELECT login, nom FROM utilisateur WHERE nom LIKE 'Jos%'");
    EXPECT_EQ(stored.text("login"), QString::fromUtf8("jos\u00e9"));
    EXPECT_EQ(stored.text("nom"), QString::fromUtf8("Jos\u00e9 Ngono"));
    UserAccounts::Save(AccountInput{"commis", QString::fromUtf8("Ze\u0301phirin"), "", "", false, true, {}},
                           "admin");
    EXPECT_EQ(year("SELECT nom FROM utilisateur WHERE login = 'commis'").text("nom"), QString::fromUtf8("Z\u00e9phirin"));
}

// A year made when the first-run wizard gave its administrator eight rights,
// the year's first rows of rights, in the wizard's order: the upgrade's step
// gives him the others, so that he may hand them out, and gives nothing to an
// account that lacks one of the eight.
TEST_F(AccountAuthorityTest, TheUpgradeGivesTheFirstVersionsAdministratorEveryRightHeLacks)
{
    year("DELETE FROM droits");
    addRights("chef", {"USR_CREATION", "USR_MODIFICATION", "USR_IMPRESSION", "USR_SUPPRESSION",
                       "SAUVEGARDE_RESTAURATION", "ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES",
                       "ACTIVER_ANNEE_SCOLAIRE", "JOURNAL_CONSULTATION"});
    addRights("admin", everyRight());
    addRights("commis", {"USR_CREATION", "USR_MODIFICATION", "ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES"});
    QStringList expected = everyRight();
    expected.sort();
    for (int run = 0; run < 2; ++run) { // a second run adds nothing
        runRightsUpgradeStep();
        EXPECT_EQ(storedRights("chef"), expected);
        EXPECT_EQ(storedRights("commis"),
                  QStringList({"ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES", "USR_CREATION", "USR_MODIFICATION"}));
    }
}

// A year left by an earlier version with rights nobody can give again: the
// upgrade lists them, with their holders and how to give them back, and
// changes nothing of them; a year without any lists nothing.
TEST_F(AccountAuthorityTest, TheUpgradeListsTheRightsNobodyCanGiveAgain)
{
    EXPECT_FALSE(runRightsUpgradeStep().join('\n').contains("redonner"));

    year("DELETE FROM droits WHERE utilisateur = 'admin' AND droit IN ('NOTE_IMPRESSION', 'ELEVE_AJOUT')");
    addUser("caisse2", "caisse22", "1", "0", "Caisse Deux");
    addRights("caisse2", {"NOTE_IMPRESSION", "ELEVE_AJOUT"});
    addRights("commis", {"ELEVE_AJOUT"});
    // A suspended administrator and a teacher's account give nothing.
    addUser("ancien", "ancien1", "0", "0", "Ancien administrateur");
    addRights("ancien", {"USR_CREATION", "NOTE_IMPRESSION"});
    addUser("MAT001", "prof123", "1", "1", "Enseignant");
    addRights("MAT001", {"USR_CREATION", "ELEVE_AJOUT"});
    const QStringList printed = runRightsUpgradeStep();
    ASSERT_EQ(printed.size(), 3) << printed.join('\n').toStdString();
    EXPECT_EQ(printed[0], "Droit que plus aucun compte ne peut redonner : ELEVE_AJOUT (détenu par caisse2, commis, "
                          "MAT001).");
    EXPECT_EQ(printed[1], "Droit que plus aucun compte ne peut redonner : NOTE_IMPRESSION (détenu par ancien, "
                          "caisse2).");
    EXPECT_TRUE(printed[2].startsWith("Pour redonner un tel droit, ajoutez-le sur le serveur à un compte actif qui "
                                      "détient USR_CREATION"))
        << printed[2].toStdString();
    EXPECT_EQ(storedRights("caisse2"), QStringList({"ELEVE_AJOUT", "NOTE_IMPRESSION"}));
    EXPECT_FALSE(storedRights("admin").contains("NOTE_IMPRESSION"));
}

} // namespace
