/*
 * Checks the two money reports built from fee receipts and expenses: the daily financial balance,
 * both through BilanFinancier::Jours and through its dialog, and the in/out statement dialog. Each
 * test sets the dates, clicks the print button and reads either the preview recorded in previews
 * or the text in lastMessage(). SetUp fills one week of October 2011 with receipts of three
 * students and three expenses, and every expected figure below is a sum of those rows. The last
 * test enters an expense through the entry form and finds it in today's statement.
 */
#include "expenses/ExpenseFixture.h"

#include "expenses/BilanFinancier.h"
#include "expenses/UnitBilanFinancier.h"
#include "expenses/UnitParamImpressionBIlanEntreesSorties.h"
#include "expenses/enregdepenseU.h"
#include "forms/FeeSetupGrid.h"
#include "platform/ui/TypedDateEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Money in and out in early October 2011, by hand:
//   03/10  in 10 000 (E1 pension) + 3 000 (E2, suspended) + 2 000 (E1 canteen)   out 2 500 (Fournitures)
//   04/10  in 5 000 (E3, excluded); E1's 700 was cancelled                       out 0
//   05/10  in 0                                                                  out 40 000 (Salaires)
//   06/10  in 1 500,50 (E1 canteen)                                              out 100 (Fournitures)
class StatementsTest : public ExpenseFixture {
protected:
    void SetUp() override
    {
        ExpenseFixture::SetUp();
        addStudent("E1");
        // E2 is suspended and E3 excluded, as the table above notes; the ignore-suspended option
        // drops both of them.
        addStudent("E2", "2");
        addStudent("E3", "1");
        pension = addFee("Pension", 50000);
        cantine = addFee("Cantine", 20000);
        // Amounts here are in francs, while Jours reports hundredths, so this 10 000 counts as
        // 1000000 there.
        pay("00001/12", "E1", pension, {2011, 10, 3}, 10000);
        pay("00002/12", "E2", pension, {2011, 10, 3}, 3000);
        pay("00003/12", "E1", cantine, {2011, 10, 3}, 2000);
        pay("00004/12", "E3", pension, {2011, 10, 4}, 5000);
        // Receipt state "A" cancels the receipt, so its 700 appears in no total.
        pay("00005/12", "E1", pension, {2011, 10, 4}, 700, "A");
        // The fractional 1500.5 reaches the reports as 150050 in Jours and as "1 500,50" in print.
        pay("00006/12", "E1", cantine, {2011, 10, 6}, 1500.5);
        fournitures = addCategory("Fournitures");
        salaires = addCategory("Salaires");
        // Each expense is one charge line under a category, and the balance filters on that
        // category.
        addExpense("D-1", {2011, 10, 3}, {{addCharge("Craie", fournitures), 2500}});
        addExpense("D-2", {2011, 10, 5}, {{addCharge("Vacataires", salaires), 40000}});
        addExpense("D-3", {2011, 10, 6}, {{addCharge("Papier", fournitures), 100}});
    }

    // Turns each day into "dd/MM in out" so that a whole period compares as one list; with no
    // filter, 3 October gives "03/10 1500000 250000".
    static QStringList days(const QList<BilanFinancier::Jour>& jours)
    {
        QStringList rows;
        for (const BilanFinancier::Jour& jour : jours)
            rows.append(jour.date.toString("dd/MM") + " " + QString::number(jour.entrees) + " "
                        + QString::number(jour.sorties));
        return rows;
    }

    // Falls back to "<absent>" so a missing label shows as a readable mismatch instead of calling
    // first() on an empty list.
    static QString named(const ReportDocument& document, const QString& name)
    {
        const QList<ReportPrintedItem> items = document.itemsNamed(name);
        return items.isEmpty() ? QString("<absent>") : items.first().text;
    }

    // Leaves ticked only the row whose text equals kept; when no row matches, every row ends up
    // unticked.
    static void untickAllBut(QListWidget* list, const QString& kept)
    {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(list->item(row)->text() == kept ? Qt::Checked : Qt::Unchecked);
    }

    // Ids returned by addFee and addCategory, which Jours takes as its fee and category filters.
    int pension = 0, cantine = 0, fournitures = 0, salaires = 0;
};

TEST_F(StatementsTest, BalanceDaysCountTheChosenFeesCategoriesAndStudents)
{
    // Empty fee and category lists mean no filter; the last argument drops suspended and excluded
    // students.
    const QDate debut(2011, 10, 2), fin(2011, 10, 6);
    // 2 October has no movement but still has its row, because Jours gives one row for each day of
    // the period.
    EXPECT_EQ(days(BilanFinancier::Jours(debut, fin, {}, {}, false)),
              (QStringList{"02/10 0 0", "03/10 1500000 250000", "04/10 500000 0", "05/10 0 4000000",
                           "06/10 150050 10000"}));
    // With the flag set, 3 October loses E2's 3 000 (15 000 → 12 000) and 4 October loses E3's 5
    // 000, leaving 0.
    EXPECT_EQ(days(BilanFinancier::Jours(debut, fin, {}, {}, true)).mid(1, 2),
              (QStringList{"03/10 1200000 250000", "04/10 0 0"}));
    // Only pension receipts and Salaires expenses count: 3 October is 10 000 + 3 000 in with
    // nothing out, and 6 October is empty.
    EXPECT_EQ(days(BilanFinancier::Jours(debut, fin, {pension}, {salaires}, false)),
              (QStringList{"02/10 0 0", "03/10 1300000 0", "04/10 500000 0", "05/10 0 4000000", "06/10 0 0"}));
    // A period's first and last days count whole, the days on either side not at all.
    EXPECT_EQ(days(BilanFinancier::Jours({2011, 10, 3}, {2011, 10, 3}, {}, {}, false)),
              QStringList{"03/10 1500000 250000"});
    EXPECT_EQ(days(BilanFinancier::Jours({2011, 10, 4}, {2011, 10, 5}, {}, {}, false)),
              (QStringList{"04/10 500000 0", "05/10 0 4000000"}));
    // An end before the start yields no days, not a reversed range.
    EXPECT_EQ(BilanFinancier::Jours(fin, debut, {}, {}, false).size(), 0);
    // One row for each of the 31 days of October, most of them without movement.
    EXPECT_EQ(BilanFinancier::Jours({2011, 10, 1}, {2011, 10, 31}, {}, {}, false).size(), 31);
}

TEST_F(StatementsTest, TheFinancialBalancePrintsEveryDayAndItsTotals)
{
    TFormBilanFinancier dialog(session);
    // Prepare fills the fee and category lists from the database, two of each here.
    dialog.Prepare();
    EXPECT_EQ(dialog.CheckListBoxFrais->count(), 2);
    EXPECT_EQ(dialog.CheckListBoxCategory->count(), 2);
    dialog.DateTimePickerDebut->setDate({2011, 10, 2});
    dialog.DateTimePickerFin->setDate({2011, 10, 6});
    // With this box ticked, 3 October shows 12 000 and 4 October shows 0, while every fee and
    // category stays ticked.
    dialog.CheckBoxIgnorerEleveSuspendus->setChecked(true);
    dialog.BitBtn1->click();
    ASSERT_EQ(previews.size(), 1);
    const ReportDocument& all = previews.first();
    EXPECT_EQ(named(all, "QRLabelTitre"), "Bilan financier période allant du 02/10/2011 au 06/10/2011");
    // Three texts per day (date, money in, money out), and every day of the period is present.
    EXPECT_EQ(all.textsOfBand("DetailBand1"),
              (QStringList{"02/10/2011", "0,00 F cfa", "0,00 F cfa", "03/10/2011", "12 000,00 F cfa",
                           "2 500,00 F cfa", "04/10/2011", "0,00 F cfa", "0,00 F cfa", "05/10/2011", "0,00 F cfa",
                           "40 000,00 F cfa", "06/10/2011", "1 500,50 F cfa", "100,00 F cfa"}));
    // In: 12 000 + 1 500,50 = 13 500,50; out: 2 500 + 40 000 + 100 = 42 600.
    EXPECT_EQ(all.textsOfBand("SummaryBand1"), (QStringList{"Total", "13 500,50 F cfa", "42 600,00 F cfa"}));

    // previews keeps every preview, so it is emptied before the second print.
    previews.clear();
    dialog.CheckBoxIgnorerEleveSuspendus->setChecked(false);
    untickAllBut(dialog.CheckListBoxFrais, "Cantine");
    untickAllBut(dialog.CheckListBoxCategory, "Fournitures");
    dialog.BitBtn1->click();
    ASSERT_EQ(previews.size(), 1);
    // Cantine and Fournitures only, with E2 and E3 counted again: in 2 000 + 1 500,50, out 2 500 +
    // 100.
    EXPECT_EQ(previews.first().textsOfBand("SummaryBand1"), (QStringList{"Total", "3 500,50 F cfa", "2 600,00 F cfa"}));
}

TEST_F(StatementsTest, TheFinancialBalanceNeedsTheExpenseRightAndAnOrderedPeriod)
{
    TFormBilanFinancier dialog(session);
    dialog.Prepare();
    dialog.DateTimePickerDebut->setDate({2011, 10, 6});
    dialog.DateTimePickerFin->setDate({2011, 10, 2});
    // An inverted period is refused with a message and no preview.
    dialog.BitBtn1->click();
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(lastMessage().startsWith("Période incorrecte")) << lastMessage().toStdString();

    // A session holding only VERSEMENT_CONSULTATION may not open the balance, and a dialog built
    // anyway still refuses to print.
    session.Droits = {QStringLiteral("VERSEMENT_CONSULTATION")};
    EXPECT_FALSE(TFormBilanFinancier::MayOpen(session));
    TFormBilanFinancier refused(session);
    refused.Prepare();
    refused.DateTimePickerDebut->setDate({2011, 10, 2});
    refused.DateTimePickerFin->setDate({2011, 10, 6});
    refused.BitBtn1->click();
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(lastMessage(), "Vous n'avez pas le droit de gérer les dépenses.");
}

TEST_F(StatementsTest, TheInOutStatementListsTheDaysWithMovementsAndTheirBalance)
{
    TFormParamImpressionBIlanEntreesSorties dialog(session);
    dialog.Prepare();
    dialog.DateTimePickerDebutPeriode->setDate({2011, 10, 1});
    dialog.DateTimePickerFinPeriode->setDate({2011, 10, 7});
    // Unlike the balance, this statement lists only days with movements, so 1, 2 and 7 October are
    // absent.
    dialog.BitBtn1->click();
    ASSERT_EQ(previews.size(), 1);
    const ReportDocument& document = previews.first();
    EXPECT_EQ(named(document, "TitreQRLabel"),
              "Bilan des Entrées/Sorties Financières pour la période allant du 01/10/2011 Au 07/10/2011");
    // Four texts per day: date, in, out, and in minus out; 3 October gives 15 000 - 2 500 = 12
    // 500.
    EXPECT_EQ(document.textsOfBand("DetailBand1"),
              (QStringList{"03/10/2011", "15 000,00 F CFA", "2 500,00 F CFA", "12 500,00 F CFA",
                           "04/10/2011", "5 000,00 F CFA", "0,00 F CFA", "5 000,00 F CFA",
                           "05/10/2011", "0,00 F CFA", "40 000,00 F CFA", "-40 000,00 F CFA",
                           "06/10/2011", "1 500,50 F CFA", "100,00 F CFA", "1 400,50 F CFA"}));
    // Totals: in 15 000 + 5 000 + 1 500,50 = 21 500,50, out 42 600, balance -21 099,50; E2 and E3
    // count because the option starts unticked.
    EXPECT_EQ(document.textsOfBand("SummaryBand1"),
              (QStringList{"TOTAL", "21 500,50 F CFA", "42 600,00 F CFA", "-21 099,50 F CFA"}));

    previews.clear();
    // Once suspended and excluded students are dropped, 4 October has nothing left and its row
    // disappears, so the fifth text is already 5 October's date.
    dialog.CheckBoxIgnorerEleveSuspendus->setChecked(true);
    dialog.BitBtn1->click();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.first().textsOfBand("DetailBand1").mid(0, 2), (QStringList{"03/10/2011", "12 000,00 F CFA"}));
    EXPECT_EQ(previews.first().textsOfBand("DetailBand1").mid(4, 1), QStringList{"05/10/2011"});
}

// Qt's date field walked its day, month and year on Tab, so that the focus
// stayed in "Du", and the first key typed wiped the field's whole text.
TEST_F(StatementsTest, ThePeriodIsTypedFieldByFieldWithTabAndEditedWhereClicked)
{
    TFormParamImpressionBIlanEntreesSorties dialog(session);
    dialog.Prepare();
    // The dialog is shown and made active so that focus moves and typed keys reach the fields as
    // they would for a user.
    showActive(dialog);
    ASSERT_EQ(focusName(), "DateTimePickerDebutPeriode");
    // The date is typed key by key into the focused field; Tab must then leave the whole date
    // field rather than step through its parts.
    typeIntoFocus("03/10/2011");
    pressInFocus(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "DateTimePickerFinPeriode");
    // A one-digit day is accepted and then shown padded, as the later "06/10/201" proves.
    typeIntoFocus("6/10/2011");
    EXPECT_EQ(dialog.DateTimePickerFinPeriode->date(), QDate(2011, 10, 6));

    // A click after the text, then the year's last digit changed: day and month stay.
    clickAfterText(dialog.DateTimePickerFinPeriode);
    // With the caret after the text, Backspace removes only the year's last digit instead of
    // wiping the field.
    pressInFocus(Qt::Key_Backspace);
    EXPECT_EQ(dialog.DateTimePickerFinPeriode->text(), "06/10/201");
    typeIntoFocus("2");
    EXPECT_EQ(dialog.DateTimePickerFinPeriode->date(), QDate(2012, 10, 6));
    // The day changed in the middle of the text is taken when the field is left.
    pressInFocus(Qt::Key_Home);
    pressInFocus(Qt::Key_Right);
    pressInFocus(Qt::Key_Delete);
    typeIntoFocus("7");
    EXPECT_EQ(dialog.DateTimePickerFinPeriode->text(), "07/10/2012");
    // Shift+Tab leaves the field backwards, and only at that point is 07 taken as the date.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "DateTimePickerDebutPeriode");
    EXPECT_EQ(dialog.DateTimePickerFinPeriode->date(), QDate(2012, 10, 7));

    // Half a date typed in "Du", then a click in "Au": "Du" shows what was
    // typed and holds no date until one is set.
    typeIntoFocus("15/1");
    // Clicking into Au keeps Du's partial text and leaves Du without a date.
    clickAfterText(dialog.DateTimePickerFinPeriode);
    EXPECT_EQ(focusName(), "DateTimePickerFinPeriode");
    EXPECT_EQ(dialog.DateTimePickerDebutPeriode->text(), "15/1");
    EXPECT_FALSE(qobject_cast<TypedDateEdit*>(dialog.DateTimePickerDebutPeriode)->HoldsDate());
    // Back in Au with the caret at the end, 2012 becomes 2011, so Au ends as 07/10/2011.
    pressInFocus(Qt::Key_Backspace);
    typeIntoFocus("1");
    pressInFocus(Qt::Key_Tab);
    // Tab from Au moves on to the checkbox.
    EXPECT_EQ(focusName(), "CheckBoxIgnorerEleveSuspendus");
    // setDate replaces the partial text with the full formatted date.
    dialog.DateTimePickerDebutPeriode->setDate(QDate(2011, 10, 3));
    EXPECT_EQ(dialog.DateTimePickerDebutPeriode->text(), "03/10/2011");

    dialog.BitBtn1->click();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(named(previews.first(), "TitreQRLabel"),
              "Bilan des Entrées/Sorties Financières pour la période allant du 03/10/2011 Au 07/10/2011");
    // 4 days with movements, 3 to 6 October, times 4 texts each.
    EXPECT_EQ(previews.first().textsOfBand("DetailBand1").size(), 16);
}

TEST_F(StatementsTest, AnEmptyOrInvertedPeriodPreviewsNothing)
{
    TFormParamImpressionBIlanEntreesSorties dialog(session);
    dialog.Prepare();
    // November has no movement, which is reported as information, not as an error.
    dialog.DateTimePickerDebutPeriode->setDate({2011, 11, 1});
    dialog.DateTimePickerFinPeriode->setDate({2011, 11, 30});
    dialog.BitBtn1->click();
    EXPECT_EQ(lastMessage(), "Aucune information à afficher dans cette période.");
    EXPECT_EQ(messages.last().kind, MessageKind::Information);
    dialog.DateTimePickerDebutPeriode->setDate({2011, 10, 7});
    dialog.DateTimePickerFinPeriode->setDate({2011, 10, 1});
    dialog.BitBtn1->click();
    // The order check gives its own message, and neither case produced a preview.
    EXPECT_TRUE(lastMessage().startsWith("Période incorrecte")) << lastMessage().toStdString();
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(StatementsTest, AnExpenseEnteredTodayIsInTodaysInOutStatement)
{
    Tenregdepense entry(session);
    // The first record of DBGrid1 is chosen and BitBtn3 is clicked, which leaves a first line in
    // sg1 whose amount cell is set next.
    entry.Prepare(0);
    entry.DBGrid1->SelectRecord(0);
    entry.BitBtn3->click();
    // The amount is written with a comma decimal and is read as 12 345,50.
    entry.sg1->item(0, Tenregdepense::ColonneMontant)->setText("12345,5");
    entry.BitBtn1->click();
    // The saved expense carries the server's current date, which is what ties it to today's
    // statement.
    ASSERT_EQ(count("SELECT COUNT(*) FROM depense WHERE date_depense = CURDATE()"), 1);

    TFormParamImpressionBIlanEntreesSorties dialog(session);
    dialog.Prepare();
    // Only Du is set; the expected row shows that Au, as prepared, already covers today.
    dialog.DateTimePickerDebutPeriode->setDate(QDate::currentDate());
    dialog.BitBtn1->click();
    ASSERT_EQ(previews.size(), 1);
    // There is no receipt today: in is 0, out is the new expense, and the balance is its negative.
    EXPECT_EQ(previews.first().textsOfBand("DetailBand1"),
              (QStringList{QDate::currentDate().toString("dd/MM/yyyy"), "0,00 F CFA", "12 345,50 F CFA",
                           "-12 345,50 F CFA"}));
}

} // namespace
