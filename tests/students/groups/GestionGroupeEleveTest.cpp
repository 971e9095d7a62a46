/*
 * Tests the student-group management form and its group editor against the fixture's database. The
 * areas covered are deleting groups, duplicate names, removing and adding members, the lock once a
 * member has paid, and the rights and active-year checks. Each test builds the form through
 * open(), locates a group in the first grid, then clicks buttons or calls the click handlers
 * directly. It then checks the stored rows, the journal and the messages recorded. Every modal
 * dialog goes through the handler installed in SetUp, which lets the test's driveDialog act on it
 * and then returns 0.
 */
#include "students/groups/UnitGestionGroupeEleve.h"
#include "fees/payments/forms/listinscU.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ResultGrid.h"
#include "students/groups/GestionGroupeEleve.h"
#include "students/groups/NewEditGroupeEleve.h"
#include "students/StudentFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Groups "Famille ABENA" (a member and an excluded one) and "Famille BIYA"
// (no member), in the active year, for a user allowed to add and modify.
class GestionGroupeEleveTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        // The new group's id is read back from the insert so later queries and expectations can
        // refer to it.
        abena = year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Famille ABENA')").lastInsertId.toInt();
        biya = year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Famille BIYA')").lastInsertId.toInt();
        addStudent({"12A001", "ABENA", "Paul"});
        // Marie is meant to be the group's excluded member; the deletion and removal tests rely on
        // her never appearing in the member grid.
        addStudent({"12A002", "ABENA", "Marie", "6A", "F", "0", "1"});
        addStudent({"12A003", "CHOUPO", "Eric"});
        // Only the two ABENA students join the group; 12A003 stays in no group, which the picker
        // test counts on.
        year("UPDATE eleve SET id_groupeeleve = ? WHERE mat IN ('12A001', '12A002')", {abena});
        session.Droits = {"ELEVE_AJOUT", "ELEVE_MODIFICATION"};
        // The handler returns 0 for every dialog; driveDialog, when set, runs first so a test can
        // act inside the dialog or just count it.
        SetModalFormHandler([this](QDialog& shown) {
            if (driveDialog)
                driveDialog(shown);
            return 0;
        });
    }

    void TearDown() override
    {
        // The form is destroyed first, then the handler is cleared, and only then does the fixture
        // tear down.
        form.reset();
        SetModalFormHandler({});
        StudentFixture::TearDown();
    }

    void open()
    {
        form = std::make_unique<TFormGestionGroupeEleve>(session);
        // Prepare must run before the grids or buttons are used.
        form->Prepare();
    }

    void selectGroup(const QString& nom)
    {
        // A fatal assertion here only leaves this helper, so the calling test goes on after a
        // failed locate.
        ASSERT_TRUE(form->DBGrid1->locate("nom_groupeeleve", nom));
    }

    QString groupOf(const QString& mat)
    {
        const QVariant group = year("SELECT id_groupeeleve FROM eleve WHERE mat = ?", {mat}).value("id_groupeeleve");
        // A student in no group maps to an empty string, and ids come back as text, hence the
        // QString::number comparisons.
        return group.isNull() ? QString() : group.toString();
    }

    int abena = 0;
    int biya = 0;
    std::function<void(QDialog&)> driveDialog;
    std::unique_ptr<TFormGestionGroupeEleve> form;
};

TEST_F(GestionGroupeEleveTest, AGroupWithMembersIsNotDeletedEvenWhenTheyAreExcluded)
{
    // Only Marie remains in the group, and she is hidden, so the grid is empty yet deletion must
    // still be refused.
    year("UPDATE eleve SET id_groupeeleve = NULL WHERE mat = '12A001'");
    open();
    selectGroup("Famille ABENA");
    EXPECT_EQ(form->DBGrid2->rowCount(), 0); // the excluded member is not shown
    form->BitBtn1->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM groupeeleve"), 2);
    EXPECT_EQ(messageTexts().last(),
              "Impossible de supprimer ce groupe d'elève, il  y a encore des élèves dans ce groupe.");

    selectGroup("Famille BIYA");
    form->BitBtn1->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM groupeeleve WHERE id_groupeeleve = ?", {biya}), 0);
    // BIYA has no member, so after the confirmation question it is deleted and one journal row
    // names it.
    EXPECT_EQ(messageTexts().last(), "Êtes-vous sûr de vouloir supprimer le groupe d'élève \"Famille BIYA\" ?");
    EXPECT_EQ(year("SELECT libelle, operation, domaine FROM journal").text("libelle"),
              "Suppression du groupe d'élève : Famille BIYA");
}

TEST_F(GestionGroupeEleveTest, NamesThatDifferOnlyByBlanksOrCaseAreDuplicates)
{
    TFormEditGroupeEleve editor(session);
    // This matches "Famille BIYA" once blanks and case are ignored.
    editor.EditGoupeEleve->setText("famille  biya");
    editor.BitBtn1->click();
    EXPECT_EQ(messageTexts(), QStringList{"Il existe un groupe portant ce Nom."});
    // A name of blanks only counts as empty.
    editor.EditGoupeEleve->setText("  ");
    editor.BitBtn1->click();
    EXPECT_EQ(messageTexts().last(), "Veuillez saisir le nom du groupe");
    // The stored name loses its outer blanks but keeps the double inner blank, as the count query
    // shows.
    editor.EditGoupeEleve->setText(" Famille  NGONO ");
    editor.BitBtn1->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM groupeeleve WHERE nom_groupeeleve = 'Famille  NGONO'"), 1);
    // A successful save clears the field.
    EXPECT_TRUE(editor.EditGoupeEleve->text().isEmpty()); // ready for the next name

    // Renaming a group to its own name spelled otherwise is no duplicate.
    TFormEditGroupeEleve rename(session);
    rename.Charger(std::make_unique<TCGroupeEleve>(biya, "Famille BIYA"));
    // "FAMILLEBIYA" equals the group's own name once blanks and case are ignored, so the editor
    // saves it instead of refusing it.
    rename.EditGoupeEleve->setText("FAMILLEBIYA");
    rename.BitBtn1->click();
    EXPECT_EQ(year("SELECT nom_groupeeleve FROM groupeeleve WHERE id_groupeeleve = ?", {biya}).text("nom_groupeeleve"),
              "FAMILLEBIYA");
    // Two rows: one for creating "Famille  NGONO" and one for the rename.
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 2);
}

TEST_F(GestionGroupeEleveTest, RemovingAMemberWritesItsJournalRowWithTheDigitCodes)
{
    open();
    selectGroup("Famille ABENA");
    // Only Paul is listed; the button acts on him.
    ASSERT_EQ(form->DBGrid2->rowCount(), 1);
    EXPECT_TRUE(form->BitBtnRetirerEleveGroupe->isEnabled());
    form->BitBtnRetirerEleveGroupe->click();
    EXPECT_TRUE(groupOf("12A001").isEmpty());
    const SqlResult journal = year("SELECT libelle, operation, domaine FROM journal");
    // The matricule with the upper-cased name, and the group name, are each wrapped in ## markers.
    EXPECT_EQ(journal.text("libelle"), "Retrait de l'élève ##12A001 -- ABENA PAUL## du groupe ##Famille ABENA##");
    EXPECT_EQ(journal.text("operation"), "3");
    EXPECT_EQ(journal.text("domaine"), "0");
}

// Another desk withdrew the member, or moved him to another group, since the
// list showed him: the user reads that cause alone, once, nothing is stored
// nor journalled, and the list shows the members as stored now.
TEST_F(GestionGroupeEleveTest, AMemberWithdrawnAtAnotherDeskIsToldAsSuchAndNothingIsStored)
{
    const struct {
        const char* what;
        QVariant groupThen;
    } cases[] = {
        {"withdrawn", QVariant()},
        {"moved to another group", biya},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The member is put back each round, since the previous round moved him.
        year("UPDATE eleve SET id_groupeeleve = ? WHERE mat = '12A001'", {abena});
        open();
        selectGroup("Famille ABENA");
        ASSERT_EQ(form->DBGrid2->rowCount(), 1);
        // The change lands after the list has loaded, so the form still shows him.
        year("UPDATE eleve SET id_groupeeleve = ? WHERE mat = '12A001'", {c.groupThen});  // desk B
        // Cleared so that only the click's own messages are counted.
        messages.clear();
        form->BitBtnRetirerEleveGroupe->click();

        ASSERT_EQ(messages.size(), 1) << messageTexts().join("|").toStdString();
        EXPECT_EQ(messages[0].text, GestionGroupeEleve::DejaRetire);
        EXPECT_EQ(messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(groupOf("12A001"), c.groupThen.isNull() ? QString() : c.groupThen.toString());
        EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
        // In both cases the grid is reloaded from the database and shows no member.
        EXPECT_EQ(form->DBGrid2->rowCount(), 0);
    }
}

TEST_F(GestionGroupeEleveTest, MembersNoLongerChangeOnceOneOfThemHasPaid)
{
    addFee("Scolarité", "6E", {10000});
    // One tranche_eleve row is created for 12A001 per tranche, with etat 'V'; only he then pays.
    year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) "
         "SELECT '12A001', id, montant, 'V' FROM tranche");
    pay("12A001", "00001", 5000);
    open();
    selectGroup("Famille ABENA");
    EXPECT_FALSE(form->BitBtnAjouterEleveGroupe->isEnabled());
    EXPECT_FALSE(form->BitBtnRetirerEleveGroupe->isEnabled());
    // Greyed with a word: why.
    EXPECT_FALSE(form->LabelBoutonsGrises->isHidden());
    EXPECT_EQ(form->LabelBoutonsGrises->text(), "Des élèves du groupe « Famille ABENA » ont déjà versé : ses "
                                                "membres ne s'ajoutent ni ne se retirent plus.");
    selectGroup("Famille BIYA");
    EXPECT_TRUE(form->LabelBoutonsGrises->isHidden());
    // Reselected so the direct handler calls below act on the paying group.
    selectGroup("Famille ABENA");

    // The actions themselves refuse, whatever the buttons show.
    int shown = 0;
    driveDialog = [&](QDialog&) { ++shown; };
    // The handlers are called directly, bypassing the disabled buttons; no dialog may open.
    form->BitBtnAjouterEleveGroupeClick();
    form->BitBtnRetirerEleveGroupeClick();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(groupOf("12A001"), QString::number(abena));
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

TEST_F(GestionGroupeEleveTest, AUserWithoutTheRightsChangesNothing)
{
    session.Droits.clear();
    open();
    selectGroup("Famille ABENA");
    EXPECT_FALSE(form->BitBtnNouveauGroupe->isEnabled());
    EXPECT_FALSE(form->BitBtnModifierGroupe->isEnabled());
    int shown = 0;
    driveDialog = [&](QDialog&) { ++shown; };
    form->BitBtnNouveauGroupeClick();
    form->BitBtnModifierGroupeClick();
    // Removing a member is refused too, though its button state is not checked here.
    form->BitBtnRetirerEleveGroupeClick();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(groupOf("12A001"), QString::number(abena));
}

// A former year's groups are read only, as is a group for a user without
// the rights: the form says why its buttons are greyed, naming both rights
// when he lacks both (every button greyed).
TEST_F(GestionGroupeEleveTest, GreyedButtonsSayWhy)
{
    const struct {
        bool anneeActive;
        QStringList droits;
        const char* told;
    } cases[] = {
        {false, {"ELEVE_AJOUT", "ELEVE_MODIFICATION"},
         "L'année scolaire 2011/2012 n'est pas l'année active : ses groupes se consultent ici, mais ne se créent ni "
         "ne se modifient."},
        {true, {}, "Votre compte n'a ni le droit d'ajouter un élève (nouveau groupe) ni celui de modifier un élève "
                   "(groupes et membres) : les boutons correspondants sont grisés."},
        {true, {"ELEVE_AJOUT"}, "Votre compte n'a pas le droit de modifier un élève (groupes et membres) : les "
                                "boutons correspondants sont grisés."},
        {true, {"ELEVE_MODIFICATION"}, "Votre compte n'a pas le droit d'ajouter un élève (nouveau groupe) : les "
                                       "boutons correspondants sont grisés."},
        {true, {"ELEVE_AJOUT", "ELEVE_MODIFICATION"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        // The first case has an inactive year with full rights; the others vary the rights in the
        // active year.
        session.AnneeActive = c.anneeActive;
        session.Droits = c.droits;
        open();
        selectGroup("Famille BIYA");
        // Both buttons are enabled exactly when no explanation is expected.
        EXPECT_EQ(form->BitBtnNouveauGroupe->isEnabled() && form->BitBtnModifierGroupe->isEnabled(),
                  QString(c.told).isEmpty());
        EXPECT_EQ(form->LabelBoutonsGrises->isHidden(), QString(c.told).isEmpty());
        // With every right in the active year the label text is empty.
        EXPECT_EQ(form->LabelBoutonsGrises->text(), c.told);
    }
}

TEST_F(GestionGroupeEleveTest, DeletingAGroupNeedsTheRightToChangeOne)
{
    // The right to add is present without the right to modify, which deletion requires.
    session.Droits = {"ELEVE_CONSULTATION", "ELEVE_AJOUT"};
    open();
    selectGroup("Famille BIYA");
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    form->BitBtn1Click(); // the action refuses, whatever the button shows
    EXPECT_EQ(messageTexts(),
              QStringList{"Vous n'avez pas le droit d'effectuer cette opération sur l'année scolaire en cours."});
    EXPECT_EQ(count("SELECT COUNT(*) FROM groupeeleve WHERE id_groupeeleve = ?", {biya}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

TEST_F(GestionGroupeEleveTest, AStudentAddedThroughThePickerJoinsTheGroup)
{
    open();
    selectGroup("Famille BIYA");
    driveDialog = [&](QDialog& shown) {
        // The cast checks that the dialog shown is the student picker; a failed assertion only
        // returns from this lambda.
        auto* picker = qobject_cast<TListInsc*>(&shown);
        ASSERT_NE(picker, nullptr);
        // 12A003 is the only student in no group.
        ASSERT_EQ(picker->Rows().size(), 1); // only the student in no group
        picker->SelectRow(0);
        // Double-clicking the selected row picks it and adds it to the group.
        picker->DBGrid1DblClick();
    };
    form->BitBtnAjouterEleveGroupe->click();
    EXPECT_EQ(groupOf("12A003"), QString::number(biya));
    // The member grid is refreshed and shows the new member.
    EXPECT_EQ(form->DBGrid2->rowCount(), 1);
}

} // namespace
