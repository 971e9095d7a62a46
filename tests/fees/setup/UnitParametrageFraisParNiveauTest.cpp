/*
 * Tests the form that attaches fees to a school level or retires them, together with
 * ParametrageFraisParNiveau's static AttacherFrais and LiensDuNiveau. SetUp builds level 6E (four
 * students) and level 5E (one student) and a Pension fee in three instalments. The helpers attach
 * through the add dialog, retire by selecting the fee's grid row, and read back each student's
 * tranche_eleve rows as "amount state" strings. The tests cover row creation and standing
 * (enRegle) for mandatory links, link-only attaches, deletion or cancellation on retire depending
 * on receipts, and links doubled by concurrent desks or left duplicated.
 */
#include "fees/setup/FeeSetupFixture.h"
#include "support/RowHolder.h"

#include "data/entities/UniteCFrais.h"
#include "platform/sql/AppError.h"
#include "forms/FeeSetupGrid.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/UnitFraisEleve.h"
#include "platform/sql/WriteWall.h"
#include "fees/setup/ParametrageFraisParNiveau.h"
#include "fees/setup/UnitAddFraisToNiveau.h"
#include "fees/setup/UnitParametrageFraisParNiveau.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Level 6E (classes 6EA, 6EB) with four students, level 5E (class 5EA) with one.
class FraisParNiveauTest : public FeeSetupFixture {
protected:
    void SetUp() override
    {
        FeeSetupFixture::SetUp();
        addLevel("6E", 1);
        addLevel("5E", 2);
        addClass("6EA", "6E");
        addClass("6EB", "6E");
        addClass("5EA", "5E");
        for (const QString& mat : QStringList{"A1", "A2", "A3"})
            addStudent(mat, "6EA");
        addStudent("B1", "6EB");
        addStudent("C1", "5EA");
        // The three instalments 30000, 20000 and 10000 are what the standard list below expects,
        // each in state V.
        pension = addFee("Pension", {30000, 20000, 10000}, 2);
    }

    std::unique_ptr<TFormParametrageFraisParNiveau> openForm()
    {
        auto form = TFormParametrageFraisParNiveau::Prepare(session, nullptr);
        EXPECT_NE(form, nullptr);
        return form;
    }

    // "Ajouter", then in the dialog the fee by label, "Optionnel" as asked, "Valider".
    void attach(TFormParametrageFraisParNiveau& form, const QString& libelle, bool optionnel)
    {
        // The lambda copies libelle and optionnel; it picks the fee by its visible text and
        // presses validate.
        whenDialogOpens([=](QDialog& shown) {
            auto& dialog = static_cast<TFormAddFraisToNiveau&>(shown);
            dialog.ComboBoxFrais->setCurrentIndex(dialog.ComboBoxFrais->findText(libelle));
            dialog.CheckBoxOptionnel->setChecked(optionnel);
            dialog.BitBtn1->click();
        });
        form.BitBtnAjouter->click();
    }

    // "Retirer" on the grid's row of the fee.
    void retire(TFormParametrageFraisParNiveau& form, const Fee& fee)
    {
        const TFeeSetupGrid* grid = form.DBGridFrais;
        // Every row whose id matches gets selected in turn, so with a doubled link the last
        // matching row is the one retired.
        for (int row = 0; row < grid->Rows().size(); ++row) {
            if (grid->Rows().value(row, "id").toInt() == fee.id)
                form.DBGridFrais->SelectRecord(row);
        }
        form.BitBtnRetirer->click();
    }

    QStringList rowsOf(const QString& mat)
    {
        QStringList rows;
        // Ordered by instalment order and then row id, so a student charged twice shows each
        // instalment twice, e.g. "30000.00 V" twice.
        const SqlResult stored = year("SELECT TE.montant, TE.etat FROM tranche_eleve TE "
                                      "INNER JOIN tranche T ON T.id = TE.id_tranche WHERE TE.mat_eleve = ? "
                                      "ORDER BY T.ordre, TE.id",
                                      {mat});
        for (int row = 0; row < stored.size(); ++row)
            rows.append(money(stored.value(row, "montant")) + " " + stored.text(row, "etat"));
        return rows;
    }

    QStringList gridLabels(const TFormParametrageFraisParNiveau& form)
    {
        QStringList labels;
        // Column 0 is the fee label and column 3 the optional flag, shown as "Oui" or "Non".
        for (int row = 0; row < form.DBGridFrais->rowCount(); ++row)
            labels.append(form.DBGridFrais->item(row, 0)->text() + " " + form.DBGridFrais->item(row, 3)->text());
        return labels;
    }

    const QStringList standard{"30000.00 V", "20000.00 V", "10000.00 V"};
    Fee pension;
};

TEST_F(FraisParNiveauTest, AMandatoryFeeGivesEveryStudentOfTheLevelItsInstalmentsAndMakesThemOwe)
{
    auto form = openForm();
    // Only the 6E students A1 to A3 and B1 get rows and come to owe; C1 in 5E keeps none and stays
    // in good standing ("1").
    attach(*form, "Pension", false);

    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
    for (const QString& mat : QStringList{"A1", "A2", "A3", "B1"}) {
        EXPECT_EQ(rowsOf(mat), standard) << mat.toStdString();
        EXPECT_EQ(enRegle(mat), "0") << mat.toStdString();
    }
    EXPECT_TRUE(rowsOf("C1").isEmpty());
    EXPECT_EQ(enRegle("C1"), "1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau WHERE code_niveau = '6E' AND etat = 'V' AND optionnel = '0'"),
              1);
    EXPECT_EQ(gridLabels(*form), (QStringList{"Pension Non"}));
    EXPECT_TRUE(journalLabels().isEmpty());
}

TEST_F(FraisParNiveauTest, AnOptionalFeeOrAnEmptyLevelOnlyGetsTheLink)
{
    auto form = openForm();
    // An optional link writes no tranche_eleve rows, so A1's standing does not change.
    attach(*form, "Pension", true);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 0);
    EXPECT_EQ(enRegle("A1"), "1");
    EXPECT_EQ(gridLabels(*form), (QStringList{"Pension Oui"}));

    addLevel("4E", 3);
    // Takes the fee id, the level code, the optional flag, the year, the login and the level's
    // current links; level 4E has no classes, so the mandatory link is stored with no rows.
    ParametrageFraisParNiveau::AttacherFrais(pension.id, "4E", false, Year, session.Login,
                                             *ParametrageFraisParNiveau::LiensDuNiveau("4E"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau WHERE code_niveau = '4E' AND optionnel = '0'"), 1);
}

TEST_F(FraisParNiveauTest, AFeeDeletedFromAnotherDeskIsNotGivenToTheLevel)
{
    // Instalments are deleted before the fee, as another desk would; the attach must then refuse
    // with this message and write neither a link nor rows.
    year("DELETE FROM tranche WHERE id_frais = ?", {pension.id});
    year("DELETE FROM frais WHERE id = ?", {pension.id});
    try {
        ParametrageFraisParNiveau::AttacherFrais(pension.id, "6E", false, Year, session.Login,
                                             *ParametrageFraisParNiveau::LiensDuNiveau("6E"));
        // Reached only if AttacherFrais returned without throwing.
        ADD_FAILURE() << "attached";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Ce frais n'existe plus : il a été supprimé depuis un autre poste.");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 0);
}

// Two desks attach the same fee to a level at the same instant: the other
// desk's transaction holds its link and its students' rows when ours is
// validated, and commits while ours waits for the fee.
TEST_F(FraisParNiveauTest, AFeeAttachedAtTwoDesksAtOnceIsLinkedOnceAndOwedOnce)
{
    auto form = openForm();
    std::unique_ptr<RowHolder> otherDesk;
    whenDialogOpens([&](QDialog& shown) {
        auto& dialog = static_cast<TFormAddFraisToNiveau&>(shown);
        dialog.ComboBoxFrais->setCurrentIndex(dialog.ComboBoxFrais->findText("Pension"));
        // The other desk locks the fee with FOR UPDATE and inserts its own link and rows, then
        // commits after 1500 ms. Our validate waits on that lock, then finds the level's links
        // changed and refuses, leaving one link and one set of rows.
        otherDesk = std::make_unique<RowHolder>(
            QList<RowHolder::Statement>{
                {"SELECT id FROM frais WHERE id = ? FOR UPDATE", {pension.id}},
                {"INSERT INTO frais_niveau (id_frais, code_niveau, optionnel) VALUES (?, '6E', '0')", {pension.id}},
                {"INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) SELECT E.mat, T.id, T.montant "
                 "FROM eleve E INNER JOIN classe C ON C.code = E.idclasse INNER JOIN tranche T ON T.id_frais = ? "
                 "WHERE C.niv = '6E'",
                 {pension.id}}},
            std::chrono::milliseconds(1500), RowHolder::Ending::Commit);
        dialog.BitBtn1->click();
    });
    form->BitBtnAjouter->click();
    otherDesk.reset();

    // The level's fees, compared under the fee's lock, show the other desk's link.
    EXPECT_EQ(lastMessage(), RecordAsRead::ChangedElsewhere("les frais de ce niveau"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau WHERE code_niveau = '6E' AND etat = 'V'"), 1);
    for (const QString& mat : QStringList{"A1", "A2", "A3", "B1"})
        EXPECT_EQ(rowsOf(mat), standard) << mat.toStdString();
}

TEST_F(FraisParNiveauTest, TheAddDialogOffersOnlyFeesWithoutAValidLink)
{
    // The default order lists Inscription before Pension, as the first grid expectation shows.
    addFee("Inscription", {10000}, 1);
    auto form = openForm();
    attach(*form, "Pension", false);
    attach(*form, "Inscription", false);
    EXPECT_EQ(gridLabels(*form), (QStringList{"Inscription Non", "Pension Non"}));

    // Both fees now have a valid link, so the third click warns instead of opening a dialog; hence
    // two dialogs in all.
    form->BitBtnAjouter->click();  // nothing left: the dialog is never shown
    EXPECT_EQ(lastMessage(), "Pas de nouveau frais à ajouter a ce niveau.");
    EXPECT_EQ(messages.last().kind, MessageKind::Warning);
    EXPECT_EQ(dialogsOpened.size(), 2);

    // Trich names the sort column and Trisens the direction: "DESC" reverses the list, while the
    // text at the next step falls back to the default ascending order.
    form->Trich = "libelle";
    form->Trisens = "DESC";
    form->Rafraichirtab();
    EXPECT_EQ(gridLabels(*form), (QStringList{"Pension Non", "Inscription Non"}));
    // The direction is one of two words, never the text given.
    form->Trisens = "desc; DROP TABLE frais";
    form->Rafraichirtab();
    EXPECT_EQ(gridLabels(*form), (QStringList{"Inscription Non", "Pension Non"}));
}

TEST_F(FraisParNiveauTest, RetiringAFeeWithoutReceiptsDeletesTheLevelsRowsOnly)
{
    // Pension is linked to both levels and owed by all five students; A1 also owes Tenue, so A1
    // still has something to pay after the retire.
    const int link6 = link(pension, "6E");
    link(pension, "5E");
    for (const QString& mat : QStringList{"A1", "A2", "A3", "B1", "C1"})
        owe(mat, pension);
    const Fee tenue = addFee("Tenue", {8000});
    link(tenue, "6E");
    owe("A1", tenue);
    year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant, motif) VALUES (?, 'A2', 10000, 'Bourse'),"
         "(?, 'C1', 5000, 'Bourse')",
         {pension.id, pension.id});
    auto form = openForm();
    // With no receipts, the 6E link is deleted outright along with the 6E students' Pension rows
    // and A2's reduction; the 5E link, C1's rows and C1's reduction are untouched.
    retire(*form, pension);

    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau WHERE id = ?", {link6}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau WHERE code_niveau = '5E'"), 1);
    EXPECT_EQ(rowsOf("A1"), (QStringList{"8000.00 V"}));
    EXPECT_TRUE(rowsOf("A2").isEmpty());
    EXPECT_EQ(rowsOf("C1"), standard);
    // The reduction went with the rows it was taken from.
    EXPECT_EQ(year("SELECT mat_eleve FROM reduction_frais").text("mat_eleve"), "C1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM reduction_frais"), 1);
    // Standing follows what is left to pay.
    EXPECT_EQ(enRegle("A1"), "0");
    EXPECT_EQ(enRegle("A2"), "1");
    EXPECT_EQ(gridLabels(*form), (QStringList{"Tenue Non"}));
}

TEST_F(FraisParNiveauTest, AFeeWithAValidReceiptInTheLevelStays)
{
    const int link6 = link(pension, "6E");
    for (const QString& mat : QStringList{"A1", "A2"})
        owe(mat, pension);
    // A1's receipt is cancelled ("A") and A2's is valid ("V"); the one valid receipt is enough to
    // block the retire and leave the rows as they were.
    receipt("00001/12", "A1", link6, pension, 5000, "A");
    receipt("00002/12", "A2", link6, pension, 5000, "V");
    auto form = openForm();
    retire(*form, pension);

    EXPECT_EQ(messageTexts(), (QStringList{"Il y a des Versements VALIDES pour ce Frais dans ce niveau. "
                                           "Impossible de le retirer du niveau."}));
    EXPECT_EQ(messages.last().kind, MessageKind::Warning);
    EXPECT_EQ(year("SELECT etat FROM frais_niveau WHERE id = ?", {link6}).text("etat"), "V");
    EXPECT_EQ(rowsOf("A1"), standard);
}

TEST_F(FraisParNiveauTest, CancelledReceiptsMakeTheRetireACancellationUndoneByAttachingAgain)
{
    const int link6 = link(pension, "6E");
    for (const QString& mat : QStringList{"A1", "A2", "A3", "B1"})
        owe(mat, pension);
    owe("C1", pension);  // another level, never touched
    // With only a cancelled receipt, the retire sets the link and the level's rows to "A" instead
    // of deleting them, and B1 is back in good standing.
    receipt("00001/12", "A1", link6, pension, 30000, "A");
    auto form = openForm();
    retire(*form, pension);

    EXPECT_EQ(year("SELECT etat FROM frais_niveau WHERE id = ?", {link6}).text("etat"), "A");
    EXPECT_EQ(rowsOf("A1"), (QStringList{"30000.00 A", "20000.00 A", "10000.00 A"}));
    EXPECT_EQ(enRegle("B1"), "1");
    EXPECT_EQ(rowsOf("C1"), standard);
    EXPECT_TRUE(gridLabels(*form).isEmpty());

    // A student enrolled meanwhile has no row of the fee at all.
    addStudent("A4", "6EA");
    // Attaching again reactivates the same link id and its rows, and gives A4, who had no rows, a
    // full set.
    attach(*form, "Pension", false);

    EXPECT_EQ(year("SELECT id FROM frais_niveau WHERE code_niveau = '6E'").value("id").toInt(), link6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau WHERE code_niveau = '6E'"), 1);
    for (const QString& mat : QStringList{"A1", "A4", "B1"}) {
        EXPECT_EQ(rowsOf(mat), standard) << mat.toStdString();
        EXPECT_EQ(enRegle(mat), "0") << mat.toStdString();
    }
    EXPECT_EQ(gridLabels(*form), (QStringList{"Pension Non"}));
}

// A fee linked twice to a level, as an earlier version's race left it before
// the unique key: a student enrolled meanwhile owes it once, and the second
// link, without receipts of its own, is withdrawn though the first has a valid
// one, with the rows it charged twice and nothing was paid on.
TEST_F(FraisParNiveauTest, ADoubledLinkWithoutPaymentsIsWithdrawnAndANewStudentOwesTheFeeOnce)
{
    // Dropping the unique key allows the doubled link; the scope guard adds the key back on any
    // exit from the test body.
    year("ALTER TABLE frais_niveau DROP KEY frais_niveau_valide");
    const auto restoreKey = qScopeGuard([this] {
        year("ALTER TABLE frais_niveau ADD UNIQUE KEY frais_niveau_valide (code_niveau, id_frais, lien_valide)");
    });
    const int first = link(pension, "6E");
    const int second = link(pension, "6E");
    owe("A1", pension);
    owe("A2", pension);
    // A2 owes the fee twice, once for each link.
    owe("A2", pension);  // charged twice by the doubled link
    receipt("00001/12", "A1", first, pension, 5000, "V");
    {
        // As an enrolment schedules him, inside its own save.
        const WriteOutsideSave enrolment(TKVDataModule::KVSQLConnection, OutsideSave::TestFixtures);
        // Although two valid links exist, A3 is given a single set of instalment rows.
        ParametrageDesFraisParEleve({"A3"}, "6EA");
    }
    EXPECT_EQ(rowsOf("A3"), standard);

    auto form = openForm();
    EXPECT_EQ(gridLabels(*form), (QStringList{"Pension Non", "Pension Non"}));
    // The link without receipts is withdrawn with A2's extra set; the link holding A1's valid
    // receipt stays, and the receipt is kept.
    retire(*form, pension);

    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau WHERE id = ?", {second}), 0);
    EXPECT_EQ(year("SELECT etat FROM frais_niveau WHERE id = ?", {first}).text("etat"), "V");
    for (const QString& mat : QStringList{"A1", "A2", "A3"})
        EXPECT_EQ(rowsOf(mat), standard) << mat.toStdString();
    EXPECT_EQ(gridLabels(*form), (QStringList{"Pension Non"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM versement"), 1);

    // The one link left holds the valid receipt: it stays.
    messages.clear();
    retire(*form, pension);
    EXPECT_EQ(messageTexts(), (QStringList{"Il y a des Versements VALIDES pour ce Frais dans ce niveau. "
                                           "Impossible de le retirer du niveau."}));
}

TEST_F(FraisParNiveauTest, AReactivatedLinkTakesTheKindChosenNow)
{
    // The link is created cancelled ("A") and optional ("1"); a mandatory attach reactivates it as
    // non-optional ("0") and gives A1 rows.
    const int link6 = link(pension, "6E", "A", "1");
    ParametrageFraisParNiveau::AttacherFrais(pension.id, "6E", false, Year, session.Login,
                                             *ParametrageFraisParNiveau::LiensDuNiveau("6E"));
    EXPECT_EQ(year("SELECT optionnel, etat FROM frais_niveau WHERE id = ?", {link6}).text("optionnel"), "0");
    EXPECT_EQ(rowsOf("A1"), standard);
}

TEST_F(FraisParNiveauTest, TwoCancelledLinksStopTheAttach)
{
    // Two cancelled links for the same fee and level make a lookup that expects one row return
    // two, so the attach refuses and writes nothing.
    link(pension, "6E", "A");
    link(pension, "6E", "A");
    auto form = openForm();
    attach(*form, "Pension", false);

    EXPECT_EQ(messageTexts(), (QStringList{"Impossible de valider cette opération. Un problème est survenu.\r\n"
                                           "Plusieurs lignes pour une requête qui doit retourner une seule."}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau WHERE etat = 'V'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 0);
}

TEST_F(FraisParNiveauTest, AFailedAttachLeavesNothingAndTheDialogOpen)
{
    // With tranche_eleve renamed, writing rows fails partway through; the link must not remain and
    // the dialog must stay open. The table is renamed back right after the click.
    year("RENAME TABLE tranche_eleve TO tranche_eleve_cachee");
    auto form = openForm();
    bool stayedOpen = false;
    whenDialogOpens([&](QDialog& shown) {
        auto& dialog = static_cast<TFormAddFraisToNiveau&>(shown);
        dialog.BitBtn1->click();
        stayedOpen = dialog.result() == QDialog::Rejected;
    });
    form->BitBtnAjouter->click();
    year("RENAME TABLE tranche_eleve_cachee TO tranche_eleve");

    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(lastMessage().startsWith("Opération annulée, Une erreur est survenue : \r\n"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau"), 0);
    EXPECT_EQ(enRegle("A1"), "1");
}

TEST_F(FraisParNiveauTest, TheFormFollowsTheChosenSectionAndLevel)
{
    // Sections are ordered by code, so the new Anglophone section comes first; it has no levels,
    // so the level list and the grid are empty.
    year("INSERT INTO section (id, code, libelle, id_langue) VALUES (2, 'EN', 'Anglophone', 1)");
    link(pension, "5E");
    auto form = openForm();
    EXPECT_EQ(form->ComboBoxSection->currentText(), "Anglophone");  // sections by code
    EXPECT_EQ(form->ComboBoxNiveau->count(), 0);
    EXPECT_TRUE(gridLabels(*form).isEmpty());

    // With no level or fee selected, both commands refuse with a message.
    form->BitBtnAjouter->click();
    EXPECT_EQ(lastMessage(), "Aucun niveau sélectionné");
    form->BitBtnRetirer->click();
    EXPECT_EQ(lastMessage(), "Pas de frais sélectionné");

    form->ComboBoxSection->setCurrentIndex(1);
    // The change slots are called directly after setting the index, so the test does not depend on
    // signals being connected.
    form->ComboBoxSectionChange();
    EXPECT_EQ(form->ComboBoxNiveau->currentText(), "6E nom");
    EXPECT_TRUE(gridLabels(*form).isEmpty());
    form->ComboBoxNiveau->setCurrentIndex(1);
    form->ComboBoxNiveauChange();
    EXPECT_EQ(gridLabels(*form), (QStringList{"Pension Non"}));
}

TEST_F(FraisParNiveauTest, NoSectionNoForm)
{
    // With no section at all, Prepare warns and returns null instead of a form.
    year("DELETE FROM section");
    EXPECT_EQ(TFormParametrageFraisParNiveau::Prepare(session, nullptr), nullptr);
    EXPECT_EQ(messageTexts(), (QStringList{"Opération annulée : Ancune section enregistrée."}));
    EXPECT_EQ(messages.last().kind, MessageKind::Warning);
}

} // namespace

namespace {

// A fee attached to a whole level writes its students' rows at once: the
// statistics of those rows are refreshed once the rows are committed, and
// only then.
TEST_F(FraisParNiveauTest, AttachingAMandatoryFeeToALevelRefreshesTheStatisticsAfterTheCommit)
{
    QStringList analysed;
    // Records every ANALYZE statement, tagged when run inside a transaction; the optional attach
    // writes no rows and analyses nothing.
    SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList&, const QVariantMap&) {
        if (sql.startsWith("ANALYZE"))
            analysed.append(sql + (KVDataModule->InTransaction() ? " (in transaction)" : ""));
    });
    ParametrageFraisParNiveau::AttacherFrais(pension.id, "6E", true, Year, session.Login,
                                             *ParametrageFraisParNiveau::LiensDuNiveau("6E"));
    EXPECT_TRUE(analysed.isEmpty());
    ParametrageFraisParNiveau::AttacherFrais(pension.id, "5E", false, Year, session.Login,
                                             *ParametrageFraisParNiveau::LiensDuNiveau("5E"));
    // Removes the observer so that later statements are not recorded.
    SqlRunner::SetStatementObserver({});
    EXPECT_EQ(analysed, QStringList({"ANALYZE TABLE tranche_eleve, solde_eleve_frais"}));
    // The three rows are C1's instalments from the 5E attach; the optional 6E link added none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 3);
}

} // namespace
