/*
 * Tests the level-management form: adding levels in a row with an order counted per section,
 * validation, and duplicate checks that ignore blanks, case and accents. It also covers modifying,
 * deletion rules, search, sort, rights and rollback on a server error. SetUp seeds one language
 * and two empty sections. open builds a fresh form on the fixture session, so a test can reopen it
 * after changing rights. type fills code and name and clicks Valider, so each call is one save
 * attempt whose result is read from the stored rows, the journal rows and the recorded messages.
 */
#include "data/EntitySupport.h"
#include "data/entities/UniteCSection.h"
#include "platform/ui/ResultGrid.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UnitManageNiveau.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ManageNiveauFormTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        francais = addLangue("FR", "Français");
        general = addSection("GEN", "Enseignement général", francais);
        technique = addSection("TEC", "Enseignement technique", francais);
    }

    // Held by pointer so one test can keep two forms open at once.
    std::unique_ptr<TFormManageNiveau> open()
    {
        return std::make_unique<TFormManageNiveau>(session);
    }

    void chooseSection(TFormManageNiveau& form, const QString& libelle)
    {
        // An absent label gives index -1, which leaves no section chosen.
        form.ComboBoxSection->setCurrentIndex(form.ComboBoxSection->findText(libelle));
    }

    void type(TFormManageNiveau& form, const QString& code, const QString& nom)
    {
        form.EditCode->setText(code);
        form.EditNom->setText(nom);
        form.BitBtnValider->click();
    }

    int francais = 0;
    int general = 0;
    int technique = 0;
};

TEST_F(ManageNiveauFormTest, LevelsAddedInARowTakeTheNextOrdersOfTheirSection)
{
    auto form = open();
    EXPECT_TRUE(form->PanelEdition->isHidden());
    form->BitBtnNouveau->click();
    EXPECT_FALSE(form->PanelEdition->isHidden());
    EXPECT_FALSE(form->DBGrid1->isEnabled());
    // This edit shows the level just before the one being added in the chosen section, and "Aucun"
    // when there is none.
    EXPECT_EQ(form->EditNiveauPrecedent->text(), "Aucun"); // no section chosen yet
    chooseSection(*form, "Enseignement général");
    EXPECT_EQ(form->EditNiveauPrecedent->text(), "Aucun");
    // ordreCourant is the order the next level gets; the general section is empty, so it starts at
    // 1.
    EXPECT_EQ(form->ordreCourant, 1);

    type(*form, "6E", "Sixième");
    // Each save moves the previous-level text to the level just added and advances the order;
    // after 6E, 5E and 4E it is 4.
    EXPECT_EQ(form->EditNiveauPrecedent->text(), "Sixième");
    type(*form, "5E", "Cinquième");
    type(*form, "4E", "Quatrième");
    EXPECT_EQ(form->EditNiveauPrecedent->text(), "Quatrième");
    EXPECT_EQ(form->ordreCourant, 4);
    EXPECT_TRUE(form->InEditMode()) << "the panel stays open for the next level";

    const SqlResult levels = year("SELECT code, ordre, id_section FROM niveau ORDER BY ordre");
    ASSERT_EQ(levels.size(), 3);
    EXPECT_EQ(levels.text(0, "code"), "6E");
    EXPECT_EQ(levels.value(2, "ordre").toInt(), 3);
    EXPECT_EQ(levels.value(2, "id_section").toInt(), general);
    EXPECT_EQ(journalRows(), QStringList({
                                 "Ajout du niveau d'étude: 6E--Sixième-- Ordre : 1|Ajout|Gestion des elements de base",
                                 "Ajout du niveau d'étude: 5E--Cinquième-- Ordre : 2|Ajout|Gestion des elements de base",
                                 "Ajout du niveau d'étude: 4E--Quatrième-- Ordre : 3|Ajout|Gestion des elements de base",
                             }));
    // The grid is refreshed after each add, even while the panel stays open.
    EXPECT_EQ(form->DBGrid1->rowCount(), 3);

    // Another section starts again at order 1.
    chooseSection(*form, "Enseignement technique");
    EXPECT_EQ(form->EditNiveauPrecedent->text(), "Aucun");
    EXPECT_EQ(form->ordreCourant, 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ManageNiveauFormTest, NameOrCodeEqualOnceBlanksAndCaseAreIgnoredIsRefused)
{
    addNiveau("6EME", "Sixieme", 1, general);
    auto form = open();
    form->BitBtnNouveau->click();
    chooseSection(*form, "Enseignement général");
    // "6 eme" equals the existing code 6EME once blanks and case are ignored; "SIX IEME" equals
    // the name Sixieme the same way.
    type(*form, "6 eme", "Autre");
    type(*form, "6A", "SIX IEME");
    EXPECT_EQ(messageTexts(), QStringList({"Il existe un niveau portant ce Nom ou ce Code.",
                                           "Il existe un niveau portant ce Nom ou ce Code."}));
    // Duplicates are reported as errors, while the deletion refusal later is Plain.
    EXPECT_EQ(messages.first().kind, MessageKind::Error);
    EXPECT_EQ(count("niveau"), 1);
    EXPECT_EQ(form->EditNom->text(), "SIX IEME") << "the typed text stays";
    EXPECT_TRUE(journalRows().isEmpty());
}

TEST_F(ManageNiveauFormTest, ACodeOrNameDifferingOnlyByItsAccentsIsRefusedByTheForm)
{
    // The server's key holds "è1" and "é1" for one code: the form says so
    // rather than letting the server's raw duplicate error through.
    addNiveau("é1", "Première", 1, general);
    auto form = open();
    form->BitBtnNouveau->click();
    chooseSection(*form, "Enseignement général");
    // "è1" clashes on the code and "PREMIERE" on the name Première.
    type(*form, "è1", "Autre");
    type(*form, "P1", "PREMIERE");
    EXPECT_EQ(messageTexts(), QStringList({"Il existe un niveau portant ce Nom ou ce Code.",
                                           "Il existe un niveau portant ce Nom ou ce Code."}));
    EXPECT_EQ(count("niveau"), 1);
}

TEST_F(ManageNiveauFormTest, SavingChecksCodeNameAndSectionInThatOrder)
{
    auto form = open();
    form->BitBtnNouveau->click();
    // Three attempts, each failing on the first missing item: code, then name, then section.
    type(*form, "", "");
    type(*form, "6E", "");
    type(*form, "6E", "Sixième");
    EXPECT_EQ(messageTexts(), QStringList({"Veuillez saisir le code du niveau", "Veuillez saisir le libellé du niveau",
                                           "Veuillez sélectionner une section"}));
    EXPECT_EQ(count("niveau"), 0);
}

TEST_F(ManageNiveauFormTest, ModifyingRenamesAndMovesALevelKeepingItsOrder)
{
    addNiveau("6E", "Sixième", 1, general);
    addNiveau("5E", "Cinquième", 2, general);
    auto form = open();
    ASSERT_TRUE(form->DBGrid1->locate("code", "5E"));
    form->BitBtnModifier->click();
    EXPECT_EQ(form->EditCode->text(), "5E");
    // The code is fixed while modifying; the section and the previous level are loaded from the
    // row.
    EXPECT_TRUE(form->EditCode->isReadOnly());
    EXPECT_EQ(form->ComboBoxSection->currentText(), "Enseignement général");
    EXPECT_EQ(form->EditNiveauPrecedent->text(), "Sixième");

    // Another level's name is refused, its own (other case and blanks) accepted.
    form->EditNom->setText("six ième");
    form->BitBtnValider->click();
    EXPECT_EQ(lastMessage(), "Il existe un niveau portant ce nom.");
    chooseSection(*form, "Enseignement technique");
    // The technique section has no level at all, so no level comes before this one's order 2.
    EXPECT_EQ(form->EditNiveauPrecedent->text(), "Non renseigné");
    form->EditNom->setText("Cinq ieme");
    form->BitBtnValider->click();
    EXPECT_FALSE(form->InEditMode());

    const SqlResult level = year("SELECT nom, ordre, id_section FROM niveau WHERE code = '5E'");
    EXPECT_EQ(level.text("nom"), "Cinq ieme");
    // The order stays 2 although the level moved to a section where it is the only one.
    EXPECT_EQ(level.value("ordre").toInt(), 2);
    EXPECT_EQ(level.value("id_section").toInt(), technique);
    EXPECT_EQ(journalRows(),
              QStringList({"Modification du niveau d'étude: 5E--Cinq ieme|Modification|Gestion des elements de base"}));
}

TEST_F(ManageNiveauFormTest, OnlyTheHighestLevelOfASectionWithoutClassesIsDeleted)
{
    addNiveau("6E", "Sixième", 1, general);
    addNiveau("5E", "Cinquième", 2, general);
    addClasse("5A", "Cinquième A", "5E", francais);
    auto form = open();

    // 6E is not the highest level of its section, because 5E has order 2, so it is refused first.
    ASSERT_TRUE(form->DBGrid1->locate("code", "6E"));
    form->BitBtnSupprimer->click();
    EXPECT_EQ(lastMessage(), "Impossible de supprimer ce niveau.\r\nVous devez d'abord supprimer les niveaux supérieurs.");
    EXPECT_EQ(messages.last().kind, MessageKind::Plain);

    ASSERT_TRUE(form->DBGrid1->locate("code", "5E"));
    // 5E is the highest level, but class 5A belongs to it.
    form->BitBtnSupprimer->click();
    EXPECT_EQ(lastMessage(), "Impossible d'effectuer cette opération\r\nIl y a des classes appartenant à ce niveau d'étude.");
    EXPECT_EQ(count("niveau"), 2);

    year("DELETE FROM classe");
    // Answering No leaves both levels in place.
    answers = {MessageAnswer::No};
    form->BitBtnSupprimer->click();
    EXPECT_EQ(lastMessage(), "Confirmez-vous cette suppression?");
    EXPECT_EQ(count("niveau"), 2);

    // The queued answer has been used, and the check below shows this second confirmation was
    // accepted.
    form->BitBtnSupprimer->click();
    EXPECT_EQ(year("SELECT code FROM niveau").column("code"), QVariantList({"6E"}));
    EXPECT_EQ(form->DBGrid1->rowCount(), 1);
    EXPECT_EQ(journalRows(), QStringList({"Suppression du niveau d'étude: 5E|Suppression|Gestion des elements de base"}));
}

TEST_F(ManageNiveauFormTest, SearchSortAndRightsShapeTheList)
{
    addNiveau("6E", "Sixième", 1, general);
    addNiveau("5E", "Cinquième", 2, general);
    addNiveau("T1", "Première technique", 1, technique);
    auto form = open();
    // Opened sorted by name.
    EXPECT_EQ(form->DBGrid1->result().column("code"), QVariantList({"5E", "T1", "6E"}));
    form->EditRechercheLibelle->setText("S");
    EXPECT_EQ(form->DBGrid1->result().column("code"), QVariantList({"6E"}));
    form->EditRechercheLibelle->clear();
    form->EditRechercheCode->setText("%");
    EXPECT_TRUE(form->DBGrid1->isEmpty()) << "a wildcard typed is looked for as such";
    form->EditRechercheCode->clear();
    // The first click on a title sorts ascending, the next one on the same title sorts descending.
    form->DBGrid1TitleClick("code");
    EXPECT_EQ(form->Trisens, "asc");
    form->DBGrid1TitleClick("code");
    EXPECT_EQ(form->Trisens, "desc");
    EXPECT_EQ(form->DBGrid1->result().column("code"), QVariantList({"T1", "6E", "5E"}));

    // With no rights, adding and deleting are disabled, but the grid can still be browsed.
    session.Droits.clear();
    auto readOnly = open();
    EXPECT_FALSE(readOnly->BitBtnNouveau->isEnabled());
    EXPECT_FALSE(readOnly->BitBtnSupprimer->isEnabled());
    EXPECT_TRUE(readOnly->DBGrid1->isEnabled());
}

TEST_F(ManageNiveauFormTest, ADatabaseFailureRollsTheLevelAndItsJournalRowBack)
{
    auto form = open();
    form->BitBtnNouveau->click();
    chooseSection(*form, "Enseignement général");
    // A code longer than the column holds is refused by the server.
    form->EditCode->setMaxLength(100);
    type(*form, "ABCDEFGHIJKLMNOP", "Trop long");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(lastMessage().startsWith("Une erreur est survenue. Opération annulée.\r\n")) << lastMessage().toStdString();
    EXPECT_EQ(count("niveau"), 0);
    EXPECT_TRUE(journalRows().isEmpty());
    // The failed save leaves no transaction open, yet the panel stays in edit mode so the entry
    // can be corrected.
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_TRUE(form->InEditMode());
}

} // namespace
