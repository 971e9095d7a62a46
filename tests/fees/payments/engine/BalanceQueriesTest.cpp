/*
 * Checks the balance queries against one fixed year. It covers which students the balance list
 * keeps for each mix of class, level and flags, and the sums it gives per student. It also covers
 * the remaining-balance text of a receipt, a student's mandatory fees, a fee's last due date and
 * the groups that still owe. SetUp writes the fees, students, debts and payments through the
 * PaymentFixture helpers, and each test reads them back through the functions under test. For the
 * balance list, the test runs the bound statement it gets back on the year database.
 */
#include "fees/payments/engine/BalanceQueries.h"
#include "fees/payments/PaymentFixture.h"

namespace {

// Inscription (10000) and Pension (45000: 20000 + 25000) for three students:
// E001 paid 5000 of the inscription, E002 paid everything, E003 has a
// reduction of 5000 on the pension and paid nothing.
class BalanceQueriesTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        inscription = addFee("Inscription", "10000", 1, {"10000"});
        pension = addFee("Pension", "45000", 2, {"20000", "25000"});
        addStudent("E001", "ABENA");
        addStudent("E002", "BELLA");
        addStudent("E003", "CHOUPO");
        for (const QString mat : {"E001", "E002"}) {
            owe(mat, inscription);
            owe(mat, pension);
        }
        owe("E003", inscription);
        // E003's pension rows are written at 20000 and 20000 instead of the catalogue's 20000 and
        // 25000. This is the reduction of 5000 that the list later shows as TOTAL_A_VERSE 40000
        // against TOTAL 45000.
        owe("E003", pension, {"20000", "20000"});
        // E001's 5000 covers half of the inscription, so his receipt balance later shows
        // 5000/10000 for it and the whole 45000 for the pension.
        pay(request("E001", 5000, ids({inscription})));
        // E002's 55000 is 10000 plus 45000, which leaves him nothing due, so he alone passes the
        // enRegle flag.
        pay(request("E002", 55000, ids({inscription, pension})));
    }
    // The matricules of the statement's rows, in order.
    QStringList students(const BoundStatement& statement)
    {
        // Runs the built SQL with its bound values on the year database and keeps only the mat
        // column, so each case compares students and their order, not sums.
        const SqlResult rows = dataModule->Year().run(statement.sql, statement.values);
        QStringList mats;
        for (int i = 0; i < rows.size(); ++i)
            mats.append(rows.text(i, "mat"));
        return mats;
    }
    Fee inscription, pension;
};

TEST_F(BalanceQueriesTest, BalanceListKeepsTheStudentsTheFlagsAskFor)
{
    const QString fees = ids({inscription, pension});
    const struct {
        QString classe;
        QString niveau;
        bool avecTranches, nonEnRegle, enRegle, avecReduction;
        QStringList expected;
    } cases[] = {
        {"6EA", "", false, false, false, false, {"E001", "E002", "E003"}},
        {"", "6E", true, true, false, false, {"E001", "E003"}},
        {"", "", false, true, false, false, {"E001", "E003"}},
        {"", "", true, false, true, false, {"E002"}},
        {"", "", false, false, true, false, {"E002"}},
        {"", "", false, false, false, true, {"E003"}},
        {"", "", false, true, false, true, {"E003"}},
        {"5EA", "", false, false, false, false, {}},
    };
    // Each case builds the list over both fees' ids with no matricules, and the message names the
    // failing case. For example, nonEnRegle alone keeps E001 (5000 of 55000 paid) and E003
    // (nothing paid). The class 5EA keeps nobody, since the class 6EA case shows all three
    // students are in 6EA.
    for (const auto& c : cases)
        EXPECT_EQ(students(BuildSQLListeSoldeEleves(c.classe, c.niveau, fees, {}, c.avecTranches, c.nonEnRegle,
                                                    c.enRegle, c.avecReduction)),
                  c.expected)
            << c.classe.toStdString() << c.niveau.toStdString() << c.nonEnRegle << c.enRegle << c.avecReduction;

    // Matricules given: exactly them, whatever the class and the flags.
    EXPECT_EQ(students(BuildSQLListeSoldeEleves("5EA", "", fees, {"E003", "E002"}, true, true, false, true)),
              QStringList({"E002", "E003"}));

    // Restricting the list to the pension and to E003 gives one row whose sums show the reduction:
    // a catalogue total of 45000, 40000 to pay after the 5000 off, and nothing paid.
    const BoundStatement one = BuildSQLListeSoldeEleves("", "", ids({pension}), {"E003"}, false, false, false, false);
    const SqlResult sums = dataModule->Year().run(one.sql, one.values);
    EXPECT_EQ(sums.text("TOTAL"), "45000");
    EXPECT_EQ(sums.text("TOTAL_A_VERSE"), "40000");
    EXPECT_EQ(sums.text("TOTAL_VERSE"), "0");
    EXPECT_EQ(sums.text("code_classe"), "6EA");
}

TEST_F(BalanceQueriesTest, ReceiptBalanceShowsWhatRemainsOfEachCollectableFee)
{
    // A partly paid fee shows remaining/total (10000 - 5000 gives 5000/10000), and an untouched
    // fee shows its full amount. A student who owes nothing gets an empty text, and so does a user
    // other than the cashier.
    EXPECT_EQ(getDetailSoldeEleve("E001", Cashier), "Inscription: 5000/10000, Pension: 45000");
    EXPECT_EQ(getDetailSoldeEleve("E002", Cashier), "");
    EXPECT_EQ(getDetailSoldeEleve("E001", "nobody"), "");
}

TEST_F(BalanceQueriesTest, FirstMandatoryFeesAndLastDueDate)
{
    // The canteen is marked optional on its level link, so it must stay out of E001's fee list
    // even though he owes it.
    const Fee optional = addFee("Cantine", "3000", 0, {"3000"});
    year("UPDATE frais_niveau SET optionnel = '1' WHERE id = ?", {optional.link});
    owe("E001", optional);
    const auto labels = [](const QList<TCFrais>& fees) {
        QStringList list;
        for (const TCFrais& fee : fees)
            list.append(fee.GetLibelle());
        return list;
    };
    // -1 gives every mandatory fee in order and 1 gives only the first. Once the student's exclu
    // is set to 2, he gets no fees at all.
    EXPECT_EQ(labels(getListeFraisParEleve("E001", -1)), QStringList({"Inscription", "Pension"}));
    EXPECT_EQ(labels(getListeFraisParEleve("E001", 1)), QStringList({"Inscription"}));
    year("UPDATE eleve SET exclu = '2' WHERE mat = 'E001'");
    EXPECT_TRUE(getListeFraisParEleve("E001", -1).isEmpty());

    // The pension's last due date comes back as dd/MM/yyyy text, and an unknown fee id gives an
    // empty text.
    EXPECT_EQ(getDateLimiteFrais(pension.id), "15/11/2011");
    EXPECT_EQ(getDateLimiteFrais(9999), "");
}

TEST_F(BalanceQueriesTest, GroupsThatStillOweAndTheirFees)
{
    year("INSERT INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (1, 'G1'), (2, 'G2'), (3, 'G3')");
    year("UPDATE eleve SET id_groupeeleve = 1 WHERE mat = 'E001'");
    year("UPDATE eleve SET id_groupeeleve = 2 WHERE mat = 'E002'");
    // E003 owes but has no group.
    EXPECT_EQ(getListeIrregularStudentGroups(Cashier), "1");
    // Only group 1 is listed for the cashier: group 2's E002 paid everything, group 3 has no
    // student, and E003's debt counts for no group. An unknown user gets an empty text.
    EXPECT_EQ(getListeIrregularStudentGroups("nobody"), "");

    // Group 1's fees come back as the same comma list that ids() builds, while a group with no
    // students gives an empty text.
    EXPECT_EQ(getListeFraisGroupeEleve(1), ids({inscription, pension}));
    EXPECT_EQ(getListeFraisGroupeEleve(3), "");
}

} // namespace
