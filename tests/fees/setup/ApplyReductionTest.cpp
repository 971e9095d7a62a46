/*
 * Checks applyReduction on student E1, who owes Pension rows of 30,000, 20,000 and 10,000. A
 * reduction is taken from his rows starting at the last instalment, and a new call replaces the
 * stored reduction instead of adding to it. The journal and his en_regle standing follow each
 * change. reduce runs each call inside the data module's transaction as the forms do and keeps the
 * returned notes, while rowsOf and reductions read back what was stored.
 */
#include "fees/setup/FeeSetupFixture.h"

#include "data/entities/UnitCMotifReduction.h"
#include "data/entities/UniteCFrais.h"
#include "fees/setup/ApplyReduction.h"
#include "platform/sql/AppError.h"

namespace {

// Student E1 of level 6E owes the fee Pension: 30,000, 20,000 and 10,000.
class ApplyReductionTest : public FeeSetupFixture {
protected:
    void SetUp() override
    {
        FeeSetupFixture::SetUp();
        // The reduction's routine, run here without the save that calls it.
        writeBelowSaves();
        addLevel("6E");
        addClass("6EA", "6E");
        addStudent("E1", "6EA", "0");
        addStudent("E2", "6EA", "0");
        pension = addFee("Pension", {30000, 20000, 10000});
        pensionLink = link(pension, "6E");
        owe("E1", pension);
        owe("E2", pension);
        bourse = reason("Bourse", 15000);
        fratrie = reason("Fratrie", 5000);
    }

    TCMotifReduction reason(const QString& motif, double valeur)
    {
        // The generated id goes into the returned object, so a stored reduction can be joined back
        // to its reason name in reductions().
        const int id = year("INSERT INTO motif_reduction (motif, typeReduction, valeurReduction) "
                            "VALUES (?, 'Montant variable', ?)",
                            {motif, valeur})
                           .lastInsertId.toInt();
        return TCMotifReduction(id, motif, QStringLiteral("Montant variable"), valeur);
    }

    // applyReduction as the forms call it, inside their transaction.
    void reduce(double montant, const TCMotifReduction& motif, const QString& mat = "E1")
    {
        // Cleared first so that a call that throws leaves no notes from the previous call behind.
        notes.clear();
        dataModule->StartTransaction();
        try {
            // The fee carries the total 60000 (30000 + 20000 + 10000), the figure the journal
            // labels are expected to quote through feeText.
            notes = applyReduction(TCFrais(pension.id, "Pension", 60000, 1), mat, motif, montant, session.Login);
            dataModule->CommitTransaction();
        } catch (...) {
            // Any failure rolls the transaction back and is rethrown, so the caller can still
            // catch the AppError while nothing stays written.
            dataModule->RollbackTransaction();
            throw;
        }
    }

    QStringList rowsOf(const QString& mat)
    {
        QStringList rows;
        const SqlResult stored = year("SELECT TE.montant FROM tranche_eleve TE INNER JOIN tranche T "
                                      "ON T.id = TE.id_tranche WHERE TE.mat_eleve = ? ORDER BY T.ordre",
                                      {mat});
        for (int row = 0; row < stored.size(); ++row)
            rows.append(money(stored.value(row, "montant")));
        return rows;
    }

    QStringList reductions()
    {
        QStringList rows;
        // The LEFT JOIN keeps a reduction whose id_motif matches no reason, with an empty name
        // after the slash.
        const SqlResult stored = year("SELECT R.mat_eleve, R.montant, R.motif, M.motif AS raison "
                                      "FROM reduction_frais R LEFT JOIN motif_reduction M ON M.id = R.id_motif "
                                      "ORDER BY R.id");
        for (int row = 0; row < stored.size(); ++row)
            rows.append(stored.text(row, "mat_eleve") + " " + money(stored.value(row, "montant")) + " "
                        + stored.text(row, "motif") + "/" + stored.text(row, "raison"));
        return rows;
    }

    QString feeText() const { return QString::number(pension.id) + " -- Pension -- 60000"; }

    // E1 paid amount on his first two rows through a valid receipt.
    void paid(int first, int second)
    {
        // One valid receipt for the sum, then one payment line on each of his first two rows in
        // instalment order.
        year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, etat) VALUES ('00001/12', 'E1', ?, 'V')",
             {first + second});
        const SqlResult rows = year("SELECT TE.id FROM tranche_eleve TE INNER JOIN tranche T ON T.id = TE.id_tranche "
                                    "WHERE TE.mat_eleve = 'E1' ORDER BY T.ordre");
        year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES ('00001/12', ?, ?), "
             "('00001/12', ?, ?)",
             {rows.value(0, "id"), first, rows.value(1, "id"), second});
    }

    Fee pension;
    int pensionLink = 0;
    QStringList notes; // what the last reduction asks its caller to show
    TCMotifReduction bourse{0, {}, {}, 0};
    TCMotifReduction fratrie{0, {}, {}, 0};
};

TEST_F(ApplyReductionTest, AReductionIsTakenOffFromTheLastInstalmentAndReplacedByTheNextOne)
{
    // 15000 takes the whole last row of 10000 and the remaining 5000 from the second, 20000 down
    // to 15000, with one note per instalment touched, the last first.
    reduce(15000, bourse);
    EXPECT_EQ(rowsOf("E1"), (QStringList{"30000.00", "15000.00", "0.00"}));
    EXPECT_EQ(notes, (QStringList{"FRAIS : Pension\r\nMONTANT : 10000\r\nReduction : 15000",
                                  "FRAIS : Pension\r\nMONTANT : 20000\r\nReduction : 5000"}));
    // Nothing is shown while the student's row is locked: the caller tells once committed.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(reductions(), (QStringList{"E1 15000.00 Bourse/Bourse"}));
    EXPECT_EQ(enRegle("E1"), "0");

    // The second reduction first gives back the 15000, then takes 5000 from the last row only: the
    // record is replaced, not added to.
    reduce(5000, fratrie);
    EXPECT_EQ(rowsOf("E1"), (QStringList{"30000.00", "20000.00", "5000.00"}));
    EXPECT_EQ(reductions(), (QStringList{"E1 5000.00 Fratrie/Fratrie"}));

    // Zero on an existing reduction cancels it: the rows return to the standard amounts and the
    // record is deleted.
    reduce(0, fratrie);
    EXPECT_EQ(rowsOf("E1"), (QStringList{"30000.00", "20000.00", "10000.00"}));
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_TRUE(reductions().isEmpty());

    EXPECT_EQ(journalLabels(),
              (QStringList{"Réduction des frais " + feeText() + " pour l'élève de matricule E1\r\n"
                           " Montant de la réduction = 15000",
                           "Modification de la réduction sur le frais " + feeText()
                               + ", pour l'élève de matricule E1\r\nNouvelle réduction : 5000",
                           "Annulation de la réduction sur le frais " + feeText() + " pour l'élève de matricule E1"}));
    const SqlResult journal = year("SELECT DISTINCT utilisateur, operation, domaine FROM journal");
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.text("utilisateur"), "econome");
    EXPECT_EQ(journal.text("operation"), "Modification");
    EXPECT_EQ(journal.text("domaine"), "Gestion des versements");
    EXPECT_EQ(rowsOf("E2"), (QStringList{"30000.00", "20000.00", "10000.00"}));
}

TEST_F(ApplyReductionTest, AZeroReductionWithoutRowIsRecorded)
{
    // With no reduction yet, zero is still recorded as a 0.00 reduction, unlike zero on an
    // existing one.
    reduce(0, bourse);
    EXPECT_EQ(rowsOf("E1"), (QStringList{"30000.00", "20000.00", "10000.00"}));
    EXPECT_EQ(reductions(), (QStringList{"E1 0.00 Bourse/Bourse"}));
}

TEST_F(ApplyReductionTest, AReductionBeyondTheInstalmentsClearsTheStudent)
{
    // 70000 exceeds the 60000 owed: every row stops at zero, the record keeps the full 70000, and
    // he turns en règle with its own journal entry.
    reduce(70000, bourse);
    EXPECT_EQ(rowsOf("E1"), (QStringList{"0.00", "0.00", "0.00"}));
    EXPECT_EQ(notes.size(), 3);
    EXPECT_EQ(reductions(), (QStringList{"E1 70000.00 Bourse/Bourse"}));
    EXPECT_EQ(enRegle("E1"), "1");
    const SqlResult status = year("SELECT libelle, operation, domaine FROM journal ORDER BY numero DESC LIMIT 1");
    EXPECT_EQ(status.text("libelle"), "Changement de statut de l'élève ayant pour matricule E1\r\n"
                                      " Nouveau Statut : En Règle");
    EXPECT_EQ(status.text("operation"), "Modification");
    EXPECT_EQ(status.text("domaine"), "Gestion des eleves");
}

TEST_F(ApplyReductionTest, LoweringAReductionMakesTheStudentOweAgain)
{
    // 50000 paid leaves 10000 owed, so a 10000 reduction clears him, journaling both the reduction
    // and the status change.
    paid(30000, 20000);
    reduce(10000, bourse);
    EXPECT_EQ(enRegle("E1"), "1");
    EXPECT_EQ(journalLabels().size(), 2);

    // 5000 instead of 10000 leaves 5000 on the last row, so he owes again and en_regle goes back
    // to 0.
    reduce(5000, bourse);
    EXPECT_EQ(rowsOf("E1"), (QStringList{"30000.00", "20000.00", "5000.00"}));
    EXPECT_EQ(enRegle("E1"), "0");
    // Owing again is not a status change the journal names.
    EXPECT_EQ(journalLabels().size(), 3);
    EXPECT_TRUE(journalLabels().last().startsWith("Modification de la réduction sur le frais "));

    reduce(10000, bourse);
    EXPECT_EQ(enRegle("E1"), "1");
    reduce(0, bourse);
    EXPECT_EQ(enRegle("E1"), "0");
}

TEST_F(ApplyReductionTest, PaymentsAlreadyMadeAreNotLookedAt)
{
    paid(30000, 20000);
    // 45000 empties the last two rows (10000 + 20000) and takes the remaining 15000 from the
    // first, though 30000 was paid on it.
    reduce(45000, bourse);
    // The second instalment ends below what was paid on it.
    EXPECT_EQ(rowsOf("E1"), (QStringList{"15000.00", "0.00", "0.00"}));
    EXPECT_EQ(enRegle("E1"), "1");
}

TEST_F(ApplyReductionTest, RefusalsAndFailuresChangeNothing)
{
    reduce(15000, bourse);
    const QStringList before = rowsOf("E1");
    const QStringList journalBefore = journalLabels();
    struct Case {
        double montant;
        QString mat;
        QString message;
    };
    const QList<Case> cases{
        {-1000, "E1", "Une erreur est survenue :\r\nLe montant de la réduction ne peut pas être négatif."},
        {5000, "X9", "Une erreur est survenue :\r\nImpossible de trouver un élève avec ce matricule : X9"},
    };
    // Each refusal must throw an AppError with the exact message; a call that returns counts as a
    // failure.
    for (const Case& refused : cases) {
        try {
            reduce(refused.montant, fratrie, refused.mat);
            ADD_FAILURE() << "accepted " << refused.message.toStdString();
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), refused.message);
        }
    }
    // Neither refusal touched the rows, the stored reduction or the journal.
    EXPECT_EQ(rowsOf("E1"), before);
    EXPECT_EQ(reductions(), (QStringList{"E1 15000.00 Bourse/Bourse"}));
    EXPECT_EQ(journalLabels(), journalBefore);
}

} // namespace
