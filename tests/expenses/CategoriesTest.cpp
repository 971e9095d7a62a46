/*
 * Checks how expense categories are listed, searched, entered, capped and deleted, and what
 * happens without rights, both through the CategoriesCharge queries and through the Tcategoriechrg
 * form driven by its buttons and slots. Each test seeds the year with the ExpenseFixture helpers
 * addCategory, addCharge and addExpense, opens a prepared form and then compares several things:
 * the grid text, the user messages recorded in `messages`, and rows read back with `year` or
 * `count`. When a test wants the form's buttons off, it sets the session's CanEditArchive and
 * Droits before it opens the form.
 */
#include "expenses/ExpenseFixture.h"

#include "expenses/CategoriesCharge.h"
#include "expenses/UniteCCategorieCharge.h"
#include "expenses/categoriechrgU.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupGrid.h"
#include "platform/sql/AppError.h"
#include "support/WriteFixtures.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace {

class CategoriesTest : public ExpenseFixture {
protected:
    // Builds the form on the fixture's session and calls Prepare, which fills the grid; every test
    // reads the grid only after this.
    std::unique_ptr<Tcategoriechrg> openForm()
    {
        auto form = std::make_unique<Tcategoriechrg>(session);
        form->Prepare();
        return form;
    }

    // Joins the first three cells of each row with " | ", so each row reads as label, ceiling and
    // amount spent in the grid's own formatting, for example "Entretien | 50 000,00 | 0,00".
    static QStringList listed(const Tcategoriechrg& form)
    {
        QStringList rows;
        for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
            rows.append(form.DBGrid1->item(row, 0)->text() + " | " + form.DBGrid1->item(row, 1)->text() + " | "
                        + form.DBGrid1->item(row, 2)->text());
        return rows;
    }

    // Calls the save slot directly instead of clicking, so it also reaches the write when the save
    // button is disabled; the rights test depends on that.
    void save(Tcategoriechrg& form, const QString& lib, const QString& plafond)
    {
        form.CategorieChargeEdit->setText(lib);
        form.JvValidateEditPlafondDepense->setText(plafond);
        form.BitBtn5Click();
    }
};

// Consumption is spent over ceiling times 100. For Fournitures that is (30000 + 20000.5) / 200000
// * 100 = 25.00025. Salaires has spent 75000 against a ceiling of 0 and must come out as 0 rather
// than a division by zero. The rows come in ascending label order, so index 2 is Salaires.
TEST_F(CategoriesTest, ListShowsCeilingSpentAndConsumptionWithoutDividingByZero)
{
    const int fournitures = addCategory("Fournitures", 200000);
    const int salaires = addCategory("Salaires", 0);
    addCategory("Entretien", 50000);
    const int craie = addCharge("Craie", fournitures);
    const int papier = addCharge("Papier", fournitures);
    const int vacataires = addCharge("Vacataires", salaires);
    // The two expenses fall in different calendar years, yet getDepensePerCategorie still counts
    // each of them.
    addExpense("2011/1", QDate(2011, 10, 3), {{craie, 30000}, {papier, 20000.5}});
    addExpense("2011/2", QDate(2012, 1, 9), {{vacataires, 75000}});

    const SqlResult rows = CategoriesCharge::Liste("", "asc");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.text(0, "lib"), "Entretien");
    EXPECT_EQ(rows.value(0, "total_depense").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(rows.value(1, "consommation").toDouble(), 25.00025);
    EXPECT_EQ(rows.value(2, "consommation").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(getDepensePerCategorie(salaires), 75000.0);
    EXPECT_DOUBLE_EQ(getDepensePerCategorie(fournitures), 50000.5);

    auto form = openForm();
    EXPECT_EQ(listed(*form), (QStringList{"Entretien | 50 000,00 | 0,00", "Fournitures | 200 000,00 | 50 000,50",
                                          "Salaires | 0,00 | 75 000,00"}));
    // After this click the direction is "desc" and Salaires, which was last by label, comes first.
    form->DBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(form->trisens, "desc");
    EXPECT_EQ(form->DBGrid1->item(0, 0)->text(), "Salaires");
    EXPECT_EQ(form->windowTitle().endsWith(" -- Gestion des catégories de charges"), true);
}

// The search text is trimmed and matched as contained text. Neither "%" nor "_" acts as a
// wildcard: "100%" finds only its own label and "_" finds nothing. 99 A's finds both the 100-A
// label and the 99-A-plus-B label.
TEST_F(CategoriesTest, SearchFindsContainedLabelsAndALongTextOnlyTheSameLabel)
{
    const QString longLabel = QString(100, 'A');
    addCategory("Fournitures 100%");
    addCategory("Fournitures scolaires");
    addCategory(longLabel);
    addCategory(QString(99, 'A') + "B");
    EXPECT_EQ(CategoriesCharge::Liste("  Fournitures ", "asc").size(), 2);
    EXPECT_EQ(CategoriesCharge::Liste("100%", "asc").size(), 1);
    EXPECT_EQ(CategoriesCharge::Liste("_", "asc").size(), 0);
    EXPECT_EQ(CategoriesCharge::Liste(QString(99, 'A'), "asc").size(), 2);
    // 128 characters as typed: the trimmed text must be the whole label.
    EXPECT_EQ(CategoriesCharge::Liste(QString(98, 'A') + QString(30, ' '), "asc").size(), 0);
    // 100 A's plus 28 spaces makes 128 characters typed, and once trimmed it is exactly the long
    // label, so only that label is found.
    const SqlResult exact = CategoriesCharge::Liste(longLabel + QString(28, ' '), "asc");
    ASSERT_EQ(exact.size(), 1);
    EXPECT_EQ(exact.text("lib"), longLabel);
    // The quote and comment signs are looked for as plain text, and no label holds them.
    EXPECT_EQ(CategoriesCharge::Liste("' OR 1=1 --", "asc").size(), 0);
}

// The refusals cover a blank label, a negative ceiling, a non-numeric ceiling, and a duplicate
// that differs only in case or in spaces. The last case is stored trimmed, with "1 500 000,50"
// read as 1500000.5.
TEST_F(CategoriesTest, NewCategoriesAreCheckedThenSavedWithThePanelLeftOpen)
{
    addCategory("Fournitures Scolaires");
    auto form = openForm();
    // BitBtn1 starts a new entry, and the form must be in edit mode for the saves below.
    form->BitBtn1->click();
    ASSERT_TRUE(form->InEditMode());
    struct Case {
        QString lib;
        QString plafond;
        QString refusal;
    };
    const QList<Case> cases{
        {"   ", "0", "Veuillez saisir un libellé pour la catégorie de charge."},
        {"Salaires", "-5", "Le plafond des dépenses pour cette categorie de charge n'est pas valide."},
        {"Salaires", "abc", "Le plafond des dépenses pour cette categorie de charge n'est pas valide."},
        {"fournitures scolaires", "0",
         "Opération annulée.\rIl existe déjà une catégorie de charge avec ce libellé."},
        {"FOURNITURESSCOLAIRES", "0",
         "Opération annulée.\rIl existe déjà une catégorie de charge avec ce libellé."},
        {" Salaires ", "1 500 000,50", ""},
    };
    for (const Case& input : cases) {
        SCOPED_TRACE(input.lib.toStdString());
        messages.clear();
        save(*form, input.lib, input.plafond);
        // An empty refusal expects no message after the clear, meaning the save went through
        // silently.
        EXPECT_EQ(lastMessage(), input.refusal);
    }
    // After a successful save the panel stays open with the label emptied, ready for the next
    // entry, and the grid now shows both categories.
    EXPECT_TRUE(form->InEditMode());
    EXPECT_EQ(form->CategorieChargeEdit->text(), "");
    const SqlResult saved = year("SELECT lib, plafond_depense FROM catcharge WHERE lib = 'Salaires'");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_DOUBLE_EQ(saved.value("plafond_depense").toDouble(), 1500000.5);
    EXPECT_EQ(form->DBGrid1->rowCount(), 2);
}

// 150000 has been spent. Ceilings of 100000 and 149999,99 fall below that and are refused. 150000,
// which equals what was spent, is accepted, as are 0 (no ceiling) and 200000, so the last stored
// ceiling is 200000.
TEST_F(CategoriesTest, ACeilingIsZeroOrNotBelowWhatWasSpent)
{
    const int salaires = addCategory("Salaires", 0);
    addExpense("2011/1", QDate(2011, 10, 3), {{addCharge("Vacataires", salaires), 150000}});
    auto form = openForm();
    // With a single category, BitBtn2 opens it for change with its label and its ceiling "0"
    // loaded.
    form->BitBtn2->click();
    ASSERT_TRUE(form->InEditMode());
    EXPECT_EQ(form->CategorieChargeEdit->text(), "Salaires");
    EXPECT_EQ(form->JvValidateEditPlafondDepense->text(), "0");

    // No ceiling: a category that has spent may still be renamed.
    save(*form, "SALAIRES du personnel", "0");
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
    EXPECT_FALSE(form->InEditMode());
    EXPECT_EQ(year("SELECT lib FROM catcharge").text("lib"), "SALAIRES du personnel");

    const QList<QPair<QString, bool>> ceilings{{"100000", false}, {"149999,99", false}, {"150000", true},
                                               {"0", true}, {"200000", true}};
    for (const auto& ceiling : ceilings) {
        SCOPED_TRACE(ceiling.first.toStdString());
        messages.clear();
        form->BitBtn2->click();
        save(*form, "Salaires du personnel", ceiling.first);
        EXPECT_EQ(messages.isEmpty(), ceiling.second) << lastMessage().toStdString();
        if (!ceiling.second) {
            EXPECT_EQ(lastMessage(), "Le plafond des dépenses pour cette categorie de charge n'est pas valide.");
            // A refused save leaves the form in edit mode, as the entry test shows, so BitBtn7 is
            // clicked before the next round clicks BitBtn2.
            form->BitBtn7->click();
        }
    }
    EXPECT_DOUBLE_EQ(year("SELECT plafond_depense FROM catcharge").value("plafond_depense").toDouble(), 200000.0);
}

// In label order Divers is row 0 and Fournitures is row 1. Fournitures is referenced by a charge
// and must stay. Divers is deleted, and the handler counts the rows through another connection
// when the success message appears, proving the delete was committed before the user was told.
TEST_F(CategoriesTest, ACategoryWithAChargeStaysAndAnotherIsDeletedBeforeTheUserIsTold)
{
    const int used = addCategory("Fournitures");
    addCategory("Divers");
    addCharge("Craie", used);
    auto form = openForm();
    form->DBGrid1->SelectRecord(1);  // Fournitures
    form->BitBtn3->click();
    EXPECT_EQ(lastMessage(), "Impossible d'éffectuer cette opération. Des informations archivées concernent la "
                             "catégorie de charge sélectionné.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM catcharge"), 2);

    int rowsWhenTold = -1;
    onMessage = [&](const MessageRequest& request) {
        if (request.text == "Suppression réalisée avec succès.")
            rowsWhenTold = count("SELECT COUNT(*) FROM catcharge");  // read from another connection
    };
    form->DBGrid1->SelectRecord(0);  // Divers
    form->BitBtn3->click();
    // mid(1) skips the earlier refusal for Fournitures, since `messages` was not cleared in
    // between.
    EXPECT_EQ(messageTexts().mid(1), (QStringList{"Voulez-vous vraiment supprimer cette catégorie de charge?",
                                                  "Suppression réalisée avec succès."}));
    EXPECT_EQ(rowsWhenTold, 1);
    EXPECT_EQ(form->DBGrid1->rowCount(), 1);
}

// Both cases get the same refusals: a year that cannot be edited, and a user with no rights at
// all. The buttons are disabled, the direct slot calls end in exactly one error message, the
// static writes throw AppError, and the table keeps only Divers.
TEST_F(CategoriesTest, AnArchivedYearOrAUserWithoutTheRightChangesNothing)
{
    const int id = addCategory("Divers");
    struct Case {
        const char* name;
        bool canEditArchive;
        QStringList droits;
    };
    for (const Case& who : {Case{"archived year", false, {"NOTE_IMPRESSION"}}, Case{"no right", true, {}}}) {
        SCOPED_TRACE(who.name);
        session.CanEditArchive = who.canEditArchive;
        session.Droits = who.droits;
        auto form = openForm();
        for (QPushButton* button : {form->BitBtn1, form->BitBtn2, form->BitBtn3, form->BitBtn5})
            EXPECT_FALSE(button->isEnabled());
        // The buttons are off, but the writes refuse by themselves.
        messages.clear();
        form->BitBtn1Click();
        save(*form, "Salaires", "0");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(lastMessage().startsWith("Une erreur est survenue. Opération annulée.\r\n"));
        EXPECT_THROW(CategoriesCharge::Modifier(session, CategoriesCharge::Lire(id), "Autre", 0), AppError);
        // Supprimer takes the row as the listing gives it; WriteFixtures::AsListed picks the row
        // whose "id" equals id from the full listing, using CategoriesCharge::CommeListe.
        EXPECT_THROW(CategoriesCharge::Supprimer(session, WriteFixtures::AsListed(CategoriesCharge::Liste({}, {}), "id",
                                                                                  id, CategoriesCharge::CommeListe)),
                     AppError);
        EXPECT_EQ(year("SELECT GROUP_CONCAT(lib) AS libs FROM catcharge").text("libs"), "Divers");
    }
}

// With the all option on an empty year, the combo holds that entry alone. Without it, the combo
// lists the two categories with Divers current. A null combo or a blank year throws AppError.
TEST_F(CategoriesTest, ComboBoxWithTheAllOptionOnAnEmptyYear)
{
    QComboBox combo;
    TCCategorieCharge::LoadComboBox(&combo, Year, true);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentText(), "Toute les catégories");
    addCategory("Salaires", 1000);
    addCategory("Divers");
    TCCategorieCharge::LoadComboBox(&combo, Year, false);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), "Divers");
    EXPECT_THROW(TCCategorieCharge::LoadComboBox(nullptr, Year, false), AppError);
    EXPECT_THROW(TCCategorieCharge::LoadComboBox(&combo, "  ", false), AppError);
    EXPECT_EQ(TCCategorieCharge::FindAll(Year).size(), 2);
}

} // namespace
