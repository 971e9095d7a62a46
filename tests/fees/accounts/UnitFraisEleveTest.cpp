/*
 * Exercises the routines that write a student's fee schedule into tranche_eleve, copy his
 * classmates' mark rows, judge whether he has paid enough, and move students between classes. The
 * fixture lets these routines run outside the saves that normally call them. It measures writes
 * with the server's per-session INSERT counter, so tests check both the rows left behind and how
 * many statements produced them. MarkPlaceholdersTest adds a class with tests, marks and averages,
 * plus a new classmate whose placeholder rows are compared as text.
 */
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEleve.h"
#include "platform/sql/AppError.h"
#include "students/StudentFixture.h"
#include "fees/accounts/UnitFraisEleve.h"

namespace {

class UnitFraisEleveTest : public StudentFixture {
protected:
    // The engine's routines, run here without the save that calls them.
    void SetUp() override
    {
        StudentFixture::SetUp();
        writeBelowSaves();
    }
    // INSERT statements run so far on the data module's connection.
    int insertStatements()
    {
        // Com_insert counts INSERT statements, not rows, for one session; it is read on the data
        // module's own connection, which the routines write on, and used as a before/after
        // difference.
        return dataModule->Year().run("SHOW SESSION STATUS LIKE 'Com_insert'").value("Value").toInt();
    }

    QStringList students(int n, const QString& prefix = "E")
    {
        QStringList mats;
        for (int i = 1; i <= n; ++i) {
            // Matricules are padded to three digits: students(41) gives E001 to E041.
            const QString mat = prefix + QString::number(i).rightJustified(3, '0');
            addStudent({mat, "NOM" + mat, "Prenom"});
            mats.append(mat);
        }
        return mats;
    }

    QString errorOf(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const AppError& error) {
            return error.message();
        }
        return "<no error>";
    }

    TCClasse classe(const QString& code, const QString& niveau)
    {
        // The level's code and name are both niveau; the transfer tests show the level decides
        // whether schedules change.
        return TCClasse(std::make_shared<TCNiveau>(niveau, niveau, 1), code, code);
    }

    std::shared_ptr<TCEleve> eleve(const QString& mat)
    {
        return std::make_shared<TCEleve>(mat, "NOM" + mat, "Prenom", "0", "0", "M");
    }
};

TEST_F(UnitFraisEleveTest, ScheduleGivesEveryMandatoryInstalmentWithItsLinkState)
{
    // The returned list holds the instalments' tranche ids in the order of the amounts given.
    const QList<int> inscription = addFee("Inscription", "6E", {10000, 12500.5, 7000});
    const QList<int> pension = addFee("Pension", "6E", {25000, 25000});
    addFee("Cantine", "6E", {5000}, "1");                      // optional: not given
    const QList<int> withdrawn = addFee("APE", "6E", {3000}, "0", "A");  // withdrawn: given as 'A'
    addFee("Pension 5e", "5E", {40000});                        // another level
    const QStringList mats = students(3);

    const int before = insertStatements();
    ParametrageDesFraisParEleve(mats, "6A");
    // All 18 rows go in through a single INSERT statement.
    EXPECT_EQ(insertStatements() - before, 1);

    // 3 students × (3 + 2 + 1 withdrawn) = 18 rows, of which 5 per student are valid.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 18);
    for (const QString& mat : mats) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ? AND etat = 'V'", {mat}), 5);
        // Read back as text, so 12 500,5 shows with the column's two decimals, 12500.50.
        EXPECT_EQ(year("SELECT CAST(montant AS CHAR) AS montant FROM tranche_eleve WHERE mat_eleve = ? "
                       "AND id_tranche = ?", {mat, inscription[1]}).text("montant"), "12500.50");
        EXPECT_EQ(year("SELECT etat FROM tranche_eleve WHERE mat_eleve = ? AND id_tranche = ?",
                       {mat, withdrawn[0]}).text("etat"), "A");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE id_tranche = ?", {pension[0]}), 3);
}

TEST_F(UnitFraisEleveTest, ScheduleIsWrittenInBatchesOfTwoHundredRows)
{
    addFee("Inscription", "6E", {10000, 10000, 10000});
    addFee("Pension", "6E", {25000, 25000});
    const struct {
        int students;
        int rows;
        int statements;
    } cases[] = {{40, 200, 1}, {41, 205, 2}, {80, 400, 2}};
    for (const auto& c : cases) {
        // Cleared so that students() can reuse E001 onwards and each case counts only its own
        // rows.
        year("DELETE FROM tranche_eleve");
        year("DELETE FROM eleve");
        year("DELETE FROM personne");
        year("DELETE FROM photos");
        const QStringList mats = students(c.students);
        const int before = insertStatements();
        ParametrageDesFraisParEleve(mats, "6B");
        EXPECT_EQ(insertStatements() - before, c.statements) << c.students << " students";
        EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), c.rows) << c.students << " students";
    }
}

TEST_F(UnitFraisEleveTest, ScheduleOfNobodyOrOfAnUnknownClassWritesNothing)
{
    addFee("Inscription", "6E", {10000});
    const QStringList mats = students(2);
    const int before = insertStatements();
    // An empty list, an unknown class and a level without fees each return without running any
    // INSERT.
    ParametrageDesFraisParEleve({}, "6A");
    ParametrageDesFraisParEleve(mats, "ZZ");
    ParametrageDesFraisParEleve(mats, "5A");  // a level without fees
    EXPECT_EQ(insertStatements(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 0);
}

TEST_F(UnitFraisEleveTest, RoutinesWriteInsideTheCallersTransaction)
{
    addFee("Inscription", "6E", {10000});
    // A test in 6A with A1's mark gives InitialiserNotesEleve something to copy to B1.
    year("INSERT INTO config_nb_devoir_seq (classe, matiere, sequence) VALUES ('6A', 'MATH', '1')");
    const int test = year("INSERT INTO proportion_devoirs (idconfig, intitule) VALUES (LAST_INSERT_ID(), 'D1')")
                         .lastInsertId.toInt();
    addStudent({"A1", "AWA", "Marie"});
    year("INSERT INTO note (eleve, note, id_proportion) VALUES ('A1', 12, ?)", {test});
    addStudent({"B1", "BELLO", "Jean"});

    dataModule->StartTransaction();
    ParametrageDesFraisParEleve({"B1"}, "6A");
    InitialiserNotesEleve("B1");
    EXPECT_FALSE(EstEnRegle("B1"));  // reads the rows of the open transaction
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 0);  // another connection sees nothing yet
    dataModule->RollbackTransaction();
    // After the rollback neither the schedule nor B1's mark rows remain, so both routines wrote
    // only inside the caller's transaction and never committed it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM note WHERE eleve = 'B1'"), 0);
}

TEST_F(UnitFraisEleveTest, FailuresCarryEachRoutinesPrefix)
{
    addFee("Inscription", "6E", {10000});
    addStudent({"A1", "AWA", "Marie"});
    // Inserts into tranche_eleve now fail, and the expected message is the routine's prefix
    // followed by the server's text, refus.
    refuseInserts("tranche_eleve");
    EXPECT_EQ(errorOf([] { ParametrageDesFraisParEleve({"A1"}, "6A"); }), "Une erreur est survenue :\r\nrefus");
    // An unknown matricule gets a different prefix, one that says the operation was cancelled.
    EXPECT_EQ(errorOf([] { InitialiserNotesEleve("INCONNU"); }),
              "Une erreur est survenue. Opération annulée.\r\n"
              "Impossible de trouver un élève avec ce matricule : INCONNU");
    // Hiding recu makes both payment checks fail; their errors are captured first, the table is
    // renamed back, and only then are they compared.
    year("RENAME TABLE recu TO recu_cache");
    const QString standing = errorOf([] { EstEnRegle("A1"); });
    const QString payment = errorOf([] { ADejaEffectuerUnVersement("A1"); });
    year("RENAME TABLE recu_cache TO recu");
    // EstEnRegle's prefix has a space before the line break, while ADejaEffectuerUnVersement's has
    // none.
    EXPECT_TRUE(standing.startsWith("Une erreur est survenue : \r\n")) << standing.toStdString();
    EXPECT_TRUE(payment.startsWith("Une erreur est survenue :\r\n")) << payment.toStdString();
}

TEST_F(UnitFraisEleveTest, OnlyAValidReceiptCountsAsAPayment)
{
    addFee("Inscription", "6E", {10000});
    for (const QString& mat : QStringList{"A1", "B1", "C1"})
        addStudent({mat, "NOM", "P"});
    ParametrageDesFraisParEleve({"A1", "B1", "C1"}, "6A");
    pay("A1", "00001/12", 5000);
    // A cancelled receipt does not count, and neither does having no receipt at all.
    pay("B1", "00002/12", 5000, "A");
    EXPECT_TRUE(ADejaEffectuerUnVersement("A1"));
    EXPECT_FALSE(ADejaEffectuerUnVersement("B1"));
    EXPECT_FALSE(ADejaEffectuerUnVersement("C1"));
}

TEST_F(UnitFraisEleveTest, GoodStandingIsPaidAgainstOwedInWholeCents)
{
    // Owed in total: 10 000 + 2 500,25 = 12 500,25.
    addFee("Inscription", "6E", {10000, 2500.25});
    const struct {
        const char* mat;
        double paid;
        const char* etat;
        bool enRegle;
    } cases[] = {
        {"OWES_A_CENT", 12500.24, "V", false},
        {"PAID_EXACTLY", 12500.25, "V", true},
        {"PAID_MORE", 13000, "V", true},
        {"PAID_CANCELLED", 12500.25, "A", false},
    };
    // Each case is a new student with his own schedule and receipt, so amounts never add up across
    // cases; a shortfall of one cent is already enough to fail.
    for (const auto& c : cases) {
        addStudent({c.mat, "NOM", "P"});
        ParametrageDesFraisParEleve({c.mat}, "6A");
        pay(c.mat, QStringLiteral("R-%1").arg(c.mat), c.paid, c.etat);
        EXPECT_EQ(EstEnRegle(c.mat), c.enRegle) << c.mat;
        // TCEleve::IsEnRegle must agree with the routine on every case.
        EXPECT_EQ(EstEnRegle(c.mat), TCEleve::IsEnRegle(c.mat, Year)) << c.mat;
    }
    // No fee is set for 5A, so nothing is owed and he is in good standing without any receipt.
    addStudent({"NOTHING_DUE", "NOM", "P", "5A"});
    EXPECT_TRUE(EstEnRegle("NOTHING_DUE"));
}

TEST_F(UnitFraisEleveTest, TransferWithinALevelAcceptsEveryoneAndTouchesNothing)
{
    addFee("Inscription", "6E", {10000});
    addStudent({"A1", "AWA", "Marie"});
    addStudent({"B1", "BELLO", "Jean"});
    ParametrageDesFraisParEleve({"A1", "B1"}, "6A");
    pay("A1", "00001/12", 5000);

    const QList<std::shared_ptr<TCEleve>> eleves = {eleve("A1"), eleve("B1")};
    QList<std::shared_ptr<TCEleve>> refuses, acceptes;
    const int before = insertStatements();
    // Both classes are in level 6E: everyone is accepted, nothing is written, and the paid
    // schedule stays as it was.
    TransfererFraisEleves(eleves, classe("6A", "6E"), classe("6B", "6E"), refuses, acceptes);
    EXPECT_TRUE(refuses.isEmpty());
    // The same shared pointers in the same order, not copies.
    EXPECT_EQ(acceptes, eleves);
    EXPECT_EQ(insertStatements(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM versement"), 1);
}

TEST_F(UnitFraisEleveTest, TransferToAnotherLevelRefusesWhoPaidAndReschedulesTheOthers)
{
    const QList<int> sixieme = addFee("Inscription", "6E", {10000});
    const QList<int> cinquieme = addFee("Inscription 5e", "5E", {15000, 5000});
    for (const QString& mat : QStringList{"PAYE", "ANNULE", "RIEN"})
        addStudent({mat, "NOM" + mat, "P"});
    ParametrageDesFraisParEleve({"PAYE", "ANNULE", "RIEN"}, "6A");
    pay("PAYE", "00001/12", 5000);
    pay("ANNULE", "00002/12", 5000, "A");
    // The cancelled receipt also gets a fee line and ANNULE gets a reduction, to show that both
    // are removed along with it.
    year("INSERT INTO recu_frais (numero_recu, id_frais_niveau) VALUES ('00002/12', 1)");
    year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant) VALUES (1, 'ANNULE', 1000)");

    const QList<std::shared_ptr<TCEleve>> eleves = {eleve("PAYE"), eleve("ANNULE"), eleve("RIEN")};
    QList<std::shared_ptr<TCEleve>> refuses, acceptes;
    // The level changes from 6E to 5E: a valid receipt gets the student refused, and the others
    // are accepted in input order and rescheduled.
    TransfererFraisEleves(eleves, classe("6A", "6E"), classe("5A", "5E"), refuses, acceptes);

    ASSERT_EQ(refuses.size(), 1);
    EXPECT_EQ(refuses[0], eleves[0]);  // the very object, not a copy
    ASSERT_EQ(acceptes.size(), 2);
    EXPECT_EQ(acceptes[0], eleves[1]);
    EXPECT_EQ(acceptes[1], eleves[2]);
    // The one who paid keeps everything.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = 'PAYE' AND id_tranche = ?", {sixieme[0]}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM recu WHERE mat_eleve = 'PAYE'"), 1);
    // The others lose their cancelled receipts, lines, payments and reductions
    // and receive the new level's schedule.
    for (const QString& mat : QStringList{"ANNULE", "RIEN"}) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ? AND id_tranche = ?", {mat, sixieme[0]}), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ? AND id_tranche IN (?, ?)",
                        {mat, cinquieme[0], cinquieme[1]}), 2);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM recu WHERE mat_eleve = 'ANNULE'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM recu_frais WHERE numero_recu = '00002/12'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM versement WHERE numero_recu = '00002/12'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM reduction_frais WHERE mat_eleve = 'ANNULE'"), 0);
}

class MarkPlaceholdersTest : public UnitFraisEleveTest {
protected:
    // Class 6A with two tests of MATH sequence 1; classmate A1 has his marks,
    // sequence marks in two subjects, averages for two sequences, a term and
    // the year.
    void SetUp() override
    {
        UnitFraisEleveTest::SetUp();
        const int config = year("INSERT INTO config_nb_devoir_seq (classe, matiere, sequence) VALUES ('6A', 'MATH', '1')")
                               .lastInsertId.toInt();
        testA = year("INSERT INTO proportion_devoirs (idconfig, intitule) VALUES (?, 'D1')", {config}).lastInsertId.toInt();
        testB = year("INSERT INTO proportion_devoirs (idconfig, intitule) VALUES (?, 'D2')", {config}).lastInsertId.toInt();
        addStudent({"A1", "AWA", "Marie"});
        addStudent({"A2", "ABA", "Luc"});
        year("INSERT INTO note (eleve, note, id_proportion, proportion) VALUES ('A1', 12, ?, 50), ('A1', 14, ?, 50)",
             {testA, testB});
        year("INSERT INTO notes_sequentielles (matiere, eleve, sequence, note, dispense, valide) VALUES "
             "('MATH', 'A1', '1', 13, '0', '1'), ('FRANCAIS', 'A1', '1', 11, '0', '0'), "
             "('MATH', 'A2', '1', 10, '0', '0')");  // classmates disagree on valide
        year("INSERT INTO moyenne_seq (eleve, moyenne, classe, sequence) VALUES ('A1', 12, '6A', '1'), "
             "('A1', 11, '6A', '2')");
        year("INSERT INTO moyenne_trim (eleve, moyenne, classe, trimestre) VALUES ('A1', 12, '6A', '1')");
        year("INSERT INTO moyenne_an (eleve, moyenne, classe) VALUES ('A1', 12, '6A')");
        addStudent({"NEW", "NOUVEAU", "Paul"});
    }

    // Binds NEW as the only parameter, so each query needs exactly one placeholder for the
    // student; only the first column of each row is kept.
    QStringList rowsOf(const QString& sql)
    {
        // Values as the server writes them, joined by "|".
        const SqlResult result = year(sql, {"NEW"});
        QStringList rows;
        for (const QSqlRecord& record : result.rows)
            rows.append(record.value(0).toString());
        return rows;
    }

    int testA = 0;
    int testB = 0;
};

TEST_F(MarkPlaceholdersTest, ANewStudentGetsTheRowsHisClassmatesHave)
{
    InitialiserNotesEleve("NEW");
    // Each test's mark arrives as 0 with proportion 0, whatever A1 has.
    EXPECT_EQ(rowsOf("SELECT CONCAT_WS('|', note, id_proportion, proportion) FROM note WHERE eleve = ? ORDER BY id_proportion"),
              QStringList({QStringLiteral("0.00|%1|0.00").arg(testA), QStringLiteral("0.00|%1|0.00").arg(testB)}));
    // The copies get note 0 and dispense 1; where classmates disagree, as A1's 1 and A2's 0 do for
    // MATH, the copy gets valide 1.
    EXPECT_EQ(rowsOf("SELECT CONCAT_WS('|', matiere, sequence, note, dispense, valide) FROM notes_sequentielles WHERE eleve = ? "
                     "ORDER BY matiere"),
              QStringList({"FRANCAIS|1|0.00|1|0", "MATH|1|0.00|1|1"}));
    // Averages get -1.00 and classe 0 and keep each row's sequence or term.
    EXPECT_EQ(rowsOf("SELECT CONCAT_WS('|', moyenne, classe, sequence) FROM moyenne_seq WHERE eleve = ? ORDER BY sequence"),
              QStringList({"-1.00|0|1", "-1.00|0|2"}));
    EXPECT_EQ(rowsOf("SELECT CONCAT_WS('|', moyenne, classe, trimestre) FROM moyenne_trim WHERE eleve = ?"), QStringList({"-1.00|0|1"}));
    EXPECT_EQ(rowsOf("SELECT CONCAT_WS('|', moyenne, classe) FROM moyenne_an WHERE eleve = ?"), QStringList({"-1.00|0"}));
}

TEST_F(MarkPlaceholdersTest, RunningAgainAddsOnlyWhatIsMissingAndNeverASecondYearlyAverage)
{
    // He already has test D1 and the FRANCAIS mark: he gets D2 and MATH only.
    year("INSERT INTO note (eleve, note, id_proportion) VALUES ('NEW', 9, ?)", {testA});
    year("INSERT INTO notes_sequentielles (matiere, eleve, sequence) VALUES ('FRANCAIS', 'NEW', '1')");
    InitialiserNotesEleve("NEW");
    EXPECT_EQ(rowsOf("SELECT id_proportion FROM note WHERE eleve = ? AND note = 0"),
              QStringList({QString::number(testB)}));
    EXPECT_EQ(rowsOf("SELECT matiere FROM notes_sequentielles WHERE eleve = ? AND dispense = '1'"),
              QStringList({"MATH"}));

    // A new test makes the routine go through every table again.
    const int config = year("INSERT INTO config_nb_devoir_seq (classe, matiere, sequence) VALUES ('6A', 'MATH', '2')")
                           .lastInsertId.toInt();
    const int testC = year("INSERT INTO proportion_devoirs (idconfig, intitule) VALUES (?, 'D3')", {config})
                          .lastInsertId.toInt();
    year("INSERT INTO note (eleve, note, id_proportion) VALUES ('A1', 15, ?)", {testC});
    year("INSERT INTO notes_sequentielles (matiere, eleve, sequence) VALUES ('MATH', 'A1', '2')");
    // The first run fills D3 and MATH sequence 2, and the second finds nothing missing; the
    // averages still hold one row per sequence, term and year.
    InitialiserNotesEleve("NEW");
    InitialiserNotesEleve("NEW");
    // D1, D2 and D3 in note; FRANCAIS 1, MATH 1 and MATH 2 in notes_sequentielles.
    EXPECT_EQ(count("SELECT COUNT(*) FROM note WHERE eleve = 'NEW'"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes_sequentielles WHERE eleve = 'NEW'"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM moyenne_seq WHERE eleve = 'NEW'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM moyenne_trim WHERE eleve = 'NEW'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM moyenne_an WHERE eleve = 'NEW'"), 1);
}

TEST_F(MarkPlaceholdersTest, NothingIsCopiedWithoutTestMarksToCopy)
{
    // Every test mark present: nothing else is looked at.
    year("INSERT INTO note (eleve, note, id_proportion) VALUES ('NEW', 9, ?), ('NEW', 9, ?)", {testA, testB});
    InitialiserNotesEleve("NEW");
    // Classmates' sequence marks and averages are not copied when no test mark is missing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes_sequentielles WHERE eleve = 'NEW'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM moyenne_an WHERE eleve = 'NEW'"), 0);

    // A class where nobody has a mark.
    addStudent({"B5", "BIYA", "Jean", "5A"});
    // Nobody in 5A has marks, so there is nothing to copy.
    InitialiserNotesEleve("B5");
    EXPECT_EQ(count("SELECT COUNT(*) FROM note WHERE eleve = 'B5'"), 0);
}

} // namespace
