#include "data/DataTransaction.h"
#include "platform/sql/AppError.h"
#include "shell/admin/AccountAuthority.h"
#include "shell/admin/AdministrationFixture.h"
#include "shell/admin/AttributionDroitsU.h"
#include "shell/admin/UserAccounts.h"
#include "shell/admin/UserRights.h"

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
    };
    for (int index = 0; index < writes.size(); ++index) {
        EXPECT_THROW(RunInTransaction(writes.at(index)), AppError) << index;
        EXPECT_FALSE(dataModule->InTransaction());
    }
    EXPECT_EQ(storedRights("chef"), QStringList({"USR_CREATION"}));
    EXPECT_EQ(storedRights("admin").size(), everyRight().size());
    EXPECT_EQ(passwordOf("admin"), adminPassword);
    EXPECT_EQ(stateOf("admin"), "1");
    EXPECT_TRUE(journalLines().isEmpty());

    // The administrator holding every right is not affected.
    RunInTransaction([] { UserAccounts::SetActive("chef", false, "admin"); });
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

// A year made when the first-run wizard gave its administrator eight rights:
// the upgrade file gives him the others, so that he may hand them out.
TEST_F(AccountAuthorityTest, TheUpgradeFileGivesAnAdministratorEveryRightHeLacks)
{
    QFile file(ORVANE_SOURCE_DIR "/db/upgrade/administrator_rights.sql");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList statement;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (!line.startsWith("--"))
            statement.append(line);
    for (int run = 0; run < 2; ++run) { // a second run adds nothing
        year("SET @login = 'CHEF'");
        year(statement.join('\n'));
        QStringList expected = everyRight();
        expected.sort();
        EXPECT_EQ(storedRights("chef"), expected);
    }
    EXPECT_TRUE(storedRights("commis").isEmpty());
}

} // namespace
