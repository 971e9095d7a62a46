/*
 * Checks how charges are entered, modified, searched, ordered and deleted, how a category is added
 * on the spot, and how an archived year refuses writes, through the TCharge form and the Charges
 * queries. The tests follow the ExpenseFixture pattern: seed categories and charges, open a
 * prepared form, drive its buttons, then compare grid text, the recorded messages and rows read
 * back with `year` or `count`.
 */
#include "expenses/ExpenseFixture.h"

#include "expenses/ChargeU.h"
#include "expenses/Charges.h"
#include "expenses/enregcatU.h"
#include "forms/FeeSetupGrid.h"
#include "platform/sql/AppError.h"
#include "support/WriteFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ChargesTest : public ExpenseFixture {
protected:
    std::unique_ptr<TCharge> openForm()
    {
        auto form = std::make_unique<TCharge>(session);
        form->Prepare();
        return form;
    }

    // Each row is read as the charge label and its category's label.
    static QStringList listed(const TCharge& form)
    {
        QStringList rows;
        for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
            rows.append(form.DBGrid1->item(row, 0)->text() + " | " + form.DBGrid1->item(row, 1)->text());
        return rows;
    }
};

// A charge label must be unique across every category. "craieblanche" is refused under Salaires
// even though the existing charge is in Fournitures, and the check ignores case and spaces. Index
// -1 means no category is chosen. The one accepted entry is stored with reguliere "N", because the
// box was unchecked. Afterwards the form stays in edit mode with the label cleared, the combo back
// at 0 and the box checked again.
TEST_F(ChargesTest, LabelsAreUniqueAcrossCategoriesAndTheEntryStaysOpenForTheNext)
{
    const int fournitures = addCategory("Fournitures");
    const int salaires = addCategory("Salaires");
    addCharge("Craie Blanche", fournitures);
    auto form = openForm();
    form->BitBtn1->click();
    ASSERT_TRUE(form->InEditMode());
    struct Case {
        QString lib;
        // The combo is in label order, so 0 is Fournitures and 1 is Salaires, as the saved
        // id_categorie confirms.
        int category;  // index in the combo box
        QString refusal;
    };
    const QList<Case> cases{
        {"  ", 0, "Veuillez saisir l'intitulé de la charge."},
        {"craieblanche", 1, "Il existe une charge portant ce nom."},
        {" CRAIE  BLANCHE", 0, "Il existe une charge portant ce nom."},
        {"Vacataires", -1, "Veuillez sélectionner la catégorie de la charge."},
        {"Vacataires", 1, ""},
    };
    for (const Case& input : cases) {
        SCOPED_TRACE(input.lib.toStdString());
        messages.clear();
        form->ChargeEdit->setText(input.lib);
        form->CategorieComboBox->setCurrentIndex(input.category);
        form->ReguliereCheckBox->setChecked(false);
        form->BitBtn5->click();
        EXPECT_EQ(lastMessage(), input.refusal);
    }
    const SqlResult saved = year("SELECT id_categorie, reguliere FROM charge WHERE lib = 'Vacataires'");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.value("id_categorie").toInt(), salaires);
    EXPECT_EQ(saved.text("reguliere"), "N");
    EXPECT_TRUE(form->InEditMode());
    EXPECT_EQ(form->ChargeEdit->text(), "");
    EXPECT_EQ(form->CategorieComboBox->currentIndex(), 0);
    EXPECT_TRUE(form->ReguliereCheckBox->isChecked());
    EXPECT_EQ(listed(*form), (QStringList{"Craie Blanche | Fournitures", "Vacataires | Salaires"}));
}

// Taking another charge's label ("papier" against "Papier") is refused, with "libellé" where the
// entry refusal says "nom". Changing only the case of its own label is accepted, along with the
// new category and reguliere "O".
TEST_F(ChargesTest, AModifiedChargeKeepsItsLabelOrTakesAFreeOne)
{
    const int fournitures = addCategory("Fournitures");
    const int salaires = addCategory("Salaires");
    addCharge("Craie", fournitures, "N");
    addCharge("Papier", fournitures);
    auto form = openForm();
    // Craie is the first row in label order, and BitBtn2 acts on it without any explicit
    // selection.
    form->BitBtn2->click();  // Craie
    EXPECT_EQ(form->ChargeEdit->text(), "Craie");
    EXPECT_FALSE(form->ReguliereCheckBox->isChecked());
    form->ChargeEdit->setText("papier");
    form->BitBtn5->click();
    EXPECT_EQ(lastMessage(), "Il existe une charge portant ce libellé.");
    form->ChargeEdit->setText("CRAIE");
    form->CategorieComboBox->setCurrentIndex(1);
    form->ReguliereCheckBox->setChecked(true);
    form->BitBtn5->click();
    EXPECT_FALSE(form->InEditMode());
    const SqlResult saved = year("SELECT lib, id_categorie, reguliere FROM charge ORDER BY id");
    EXPECT_EQ(saved.text(0, "lib"), "CRAIE");
    EXPECT_EQ(saved.value(0, "id_categorie").toInt(), salaires);
    EXPECT_EQ(saved.text(0, "reguliere"), "O");
}

// "papier" matches contained text without regard to case. With the text padded to 128 characters,
// the trimmed text must be a whole label: 100 X's match, but 99 X's plus 29 spaces do not.
// Unpadded, the same 99 X's match as contained text. "p%" finds nothing because "%" is taken
// literally.
TEST_F(ChargesTest, SearchAndTitleClicksOrderTheList)
{
    const int a = addCategory("Achats");
    const int z = addCategory("Zèle");
    addCharge("Papier", a);
    addCharge("Craie", z);
    addCharge("Papier peint", z);
    addCharge(QString(100, 'X'), a);
    auto form = openForm();
    form->RechercheEdit->setText("papier");
    EXPECT_EQ(listed(*form), (QStringList{"Papier | Achats", "Papier peint | Zèle"}));
    form->RechercheEdit->setText(QString(100, 'X') + QString(28, ' '));  // 128 typed: the same label
    EXPECT_EQ(form->DBGrid1->rowCount(), 1);
    form->RechercheEdit->setText(QString(99, 'X') + QString(29, ' '));
    EXPECT_EQ(form->DBGrid1->rowCount(), 0);
    form->RechercheEdit->setText(QString(99, 'X'));
    EXPECT_EQ(form->DBGrid1->rowCount(), 1);
    form->RechercheEdit->setText("p%");
    EXPECT_EQ(form->DBGrid1->rowCount(), 0);
    form->RechercheEdit->clear();
    form->DBGrid1->horizontalHeader()->sectionClicked(1);  // by category, descending
    // Zèle sorts first when descending, and within it the charges follow in label order: Craie
    // before Papier peint.
    EXPECT_EQ(listed(*form).mid(0, 2), (QStringList{"Craie | Zèle", "Papier peint | Zèle"}));
    form->DBGrid1->horizontalHeader()->sectionClicked(0);  // by charge, ascending again
    EXPECT_EQ(form->trich, "nom_charge");
    EXPECT_EQ(form->trisens, "asc");
    EXPECT_EQ(listed(*form).first(), "Craie | Zèle");
}

// Craie is used by an expense line and sits in row 0, so it stays, with the cancellation message
// shown. Papier in row 1 is deleted, and the count taken when the success message appears is
// already 1.
TEST_F(ChargesTest, AChargeUsedByAnExpenseLineStaysAndAnotherIsDeleted)
{
    const int a = addCategory("Achats");
    const int used = addCharge("Craie", a);
    addCharge("Papier", a);
    addExpense("2011/1", QDate(2011, 10, 1), {{used, 100}});
    auto form = openForm();
    form->BitBtn3->click();
    EXPECT_EQ(lastMessage(),
              "Impossible d'éffectuer cette opération. Veuillez annuler toutes les dépenses concernant cette charge.");
    int rowsWhenTold = -1;
    onMessage = [&](const MessageRequest& request) {
        if (request.text == "Suppression réalisée avec succès.")
            rowsWhenTold = count("SELECT COUNT(*) FROM charge");
    };
    form->DBGrid1->SelectRecord(1);
    form->BitBtn3->click();
    EXPECT_EQ(rowsWhenTold, 1);
    EXPECT_EQ(listed(*form), QStringList{"Craie | Achats"});
}

// The quick dialog refuses " fournitures " as a duplicate once trimmed and case-folded, and the
// dialog stays open. It then accepts "Assurances". The new category takes index 0 in the combo, is
// selected, has a ceiling of 0, and the charge saved next belongs to it.
TEST_F(ChargesTest, ACategoryAddedOnTheSpotTakesAChargeAtOnce)
{
    addCategory("Fournitures");
    auto form = openForm();
    form->BitBtn1->click();
    // The handler drives the enregcat dialog while it is open, so both attempts happen within the
    // single BitBtn8 click.
    whenDialogOpens([](QDialog& dialog) {
        auto& quick = static_cast<Tenregcat&>(dialog);
        quick.CategorieEdit->setText(" fournitures ");
        quick.BitBtn1->click();
        EXPECT_EQ(quick.result(), QDialog::Rejected);
        quick.CategorieEdit->setText("Assurances");
        quick.BitBtn1->click();
        EXPECT_EQ(quick.result(), QDialog::Accepted);
    });
    form->BitBtn8->click();
    EXPECT_EQ(messageTexts(),
              QStringList{"Opération annulée.\r\nIl existe déjà une catégorie de charge avec ce libellé."});
    EXPECT_EQ(dialogsOpened, QStringList{"enregcat"});
    ASSERT_EQ(form->CategorieComboBox->count(), 2);
    EXPECT_EQ(form->CategorieComboBox->itemText(0), "Assurances");
    EXPECT_EQ(form->CategorieComboBox->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(year("SELECT plafond_depense FROM catcharge WHERE lib = 'Assurances'")
                         .value("plafond_depense").toDouble(), 0.0);
    form->ChargeEdit->setText("Incendie");
    form->BitBtn5->click();
    EXPECT_EQ(year("SELECT T.lib FROM charge C INNER JOIN catcharge T ON T.id = C.id_categorie").text("lib"),
              "Assurances");
}

// With the year archived, the entry button is off. The direct slot calls end in an error message,
// Supprimer and AjouterCategorie throw AppError, and both tables still hold one row each.
TEST_F(ChargesTest, AnArchivedYearRefusesEveryChargeWrite)
{
    const int a = addCategory("Achats");
    const int id = addCharge("Craie", a);
    session.CanEditArchive = false;
    auto form = openForm();
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    form->BitBtn1Click();
    form->ChargeEdit->setText("Papier");
    form->BitBtn5Click();
    EXPECT_TRUE(lastMessage().startsWith("Une erreur est survenue. Opération annulée.\r\n"));
    EXPECT_THROW(Charges::Supprimer(session, WriteFixtures::AsListed(Charges::Liste({}, "C.lib", "asc"), "id_charge", id,
                                                                     Charges::CommeListe)),
                 AppError);
    EXPECT_THROW(Charges::AjouterCategorie(session, "Autre"), AppError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM charge"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM catcharge"), 1);
}

} // namespace
