/*
 * Checks the expense consultation list through the Tdepense form and the ConsultationDepenses
 * queries. It covers the filters for period, category, charge name and receipt number, the
 * ordering, changing a line's amount, cancelling lines, new entries made from the list, and
 * refusal in an archived year. SetUp places three expenses relative to the current date: D-1 on
 * the first of the month, D-2 today and D-0 on the day before the month began. With five lines in
 * all, the default this-month period shows four of them.
 */
#include "expenses/ExpenseFixture.h"

#include "expenses/ConsultationDepenses.h"
#include "expenses/depenseU.h"
#include "expenses/enregdepenseU.h"
#include "expenses/enregsepsU.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupGrid.h"
#include "platform/sql/AppError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ConsultationTest : public ExpenseFixture {
protected:
    // The dates are relative to today so the month filter always keeps D-1 and D-2 and leaves D-0
    // out, whatever day the test runs.
    void SetUp() override
    {
        ExpenseFixture::SetUp();
        const QDate today = QDate::currentDate();
        monthStart = QDate(today.year(), today.month(), 1);
        fournitures = addCategory("Fournitures");
        salaires = addCategory("Salaires");
        craie = addCharge("Craie", fournitures);
        papier = addCharge("Papier", fournitures);
        vacataires = addCharge("Vacataires", salaires);
        // `first` keeps D-1's expense id so the cancellation test can delete every other line.
        first = addExpense("D-1", monthStart, {{craie, 2500}, {vacataires, 40000}});
        addExpense("D-2", today, {{papier, 1250}, {craie, 2500}});
        addExpense("D-0", monthStart.addDays(-1), {{papier, 600}});
    }

    std::unique_ptr<Tdepense> openForm()
    {
        auto form = std::make_unique<Tdepense>(session);
        form->Prepare();
        return form;
    }

    // Columns 1 to 4 hold the receipt number, category, charge and amount, with the amount
    // formatted with "F CFA"; column 0 is skipped.
    static QStringList listed(const Tdepense& form)
    {
        QStringList rows;
        for (int row = 0; row < form.DBGrid1->rowCount(); ++row) {
            QStringList cells;
            for (int column = 1; column < 5; ++column)
                cells.append(form.DBGrid1->item(row, column)->text());
            rows.append(cells.join(" | "));
        }
        return rows;
    }

    QDate monthStart;
    int fournitures = 0, salaires = 0, craie = 0, papier = 0, vacataires = 0, first = 0;
};

// By default the list is this month's lines in ascending amount, so 1250 comes first and the two
// 2500 lines follow D-1 then D-2. Unchecking the period shows all five lines. "pa" finds the
// charge labels that begin with it. Index 2 is Salaires because index 0 is the all option. The
// receipt filter finds D-0 once the period is off.
TEST_F(ConsultationTest, OpensOnThisMonthByAmountAndFilters)
{
    auto form = openForm();
    EXPECT_EQ(form->windowTitle().endsWith("  --  Gestion des dépenses."), true);
    EXPECT_FALSE(form->ComboBoxCategorie->isEnabled());
    EXPECT_EQ(form->ComboBoxCategorie->currentText(), "Toute les catégories");
    EXPECT_EQ(listed(*form), (QStringList{"D-2 | Fournitures | Papier | 1 250 F CFA",
                                          "D-1 | Fournitures | Craie | 2 500 F CFA",
                                          "D-2 | Fournitures | Craie | 2 500 F CFA",
                                          "D-1 | Salaires | Vacataires | 40 000 F CFA"}));
    form->CheckBoxPeriode->setChecked(false);
    EXPECT_FALSE(form->DateTimePickerDebut->isEnabled());
    EXPECT_EQ(form->DBGrid1->rowCount(), 5);

    form->EditNomCharge->setText("pa");
    EXPECT_EQ(listed(*form), (QStringList{"D-0 | Fournitures | Papier | 600 F CFA",
                                          "D-2 | Fournitures | Papier | 1 250 F CFA"}));
    form->EditNomCharge->setText("aper");  // labels beginning with the text only
    EXPECT_EQ(form->DBGrid1->rowCount(), 0);
    form->EditNomCharge->clear();

    form->CheckBoxCategorie->setChecked(true);
    form->ComboBoxCategorie->setCurrentIndex(2);  // Salaires
    EXPECT_EQ(listed(*form), QStringList{"D-1 | Salaires | Vacataires | 40 000 F CFA"});
    form->CheckBoxCategorie->setChecked(false);

    form->EditNumeroRecu->setText("D-0");
    EXPECT_EQ(listed(*form), QStringList{"D-0 | Fournitures | Papier | 600 F CFA"});
}

// showActive lets focus and key events reach the form. Both dates are typed as the day before the
// month began, one with slashes and one as bare digits. Tab moves through the fields in order, and
// the list ends up holding D-0 alone.
TEST_F(ConsultationTest, ThePeriodTypedInBothDateFieldsFiltersTheList)
{
    auto form = openForm();
    showActive(*form);
    form->CheckBoxPeriode->setFocus();
    pressInFocus(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "DateTimePickerDebut");
    typeIntoFocus(monthStart.addDays(-1).toString("dd/MM/yyyy"));
    pressInFocus(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "DateTimePickerFin");
    typeIntoFocus(monthStart.addDays(-1).toString("ddMMyyyy"));
    pressInFocus(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "CheckBoxCategorie");
    EXPECT_EQ(listed(*form), QStringList{"D-0 | Fournitures | Papier | 600 F CFA"});
}

// Ordering by category descending puts Salaires first, with ties then ordered by amount, so 600 is
// second. Ordering by date ascending puts D-0 first, and the lines sharing the first of the month
// then follow by charge label.
TEST_F(ConsultationTest, TitleClicksOrderByTheColumnThenTheOtherKeys)
{
    ConsultationDepenses::Filtre filtre;
    filtre.trich = "nom_categorie";
    filtre.trisens = "desc";
    SqlResult rows = ConsultationDepenses::Liste(filtre);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.text(0, "nom_categorie"), "Salaires");
    EXPECT_EQ(rows.value(1, "mtant").toDouble(), 600.0);  // then by amount
    filtre.trich = "date_depense";
    filtre.trisens = "asc";
    rows = ConsultationDepenses::Liste(filtre);
    EXPECT_EQ(rows.text(0, "numero_depense"), "D-0");
    EXPECT_EQ(rows.text(1, "nom_charge"), "Craie");  // then by charge
    EXPECT_EQ(rows.text(2, "nom_charge"), "Vacataires");

    auto form = openForm();
    form->DBGrid1->horizontalHeader()->sectionClicked(4);  // "Dépense": by amount, descending
    EXPECT_EQ(form->trisens, "desc");
    EXPECT_EQ(form->DBGrid1->item(0, 3)->text(), "Vacataires");
    form->DBGrid1->horizontalHeader()->sectionClicked(3);  // "Charge", ascending
    EXPECT_EQ(form->trich, "nom_charge");
    EXPECT_EQ(form->DBGrid1->item(0, 3)->text(), "Craie");
}

// The dialog refuses a zero amount with a message and stays open, then takes "1 250" after a
// confirmation. Exactly one 2500 line remains afterwards (D-2's Craie). The changed line ties at
// 1250 with D-2's Papier and, coming from D-1, is listed first. A direct ModifierMontant with 0
// throws AppError.
TEST_F(ConsultationTest, ALineAmountChangesAfterConfirmationAndZeroIsRefused)
{
    auto form = openForm();
    // In the default amount order, row 1 is D-1's Craie line of 2500.
    form->DBGrid1->SelectRecord(1);  // D-1 Craie 2 500
    const int line = form->DBGrid1->Value("id_lignedepense").toInt();
    whenDialogOpens([](QDialog& dialog) {
        auto& edit = static_cast<Tenregseps&>(dialog);
        EXPECT_EQ(edit.JvValidateEdit1->text(), "2500");
        edit.JvValidateEdit1->setText("0");
        edit.BitBtn1->click();
        EXPECT_EQ(edit.result(), QDialog::Rejected);
        edit.JvValidateEdit1->setText("1 250");
        edit.BitBtn1->click();
        EXPECT_EQ(edit.result(), QDialog::Accepted);
    });
    form->BitBtn2->click();
    EXPECT_EQ(messageTexts(), (QStringList{"La valeur saisie est incorrecte.", "Confirmez-vous cette modification ?"}));
    EXPECT_EQ(year("SELECT mtant FROM lignedepense WHERE id = ?", {line}).value("mtant").toDouble(), 1250.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lignedepense WHERE mtant = 2500"), 1);
    EXPECT_EQ(listed(*form).first(), "D-1 | Fournitures | Craie | 1 250 F CFA");
    EXPECT_THROW(ConsultationDepenses::ModifierMontant(session, *ConsultationDepenses::LigneLue(line), 0), AppError);
}

// D-9 has no lines, and deleting every line outside D-1 leaves two lines. Answering No keeps both,
// and two cancellations answered Yes remove them. The number D-1 stays in depense. With the grid
// empty, cancel and modify each report that there is nothing to act on.
TEST_F(ConsultationTest, ACancelledLineGoesButItsExpenseNumberStays)
{
    addExpense("D-9", QDate::currentDate(), {});
    year("DELETE FROM lignedepense WHERE id_depense <> ?", {first});
    auto form = openForm();
    ASSERT_EQ(form->DBGrid1->rowCount(), 2);
    confirmAnswer = MessageAnswer::No;
    form->BitBtn3->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM lignedepense"), 2);
    confirmAnswer = MessageAnswer::Yes;
    int linesWhenTold = -1;
    onMessage = [&](const MessageRequest& request) {
        if (request.text == "Suppression réalisée avec succès.")
            linesWhenTold = count("SELECT COUNT(*) FROM lignedepense");
    };
    form->BitBtn3->click();
    form->BitBtn3->click();
    // The handler keeps the count from the last success message, so 0 shows the second deletion
    // was committed before it was announced.
    EXPECT_EQ(linesWhenTold, 0);
    EXPECT_EQ(form->DBGrid1->rowCount(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM depense WHERE numero_depense = 'D-1'"), 1);
    form->BitBtn3->click();
    EXPECT_EQ(lastMessage(), "Aucune dépense à annuler.");
    form->BitBtn2->click();
    EXPECT_EQ(lastMessage(), "Aucune dépense à modifier.");
}

// The entry dialog opens with call 1. The handler picks the first charge, adds it, sets the amount
// to 777 in column 3 of sg1 and saves. The list is reloaded when the dialog closes: it shows five
// lines, with the new 777 line first by amount.
TEST_F(ConsultationTest, NewExpensesFromTheListReloadItWhenTheEntryCloses)
{
    auto form = openForm();
    whenDialogOpens([this](QDialog& dialog) {
        auto& entry = static_cast<Tenregdepense&>(dialog);
        EXPECT_EQ(entry.call, 1);
        entry.DBGrid1->SelectRecord(0);
        entry.BitBtn3->click();
        entry.sg1->item(0, 3)->setText("777");
        entry.BitBtn1->click();
    });
    form->BitBtn1->click();
    EXPECT_EQ(form->DBGrid1->rowCount(), 5);
    EXPECT_EQ(form->DBGrid1->item(0, 4)->text(), "777 F CFA");
}

// With the year archived, all three buttons are off. A direct cancellation ends in an error
// message, ModifierMontant throws AppError, and all five lines remain.
TEST_F(ConsultationTest, AnArchivedYearRefusesChangesAndCancellations)
{
    session.CanEditArchive = false;
    auto form = openForm();
    for (QPushButton* button : {form->BitBtn1, form->BitBtn2, form->BitBtn3})
        EXPECT_FALSE(button->isEnabled());
    form->BitBtn3Click();
    EXPECT_TRUE(lastMessage().startsWith("Une erreur est survenue. Opération annulée.\r\n"));
    const int line = year("SELECT MIN(id) AS id FROM lignedepense").value("id").toInt();
    EXPECT_THROW(ConsultationDepenses::ModifierMontant(session, *ConsultationDepenses::LigneLue(line), 100), AppError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lignedepense"), 5);
}

} // namespace
