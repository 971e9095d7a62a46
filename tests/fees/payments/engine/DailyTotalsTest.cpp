/*
 * Checks the daily money totals. Income is summed per day from the amounts that valid receipts
 * allot to instalment rows, either with or without a suspended student's receipts. Expenses are
 * summed per day from expense lines. Each total is read for one date and also as a map over a
 * period. Receipts, payment rows and expense rows are written straight into the year database, so
 * the totals rest only on those rows.
 */
#include "fees/payments/engine/DailyTotals.h"
#include "fees/payments/PaymentFixture.h"

namespace {

class DailyTotalsTest : public PaymentFixture {};

TEST_F(DailyTotalsTest, DayTotalsCountAllottedMoneyOfValidReceiptsAndExpenseLines)
{
    addStudent("E001", "ABENA");
    addStudent("E002", "BELLA", "6EA", "2");
    const Fee fee = addFee("Pension", "50000", 1, {"50000"});
    const int first = owe("E001", fee)[0];
    const int second = owe("E002", fee)[0];
    const QDate day(2011, 9, 5);
    // Each receipt gets one payment row. allotted is what that row carries and amount is what the
    // receipt states, so the two can differ.
    const auto receipt = [&](const QString& numero, const QString& mat, const QDate& date, const QString& etat,
                             int row, const QString& allotted, const QString& amount) {
        year("INSERT INTO recu (numero, mat_eleve, date, etat, montant_du_versement) VALUES (?, ?, ?, ?, ?)",
             {numero, mat, date, etat, amount});
        year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES (?, ?, ?)",
             {numero, row, allotted});
    };
    receipt("00001/12", "E001", day, "V", first, "10000.5", "12000");  // 1499.5 unallotted
    receipt("00002/12", "E002", day, "V", second, "3000", "3000");     // a suspended student
    receipt("00003/12", "E001", day, "A", first, "7000", "7000");      // cancelled later
    receipt("00004/12", "E001", day.addDays(1), "V", first, "500", "500");

    // 13000.5 is 10000.5 from 00001/12 plus E002's 3000. The 12000 written on the receipt is not
    // used, and the cancelled 7000 and the next day's 500 are left out. With true, E002's 3000 is
    // left out as well.
    EXPECT_DOUBLE_EQ(TotalEntreesParDate(false, day), 13000.5);
    EXPECT_DOUBLE_EQ(TotalEntreesParDate(true, day), 10000.5);
    EXPECT_DOUBLE_EQ(TotalEntreesParDate(false, day.addDays(2)), 0);

    year("INSERT INTO depense (id, numero_depense, date_depense) VALUES (1, '2011/1', ?), (2, '2011/2', ?)",
         {day, day.addDays(1)});
    // Expense 1's lines fall on the day and sum to 2500 + 100.25 = 2600.25, while expense 2's 9
    // falls on the next day.
    year("INSERT INTO lignedepense (id_charge, id_depense, mtant) VALUES (1, 1, 2500), (2, 1, 100.25), (1, 2, 9)");
    EXPECT_DOUBLE_EQ(TotalSortiesParDate(day), 2600.25);
    EXPECT_DOUBLE_EQ(TotalSortiesParDate(day.addDays(2)), 0);

    // A period of twenty years gives the days holding money, the same sums.
    const QDate start(1995, 1, 1), end(2015, 12, 31);
    // Only days holding money become keys, so a twenty-year period still gives two entries with
    // the same sums as the single-date calls.
    EXPECT_EQ(TotalEntreesParJour(false, start, end), (QMap<QDate, double>{{day, 13000.5}, {day.addDays(1), 500}}));
    EXPECT_EQ(TotalEntreesParJour(true, start, end), (QMap<QDate, double>{{day, 10000.5}, {day.addDays(1), 500}}));
    EXPECT_EQ(TotalSortiesParJour(start, end), (QMap<QDate, double>{{day, 2600.25}, {day.addDays(1), 9}}));
    EXPECT_TRUE(TotalSortiesParJour(day.addDays(2), end).isEmpty());
}

} // namespace
