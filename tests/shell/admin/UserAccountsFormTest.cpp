/*
 * Drives the user-administration dialogs through their widgets, then checks the outcome in the
 * year database, the journal lines and the recorded messages. Most cases queue a callback on the
 * fixture's driver and run a menu command. The callback receives the list dialog, and a callback
 * queued inside it receives the form that a button or action there opens. Queued answers supply
 * the replies to confirmation messages. After runCommand returns, rows are read back through
 * year(). Some cases call the UserAccounts, AccountLogins and TCUtilisateur routines directly,
 * with no window open.
 */
#include "data/AccountLogins.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/SessionRights.h"
#include "data/text/PasswordDigest.h"
#include "forms/ApplicationTitle.h"
#include "platform/ui/RadioGroupBox.h"
#include "shell/AccueilU.h"
#include "shell/admin/AdministrationFixture.h"
#include "shell/admin/EnregUserU.h"
#include "shell/admin/ListeUtilisateursU.h"
#include "shell/admin/UserAccounts.h"
#include "support/RowHolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>

namespace {

// Menu command that opens the account list; every list-driven case passes it to runCommand, and
// the first queued callback receives that list.
const QString listItem = "AdministrationUtilisateurConsulterMenuItem";
// Start of the text shown when a save fails; the journal-failure case expects this text with the
// database error appended.
const QString saveError = "Une erreur est survenue. Opération annulée.\r\n";

// Before each case this fixture adds four accounts, and it offers helpers that find a dialog's
// widgets by object name.
class UserAccountsFormTest : public AdministrationFixture {
protected:
    void SetUp() override
    {
        AdministrationFixture::SetUp();
        // admin holds every right and is the session user in the list cases, which is why its own
        // row disables activation and reset. The third argument is the state: only ancien has 0.
        addUser("admin", "secret", "1", "0", "Administrateur");
        addRights("admin", everyRight());
        addUser("caisse1", "caisse", "1", "0", "Alice Caisse");
        // The name starts in lower case so that searching BOB shows that the name search ignores
        // letter case.
        addUser("caisse2", "caisse", "1", "0", "bob Caisse");
        // The only suspended account, so the default list hides it and the inactive view shows it
        // alone.
        addUser("ancien", "ancien", "0", "0", "Zoé Ancienne");
    }

    // Returns column 0 of each grid row in display order, so equality with a QStringList also
    // checks the list's ordering.
    static QStringList logins(QDialog* list)
    {
        auto* grid = Child<QTableWidget>(list, "DBGrid1");
        QStringList values;
        for (int row = 0; row < grid->rowCount(); ++row)
            values.append(grid->item(row, 0)->text());
        return values;
    }

    // Makes the row holding login current. On a missing login, ASSERT_GE returns from this helper
    // only and prints the login; the calling case carries on.
    static void selectLogin(QDialog* list, const QString& login)
    {
        auto* grid = Child<QTableWidget>(list, "DBGrid1");
        const int row = logins(list).indexOf(login);
        ASSERT_GE(row, 0) << login.toStdString();
        grid->setCurrentCell(row, 0);
    }

    static QPushButton* button(QDialog* form, const char* name)
    {
        return Child<QPushButton>(form, name);
    }

    static QLineEdit* edit(QDialog* form, const char* name) { return Child<QLineEdit>(form, name); }

    // Types into the account form and presses "&Enregistrer".
    static void enterAccount(QDialog* form, const QString& login, const QString& nom,
                             const QString& password, const QString& confirmation,
                             bool enseignant = false)
    {
        // Each field is overwritten, so every call submits exactly its own values, whatever the
        // previous refusal left in the form.
        edit(form, "EditLogin")->setText(login);
        edit(form, "EditNom")->setText(nom);
        edit(form, "EditPassword1")->setText(password);
        edit(form, "EditPassword2")->setText(confirmation);
        // Unless the caller says otherwise, the box is unticked, so the account is submitted as a
        // non-teacher.
        Child<QCheckBox>(form, "CheckBox1")->setChecked(enseignant);
        button(form, "BitBtn1")->click();
    }

    // Drops a trigger at the end of a case.
    auto failingUpdatesOf(const QString& table)
    {
        // The trigger makes every UPDATE on the given table raise SQLSTATE 45000 with the text
        // Mise a jour refusee, which the failed-suspension case looks for in the message.
        year(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON %1 FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Mise a jour refusee'")
                 .arg(table));
        // The caller must keep the returned guard in a local. A discarded temporary would drop the
        // trigger at once, before the dialog runs.
        return qScopeGuard([this] { year("DROP TRIGGER IF EXISTS refuse_update"); });
    }
};

TEST_F(UserAccountsFormTest, ListSearchesByLoginOrNamePrefixAmongActiveOrSuspendedAccounts)
{
    driver.then([this](QDialog* list) {
        EXPECT_EQ(list->windowTitle(), ApplicationTitle() + " - Gestion des utilisateurs");
        // Only the three active accounts appear, sorted by login; ancien is left out.
        EXPECT_EQ(logins(list), QStringList({"admin", "caisse1", "caisse2"}));
        auto* grid = Child<QTableWidget>(list, "DBGrid1");
        EXPECT_EQ(grid->item(1, 1)->text(), "Alice Caisse");
        // Row 1 is caisse1. Column 2 reads Oui for an active account, and ancien's row later reads
        // Non there.
        EXPECT_EQ(grid->item(1, 2)->text(), "Oui");
        EXPECT_EQ(grid->item(1, 3)->text(), "Non");

        auto* search = edit(list, "EditRecherche");
        search->setText("cai");
        EXPECT_EQ(logins(list), QStringList({"caisse1", "caisse2"}));
        search->setText("lice"); // a prefix, not a substring
        // lice lies inside Alice but not at its start, and it is searched as a login here, so no
        // row matches. With no row current, both row buttons are disabled.
        EXPECT_TRUE(logins(list).isEmpty());
        EXPECT_FALSE(button(list, "ButtonModifier")->isEnabled());
        EXPECT_FALSE(button(list, "ButtonActiverDesactiver")->isEnabled());

        // Choosing "Nom" clears the text and searches names, letter case ignored.
        Child<RadioGroupBox>(list, "RadioGroupRecherche")->Item(1)->click();
        EXPECT_EQ(search->text(), "");
        EXPECT_EQ(logins(list), QStringList({"admin", "caisse1", "caisse2"}));
        search->setText("BOB");
        EXPECT_EQ(logins(list), QStringList({"caisse2"}));
        search->setText("%"); // typed wildcards match themselves
        EXPECT_TRUE(logins(list).isEmpty());
        // Clearing before the tick keeps the inactive view from being filtered by the leftover
        // text.
        search->clear();

        // The tick switches to suspended accounts only, so all three active logins disappear.
        Child<QCheckBox>(list, "CheckBoxActifInactif")->click();
        EXPECT_EQ(logins(list), QStringList({"ancien"}));
        EXPECT_EQ(grid->item(0, 2)->text(), "Non");
    });
    runCommand(listItem);
}

TEST_F(UserAccountsFormTest, OwnAndSuspendedAccountsLimitTheRowButtons)
{
    driver.then([](QDialog* list) {
        auto* activation = button(list, "ButtonActiverDesactiver");
        // The reset is a menu action, not a button, so it is fetched as a QAction and checked for
        // null before its text is read.
        auto* reset = list->findChild<QAction*>("MenuItemResetPwd");
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->text(), "Réinitialiser le mot de passe");

        selectLogin(list, "admin"); // the user's own account, first row
        // On the user's own row, activation and reset are disabled while editing stays allowed.
        EXPECT_FALSE(activation->isEnabled());
        EXPECT_FALSE(reset->isEnabled());
        EXPECT_TRUE(button(list, "ButtonModifier")->isEnabled());

        selectLogin(list, "caisse1");
        EXPECT_TRUE(activation->isEnabled());
        // The button's text follows the selected row's state: Désactiver for an active account,
        // Activer for a suspended one.
        EXPECT_EQ(activation->text(), "Désactiver");
        EXPECT_TRUE(reset->isEnabled());

        Child<QCheckBox>(list, "CheckBoxActifInactif")->click();
        selectLogin(list, "ancien");
        EXPECT_TRUE(activation->isEnabled());
        EXPECT_EQ(activation->text(), "Activer");
        // A suspended account's password cannot be reset from the list.
        EXPECT_FALSE(reset->isEnabled());
    });
    runCommand(listItem);
}

TEST_F(UserAccountsFormTest, SuspendingAndReactivatingAskFirstAndAreJournalled)
{
    driver.then([this](QDialog* list) {
        selectLogin(list, "caisse1");
        // The first click is answered No and leaves the list unchanged. The later clicks find no
        // queued answer and go through as a Yes.
        answers = {MessageAnswer::No};
        button(list, "ButtonActiverDesactiver")->click();
        EXPECT_EQ(lastMessage(), "Voulez-vous désactiver l'utilisateur caisse1 ?");
        EXPECT_EQ(messages.last().buttons, MessageButtons::YesNo);
        EXPECT_EQ(logins(list), QStringList({"admin", "caisse1", "caisse2"}));

        button(list, "ButtonActiverDesactiver")->click(); // Yes
        // After the suspension, caisse1 drops out of the active list.
        EXPECT_EQ(logins(list), QStringList({"admin", "caisse2"}));

        Child<QCheckBox>(list, "CheckBoxActifInactif")->click();
        selectLogin(list, "caisse1");
        button(list, "ButtonActiverDesactiver")->click();
        EXPECT_EQ(lastMessage(), "Voulez-vous activer l'utilisateur caisse1 ?");
        // Reactivated, caisse1 leaves the suspended view, so only ancien remains.
        EXPECT_EQ(logins(list), QStringList({"ancien"}));
    });
    runCommand(listItem);
    // After the two changes the stored state is back to 1.
    EXPECT_EQ(year("SELECT etat FROM utilisateur WHERE login = 'caisse1'").text("etat"), "1");
    // Each change writes one journal row in order, shown as user | text | kind.
    EXPECT_EQ(journalLines(),
              QStringList({"admin | Désactivation de l'utilisateur caisse1 | Modification",
                           "admin | Activation de l'utilisateur caisse1 | Modification"}));
}

TEST_F(UserAccountsFormTest, FailedSuspensionIsRolledBackWithAPlainMessage)
{
    // Bound to a local so the trigger stays in place through runCommand and is dropped when the
    // case returns.
    const auto dropTrigger = failingUpdatesOf("utilisateur");
    driver.then([](QDialog* list) {
        selectLogin(list, "caisse1");
        button(list, "ButtonActiverDesactiver")->click();
    });
    runCommand(listItem);
    // Two messages: the confirmation, which gets the default Yes, and the failure.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.last().kind, MessageKind::Plain);
    // The failure text starts like saveError and carries the database text. Unlike the reset
    // failure, which expects saveError unchanged, it must not contain a CR LF pair anywhere.
    EXPECT_TRUE(messages.last().text.startsWith("Une erreur est survenue. Opération annulée.\r"));
    EXPECT_TRUE(messages.last().text.contains("Mise a jour refusee")) << messages.last().text.toStdString();
    EXPECT_FALSE(messages.last().text.contains("\r\n"));
    // The rollback leaves the state at 1, writes no journal row and leaves no transaction open.
    EXPECT_EQ(year("SELECT etat FROM utilisateur WHERE login = 'caisse1'").text("etat"), "1");
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_FALSE(dataModule->InTransaction());
}

TEST_F(UserAccountsFormTest, YearThatMayNotChangeKeepsEveryChangeDisabledAfterRefreshes)
{
    // With archive editing off on the home window, every change control must stay disabled. The
    // check is repeated after a search, a selection and the state switch, since each of them
    // refreshes the grid and the buttons.
    accueil->CanEditArchive = false;
    driver.then([](QDialog* list) {
        const auto nothingEnabled = [list] {
            EXPECT_FALSE(button(list, "ButtonNouveau")->isEnabled());
            EXPECT_FALSE(button(list, "ButtonModifier")->isEnabled());
            EXPECT_FALSE(button(list, "ButtonActiverDesactiver")->isEnabled());
            EXPECT_FALSE(list->findChild<QAction*>("MenuItemResetPwd")->isEnabled());
        };
        nothingEnabled();
        edit(list, "EditRecherche")->setText("c");
        // caisse2 matches the login prefix c, so it can still be selected.
        selectLogin(list, "caisse2");
        nothingEnabled();
        Child<QCheckBox>(list, "CheckBoxActifInactif")->click();
        nothingEnabled();
    });
    runCommand(listItem);
}

TEST_F(UserAccountsFormTest, NewAccountIsCheckedThenSavedWithItsDigest)
{
    // Adds a staff row whose mat equals the teacher login submitted at the end, so that account
    // passes the login-and-matricule check.
    year("INSERT INTO personnel (mat) VALUES ('MAT001')");
    driver.then([this](QDialog* list) {
        // Queued inside the list callback, this receives the form opened by ButtonNouveau.
        driver.then([this](QDialog* form) {
            EXPECT_EQ(form->windowTitle(),
                      ApplicationTitle() + " - Enregistrement d'un nouvel utilisateur");
            // The form has no close button, so it leaves only through its own buttons.
            EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_EQ(edit(form, "EditLogin")->maxLength(), 30);
            EXPECT_EQ(edit(form, "EditPassword1")->echoMode(), QLineEdit::Password);
            struct Refusal {
                QString login, nom, password, confirmation;
                bool enseignant;
                MessageKind kind;
                QString message;
            };
            // Field checks answer with warnings, while the teacher and duplicate checks answer
            // with errors. Blanks around a login are trimmed before the length and duplicate
            // checks: " abc  " keeps three characters and fails the four-character minimum. The
            // combining mark in the last login still leads to the caisse1 duplicate.
            const QList<Refusal> refusals = {
                {"abc", "Nom", "secret", "secret", false, MessageKind::Warning,
                 "Veuillez entrer un login d'au moins quatre caractères."},
                {"abcd", "   ", "secret", "secret", false, MessageKind::Warning,
                 "Veuillez saisir le nom de l'utilisateur"},
                {"abcd", QString::fromUtf8("\t\u00a0\r\n"), "secret", "secret", false, MessageKind::Warning,
                 "Veuillez saisir le nom de l'utilisateur"},
                {"abcd", "Nom", "court", "court", false, MessageKind::Warning,
                 "Le mot de passe doit contenir au moin six (06) caractères."},
                {"abcd", "Nom", "Пароль1", "Пароль1", false, MessageKind::Warning,
                 "Le mot de passe ne peut contenir que des lettres latines (accentuées ou non), "
                 "des chiffres et les signes usuels."},
                {"abcd", "Nom", "secret", "Secret", false, MessageKind::Warning,
                 "La confirmation du mot de passe est incorrecte."},
                {"abcd", "Nom", "secret", "secret", true, MessageKind::Error,
                 "Si cet utilisateur est un enseignant, son login doit correspondre à son "
                 "matricule\r\n Ce n'est pas le cas avec le login saisi."},
                {"CAISSE1", "Nom", "secret", "secret", false, MessageKind::Error,
                 "Il existe déjà un utilisateur ayant ce login. Veuillez le modifier."},
                // Blanks around a login are no part of it: " caisse1 " looked
                // like caisse1 in every list.
                {" caisse1 ", "Nom", "secret", "secret", false, MessageKind::Error,
                 "Il existe déjà un utilisateur ayant ce login. Veuillez le modifier."},
                {"  Caisse2", "Nom", "secret", "secret", false, MessageKind::Error,
                 "Il existe déjà un utilisateur ayant ce login. Veuillez le modifier."},
                {" abc  ", "Nom", "secret", "secret", false, MessageKind::Warning,
                 "Veuillez entrer un login d'au moins quatre caractères."},
                // Shown as "admin" in every list, or as another's login.
                {QString::fromUtf8("admin\u200b"), "Nom", "secret", "secret", false, MessageKind::Warning,
                 UserAccounts::InvisibleLoginMessage},
                {QString::fromUtf8("ad\u00a0min"), "Nom", "secret", "secret", false, MessageKind::Warning,
                 UserAccounts::InvisibleLoginMessage},
                {QString::fromUtf8("\u202eadmin"), "Nom", "secret", "secret", false, MessageKind::Warning,
                 UserAccounts::InvisibleLoginMessage},
                {"cai\u0308sse1", "Nom", "secret", "secret", false, MessageKind::Error,
                 "Il existe déjà un utilisateur ayant ce login. Veuillez le modifier."},
            };
            // Each refusal must show exactly one message of its kind and leave the form open, so
            // the next row can be tried in the same form.
            for (const Refusal& refusal : refusals) {
                enterAccount(form, refusal.login, refusal.nom, refusal.password,
                             refusal.confirmation, refusal.enseignant);
                EXPECT_EQ(lastMessage(), refusal.message);
                EXPECT_EQ(messages.last().kind, refusal.kind);
                EXPECT_TRUE(form->isVisible());
            }
            // Trimmed to abcd, four characters, which is enough. sixsix is exactly six characters,
            // the minimum, and the form closes on success.
            enterAccount(form, " abcd  ", "Nouvel Agent", "sixsix", "sixsix");
            EXPECT_FALSE(form->isVisible());
        });
        button(list, "ButtonNouveau")->click();
        // The list is refreshed after the save and shows the trimmed login.
        EXPECT_TRUE(logins(list).contains("abcd"));

        driver.then([](QDialog* form) {
            // Passes the teacher check only because the MAT001 staff row was added before the
            // case.
            enterAccount(form, "MAT001", "Enseignant", "secret", "secret", true);
        });
        button(list, "ButtonNouveau")->click();
    });
    runCommand(listItem);

    // 15 equals the number of refusal rows, so neither successful save showed a message.
    EXPECT_EQ(messages.size(), 15);
    const SqlResult rows = year("SELECT login, pass, etat, nom, is_enseignant FROM utilisateur "
                                "WHERE login IN ('abcd', 'MAT001') ORDER BY login");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.text(0, "login"), "abcd");
    // Only the digest of the typed password is stored, computed as UserPasswordDigest computes it.
    EXPECT_EQ(rows.text(0, "pass"), UserPasswordDigest("sixsix"));
    EXPECT_EQ(rows.text(0, "etat"), "1");
    EXPECT_EQ(rows.text(0, "nom"), "Nouvel Agent");
    EXPECT_EQ(rows.text(0, "is_enseignant"), "0");
    // Row 1 is MAT001, saved with the teacher box ticked.
    EXPECT_EQ(rows.text(1, "is_enseignant"), "1");
    EXPECT_EQ(journalLines(), QStringList({"admin | Ajout de l'utilisateur: abcd | Ajout",
                                           "admin | Ajout de l'utilisateur: MAT001 | Ajout"}));
}

// Desk B creates the same login (case aside) while desk A's save is under
// way: B's row is not yet committed when A's checks read, and A's insert
// waits on it until B commits. The key refuses A's account, and A reads the
// form's own refusal alone, as its check would have said it.
TEST_F(UserAccountsFormTest, ALoginCreatedAtAnotherDeskAtTheSameInstantIsRefusedWithTheFormsMessage)
{
    // Built directly with the session login, without going through the list.
    TEnregUser form("admin");
    {
        RowHolder otherDesk({{"INSERT INTO utilisateur (login, pass, nom) VALUES ('Abcd', SHA1('x'), 'Agent B')", {}}},
                            std::chrono::milliseconds(1000), RowHolder::Ending::Commit);
        // The save runs while the other desk's uncommitted Abcd row is open. Leaving the block
        // destroys otherDesk after the save has returned.
        enterAccount(&form, "abcd", "Agent A", "sixsix", "sixsix");
    }
    // A single message: the same LoginTakenMessage the form's own check gives, with no database
    // error text.
    EXPECT_EQ(messageTexts(), QStringList{UserAccounts::LoginTakenMessage});
    EXPECT_EQ(messages.last().kind, MessageKind::Error);
    // Looking up the lower-case abcd finds only B's row, stored as Abcd, so A's account was not
    // stored.
    EXPECT_EQ(year("SELECT nom FROM utilisateur WHERE login = 'abcd'").column("nom"), QVariantList{"Agent B"});
    EXPECT_EQ(journalLines(), QStringList());
}

TEST_F(UserAccountsFormTest, RenamingChangesOnlyTheName)
{
    driver.then([this](QDialog* list) {
        selectLogin(list, "caisse1");
        driver.then([this](QDialog* form) {
            EXPECT_EQ(form->windowTitle(), ApplicationTitle() + " - Modification d'un utilisateur");
            // In modification mode the login is shown read-only, and the password fields and their
            // label are hidden.
            EXPECT_EQ(edit(form, "EditLogin")->text(), "caisse1");
            EXPECT_TRUE(edit(form, "EditLogin")->isReadOnly());
            EXPECT_EQ(edit(form, "EditNom")->text(), "Alice Caisse");
            EXPECT_FALSE(edit(form, "EditPassword1")->isVisible());
            EXPECT_FALSE(Child<QLabel>(form, "LabelMotDePasse2")->isVisible());

            // The teacher flag shows as stored and cannot be ticked: a
            // renaming never changes it, and the box says why.
            auto* enseignant = Child<QCheckBox>(form, "CheckBox1");
            EXPECT_FALSE(enseignant->isChecked());
            EXPECT_FALSE(enseignant->isEnabled());
            EXPECT_EQ(enseignant->toolTip(), UserAccounts::TeacherFlagKeptMessage);

            // Only the name is edited before saving.
            edit(form, "EditNom")->setText("Alice Renommée");
            button(form, "BitBtn1")->click();
            EXPECT_FALSE(form->isVisible());
        });
        button(list, "ButtonModifier")->click();
    });
    runCommand(listItem);
    const SqlResult row =
        year("SELECT nom, pass, is_enseignant FROM utilisateur WHERE login = 'caisse1'");
    EXPECT_EQ(row.text("nom"), "Alice Renommée");
    // The password digest is still that of caisse, and the teacher flag is still 0.
    EXPECT_EQ(row.text("pass"), UserPasswordDigest("caisse"));
    EXPECT_EQ(row.text("is_enseignant"), "0");
    EXPECT_EQ(journalLines(),
              QStringList({"admin | Modification de l'utilisateur: caisse1 | Modification"}));
}

// A teacher's account renamed keeps its flag: the box shows it ticked,
// and the name alone is stored.
TEST_F(UserAccountsFormTest, ATeachersAccountShowsItsFlagAndKeepsItWhenRenamed)
{
    // The staff row matches the teacher login, so the stored flag of 1 is consistent.
    year("INSERT INTO personnel (mat) VALUES ('T0001')");
    year("INSERT INTO utilisateur (login, pass, nom, is_enseignant) VALUES ('T0001', SHA1('x'), 'Prof', '1')");
    TEnregUser form("admin");
    // Loads the stored row into the form, as the list's ButtonModifier does.
    form.ShowExistingAccount("T0001");
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBox1->isEnabled());
    form.EditNom->setText("Prof Renommé");
    form.BitBtn1->click();
    // The renaming shows no message at all, not even a warning.
    EXPECT_EQ(messageTexts(), QStringList());
    // CONCAT checks the new name and the kept flag in one value.
    EXPECT_EQ(year("SELECT CONCAT(nom, '|', is_enseignant) AS r FROM utilisateur WHERE login = 'T0001'").text("r"),
              "Prof Renommé|1");
}

TEST_F(UserAccountsFormTest, PasswordResetIsJournalledUnderTheAdministrator)
{
    driver.then([this](QDialog* list) {
        selectLogin(list, "caisse2");
        driver.then([this](QDialog* reset) {
            EXPECT_EQ(reset->windowTitle(), "Réinitialisation du mot de passe");
            // 12345 has five characters, one below the minimum of six.
            edit(reset, "EditNewPwd")->setText("12345");
            edit(reset, "EditConfirmNewPwd")->setText("12345");
            button(reset, "BitBtn1")->click();
            EXPECT_EQ(lastMessage(), "Le mot de passe doit contenir au moin six (06) caractères.");
            // Only the new password changes, so the confirmation still reads 12345 and no longer
            // matches.
            edit(reset, "EditNewPwd")->setText("nouveau");
            button(reset, "BitBtn1")->click();
            EXPECT_EQ(lastMessage(), "La confirmation du mot de passe est incorrecte.");
            EXPECT_EQ(messages.last().kind, MessageKind::Warning);
            edit(reset, "EditConfirmNewPwd")->setText("nouveau");
            button(reset, "BitBtn1")->click();
            EXPECT_FALSE(reset->isVisible());
        });
        // Triggering the action opens the reset dialog, which the inner callback receives.
        list->findChild<QAction*>("MenuItemResetPwd")->trigger();
    });
    runCommand(listItem);
    EXPECT_EQ(passwordOf("caisse2"), UserPasswordDigest("nouveau"));
    // The reset leaves the account active.
    EXPECT_EQ(year("SELECT etat FROM utilisateur WHERE login = 'caisse2'").text("etat"), "1");
    EXPECT_EQ(journalLines(),
              QStringList({"admin | Modification du mot de passe de l'utilisateur: caisse2 | "
                           "Modification"}));
}

// The journal row is the reset's last statement: when it cannot be written,
// the new password is not kept either.
TEST_F(UserAccountsFormTest, PasswordResetWhoseJournalRowFailsKeepsNothing)
{
    // Makes every journal insert fail, so the reset fails at its last statement.
    year("CREATE TRIGGER refuse_journal BEFORE INSERT ON journal FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Journal indisponible'");
    // Keeps the journal trigger until the case returns, even when an assertion fails.
    const auto drop = qScopeGuard([this] { year("DROP TRIGGER IF EXISTS refuse_journal"); });
    // Digest taken before the reset, to show later that it was kept.
    const QString before = passwordOf("caisse2");
    driver.then([this](QDialog* list) {
        selectLogin(list, "caisse2");
        driver.then([](QDialog* reset) {
            edit(reset, "EditNewPwd")->setText("nouveau");
            edit(reset, "EditConfirmNewPwd")->setText("nouveau");
            button(reset, "BitBtn1")->click();
            // After the failure the dialog stays open, so reject closes it and lets runCommand
            // return.
            EXPECT_TRUE(reset->isVisible());
            reset->reject();
        });
        list->findChild<QAction*>("MenuItemResetPwd")->trigger();
    });
    runCommand(listItem);
    // The expected text is saveError with the trigger's text appended.
    EXPECT_EQ(lastMessage(), saveError + "Journal indisponible");
    // The stored password is unchanged and no transaction remains open.
    EXPECT_EQ(passwordOf("caisse2"), before);
    EXPECT_FALSE(dataModule->InTransaction());
}

TEST_F(UserAccountsFormTest, OwnPasswordChangeNeedsTheOldOne)
{
    driver.then([this](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), ApplicationTitle() + " - Modifier le mot de passe");
        // BitBtn1 is the default button, so Enter submits the form.
        EXPECT_TRUE(button(form, "BitBtn1")->isDefault());
        const auto change = [form](const QString& old, const QString& next, const QString& again) {
            edit(form, "Edit1")->setText(old);
            edit(form, "Edit2")->setText(next);
            edit(form, "Edit3")->setText(again);
            button(form, "BitBtn1")->click();
        };
        // The old password is wrong too, yet the length message comes first, so length is checked
        // before the old password.
        change("faux", "court", "court");
        EXPECT_EQ(lastMessage(), "Le mot de passe doit contenir au moin six (06) caractères.");
        change("faux", "nouveau", "nouveau");
        EXPECT_EQ(lastMessage(), "L'ancien mot de passe est erronné.");
        // The old password is right, and the confirmation lacks the last letter.
        change("secret", "nouveau", "nouvea");
        EXPECT_EQ(lastMessage(), "La confirmation du mot de passe est incorrecte.");
        // Three refusals gave three messages.
        EXPECT_EQ(messages.size(), 3);
        change("secret", "nouveau", "nouveau");
        EXPECT_FALSE(form->isVisible());
    });
    runCommand("FichierModifierMotDePasse");
    EXPECT_EQ(passwordOf("admin"), UserPasswordDigest("nouveau"));
    // The session's stored digest changes along with the stored row.
    EXPECT_EQ(accueil->Pass, UserPasswordDigest("nouveau"));
    EXPECT_EQ(journalLines(),
              QStringList({"admin | Modification du mot de passe de l'utilisateur: admin | "
                           "Modification"}));
}

// An account suspended while its window stood open keeps its password (an
// administrator's reset is never written over either): its owner is told,
// the form stays open, and no journal row says otherwise.
TEST_F(UserAccountsFormTest, ASuspendedAccountDoesNotChangeItsOwnPassword)
{
    driver.then([this](QDialog* form) {
        // Suspends admin directly in the database while the form is open.
        year("UPDATE utilisateur SET etat = '0' WHERE login = 'admin'");
        edit(form, "Edit1")->setText("secret");
        edit(form, "Edit2")->setText("nouveau");
        edit(form, "Edit3")->setText("nouveau");
        button(form, "BitBtn1")->click();
        // The refusal carries SessionRights' deactivation text, and the form stays open.
        EXPECT_TRUE(lastMessage().contains(SessionRights::AccountDeactivated)) << lastMessage().toStdString();
        EXPECT_TRUE(form->isVisible());
        form->reject();
    });
    runCommand("FichierModifierMotDePasse");
    // The stored password stays the digest of secret, and no journal row was written.
    EXPECT_EQ(passwordOf("admin"), UserPasswordDigest("secret"));
    EXPECT_TRUE(journalLines().isEmpty());
}

// The same rule for logins and names: nothing that shows as nothing. Each of
// these logins showed as "caisse1" in every list, and these names kept a
// zero-width space and a right-to-left override.
TEST_F(UserAccountsFormTest, LoginsAndNamesWithAnInvisibleCharacterAreRefused)
{
    // Each character is appended to caisse1. The failure must be the invisible-login message
    // rather than the duplicate message. The cast prints the code when a check fails.
    for (const char16_t invisible : {u'\u034f', u'\u115f', u'\u1160', u'\u17b4', u'\u2800', u'\u3164', u'\uffa0'}) {
        const AccountInput input{QStringLiteral("caisse1") + QChar(invisible), "Caissier 1", "secret1", "secret1",
                                 false, false, std::nullopt};
        const std::optional<AccountCheckFailure> failure = UserAccounts::CheckAccount(input);
        ASSERT_TRUE(failure) << int(invisible);
        EXPECT_EQ(failure->message, UserAccounts::InvisibleLoginMessage) << int(invisible);
    }
    // The name rule is checked for a new account (caisse9) and for an existing one (caisse1); the
    // sixth field carries the existing flag.
    for (const bool existing : {false, true}) {
        for (const QString& nom : {QString::fromUtf8("Caissier\u200b 1"), QString::fromUtf8("\u202eCaissier 1")}) {
            const AccountInput input{existing ? "caisse1" : "caisse9", nom, "secret1", "secret1", false, existing,
                                     std::nullopt};
            const std::optional<AccountCheckFailure> failure = UserAccounts::CheckAccount(input);
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->message, UserAccounts::InvisibleNameMessage);
        }
    }
}

// Accounts an earlier version stored under logins that read as one
// ("admin", a mathematical "𝖺dmin", a fullwidth "ａdmin"), each named
// "Administrateur": each keeps logging in by its exact login and none is
// merged; the list shows their odd characters by code and names the twins;
// the pickers of the rights and collection forms name each with its login; a
// new login that reads as one is refused, and a new holder of the same name
// is asked about.
TEST_F(UserAccountsFormTest, AccountsThatReadAsOneAreToldApartAndNeverMerged)
{
    // Adds two logins that read as admin, both named Administrateur like admin.
    const QString mathematical = QString::fromUcs4(U"\U0001D5BAdmin");
    const QString fullwidth = QString::fromUtf8("\uFF41dmin");
    for (const QString& login : {mathematical, fullwidth})
        year("INSERT INTO utilisateur (login, pass, nom) VALUES (?, SHA1('x'), 'Administrateur')", {login});

    QList<QStringList> twins = AccountLogins::Twins();
    // One twin group holding all three logins; it is sorted because its order is not checked.
    ASSERT_EQ(twins.size(), 1);
    twins[0].sort();
    QStringList expected{"admin", mathematical, fullwidth};
    expected.sort();
    EXPECT_EQ(twins[0], expected);
    for (const QString& login : expected)
        EXPECT_EQ(AccountLogins::Resolve(login), login);

    QComboBox users;
    TCUtilisateur::LoadCombobox(&users, Year, true, false);
    QStringList shown;
    for (int i = 0; i < users.count(); ++i)
        shown << users.itemText(i);
    // Each twin is labelled with its name and login, and its odd character is followed by its code
    // in brackets. Alice Caisse has no twin and is shown by name alone.
    for (const QString& label : {QString("Administrateur (admin)"), QString::fromUtf8("Administrateur (\uFF41[U+FF41]dmin)"),
                                 QString::fromUcs4(U"Administrateur (\U0001D5BA[U+1D5BA]dmin)"), QString("Alice Caisse")})
        EXPECT_TRUE(shown.contains(label)) << shown.join("|").toStdString();

    // A new login reading as one of them, or holding such a character.
    for (const QString& login : {QString("ADMIN"), QString::fromUtf8("\u0430dmin"), QString::fromUtf8("\uFF41dmin2")}) {
        // Each login must be refused, either as already taken or with a message that names a
        // character code.
        const std::optional<AccountCheckFailure> failure =
            UserAccounts::CheckAccount({login, "Nouveau", "secret1", "secret1", false, false, std::nullopt});
        ASSERT_TRUE(failure) << login.toStdString();
        EXPECT_TRUE(failure->message == UserAccounts::LoginTakenMessage || failure->message.contains("U+"))
            << failure->message.toStdString();
    }
    // The question names each holder of a name that reads the same, with that holder's login and
    // any character code.
    const QString question =
        UserAccounts::NamesakeQuestion({"admin2", QString::fromUtf8("ADMINISTRATEUR"), "secret1", "secret1", false, false, {}});
    EXPECT_TRUE(question.contains("Administrateur (login admin)")) << question.toStdString();
    EXPECT_TRUE(question.contains(QString::fromUtf8("(login \uFF41[U+FF41]dmin)"))) << question.toStdString();
    // With no namesake the question is empty, so no confirmation is asked.
    EXPECT_EQ(UserAccounts::NamesakeQuestion({"admin2", "Nouveau", "secret1", "secret1", false, false, {}}), QString());

    // Captures by reference to reach the two logins built above.
    driver.then([&](QDialog* list) {
        const QStringList listed = logins(list);
        EXPECT_TRUE(listed.contains(QString::fromUtf8("\uFF41[U+FF41]dmin"))) << listed.join("|").toStdString();
        EXPECT_TRUE(listed.contains(QString::fromUcs4(U"\U0001D5BA[U+1D5BA]dmin"))) << listed.join("|").toStdString();
        auto* label = Child<QLabel>(list, "LabelLoginsJumeaux");
        EXPECT_FALSE(label->isHidden());
        EXPECT_TRUE(label->text().contains(QString::fromUtf8("« \uFF41[U+FF41]dmin »"))) << label->text().toStdString();
        // The row keeps the login itself: its account is the one changed.
        selectLogin(list, QString::fromUtf8("\uFF41[U+FF41]dmin"));
        // Confirms the suspension of the fullwidth account.
        answers = {MessageAnswer::Yes};
        button(list, "ButtonActiverDesactiver")->click();
    });
    runCommand(listItem);
    // Only the fullwidth login was suspended; the other accounts are untouched.
    EXPECT_EQ(year("SELECT etat FROM utilisateur WHERE login = ?", {fullwidth}).value(0, 0).toString(), "0");
    // Four remain active: admin, caisse1, caisse2 and the mathematical login.
    EXPECT_EQ(year("SELECT COUNT(*) FROM utilisateur WHERE etat = '1'").value(0, 0).toInt(), 4);
}

// Staff may be namesakes: a new account whose holder's name reads as
// another's ("ADMINISTRATEUR", typed with a fullwidth "Ａ") is asked
// about, naming the other with its login; "Non" keeps the form and stores
// nothing, "Oui" stores it.
TEST_F(UserAccountsFormTest, ANewHolderWhoseNameReadsAsAnothersIsAskedAbout)
{
    driver.then([this](QDialog* list) {
        driver.then([this](QDialog* form) {
            // Answered No: the form stays open and nothing is stored.
            answers = {MessageAnswer::No};
            enterAccount(form, "admin2", QString::fromUtf8("\uFF21DMINISTRATEUR"), "secret1", "secret1");
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_EQ(messages.last().kind, MessageKind::Confirmation);
            EXPECT_TRUE(messages.last().text.contains("Administrateur (login admin)")) << lastMessage().toStdString();
            EXPECT_TRUE(form->isVisible());
            answers = {MessageAnswer::Yes};
            // The same input answered Yes is saved and closes the form.
            enterAccount(form, "admin2", QString::fromUtf8("\uFF21DMINISTRATEUR"), "secret1", "secret1");
            EXPECT_FALSE(form->isVisible());
        });
        button(list, "ButtonNouveau")->click();
    });
    runCommand(listItem);
    // Exactly one admin2 row, so the answer No stored nothing.
    EXPECT_EQ(year("SELECT COUNT(*) FROM utilisateur WHERE login = 'admin2'").value(0, 0).toInt(), 1);
}

} // namespace
