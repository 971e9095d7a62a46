/*
 * Checks the per-student, per-group and per-level payment sums against a fixture of three fees:
 * two are owed by student E001, and the third has its level link withdrawn. Each test adds
 * receipts through paid() and compares the sums. These count only valid links and valid receipts,
 * and they take an optional comma list of fee ids, where an empty list means every fee.
 */
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/PaymentTotals.h"
#include "fees/payments/PaymentFixture.h"

namespace {

// Fee A (10000: 6000 + 4000, reduced by 1500 on its last instalment), fee B
// (5000, one instalment) and fee C linked to the level but withdrawn.
class PaymentTotalsTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addStudent("E001", "ABENA");
        a = addFee("A", "10000", 1, {"6000", "4000"});
        b = addFee("B", "5000", 2, {"5000"});
        c = addFee("C", "7000", 3, {"7000"});
        // Withdrawing C's level link is what keeps its 7 000 out of every level total.
        year("UPDATE frais_niveau SET etat = 'A' WHERE id = ?", {c.link});
        // A's second row owes 2 500, that is its 4 000 less the 1 500 reduction added below.
        rowsA = owe("E001", a, {"6000", "2500"});
        rowsB = owe("E001", b);
        year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant, motif) VALUES (?, 'E001', 1500, 'Fratrie')",
             {a.id});
    }
    // A receipt of the student paying the rows given.
    void paid(const QString& numero, const QString& etat, const QList<QPair<int, QString>>& rows)
    {
        // One receipt per call; each pair is a tranche_eleve row id and the amount paid on that
        // row.
        year("INSERT INTO recu (numero, mat_eleve, etat) VALUES (?, 'E001', ?)", {numero, etat});
        for (const auto& row : rows)
            year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES (?, ?, ?)",
                 {numero, row.first, row.second});
    }
    Fee a, b, c;
    QList<int> rowsA, rowsB;
};

TEST_F(PaymentTotalsTest, TotalsCountValidLinksValidReceiptsAndTheListedFees)
{
    paid("00001/12", "V", {{rowsA[0], "6000"}, {rowsB[0], "1000.5"}});
    paid("00002/12", "A", {{rowsA[1], "2500"}});
    paid("00003/12", "V", {{rowsA[1], "500"}});

    // A's 10 000 plus B's 5 000; C stays out even when it is listed.
    EXPECT_DOUBLE_EQ(TotalAverser("6E", ""), 15000);
    EXPECT_DOUBLE_EQ(TotalAverser("6E", ids({a, c})), 10000);
    EXPECT_DOUBLE_EQ(TotalAverser("5E", ""), 0);

    // 6 000 + 1 000,5 + 500; the cancelled receipt's 2 500 is ignored.
    EXPECT_DOUBLE_EQ(TotalDejaverser("E001", ""), 7500.5);
    EXPECT_DOUBLE_EQ(TotalDejaverser("E001", ids({b})), 1000.5);
    EXPECT_DOUBLE_EQ(TotalDejaverserFrais("E001", a.id, ""), 6500);
    // The receipt number given is left out, so only 00003/12's 500 remains.
    EXPECT_DOUBLE_EQ(TotalDejaverserFrais("E001", a.id, "00001/12"), 500);

    // Preset so that the test shows ReductionFrais overwrites motif, and clears it when there is
    // no reduction.
    QString motif = "stale";
    EXPECT_DOUBLE_EQ(ReductionListeFrais("E001", ""), 1500);
    EXPECT_DOUBLE_EQ(ReductionListeFrais("E001", ids({b})), 0);
    EXPECT_DOUBLE_EQ(ReductionFrais("E001", a.id, motif), 1500);
    EXPECT_EQ(motif, "Fratrie");
    EXPECT_DOUBLE_EQ(ReductionFrais("E001", b.id, motif), 0);
    EXPECT_EQ(motif, "");
    EXPECT_DOUBLE_EQ(ReductionFrais("NOBODY", a.id, motif), 0);
}

TEST_F(PaymentTotalsTest, PaidOnWithdrawnRowsStillCountsAsPaidButNotForTheFee)
{
    paid("00001/12", "V", {{rowsB[0], "5000"}});
    // The row is withdrawn after payment: the student total still counts the 5 000, the per-fee
    // total does not.
    year("UPDATE tranche_eleve SET etat = 'A' WHERE id = ?", {rowsB[0]});
    EXPECT_DOUBLE_EQ(TotalDejaverser("E001", ids({b})), 5000);
    EXPECT_DOUBLE_EQ(TotalDejaverserFrais("E001", b.id, ""), 0);
}

TEST_F(PaymentTotalsTest, GroupTotalAddsItsStudents)
{
    addStudent("E002", "BELLA");
    const QList<int> rowsOther = owe("E002", b);
    year("INSERT INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (4, 'Fratrie ABENA')");
    // With no WHERE clause, both students join group 4.
    year("UPDATE eleve SET id_groupeeleve = 4");
    paid("00001/12", "V", {{rowsB[0], "1000"}});
    // Inserted without etat; the column's default counts as valid, giving 1 000 + 2 500,25.
    year("INSERT INTO recu (numero, mat_eleve) VALUES ('00002/12', 'E002')");
    year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES ('00002/12', ?, 2500.25)",
         {rowsOther[0]});
    EXPECT_DOUBLE_EQ(TotalDejaverserGroupe(4, ids({b})), 3500.25);
    EXPECT_DOUBLE_EQ(TotalDejaverserGroupe(5, ids({b})), 0);
}

TEST_F(PaymentTotalsTest, FeeListsReachSqlOnlyAsNumbers)
{
    EXPECT_EQ(ParseFeeIdList(" 3, 5,8 "), QList<int>({3, 5, 8}));
    EXPECT_TRUE(ParseFeeIdList("  ").isEmpty());
    // A letter, SQL text or an empty item makes TotalAverser throw with the shared error prefix;
    // ADD_FAILURE flags any list that gets through.
    for (const QString bad : {"3, x", "1) OR (1=1", "3,,5"}) {
        try {
            TotalAverser("6E", bad);
            ADD_FAILURE() << bad.toStdString();
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().startsWith("Une erreur est survenue :\r\n")) << bad.toStdString();
        }
    }
}

} // namespace
