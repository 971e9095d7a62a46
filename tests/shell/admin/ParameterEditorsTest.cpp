/*
 * Tests drive the parameter administration dialogs end to end. Each test seeds rows with
 * addParameter or addUser, queues actions on the fixture's driver that run as each modal dialog
 * opens, runs the parameters menu command, and then checks the stored values, the messages and the
 * journal. editParameter queues a list action that calls edit. edit selects a row by description,
 * queues the editor action and clicks the modify button, so an action must be queued before the
 * click that opens its dialog. The double-authentication dialog is reached by queuing a nested
 * action from inside the editor action, just before the save that opens it.
 */
#include "fees/payments/engine/DoubleAuthentication.h"
#include "forms/UnitDoubleAuthentication.h"
#include "forms/ApplicationTitle.h"
#include "platform/ui/BitmapFile.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/RadioGroupBox.h"
#include "shell/admin/AdministrationFixture.h"
#include "shell/admin/UnitModifValeurParametreImage.h"
#include "shell/admin/UnitModifValeurParametreTexte.h"
#include "shell/UserSessionOf.h"
#include "support/HostileFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Object name of the menu item that opens the parameter list through runCommand.
const QString parametersMenuItem = "Modifierlesparamtres1";
// Keys of the two cancellation users and of the switch; addCancellationParameters stores them, and
// the assertions read the values back through these keys.
const QString user1 = "CALVORINE_CANCEL_PAYEMENT_USER1";
const QString user2 = "CALVORINE_CANCEL_PAYEMENT_USER2";
const QString doubleAuthentication = "CALVORINE_CANCEL_PAYEMENT_DOUBLE_AUTHENTICATION";

class ParameterEditorsTest : public AdministrationFixture {
protected:
    void SetUp() override
    {
        // The base fixture must run first so the account and session exist before rights are given
        // to them.
        AdministrationFixture::SetUp();
        // The saves read the account's rights as stored.
        grantRights("admin", {"PARAM_GLOBAUX"});
        // The session list is what enables the list's modify button: the rights test below changes
        // only this list and the archive flag, and the button follows them.
        accueil->Droits = {"PARAM_GLOBAUX"};
    }

    // Reads one grid column as text, row by row in display order; an empty grid gives an empty
    // list, and every row must hold an item in that column.
    static QStringList column(QDialog* list, int column)
    {
        auto* grid = Child<QTableWidget>(list, "DBGrid1");
        QStringList values;
        for (int row = 0; row < grid->rowCount(); ++row)
            values.append(grid->item(row, column)->text());
        return values;
    }

    // Selects the parameter of a description and presses "&Modifier"; the
    // action acts on the editor that opens.
    void edit(QDialog* list, const QString& description, ModalDriver::Action action)
    {
        auto* grid = Child<QTableWidget>(list, "DBGrid1");
        // The row is found by exact match on the description column; indexOf gives -1 when absent,
        // and ASSERT_GE then leaves the helper without clicking.
        const int row = column(list, 0).indexOf(description);
        ASSERT_GE(row, 0) << description.toStdString();
        grid->setCurrentCell(row, 0);
        // An empty action queues nothing; tests pass one for parameters whose editor must not
        // open, so no later queued action is used up by the wrong dialog.
        if (action)
            driver.then(std::move(action));
        // The click opens the editor modally; the queued action runs inside it, before the click
        // returns.
        Child<QPushButton>(list, "BitBtn1")->click();
    }

    // Opens the list and edits one parameter.
    void editParameter(const QString& description, ModalDriver::Action action)
    {
        // description and action are captured by value because the lambda runs later, when the
        // list dialog opens.
        driver.then([this, description, action](QDialog* list) { edit(list, description, action); });
        runCommand(parametersMenuItem);
    }

    // BitBtn1 is the save button of every editor, and also the validate button of the
    // double-authentication dialog.
    static void save(QDialog* editor) { Child<QPushButton>(editor, "BitBtn1")->click(); }

    static void typeValue(QDialog* editor, const QString& text)
    {
        // On a refused value the editor stays open, so a test can call this again on the same
        // editor.
        Child<QLineEdit>(editor, "EditValeurParametre")->setText(text);
        save(editor);
    }

    static void choose(QDialog* editor, int item)
    {
        Child<RadioGroupBox>(editor, "RadioGroup1")->Item(item)->click();
        save(editor);
    }

    // Types both passwords in the double-authentication dialog and validates.
    static ModalDriver::Action passwords(const QString& first, const QString& second)
    {
        // Returns the action rather than running it, so callers queue it before the save that
        // opens the double-authentication dialog.
        return [first, second](QDialog* dialog) {
            Child<QLineEdit>(dialog, "EditPassUser1")->setText(first);
            Child<QLineEdit>(dialog, "EditPassUser2")->setText(second);
            Child<QPushButton>(dialog, "BitBtn1")->click();
        };
    }

    // Both users are stored as "CH" text, and the switch as a "B" yes/no value where "1" means on.
    void addCancellationParameters(const QString& first, const QString& second, const QString& on)
    {
        addParameter(user1, first, "CH", "Premier utilisateur");
        addParameter(user2, second, "CH", "Second utilisateur");
        addParameter(doubleAuthentication, on, "B", "Double authentification");
    }
};

TEST_F(ParameterEditorsTest, ListShowsTheModulesDisplayedParametersFilteredByTypeAndDescription)
{
    addParameter("CALVORINE_TWO_RECEIPTS", "1", "B", "Deux reçus par page");
    addParameter("CALVORINE_FLAG_NULL", QString(), "B", "Drapeau jamais défini");
    addParameter("CALVORINE_TITLE", "Reçu", "CH", "Titre 50% du reçu");
    addParameter("ORVANE_LOGO_ETABLISSEMENT", QString(), "IM", "Logo de l'établissement");
    // The fifth argument "0" keeps this row out of the list, and the next row's other module
    // prefix does the same; neither appears in the expected columns.
    addParameter("CALVORINE_HIDDEN", "x", "CH", "Caché", "0");
    addParameter("SELVARIN_OTHER", "x", "CH", "Autre module");
    driver.then([](QDialog* list) {
        EXPECT_EQ(list->windowTitle(), ApplicationTitle() + " - Gestion des paramètres");
        EXPECT_EQ(Child<QComboBox>(list, "ComboBoxTypeParametre")->currentText(), "Tous");
        // Rows are ordered by description, not by key, and only the module's displayed parameters
        // remain.
        EXPECT_EQ(column(list, 0),
                  QStringList({"Deux reçus par page", "Drapeau jamais défini",
                               "Logo de l'établissement", "Titre 50% du reçu"}));
        // A "1" flag shows as "Oui/Vrai", a null flag as "Non/Faux", and an image as the "(IMAGE)"
        // placeholder.
        EXPECT_EQ(column(list, 1), QStringList({"Oui/Vrai", "Non/Faux", "(IMAGE)", "Reçu"}));

        auto* type = Child<QComboBox>(list, "ComboBoxTypeParametre");
        // The "Oui/Non" type keeps only the two "B" rows.
        type->setCurrentText("Oui/Non");
        EXPECT_EQ(column(list, 1), QStringList({"Oui/Vrai", "Non/Faux"}));
        auto* description = Child<QLineEdit>(list, "Edit1");
        description->setText("jamais");
        EXPECT_EQ(column(list, 0), QStringList({"Drapeau jamais défini"}));
        // A blank description filter is ignored: the type filter is still "Oui/Non", so both
        // yes/no rows come back.
        description->setText("   ");
        EXPECT_EQ(column(list, 0).size(), 2);
        type->setCurrentText("Tous");
        // "%" is matched as a plain character: "50%" finds the title, while "5%" finds nothing
        // even though the title holds a 5.
        description->setText("50%");
        EXPECT_EQ(column(list, 0), QStringList({"Titre 50% du reçu"}));
        description->setText("5%");
        EXPECT_TRUE(column(list, 0).isEmpty());
    });
    runCommand(parametersMenuItem);
}

TEST_F(ParameterEditorsTest, ParametersThatCannotBeEditedOpenNoEditor)
{
    // "ZZ" is an unknown type, and the "LOV" parameter has no row in parametres_values.
    addParameter("CALVORINE_ODD", "x", "ZZ", "Type inconnu");
    addParameter("CALVORINE_CHOICE", "a", "LOV", "Liste vide");
    driver.then([this](QDialog* list) {
        edit(list, "Type inconnu", {});
        EXPECT_EQ(lastMessage(), "Paramètre de type inconnu");
        edit(list, "Liste vide", {});
        EXPECT_EQ(lastMessage(), "Aucune valeur définie pour un paramètre de type : LISTE DE VALEURS");
        EXPECT_EQ(messages.last().kind, MessageKind::Warning);
        // A filter that matches nothing empties the grid, so the modify click has no selected row.
        Child<QLineEdit>(list, "Edit1")->setText("rien de tel");
        Child<QPushButton>(list, "BitBtn1")->click();
        EXPECT_EQ(lastMessage(), "Aucun paramètre sélectionné");
    });
    runCommand(parametersMenuItem);
    // Neither refused parameter opened an editor; only the list did.
    EXPECT_EQ(driver.opened, QStringList({"FormListeParametres"}));
}

TEST_F(ParameterEditorsTest, IdentityParametersAreShownButChangeOnlyWithTheIdentityForm)
{
    // Until now each opened its editor and saved apart from the identity row.
    addParameter("ORVANE_SCHOOL_NAME_EN", "NORDVILLE HIGH SCHOOL", "CH", "Nom de l'établissement en anglais");
    // The key is stored in lower case and is still treated as the identity logo, so the match
    // ignores case.
    addParameter("orvane_logo_etablissement", QString(), "IM", "Logo de l'établissement");
    addParameter("ORVANE_STAMP_SCHOOL", QString(), "IM", "Cachet de l'établissement");
    const QString refusal = "Ce paramètre reprend l'identité de l'établissement : il se modifie dans "
                            "Paramètres > Paramètres globaux de l'établissement.";
    driver.then([&](QDialog* list) {
        // In description order the column reads "Cachet", "Logo", "Nom", so the two images come
        // first.
        EXPECT_EQ(column(list, 1), QStringList({"(IMAGE)", "(IMAGE)", "NORDVILLE HIGH SCHOOL"}));
        for (const char* description : {"Nom de l'établissement en anglais", "Logo de l'établissement"}) {
            messages.clear();
            edit(list, description, {});
            EXPECT_EQ(messageTexts(), QStringList({refusal})) << description;
            EXPECT_EQ(messages.last().kind, MessageKind::Warning);
        }
        // The stamp is not part of the identity row: it keeps its editor.
        edit(list, "Cachet de l'établissement", [](QDialog* editor) { editor->close(); });
    });
    runCommand(parametersMenuItem);
    EXPECT_EQ(driver.opened, QStringList({"FormListeParametres", "FormModifValeurParametreImage"}));

    // The editor itself refuses, whatever opened it.
    messages.clear();
    // Arguments are key, value, description and type, as at the other direct construction below.
    const TParametre parametre("ORVANE_SCHOOL_NAME_EN", "NORDVILLE HIGH SCHOOL", "Nom", "CH");
    // The editor is built here without the list, to show the refusal comes from the editor's own
    // save.
    TFormModifValeurParametreTexte editor(nullptr, parametre, UserSessionOf(*accueil));
    typeValue(&editor, "AUTRE NOM");
    EXPECT_EQ(messageTexts(), QStringList({refusal}));
    EXPECT_EQ(parameterValue("ORVANE_SCHOOL_NAME_EN"), "NORDVILLE HIGH SCHOOL");
}

TEST_F(ParameterEditorsTest, NumbersAreCheckedAndSavedAsTyped)
{
    addParameter("CALVORINE_COUNT", "3", "E", "Nombre entier");
    addParameter("CALVORINE_RATE", "1.5", "R", "Nombre réel");
    addParameter("CALVORINE_TEXT", "ancien", "CH", "Un texte");
    driver.then([this](QDialog* list) {
        edit(list, "Nombre entier", [this](QDialog* editor) {
            EXPECT_EQ(editor->windowTitle(),
                      ApplicationTitle() + " -- Modification de la valeur d'un parametre");
            EXPECT_EQ(Child<QLabel>(editor, "LabelNom")->text(), "CALVORINE_COUNT");
            // "99999999999" is outside the range of a 32-bit int, and an empty field is refused
            // too; after each refusal the field shows the stored "3" again.
            for (const QString wrong : {"12a", "", "99999999999"}) {
                typeValue(editor, wrong);
                EXPECT_EQ(lastMessage(), "Valeur saisie incorrecte\r\nUne valeure entière est "
                                         "requise pour ce paramètre");
                EXPECT_EQ(Child<QLineEdit>(editor, "EditValeurParametre")->text(), "3");
            }
            // Surrounding spaces are trimmed before the check and before the save; a valid value
            // closes the editor.
            typeValue(editor, " -42 ");
            EXPECT_FALSE(editor->isVisible());
        });
        // "Nombre entier" sorts first by description, so the first cell of the value column is its
        // new value.
        EXPECT_EQ(column(list, 1).first(), "-42");
        edit(list, "Nombre réel", [this](QDialog* editor) {
            typeValue(editor, "deux");
            EXPECT_EQ(lastMessage(), "Valeur saisie incorrecte\r\nUne valeure réelle est requise "
                                     "pour ce paramètre");
            // The comma decimal is accepted and saved exactly as typed, with no conversion to a
            // dot.
            typeValue(editor, "2,75");
        });
        edit(list, "Un texte", [](QDialog* editor) { typeValue(editor, "  nouveau texte "); });
    });
    runCommand(parametersMenuItem);
    // Four messages: three integer refusals and one real refusal; the successful saves add none.
    EXPECT_EQ(messages.size(), 4);
    EXPECT_EQ(parameterValue("CALVORINE_COUNT"), "-42");
    EXPECT_EQ(parameterValue("CALVORINE_RATE"), "2,75");
    EXPECT_EQ(parameterValue("CALVORINE_TEXT"), "nouveau texte");
    // Saving ordinary parameters writes no journal line.
    EXPECT_TRUE(journalLines().isEmpty());
}

// The fixture's own connection plays another desk saving the same parameter
// while its editor is open: the editor's value is the user's and stays shown.
TEST_F(ParameterEditorsTest, ASaveOverAnotherDesksChangeIsRefusedThenSavedOnceSeen)
{
    addParameter("CALVORINE_TEXT", "ancien", "CH", "Un texte");
    editParameter("Un texte", [this](QDialog* editor) {
        // This statement goes through the fixture's connection, so the row changes behind the open
        // editor.
        year("UPDATE parametres SET valeur_text = 'autre poste' WHERE nom = 'CALVORINE_TEXT'");
        typeValue(editor, "le mien");
        // The first save finds the row changed since the editor read it, so it is refused with one
        // warning and writes nothing.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, MessageKind::Warning);
        EXPECT_TRUE(messages[0].text.startsWith("Un autre poste a modifié ce paramètre"));
        EXPECT_EQ(parameterValue("CALVORINE_TEXT"), "autre poste");
        EXPECT_EQ(Child<QLineEdit>(editor, "EditValeurParametre")->text(), "le mien");
        // The same value saved again is accepted, because the editor has now seen the other desk's
        // value.
        save(editor);
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_EQ(parameterValue("CALVORINE_TEXT"), "le mien");
}

TEST_F(ParameterEditorsTest, CancellationUsersMustBeTwoDifferentActiveAccounts)
{
    // Arguments: login, password, state ("1" active, "0" inactive), a further flag, and display
    // name; carl is inactive.
    addUser("alice", "pa", "1", "0", "Alice");
    addUser("bob", "pb", "1", "0", "Bob");
    addUser("carl", "pc", "0", "0", "Carl");
    addCancellationParameters("", "", "0");
    const auto setUser = [this](const QString& description, const QString& login) {
        editParameter(description, [login](QDialog* editor) { typeValue(editor, login); });
    };
    // The login is trimmed before the check, so " alice " is saved as "alice" with no message.
    setUser("Premier utilisateur", " alice ");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(parameterValue(user1), "alice");

    setUser("Second utilisateur", "carl");
    EXPECT_EQ(messageTexts(),
              QStringList({"Cette utilisateur n'est pas un utilisateur actif reconnu par le systeme"}));
    EXPECT_EQ(messages.last().kind, MessageKind::Error);
    EXPECT_EQ(parameterValue(user2), "");

    messages.clear();
    // "ALICE" counts as the first user's "alice", so the comparison ignores case.
    setUser("Second utilisateur", "ALICE");
    EXPECT_EQ(messageTexts(), QStringList({"Login déjà utilisé"}));
    EXPECT_EQ(parameterValue(user2), "");

    setUser("Second utilisateur", "bob");
    EXPECT_EQ(parameterValue(user2), "bob");
    // Only the logins that passed their checks and were saved are journalled.
    const QString label = "admin | Changement/définition d'un utilisateur responsable de "
                          "l'annulation d'un versement : [%1 =  %2] | Modification";
    // The journal lines carry the session login and the key = value pair; the two refused attempts
    // add nothing.
    EXPECT_EQ(journalLines(), QStringList({label.arg(user1, "alice"), label.arg(user2, "bob")}));
}

TEST_F(ParameterEditorsTest, LookAlikeOfTheOtherCancellationUserIsRefused)
{
    addUser("jose", "pj", "1", "0", "José");
    addCancellationParameters("jose", "", "0");
    // "josé" counts as the first user's "jose", so a second designation that matches only up to
    // accents is refused.
    editParameter("Second utilisateur", [](QDialog* editor) { typeValue(editor, "josé"); });
    EXPECT_EQ(messageTexts(), QStringList({"Login déjà utilisé"}));
    EXPECT_EQ(parameterValue(user2), "");
}

TEST_F(ParameterEditorsTest, CancellationUsersChangeOnlyWithBothPasswordsWhileTheSwitchIsOn)
{
    addUser("alice", "pa", "1", "0", "Alice");
    addUser("bob", "pb", "1", "0", "Bob");
    year("DELETE FROM utilisateur WHERE login = 'admin'");  // made again with its password, its rights kept
    addUser("admin", "secret", "1", "0", "Admin");
    addCancellationParameters("alice", "bob", "1");
    const auto setSecondUser = [this](const QString& password1, const QString& password2) {
        editParameter("Second utilisateur", [this, password1, password2](QDialog* editor) {
            // While the switch is on, saving a cancellation user first opens the
            // double-authentication dialog, which is filled with the two given passwords.
            driver.then(passwords(password1, password2));
            typeValue(editor, "admin");
        });
    };
    // "faux" is not bob's password, so the change is refused, the stored user stays and nothing is
    // journalled.
    setSecondUser("pa", "faux");
    EXPECT_EQ(messageTexts(),
              QStringList({"Impossible de modifier les utilisateurs responsables de l'annulation "
                           "des versements sans la double authentification."}));
    EXPECT_EQ(parameterValue(user2), "bob");
    EXPECT_TRUE(journalLines().isEmpty());

    setSecondUser("pa", "pb");
    EXPECT_EQ(parameterValue(user2), "admin");
    // One dialog is opened per save attempt, refused or not.
    EXPECT_EQ(driver.opened.count("FormDoubleAuthentication"), 2);
}

TEST_F(ParameterEditorsTest, ParametersChangeOnlyWithTheRightInAYearThatMayChange)
{
    addParameter("CALVORINE_TEXT", "ancien", "CH", "Un texte");
    struct Case {
        QStringList rights;
        bool canEditArchive;
        bool allowed;
    };
    // Only the right together with a year that may change enables the modify button; missing
    // either disables it.
    const QList<Case> cases = {
        {{"PARAM_GLOBAUX"}, true, true},
        {{}, true, false},
        {{"PARAM_GLOBAUX"}, false, false},
    };
    for (const Case& c : cases) {
        accueil->Droits = c.rights;
        accueil->CanEditArchive = c.canEditArchive;
        driver.then([c](QDialog* list) {
            EXPECT_EQ(Child<QPushButton>(list, "BitBtn1")->isEnabled(), c.allowed);
        });
        runCommand(parametersMenuItem);
    }

    // The editor itself refuses, whatever opened it.
    UserSession session{.Annee = Year, .Login = "admin", .Droits = {}, .CanEditArchive = true};
    const TParametre parametre("CALVORINE_TEXT", "ancien", "Un texte", "CH");
    TFormModifValeurParametreTexte editor(nullptr, parametre, session);
    typeValue(&editor, "nouveau");
    EXPECT_EQ(messageTexts(),
              QStringList({"Vous n'êtes pas autorisé à modifier les paramètres de cette année scolaire."}));
    EXPECT_EQ(parameterValue("CALVORINE_TEXT"), "ancien");
}

TEST_F(ParameterEditorsTest, YesNoEditorNeedsAChoice)
{
    // A null value leaves both radio buttons unselected, which shows as ItemIndex -1.
    addParameter("CALVORINE_FLAG", QString(), "B", "Un drapeau");
    editParameter("Un drapeau", [this](QDialog* editor) {
        auto* group = Child<RadioGroupBox>(editor, "RadioGroup1");
        EXPECT_EQ(group->title(), "Valeur du paramètre");
        EXPECT_EQ(group->ItemIndex(), -1);
        save(editor);
        EXPECT_EQ(lastMessage(), "Aucun choix effectué");
        EXPECT_TRUE(editor->isVisible());
        // Item 0 stores "1" and item 1 stores "0".
        choose(editor, 0);
    });
    EXPECT_EQ(parameterValue("CALVORINE_FLAG"), "1");
    editParameter("Un drapeau", [](QDialog* editor) {
        // A reopened editor selects the button that matches the stored value.
        EXPECT_EQ(Child<RadioGroupBox>(editor, "RadioGroup1")->ItemIndex(), 0);
        choose(editor, 1);
    });
    EXPECT_EQ(parameterValue("CALVORINE_FLAG"), "0");
}

TEST_F(ParameterEditorsTest, DoubleAuthenticationGoesOnOnlyWithBothUsers)
{
    addUser("alice", "pa", "1", "0", "Alice");
    addCancellationParameters("alice", "", "0");
    // The second user is still empty, so switching on is refused and the switch keeps "0".
    editParameter("Double authentification", [](QDialog* editor) { choose(editor, 0); });
    EXPECT_EQ(messageTexts(),
              QStringList({"Impossible d'activer la double authentification pour l'anulation d'un "
                           "reçu de versement\r\nVeuillez d'abord définir les utilisateurs"}));
    EXPECT_EQ(parameterValue(doubleAuthentication), "0");

    // The value is bound as a parameter of the statement.
    year("UPDATE parametres SET valeur_text = 'bob' WHERE nom = ?", {user2});
    editParameter("Double authentification", [](QDialog* editor) { choose(editor, 0); });
    // Still only the earlier message: the accepted switch-on shows none.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(parameterValue(doubleAuthentication), "1");
}

TEST_F(ParameterEditorsTest, DoubleAuthenticationGoesOffOnlyWithBothPasswords)
{
    addUser("alice", "pa", "1", "0", "Alice");
    addUser("bob", "pb", "1", "0", "Bob");
    addCancellationParameters("alice", "bob", "1");
    const auto turnOff = [this](ModalDriver::Action authentication) {
        editParameter("Double authentification", [this, authentication](QDialog* editor) {
            driver.then(authentication);
            choose(editor, 1);
        });
    };
    const QString refused = "Impossible de désactiver la double authentification.";

    // BitBtn2 closes the dialog without validating, and that counts as a refusal.
    turnOff([](QDialog* dialog) { Child<QPushButton>(dialog, "BitBtn2")->click(); });
    EXPECT_EQ(messageTexts(), QStringList({refused}));
    turnOff(passwords("pb", "pb")); // one user's password twice
    EXPECT_EQ(lastMessage(), refused);
    EXPECT_EQ(parameterValue(doubleAuthentication), "1");

    messages.clear();
    turnOff([this](QDialog* dialog) {
        Child<QLineEdit>(dialog, "EditPassUser1")->setText("pa");
        // A password of spaces counts as missing; the dialog stays open and the same action then
        // fills both fields correctly.
        Child<QLineEdit>(dialog, "EditPassUser2")->setText("  ");
        Child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_EQ(lastMessage(), "Les deux mots de passe sont obligatoire");
        EXPECT_TRUE(dialog->isVisible());
        passwords("pa", "pb")(dialog);
    });
    // Only the missing-password message remains, since messages were cleared and the successful
    // turn-off adds none.
    EXPECT_EQ(messageTexts(), QStringList({"Les deux mots de passe sont obligatoire"}));
    EXPECT_EQ(parameterValue(doubleAuthentication), "0");

    // Already off: saved without asking the passwords.
    editParameter("Double authentification", [](QDialog* editor) { choose(editor, 1); });
    // Three dialogs from the three turn-off attempts; going from off to off opens none.
    EXPECT_EQ(driver.opened.count("FormDoubleAuthentication"), 3);
    EXPECT_EQ(parameterValue(doubleAuthentication), "0");
}

TEST_F(ParameterEditorsTest, ThePasswordsMustBeThoseOfTheTwoDesignatedActiveUsersInEitherOrder)
{
    addUser("alice", "pa", "1", "0", "Alice");
    addUser("bob", "pb", "1", "0", "Bob");
    addUser("carl", "pc", "0", "0", "Carl");
    addUser("jose", "pj", "1", "0", "José");
    addUser("dora", "??????1", "1", "0", "Dora");
    addCancellationParameters("alice", "bob", "1");
    // Writes both designated users directly before each case, so every case starts from its own
    // pair.
    const auto designate = [this](const QString& first, const QString& second) {
        year("UPDATE parametres SET valeur_text = ? WHERE nom = ?", {first, user1});
        year("UPDATE parametres SET valeur_text = ? WHERE nom = ?", {second, user2});
    };
    struct Case {
        QString first, second, password1, password2;
        bool accepted;
    };
    // Validate accepts only when the two passwords belong to the two distinct designated active
    // users, in either order; a trailing space, the same password twice, an inactive user or an
    // empty designation fails.
    const QList<Case> cases = {
        {"alice", "bob", "pa", "pb", true},    {"alice", "bob", "pa", "pa", false},
        {"alice", "bob", "pa ", "pb", false},  {"alice", "bob", "pb", "pb", false},
        // Whoever types first fills the first box; still two designated people.
        {"alice", "bob", "pb", "pa", true},    {"alice", "bob", "pb", "pj", false},
        {"alice", "bob", "pj", "pa", false},   {"alice", "carl", "pc", "pa", false},
        {"alice", "carl", "pa", "pc", false},  {"alice", "ALICE", "pa", "pa", false},
        {"alice", "", "pa", "pb", false},      {"", "", "", "", false},
        // Two texts the server takes for one account: one person, refused.
        {"jose", "josé", "pj", "pj", false},   {"JOSE", "jose", "pj", "pj", false},
        // A password the digest cannot tell from "??????1" opens nothing.
        {"dora", "bob", "Пароль1", "pb", false}, {"dora", "bob", "??????1", "pb", true},
    };
    for (const Case& c : cases) {
        designate(c.first, c.second);
        // Called directly with no dialog, so only the validation rule is exercised.
        EXPECT_EQ(DoubleAuthentication::Validate(Year, c.password1, c.password2), c.accepted)
            << c.first.toStdString() << "/" << c.second.toStdString() << " "
            << c.password1.toStdString() << "/" << c.password2.toStdString();
    }
}

TEST_F(ParameterEditorsTest, PictureIsABitmapOfAtMost512Ko)
{
    addParameter("ORVANE_STAMP_SCHOOL", QString(), "IM", "Cachet");
    // The extension is checked without regard to case, and a file of exactly the limit is
    // accepted.
    const QString exact = bitmapFile("exact.BmP", MaxBitmapFileSize);
    // One byte over the limit, to show that the limit itself is included in what is allowed.
    const QString tooLarge = bitmapFile("grand.bmp", MaxBitmapFileSize + 1);
    const QString notBitmap = bitmapFile("photo.png", 100);
    const QString zero = folder.filePath("cachet.bmp");
    // The link points to a device, not a regular file, so loading it must be refused with
    // notRegularRefusal.
    ASSERT_TRUE(linkToDevZero(zero));
    editParameter("Cachet", [&](QDialog* dialog) {
        auto* editor = static_cast<TFormModifValeurParametreImage*>(dialog);
        EXPECT_TRUE(editor->PhotoValide);
        QString chosen;
        // Replaces the file dialog; the lambda captures chosen by reference, so each click loads
        // whatever chosen holds at that moment.
        editor->ChoosePictureFile = [&chosen] { return chosen; };
        chosen = notBitmap;
        // BitBtn4 loads the chosen file and updates PhotoValide.
        editor->BitBtn4->click();
        EXPECT_EQ(lastMessage(), "Format de l'image incorrect.\r\nVeuillez entrer une image ayant "
                                 "l'extension .bmp");
        EXPECT_FALSE(editor->PhotoValide);
        chosen = exact;
        editor->BitBtn4->click();
        EXPECT_TRUE(editor->PhotoValide);
        EXPECT_FALSE(editor->ImageParam->IsEmpty());
        chosen = tooLarge;
        editor->BitBtn4->click();
        EXPECT_EQ(lastMessage(), "La taille de l'image ne doit pas dépasser 512 Ko.");
        // A refused file also empties the picture loaded by the previous click.
        EXPECT_TRUE(editor->ImageParam->IsEmpty());
        chosen = zero;
        editor->BitBtn4->click();
        EXPECT_EQ(lastMessage(), notRegularRefusal(zero));
        EXPECT_FALSE(editor->PhotoValide);

        // The queued Cancel answers the confirmation asked when the save finds no valid photo, so
        // the editor stays open.
        answers = {MessageAnswer::Cancel};
        save(editor);
        EXPECT_EQ(lastMessage(), "Aucune photo sélectionnée, voulez-vous quand même enregistrer?");
        EXPECT_EQ(messages.last().buttons, MessageButtons::OkCancel);
        EXPECT_TRUE(editor->isVisible());
        chosen = exact;
        editor->BitBtn4->click();
        save(editor);
    });
    const QImage saved = QImage::fromData(
        year("SELECT valeur_blob FROM parametres WHERE nom = 'ORVANE_STAMP_SCHOOL'")
            .value("valeur_blob")
            .toByteArray());
    // The stored blob decodes to the 4 by 4 picture of the exact-size file.
    EXPECT_EQ(saved.size(), QSize(4, 4));

    editParameter("Cachet", [this](QDialog* dialog) {
        auto* editor = static_cast<TFormModifValeurParametreImage*>(dialog);
        EXPECT_FALSE(editor->ImageParam->IsEmpty());
        // BitBtn3 asks for confirmation and, with no answer queued, goes on to empty the picture.
        editor->BitBtn3->click();
        EXPECT_EQ(lastMessage(), "Confirmez-vous la suppression de la photo?");
        EXPECT_TRUE(editor->ImageParam->IsEmpty());
        save(editor); // Ok to "save anyway"
    });
    // Deleting the picture stores a NULL blob rather than empty bytes.
    EXPECT_TRUE(year("SELECT valeur_blob FROM parametres WHERE nom = 'ORVANE_STAMP_SCHOOL'")
                    .value("valeur_blob")
                    .isNull());
}

TEST_F(ParameterEditorsTest, ListOfValuesSelectsTheStoredValueOrNothing)
{
    // The stored "moyen" must select "Moyen", so matching ignores case; "inconnu" matches no
    // value.
    addParameter("CALVORINE_FORMAT", "moyen", "LOV", "Format");
    addParameter("CALVORINE_OTHER", "inconnu", "LOV", "Autre format");
    // Each statement adds one value for each of the two parameters.
    for (const QString value : {"Petit", "Moyen", "Grand"}) {
        year("INSERT INTO parametres_values (nom_parametre, valeur) VALUES ('CALVORINE_FORMAT', ?), "
             "('CALVORINE_OTHER', ?)",
             {value, value});
    }
    editParameter("Format", [](QDialog* editor) {
        auto* values = Child<QComboBox>(editor, "ComboBoxLOV");
        EXPECT_EQ(values->count(), 3);
        EXPECT_EQ(values->currentText(), "Moyen");
        values->setCurrentIndex(2);
        save(editor);
    });
    EXPECT_EQ(parameterValue("CALVORINE_FORMAT"), "Grand");
    editParameter("Autre format", [this](QDialog* editor) {
        auto* values = Child<QComboBox>(editor, "ComboBoxLOV");
        // No stored value matched, so nothing is selected and a save without a choice is refused.
        EXPECT_EQ(values->currentIndex(), -1);
        save(editor);
        EXPECT_EQ(lastMessage(), "Veuillez sélectionner une valeur pour ce paramètre");
        values->setCurrentIndex(0);
        save(editor);
    });
    EXPECT_EQ(parameterValue("CALVORINE_OTHER"), "Petit");
}

} // namespace
