/*
 * Tests the class-management form end to end against the fixture's year database: adding,
 * checking, modifying, deleting, searching and sorting classes, and its dialog for adding a level.
 * SetUp seeds the same reference data for every test: two languages, a section, three series, an
 * exam offering series A and C, and two levels, only TLE tied to that exam. Each test drives the
 * form by clicking its buttons and setting widget text. It then reads the stored rows, the journal
 * rows and the messages the fixture records.
 */
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ResultGrid.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UnitCreateNewNiveau.h"
#include "shell/structure/UnitManageClasse.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ManageClasseFormTest : public StructureFixture {
protected:
    // The base SetUp runs first so the session and database exist before any add call. The section
    // needs the French id, the exam needs the series ids and TLE needs the exam. Series D is on no
    // exam, so a level without an exam lists three series.
    void SetUp() override
    {
        StructureFixture::SetUp();
        francais = addLangue("FR", "Français");
        anglais = addLangue("EN", "Anglais");
        general = addSection("GEN", "Général", francais);
        serieA = addSerie("A");
        serieC = addSerie("C");
        addSerie("D");
        bac = addExamen("BAC", {serieA, serieC});
        addNiveau("6E", "Sixième", 1, general);
        addNiveau("TLE", "Terminale", 7, general, bac);
    }

    // findText gives -1 for an absent text, which clears the selection, so a misspelled text
    // leaves nothing chosen instead of failing here.
    static void choose(QComboBox* combo, const QString& text)
    {
        combo->setCurrentIndex(combo->findText(text));
    }

    // Only sets the two edits; the caller decides when to click save.
    void fill(TFormManageClasse& form, const QString& code, const QString& lib)
    {
        form.EditCode->setText(code);
        form.EditLibelle->setText(lib);
    }

    // Ids returned by the add helpers in SetUp, zero before it runs.
    int francais = 0, anglais = 0, general = 0, serieA = 0, serieC = 0, bac = 0;
};

TEST_F(ManageClasseFormTest, ClassesAreAddedTrimmedKeepingLevelSeriesAndLanguage)
{
    TFormManageClasse form(session);
    // The form opens on search option 1, which the search test shows filters by label, with no
    // level chosen.
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(form.ComboBoxNiveau->currentIndex(), -1);
    // Opening the panel for a new class also locks the search options while editing.
    form.BitBtn3->click();
    EXPECT_FALSE(form.Panel1->isHidden());
    EXPECT_FALSE(form.RadioGroup1->isEnabled());

    // Picking Terminale shows its exam and narrows the series to the two the exam offers.
    choose(form.ComboBoxNiveau, "Terminale");
    EXPECT_EQ(form.LabelExamen->text(), "BAC");
    EXPECT_EQ(form.ComboBoxSerie->count(), 2) << "the series the level's exam offers";
    choose(form.ComboBoxSerie, "C");
    choose(form.ComboBoxLangue, "Français");
    fill(form, " TC1 ", " Terminale C1 ");
    // A successful add keeps the panel open, clears the code and keeps the chosen series, so the
    // next class of the same level can be typed straight away.
    form.BitBtn1->click();
    EXPECT_TRUE(form.InEditMode());
    EXPECT_TRUE(form.EditCode->text().isEmpty());
    EXPECT_EQ(form.ComboBoxSerie->currentText(), "C");
    fill(form, "TC2", "Terminale C2");
    form.BitBtn1->click();

    // Ordered by code, so row 0 is TC1, stored without the blanks typed around " TC1 ".
    const SqlResult classes = year("SELECT code, lib, niv, id_langue, serie FROM classe ORDER BY code");
    ASSERT_EQ(classes.size(), 2);
    EXPECT_EQ(classes.text(0, "code"), "TC1");
    EXPECT_EQ(classes.text(0, "lib"), "Terminale C1");
    EXPECT_EQ(classes.text(1, "niv"), "TLE");
    EXPECT_EQ(classes.value(1, "serie").toInt(), serieC);
    EXPECT_EQ(classes.value(1, "id_langue").toInt(), francais);
    EXPECT_EQ(journalRows(), QStringList({"Ajout de la classe  TC1 |Ajout|Gestion des elements de base",
                                          "Ajout de la classe TC2|Ajout|Gestion des elements de base"}));

    // A level without exam offers every series, none chosen: the class has no series.
    choose(form.ComboBoxNiveau, "Sixième");
    EXPECT_EQ(form.LabelExamen->text(), "(Aucun)");
    EXPECT_EQ(form.ComboBoxSerie->count(), 3);
    fill(form, "6A", "Sixième A");
    form.BitBtn1->click();
    // No series was picked among the three, so the column is stored as NULL.
    EXPECT_TRUE(year("SELECT serie FROM classe WHERE code = '6A'").value("serie").isNull());
}

// Each click fails on one check, in the order code, label, language, level, then duplicates,
// giving one message per attempt.
TEST_F(ManageClasseFormTest, SavingRefusesMissingInputAndDuplicates)
{
    addClasse("6A", "Sixième A", "6E", francais);
    TFormManageClasse form(session);
    form.BitBtn3->click();
    fill(form, "", "");
    form.BitBtn1->click();
    // A label made only of a blank counts as missing.
    fill(form, "6B", " ");
    form.BitBtn1->click();
    fill(form, "6B", "Sixième B");
    form.BitBtn1->click();
    // The previous click failed on the language; choosing it here makes the next click fail on the
    // level.
    choose(form.ComboBoxLangue, "Français");
    form.BitBtn1->click();
    choose(form.ComboBoxNiveau, "Sixième");
    // "6 a" equals the existing code 6A once blanks and case are ignored.
    fill(form, "6 a", "Autre");
    form.BitBtn1->click();
    // "SIXIÈMEA" and "sixième  a" both equal the label "Sixième A" once blanks and case are
    // ignored.
    fill(form, "6B", "SIXIÈMEA");
    form.BitBtn1->click();
    fill(form, "6B", "sixième  a");
    form.BitBtn1->click();
    EXPECT_EQ(messageTexts(), QStringList({"Veuillez saisir le code de la classe.", "Veuillez saisir le nom de la classe.",
                                           "Veuillez indiquer la langue.", "Veuillez indiquer le niveau.",
                                           "Il existe une classe portant ce Nom ou ce Code.",
                                           "Il existe une classe portant ce Nom ou ce Code.",
                                           "Il existe une classe portant ce Nom ou ce Code."}));
    EXPECT_EQ(count("classe"), 1) << "SIXIÈMEA is Sixième A to the server too";
}

TEST_F(ManageClasseFormTest, ModifyingAClassChangesItsLabelLevelSeriesAndLanguage)
{
    addClasse("6A", "Sixième A", "6E", francais);
    addClasse("TC", "Terminale C", "TLE", francais, serieC);
    TFormManageClasse form(session);
    ASSERT_TRUE(form.DBGrid1->locate("code", "TC"));
    // Modify loads the located row into the edits and combos and makes the code read-only.
    form.BitBtn4->click();
    EXPECT_TRUE(form.EditCode->isReadOnly());
    EXPECT_EQ(form.ComboBoxNiveau->currentText(), "Terminale");
    EXPECT_EQ(form.ComboBoxSerie->currentText(), "C");
    EXPECT_EQ(form.ComboBoxLangue->currentText(), "Français");

    // The code cannot change here, so the refusal names only the label, matched against the other
    // class ignoring case.
    form.EditLibelle->setText("sixième a");
    form.BitBtn1->click();
    EXPECT_EQ(lastMessage(), "Il existe une classe portant ce nom.");

    form.EditLibelle->setText(" Terminale C ");
    choose(form.ComboBoxSerie, "A");
    choose(form.ComboBoxLangue, "Anglais");
    // The cancelled values are replaced by the ones stored for TC.
    form.BitBtn2->click();  // Annuler puts the class back
    EXPECT_EQ(form.EditLibelle->text(), "Terminale C");
    EXPECT_EQ(form.ComboBoxSerie->currentText(), "C");
    EXPECT_EQ(form.ComboBoxLangue->currentText(), "Français");

    form.EditLibelle->setText(" Terminale C ");
    // Sixième has no exam, so the series C chosen before no longer applies and is stored as NULL.
    choose(form.ComboBoxNiveau, "Sixième");
    choose(form.ComboBoxLangue, "Anglais");
    form.BitBtn1->click();
    // Unlike an add, a successful modify closes the edit panel.
    EXPECT_FALSE(form.InEditMode());
    const SqlResult classe = year("SELECT lib, niv, id_langue, serie FROM classe WHERE code = 'TC'");
    EXPECT_EQ(classe.text("lib"), " Terminale C ") << "a modified label is kept as typed";
    EXPECT_EQ(classe.text("niv"), "6E");
    EXPECT_EQ(classe.value("id_langue").toInt(), anglais);
    EXPECT_TRUE(classe.value("serie").isNull());
    EXPECT_EQ(journalRows(), QStringList({"Modification de la classe TC|Modification|Gestion des elements de base"}));
}

// 6B has a pupil and cannot go; 6A has no pupil, so its rows in the linked tables are removed with
// it.
TEST_F(ManageClasseFormTest, DeletingAClassTakesItsDependentRowsInOneTransaction)
{
    addClasse("6A", "Sixième A", "6E", francais);
    addClasse("6B", "Sixième B", "6E", francais);
    addEleve("E1", "6B", "F", true);
    for (const char* code : {"6A", "6B"}) {
        year("INSERT INTO classe_lecon (code_classe) VALUES (?)", {code});
        year("INSERT INTO classe_matiere (classe, matiere) VALUES (?, 'MATHS')", {code});
        // lastInsertId ties each proportion row to its class's config row, so deleting the config
        // must also remove the proportion.
        const QVariant config =
            year("INSERT INTO config_nb_devoir_seq (classe, matiere, sequence) VALUES (?, 'MATHS', 'S1')", {code})
                .lastInsertId;
        year("INSERT INTO proportion_devoirs (idconfig, intitule) VALUES (?, 'Devoir 1')", {config});
        year("INSERT INTO generation_matricule (level, code_entite) VALUES ('3', ?)", {code});
    }
    // A level '2' row naming 6A, which must survive the deletion of 6A.
    year("INSERT INTO generation_matricule (level, code_entite) VALUES ('2', '6A')");
    TFormManageClasse form(session);

    form.DBGrid1->locate("code", "6B");
    form.BitBtn5->click();
    EXPECT_EQ(lastMessage(), "Impossible d'effectuer cette opération\rDes élèves sont inscrits dans cette classe.");
    form.DBGrid1->locate("code", "6A");
    // No answers are queued, and the checks below show the deletion went through after this
    // confirmation.
    form.BitBtn5->click();
    EXPECT_EQ(lastMessage(), "Confirmez-vous cette suppression ?");

    EXPECT_EQ(year("SELECT code FROM classe").column("code"), QVariantList({"6B"}));
    // Each linked table keeps only the row of 6B.
    for (const char* table : {"classe_lecon", "classe_matiere", "config_nb_devoir_seq", "proportion_devoirs"})
        EXPECT_EQ(count(table), 1) << table;
    // Ordered by id: 6B's level '3' row and 6A's level '2' row remain, while 6A's level '3' row is
    // gone.
    EXPECT_EQ(year("SELECT CONCAT(level, code_entite) AS scope FROM generation_matricule ORDER BY id").column("scope"),
              QVariantList({"36B", "26A"}))
        << "only the class-scope formats of the class go";
    EXPECT_EQ(journalRows(), QStringList({"Suppression de la classe 6A|Suppression|Gestion des elements de base"}));
}

TEST_F(ManageClasseFormTest, SearchByCodeLabelOrLevelAndSortByTitles)
{
    addClasse("6A", "Sixième A", "6E", francais);
    addClasse("TC", "Terminale C", "TLE", francais);
    addClasse("6B", "Sixième B", "6E", anglais);
    TFormManageClasse form(session);
    // With an empty search the list shows every class, ordered by code.
    EXPECT_EQ(form.DBGrid1->result().column("code"), QVariantList({"6A", "6B", "TC"}));
    form.Edit1->setText("sixième b");
    EXPECT_EQ(form.DBGrid1->result().column("code"), QVariantList({"6B"}));
    // A 140-character text matches nothing and leaves an empty grid instead of an error.
    form.Edit1->setText(QString(140, 'x'));
    EXPECT_TRUE(form.DBGrid1->isEmpty());
    // Switching the search option clears the text; option 0 searches codes, so "t" finds only TC.
    form.RadioGroup1->SetItemIndex(0);
    EXPECT_TRUE(form.Edit1->text().isEmpty());
    form.Edit1->setText("t");
    EXPECT_EQ(form.DBGrid1->result().column("code"), QVariantList({"TC"}));
    // Option 2 swaps the text edit for a level combo; before any choice it lists 6A and 6B, both
    // on level 6E.
    form.RadioGroup1->SetItemIndex(2);
    EXPECT_TRUE(form.Edit1->isHidden());
    EXPECT_FALSE(form.ComboBoxNiveauRecherche->isHidden());
    EXPECT_EQ(form.DBGrid1->result().column("code"), QVariantList({"6A", "6B"}));
    choose(form.ComboBoxNiveauRecherche, "Terminale");
    EXPECT_EQ(form.DBGrid1->result().column("code"), QVariantList({"TC"}));

    form.RadioGroup1->SetItemIndex(1);
    // Two clicks on the same title sort by label descending: Terminale C, Sixième B, Sixième A.
    form.DBGrid1TitleClick("lib");
    form.DBGrid1TitleClick("lib");
    EXPECT_EQ(form.DBGrid1->result().column("code"), QVariantList({"TC", "6B", "6A"}));

    // With no rights, a new form disables adding and deleting.
    session.Droits.clear();
    TFormManageClasse readOnly(session);
    EXPECT_FALSE(readOnly.BitBtn3->isEnabled());
    EXPECT_FALSE(readOnly.BitBtn5->isEnabled());
}

TEST_F(ManageClasseFormTest, TheAddLevelDialogAddsALevelAfterAllOthersWithoutJournal)
{
    TFormManageClasse form(session);
    form.BitBtn3->click();
    // onNextForm runs this callback when the next dialog is shown, so it must be registered before
    // BitBtn7 opens the dialog.
    onNextForm([](QDialog& shown) {
        auto& dialog = dynamic_cast<TFormCreateNewNiveau&>(shown);
        EXPECT_EQ(dialog.EditNiveauPrecedent->text(), "Terminale");
        // 8 is one past TLE's order 7, the highest level, so the new level comes after all others.
        EXPECT_EQ(dialog.OrdreCourant, 8);
        // The first attempt has no section chosen, so it fails on the section before the duplicate
        // code 6E is looked at.
        dialog.EditCode->setText("6E");
        dialog.EditNom->setText("Nouveau");
        dialog.BitBtn1Click();
        dialog.ComboBoxSection->setCurrentIndex(0);
        dialog.BitBtn1Click();
        dialog.EditCode->setText("PS");
        // "terminale" matches the existing name Terminale ignoring case; "Post-bac" is then saved.
        dialog.EditNom->setText("terminale");
        dialog.BitBtn1Click();
        dialog.EditNom->setText("Post-bac");
        dialog.BitBtn1Click();
    });
    form.BitBtn7->click();
    EXPECT_EQ(messageTexts(), QStringList({"Veuillez sélectionner une section",
                                           "Il existe un niveau portant ce Nom ou ce Code.",
                                           "Il existe un niveau portant ce Nom ou ce Code."}));
    // The missing-section message is of the Plain kind.
    EXPECT_EQ(messages.first().kind, MessageKind::Plain);
    const SqlResult level = year("SELECT ordre, id_section FROM niveau WHERE code = 'PS'");
    EXPECT_EQ(level.value("ordre").toInt(), 8);
    EXPECT_EQ(level.value("id_section").toInt(), general);
    EXPECT_TRUE(journalRows().isEmpty());
    // The form reloads its level combos and selects the new level, which has no exam.
    EXPECT_EQ(form.ComboBoxNiveau->currentText(), "Post-bac") << "chosen at once";
    EXPECT_EQ(form.LabelExamen->text(), "(Aucun)");
    EXPECT_GE(form.ComboBoxNiveauRecherche->findText("Post-bac"), 0);
}

} // namespace
