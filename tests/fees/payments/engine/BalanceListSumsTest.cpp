/*
 * Checks the balance list query BuildSQLListeSoldeEleves against a reference built here from
 * correlated sub-queries, on a fixture where every student's sums are worked out by hand.
 * referenceSums, referenceFrom and referenceFilter assemble the reference SQL, and
 * referenceBalanceList binds its values in placeholder order. SetUp lays down instalment rows
 * first, then payments, a cancellation and later edits of rows, since each step reads what the
 * earlier ones wrote. The first case compares both queries over many scopes, fee lists and every
 * flag combination; the others check exact cent sums, the status filters and the group listing.
 */
#include "data/writes/SaveCall.h"
#include "fees/payments/engine/BalanceQueries.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/PaymentFixture.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/MoneyCents.h"

#include <QMap>

#include <functional>

namespace {

// The balance list as it was first written, one correlated sub-query per
// student and sum: the reference the grouped sums must give again, row for
// row and to the cent.
QString referenceSums(const std::function<QString(QVariantList&)>& feeFilter, QVariantList& values)
{
    // feeFilter runs once per sub-query and each call appends its bound values; the blocks are
    // added in the order their placeholders appear, so the values line up with the SQL.
    QString sql;
    // TOTAL sums the standard instalment amounts T.montant, before any reduction, on rows still
    // valid (etat 'V').
    sql += QStringLiteral("(SELECT COALESCE(SUM(T.montant), 0) FROM Tranche_Eleve TE "
                          "INNER JOIN Tranche T ON T.id = TE.id_tranche AND TE.etat = 'V' "
                          "WHERE TE.mat_eleve = E.mat AND ")
           + feeFilter(values) + QStringLiteral(") AS TOTAL, ");
    // TOTAL_A_VERSE sums the student's own row amounts, which carry reductions: E003 owes 47
    // 500.75 against a TOTAL of 55 000.50.
    sql += QStringLiteral("(SELECT COALESCE(SUM(TE.montant), 0) FROM Tranche_Eleve TE "
                          "INNER JOIN Tranche T ON T.id = TE.id_tranche AND TE.etat = 'V' "
                          "WHERE TE.mat_eleve = E.mat AND ")
           + feeFilter(values) + QStringLiteral(") AS TOTAL_A_VERSE, ");
    // Only payments on valid rows, through valid receipts of the same student, count; a cancelled
    // receipt or a withdrawn row therefore drops out of TOTAL_VERSE.
    sql += QStringLiteral("(SELECT COALESCE(SUM(V.montant), 0) FROM Versement V "
                          "INNER JOIN Tranche_Eleve TE ON TE.id = V.ID_TRANCHE_ELEVE AND TE.etat = 'V' "
                          "INNER JOIN Tranche T ON T.id = TE.id_tranche "
                          "INNER JOIN RECU R ON R.numero = V.NUMERO_RECU AND R.mat_eleve = TE.MAT_ELEVE "
                          "AND R.etat = 'V' "
                          "WHERE TE.mat_eleve = E.mat AND ")
           + feeFilter(values) + QStringLiteral(") AS TOTAL_VERSE");
    return sql;
}

const QString referenceFrom =
    QStringLiteral(" FROM Eleve E INNER JOIN Personne P ON E.MAT = P.MAT "
                   "INNER JOIN Classe C ON C.CODE = E.idCLASSE "
                   "INNER JOIN Niveau N ON N.code = C.niv INNER JOIN `Section` S ON S.id = N.id_section");

// nonEnRegle is tested before enRegle, so with both set only the still-owing clause applies; the
// clauses name the select aliases, which MySQL allows in HAVING without a GROUP BY.
QString referenceFilter(bool avecTranches, bool nonEnRegle, bool enRegle, bool avecReduction)
{
    QString clause;
    // With avecTranches, E005 sums to 0, 0, 0, and 0 - 0 <= 0 puts him in the up-to-date list
    // though he has no instalment row.
    if (avecTranches) {
        if (nonEnRegle)
            clause = QStringLiteral(" HAVING (TOTAL_A_VERSE IS NOT NULL) AND (TOTAL_VERSE IS NULL OR "
                                    "(TOTAL_VERSE IS NOT NULL  AND (TOTAL_A_VERSE - TOTAL_VERSE) > 0.0))");
        else if (enRegle)
            clause = QStringLiteral(" HAVING (TOTAL_A_VERSE IS NOT NULL) AND (TOTAL_VERSE IS NOT NULL) "
                                    "AND (TOTAL_A_VERSE - TOTAL_VERSE) <= 0.0");
        else
            clause = QStringLiteral(" HAVING TOTAL_A_VERSE IS NOT NULL");
    } else if (nonEnRegle) {
        clause = QStringLiteral(" HAVING (TOTAL_A_VERSE IS NOT NULL AND TOTAL_VERSE IS NULL) OR "
                                "(TOTAL_A_VERSE IS NOT NULL AND TOTAL_VERSE IS NOT NULL  "
                                "AND (TOTAL_A_VERSE - TOTAL_VERSE) > 0.0)");
    } else if (enRegle) {
        clause = QStringLiteral(" HAVING (TOTAL_A_VERSE IS NULL AND TOTAL_VERSE IS NULL) OR "
                                "(TOTAL_A_VERSE IS NOT NULL AND TOTAL_VERSE IS NOT NULL "
                                "AND (TOTAL_A_VERSE - TOTAL_VERSE) <= 0.0)");
    }
    // The reduction test is the gap between standard and own amounts: E007 owes 50 000 against 55
    // 000.50 and qualifies. It joins a status clause with AND, or opens the HAVING itself.
    if (avecReduction)
        clause += clause.isEmpty() ? QStringLiteral(" HAVING TOTAL - TOTAL_A_VERSE > 0")
                                   : QStringLiteral(" AND TOTAL - TOTAL_A_VERSE > 0");
    return clause;
}

BoundStatement referenceBalanceList(const QString& CodeClasse, const QString& CodeNiveau, const QString& ListeIdFrais,
                                    const QStringList& Matricules, bool AvecTranches, bool NonEnRegle, bool EnRegle,
                                    bool AvecReduction)
{
    // Parsed once; all three sub-queries build their condition from the same ids.
    const QList<int> ids = ParseFeeIdList(ListeIdFrais);
    BoundStatement statement;
    // The sums precede the WHERE clause, so their bound values enter statement.values ahead of the
    // matricules or the class or level code.
    statement.sql = QStringLiteral(" SELECT E.mat, P.nom, P.pnom, P.tel AS Telephone, C.code AS code_classe, "
                                   "C.lib AS nom_classe, ")
                    + referenceSums([&](QVariantList& values) {
                          return FeeIdCondition(QStringLiteral("T.id_frais"), ids, values);
                      }, statement.values)
                    + referenceFrom;
    // A matricule list replaces the class and level scope and also every status and reduction
    // filter, which are added only in the else branch.
    if (!Matricules.isEmpty()) {
        statement.sql += QStringLiteral(" WHERE E.mat IN (") + Placeholders(int(Matricules.size()))
                         + QLatin1Char(')');
        for (const QString& matricule : Matricules)
            statement.values.append(matricule);
    } else {
        // Class wins over level and both are trimmed, so ' 6EB ' matches 6EB, and a class given
        // with a level keeps only the class.
        if (!CodeClasse.trimmed().isEmpty()) {
            statement.sql += QStringLiteral(" WHERE C.code = ?");
            statement.values.append(CodeClasse.trimmed());
        } else if (!CodeNiveau.trimmed().isEmpty()) {
            statement.sql += QStringLiteral(" WHERE N.code = ?");
            statement.values.append(CodeNiveau.trimmed());
        }
        statement.sql += referenceFilter(AvecTranches, NonEnRegle, EnRegle, AvecReduction);
    }
    // Ties on name and first name fall to the matricule: E001 and E008 are both ABENA Jean.
    statement.sql += QStringLiteral(" ORDER BY P.nom ASC, P.pnom ASC, P.mat ASC, C.lib ASC");
    return statement;
}

// Two levels and three classes; a mandatory inscription, a pension of two
// instalments and an optional canteen. Partial, full and over-payments,
// reductions, a cancelled receipt, a withdrawn instalment row that had been
// paid, a student with no row and one whose fees were all reduced to nothing.
class BalanceListSumsTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addClass("6EB", "6E");
        addLevel("5E");
        addClass("5EA", "5E");
        // Inscription 10 000.50 (priority 1), pension 20 000 + 25 000 (priority 2) and an optional
        // canteen 1 000 + 2 000 (priority 3) on 6E; the loop below links only the first two to 5E.
        addInscriptionPensionCanteen(inscription, pension, cantine);
        for (const Fee* fee : {&inscription, &pension})
            year("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (?, '5E')", {fee->id});

        addStudent("E001", "ABENA");          // pays part of the inscription
        addStudent("E002", "BELLA");          // owes 50 cents once his last receipt is cancelled
        addStudent("E003", "CHOUPO");         // pension reduced, pays nothing
        addStudent("E004", "DJOMO", "6EB");   // canteen lowered after he paid it: overpaid
        addStudent("E005", "EKANI", "6EB");   // no instalment row at all
        addStudent("E006", "FOUDA");          // a paid row later withdrawn
        addStudent("E007", "GWET", "5EA");    // another level, reduced and paid in full
        addStudent("E008", "ABENA");          // same name as E001: the order falls to the matricule
        addStudent("E009", "HAMAN", "5EA");   // every fee reduced to nothing

        for (const QString mat : {"E001", "E002", "E006", "E008"}) {
            owe(mat, inscription);
            owe(mat, pension);
        }
        owe("E002", cantine);
        owe("E003", inscription);
        // E003's pension falls from 45 000 to 37 500.25 through the row amounts alone.
        owe("E003", pension, {"20000", "17500.25"});
        owe("E004", inscription);
        owe("E004", cantine);
        owe("E007", inscription, {"5000"});
        owe("E007", pension);
        // Rows of zero: E009 owes nothing, yet his TOTAL stays 55 000.50, so he counts as reduced.
        owe("E009", inscription, {"0"});
        owe("E009", pension, {"0", "0"});

        pay(request("E001", 5000, ids({inscription})));
        // 58 000 against 58 000.50 owed leaves 50 cents; the next 0.50 settles them, and
        // cancelLatest then takes that receipt back.
        pay(request("E002", 58000, ids({inscription, pension, cantine})));
        pay(request("E002", 0.5, ids({inscription, pension, cantine})));
        cancelLatest("E002");
        pay(request("E004", 13000.50, ids({inscription, cantine})));
        // Lowering his first canteen row from 1 000 to 500 after he paid 13 000.50 leaves 12
        // 500.50 owed against 13 000.50 paid.
        year("UPDATE tranche_eleve SET montant = 500 WHERE mat_eleve = 'E004' AND id_tranche = ?",
             {cantine.tranches[0]});
        pay(request("E006", 20000, ids({pension})));
        // Withdrawing the row he paid removes it from both what he owes and what he paid, though
        // his receipt stays valid.
        year("UPDATE tranche_eleve SET etat = 'A' WHERE mat_eleve = 'E006' AND id_tranche = ?",
             {pension.tranches[0]});
        pay(request("E007", 50000, ids({inscription, pension})));
        pay(request("E008", 30000.25, ids({inscription, pension})));
    }

    void cancelLatest(const QString& mat)
    {
        // Receipt numbers are compared as text, and the highest is taken as his latest.
        const QString numero =
            year("SELECT numero FROM recu WHERE mat_eleve = ? ORDER BY numero DESC LIMIT 1", {mat}).text("numero");
        // The cancellation runs inside a guarded receipt-cancellation write under the cashier's
        // login.
        SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, numero, Cashier); });
    }

    // Every column of every row, in order, as the list reads them.
    QStringList rows(const BoundStatement& statement)
    {
        // Reading every column as text makes the comparison cover names, classes and the way each
        // sum prints, not only its value.
        const SqlResult result = dataModule->Year().run(statement.sql, statement.values);
        QStringList lines;
        for (int row = 0; row < result.size(); ++row) {
            QStringList cells;
            for (const char* column : {"mat", "nom", "pnom", "Telephone", "code_classe", "nom_classe", "TOTAL",
                                       "TOTAL_A_VERSE", "TOTAL_VERSE"})
                cells.append(result.text(row, column));
            lines.append(cells.join('|'));
        }
        return lines;
    }

    Fee inscription, pension, cantine;
};

TEST_F(BalanceListSumsTest, GroupedSumsListTheSameStudentsWithTheSameTotalsAsTheSubQueries)
{
    // Scopes: the whole school, a class, a padded class code, each level, an unknown level, a
    // class with a level, matricules out of order, matricules with a class, and an unknown
    // matricule.
    const struct {
        QString classe, niveau;
        QStringList matricules;
    } scopes[] = {
        {"", "", {}},       {"6EA", "", {}},  {" 6EB ", "", {}}, {"", "6E", {}},   {"", "5E", {}},
        {"", "4E", {}},     {"6EA", "5E", {}}, {"", "", {"E009", "E002", "E005"}},
        {"5EA", "", {"E001"}}, {"", "", {"E404"}},
    };
    const QStringList feeLists = {ids({inscription, pension, cantine}), ids({pension}), ids({cantine}),
                                  ids({inscription, pension}), ""};
    int compared = 0;
    int nonEmpty = 0;
    for (const auto& scope : scopes) {
        for (const QString& fees : feeLists) {
            // Bit 1 is avecTranches, 2 nonEnRegle, 4 enRegle and 8 avecReduction; the 16 values
            // try every combination, giving 10 scopes × 5 fee lists × 16 = 800 comparisons.
            for (int flags = 0; flags < 16; ++flags) {
                const bool avecTranches = flags & 1, nonEnRegle = flags & 2, enRegle = flags & 4,
                           avecReduction = flags & 8;
                const QStringList expected =
                    rows(referenceBalanceList(scope.classe, scope.niveau, fees, scope.matricules, avecTranches,
                                              nonEnRegle, enRegle, avecReduction));
                const QStringList actual =
                    rows(BuildSQLListeSoldeEleves(scope.classe, scope.niveau, fees, scope.matricules, avecTranches,
                                                  nonEnRegle, enRegle, avecReduction));
                EXPECT_EQ(actual, expected) << scope.classe.toStdString() << "/" << scope.niveau.toStdString() << "/"
                                            << scope.matricules.join(',').toStdString() << " fees "
                                            << fees.toStdString() << " flags " << flags;
                ++compared;
                nonEmpty += expected.isEmpty() ? 0 : 1;
            }
        }
    }
    // The fixture must make most comparisons say something.
    EXPECT_GT(nonEmpty, compared / 2);
}

TEST_F(BalanceListSumsTest, TotalsCountReductionsCancelledReceiptsAndWithdrawnRowsRightToTheCent)
{
    // No scope and no filter, so all nine students come back, E005 with zeros.
    const BoundStatement statement =
        BuildSQLListeSoldeEleves("", "", ids({inscription, pension, cantine}), {}, false, false, false, false);
    const SqlResult list = dataModule->Year().run(statement.sql, statement.values);
    QMap<QString, QList<Cents>> sums;
    for (int row = 0; row < list.size(); ++row)
        sums.insert(list.text(row, "mat"), {CentsOf(list.value(row, "TOTAL")), CentsOf(list.value(row, "TOTAL_A_VERSE")),
                                            CentsOf(list.value(row, "TOTAL_VERSE"))});
    EXPECT_EQ(sums.size(), 9);
    // E002 owes 10 000.50 + 45 000 + 3 000 = 58 000.50 and has 58 000 paid once his 0.50 receipt
    // is cancelled.
    EXPECT_EQ(sums["E002"], QList<Cents>({5800050, 5800050, 5800000}));
    EXPECT_EQ(sums["E003"], QList<Cents>({5500050, 4750075, 0}));
    // TOTAL keeps the standard canteen 1 000 while TOTAL_A_VERSE loses the 500 taken off, leaving
    // him 500 overpaid.
    EXPECT_EQ(sums["E004"], QList<Cents>({1300050, 1250050, 1300050}));
    // The withdrawn row counts neither in what he owes nor in what he paid on it.
    EXPECT_EQ(sums["E006"], QList<Cents>({3500050, 3500050, 0}));
    EXPECT_EQ(sums["E005"], QList<Cents>({0, 0, 0}));
    // Rows lowered to zero still count their standard amounts in TOTAL.
    EXPECT_EQ(sums["E009"], QList<Cents>({5500050, 0, 0}));

    const auto mats = [&](bool nonEnRegle, bool enRegle, bool avecReduction) {
        const BoundStatement filtered = BuildSQLListeSoldeEleves("", "", ids({inscription, pension, cantine}), {},
                                                                 true, nonEnRegle, enRegle, avecReduction);
        return dataModule->Year().run(filtered.sql, filtered.values).column("mat");
    };
    // Still owing, by name then matricule: E001 and E008 (both ABENA) before BELLA, CHOUPO and
    // FOUDA.
    EXPECT_EQ(mats(true, false, false), QVariantList({"E001", "E008", "E002", "E003", "E006"}));
    // Up to date includes E004, who overpaid, and E005, who owes nothing.
    EXPECT_EQ(mats(false, true, false), QVariantList({"E004", "E005", "E007", "E009"}));
    // Reduced: each student whose own amounts fall below the standard ones, E004's lowered canteen
    // row counting as a reduction.
    EXPECT_EQ(mats(false, false, true), QVariantList({"E003", "E004", "E007", "E009"}));
}

TEST_F(BalanceListSumsTest, GroupsThatStillOweAreFoundWithTheGroupedSums)
{
    year("INSERT INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (1, 'G1'), (2, 'G2'), (3, 'G3'), "
         "(4, 'G4')");
    // Moves each listed student into group id.
    const auto group = [&](int id, const QVariantList& mats) {
        for (const QVariant& mat : mats)
            year("UPDATE eleve SET id_groupeeleve = ? WHERE mat = ?", {id, mat});
    };
    group(1, {"E001", "E008"});
    // G2 is settled: E007 paid his reduced 50 000 in full and E009 owes nothing.
    group(2, {"E007", "E009"});
    // G3 still owes through E006's 35 000.50; E005 adds nothing to it.
    group(3, {"E006", "E005"});
    // E004's overpayment covers the 50 cents E002 owes.
    group(4, {"E004", "E002"});
    // Only groups 1 and 3 still owe; their ids come back joined with ', '.
    EXPECT_EQ(getListeIrregularStudentGroups(Cashier), "1, 3");
    // Only the fees the login may collect are summed.
    year("DELETE FROM auth_frais WHERE id_frais IN (?, ?)", {inscription.id, pension.id});
    // With the canteen as the only fee the login may collect, no group is listed.
    EXPECT_EQ(getListeIrregularStudentGroups(Cashier), "");
}

} // namespace
