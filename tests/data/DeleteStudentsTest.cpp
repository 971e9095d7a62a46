/*
 * Tests DeleteStudents against the year database, with one student's rows spread over many tables.
 * addStudent gives a student one row in each table of studentTables, plus two rows tied to his
 * receipt number. rowsOf adds up all of them, so a count of 0 or rowsPerStudent shows the whole
 * student went or stayed. The cases check several things: that listed students go together with
 * one journal row, and that the receipt counter moves past deleted numbers. They also check that a
 * valid receipt or a failing statement leaves every listed student in place, and that a deletion
 * whose COMMIT reply is lost is recognised by its mark when tried again.
 */
#include "data/SessionRights.h"
#include "data/writes/DeleteStudents.h"
#include "data/LostReplyOutcome.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"
#include "support/WriteFixtures.h"

namespace {

// Every table the deletion empties for a student, with its student column.
const QList<QPair<QString, QString>> studentTables = {
    {"sanction", "eleve"},         {"absenceelv", "eleve"},     {"moyenne_an", "eleve"},
    {"moyenne_trim", "eleve"},     {"moyenne_seq", "eleve"},    {"notes_sequentielles", "eleve"},
    {"note", "eleve"},             {"decision", "mat"},         {"derogation", "eleve"},
    {"eleve_examen", "mat_eleve"}, {"photos", "matricule"},     {"recu", "mat_eleve"},
    {"reduction_frais", "mat_eleve"}, {"tranche_eleve", "mat_eleve"}, {"eleve", "mat"},
    {"personne", "mat"},           {"sms", "mat_eleve"},
};

class DeleteStudentsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Every case deletes as "admin", and this gives that login the student-deletion right.
        grantRights("admin", {SessionRights::StudentDeletion});
    }

    void TearDown() override
    {
        // Dropped here as well because a failing assertion returns from the test before that
        // test's own DROP. Without this, the trigger would keep refusing deletions of E002 in
        // later cases. IF EXISTS makes it harmless when no trigger was made.
        year("DROP TRIGGER IF EXISTS refuse_deletion");
        DatabaseTest::TearDown();
    }

    // A student with a row in every table above (his receipt cancelled: a
    // valid one stops the deletion).
    void addStudent(const QString& mat)
    {
        // rowsOf rebuilds the same "R-" + mat number to find this receipt's recu_frais and
        // versement rows.
        const QString recu = "R-" + mat;
        year("INSERT INTO personne (mat, nom, typ) VALUES (?, 'NOM', 'élève')", {mat});
        year("INSERT INTO eleve (mat, idclasse) VALUES (?, '6A')", {mat});
        // These six tables need only the student column.
        for (const char* table : {"sanction", "absenceelv", "moyenne_an", "moyenne_trim", "moyenne_seq", "derogation"})
            year(QStringLiteral("INSERT INTO %1 (eleve) VALUES (?)").arg(table), {mat});
        year("INSERT INTO notes_sequentielles (matiere, eleve, sequence) VALUES ('MATH', ?, '1')", {mat});
        year("INSERT INTO note (eleve, id_proportion) VALUES (?, 1)", {mat});
        year("INSERT INTO decision (mat) VALUES (?)", {mat});
        year("INSERT INTO eleve_examen (mat_eleve) VALUES (?)", {mat});
        year("INSERT INTO photos (matricule) VALUES (?)", {mat});
        year("INSERT INTO tranche_eleve (mat_eleve, id_tranche) VALUES (?, 1)", {mat});
        year("INSERT INTO reduction_frais (id_frais, mat_eleve) VALUES (1, ?)", {mat});
        year("INSERT INTO recu (numero, mat_eleve, etat) VALUES (?, ?, 'A')", {recu, mat});
        // recu_frais and versement hold the receipt number, not the student, so they are reached
        // only through the receipt.
        year("INSERT INTO recu_frais (numero_recu, id_frais_niveau) VALUES (?, 1)", {recu});
        year("INSERT INTO versement (numero_recu, id_tranche_eleve) VALUES (?, 1)", {recu});
        year("INSERT INTO sms (mat_eleve) VALUES (?)", {mat});
    }

    // How many rows refer to the student, all tables of the deletion together.
    int rowsOf(const QString& mat)
    {
        int count = 0;
        // The table and column names are put into the text, while the matricule is bound as a
        // value. This is why "E'002" can be counted like any other.
        for (const auto& [table, column] : studentTables)
            count += year(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE %2 = ?").arg(table, column), {mat})
                         .value("n").toInt();
        // These two tables are counted by receipt number, since they have no student column.
        for (const char* table : {"recu_frais", "versement"})
            count += year(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE numero_recu = ?").arg(table),
                          {"R-" + mat})
                         .value("n").toInt();
        return count;
    }

    SqlResult journal() { return year("SELECT utilisateur, libelle, operation, domaine FROM journal"); }
};

// One row in each of the 17 tables of studentTables, plus one in recu_frais and one in versement,
// all made by addStudent.
constexpr int rowsPerStudent = 19;

TEST_F(DeleteStudentsTest, DeletesEveryRowOfTheListedStudentsAndJournalsThem)
{
    addStudent("E001");
    // A matricule with a quote must be deleted and journaled exactly as written.
    addStudent("E'002");
    addStudent("E003");
    ASSERT_EQ(rowsOf("E001"), rowsPerStudent);

    DeleteStudents("admin", WriteFixtures::StudentsAsListed({"E001", "E'002"}));

    EXPECT_EQ(rowsOf("E001"), 0);
    EXPECT_EQ(rowsOf("E'002"), 0);
    // Another student's receipts and rows stay.
    EXPECT_EQ(rowsOf("E003"), rowsPerStudent);
    EXPECT_FALSE(dataModule->InTransaction());

    const SqlResult rows = journal();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text(0, "utilisateur"), "admin");
    // The label lists the matricules in the order given, between brackets.
    EXPECT_EQ(rows.text(0, "libelle"), QStringLiteral("Suppression des élèves : [E001, E'002]"));
    EXPECT_EQ(rows.text(0, "operation"), "Suppression");
    EXPECT_EQ(rows.text(0, "domaine"), "Gestion des eleves");
}

TEST_F(DeleteStudentsTest, TheNumbersOfDeletedReceiptsAreNeverGivenAgain)
{
    addStudent("E001");
    // The counter is at 5, and the deleted receipts are numbered 00009/12 and 00004/12. The
    // counter ends at 9, the largest leading number among them, so 00009 is not handed out again.
    year("INSERT INTO recu (numero, mat_eleve, etat) VALUES ('00009/12', 'E001', 'A'), ('00004/12', 'E001', 'A')");
    year("INSERT INTO compteur_recu (id, dernier_numero) VALUES (1, 5)");
    DeleteStudents("admin", WriteFixtures::StudentsAsListed({"E001"}));
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").value("n").toInt(), 0);
    EXPECT_EQ(year("SELECT dernier_numero FROM compteur_recu").value("dernier_numero").toInt(), 9);
    // A counter already past them stays where it is.
    addStudent("E002");
    // The counter is at 20, above the deleted 00012, so the largest of the two is kept.
    year("UPDATE compteur_recu SET dernier_numero = 20");
    year("INSERT INTO recu (numero, mat_eleve, etat) VALUES ('00012/12', 'E002', 'A')");
    DeleteStudents("admin", WriteFixtures::StudentsAsListed({"E002"}));
    EXPECT_EQ(year("SELECT dernier_numero FROM compteur_recu").value("dernier_numero").toInt(), 20);
}

// A money record never vanishes with a student: one valid receipt among the
// list stops the whole deletion, named with its total; the others' rows stay.
TEST_F(DeleteStudentsTest, AStudentHoldingAValidReceiptStopsTheWholeDeletion)
{
    addStudent("E001");
    addStudent("E002");
    // E002 holds two valid receipts, for 12000 and 500.50, and these make the 12 500,50 in the
    // message. The cancelled 00002/28 appears neither in the count nor in the list. E001 comes
    // first in the list and holds nothing, yet stays too.
    year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, etat) VALUES "
         "('00001/28', 'E002', 12000, 'V'), ('00003/28', 'E002', 500.50, 'V'), ('00002/28', 'E002', 9000, 'A')");
    try {
        DeleteStudents("admin", WriteFixtures::StudentsAsListed({"E001", "E002"}));
        FAIL() << "the deletion should be refused";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral(
                                   "Impossible de supprimer l'élève E002 : il détient 2 reçus valides (N° 00001/28, "
                                   "00003/28), pour un total de 12 500,50.\r\nAnnulez d'abord ces reçus (Scolarité > "
                                   "Versement > Consulter) ou suspendez l'élève."));
    }
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(rowsOf("E001"), rowsPerStudent);
    // The three receipts added above each count once in recu, on top of addStudent's rows.
    EXPECT_EQ(rowsOf("E002"), rowsPerStudent + 3);
    EXPECT_EQ(journal().size(), 0);

    // Once they are cancelled, he goes as any other.
    year("UPDATE recu SET etat = 'A'");
    // All of E002's receipts are now cancelled, so the same list goes through.
    DeleteStudents("admin", WriteFixtures::StudentsAsListed({"E001", "E002"}));
    EXPECT_EQ(rowsOf("E002"), 0);
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").value("n").toInt(), 0);
}

TEST_F(DeleteStudentsTest, EmptyListStillJournalsAnEmptyDeletion)
{
    addStudent("E001");
    // Nothing is deleted, but the journal row is still written with an empty list.
    DeleteStudents("admin", WriteFixtures::StudentsAsListed({}));
    EXPECT_EQ(rowsOf("E001"), rowsPerStudent);
    ASSERT_EQ(journal().size(), 1);
    EXPECT_EQ(journal().text(0, "libelle"), QStringLiteral("Suppression des élèves : []"));
}

TEST_F(DeleteStudentsTest, AFailureOnTheSecondStudentLeavesBothInPlace)
{
    addStudent("E001");
    addStudent("E002");
    // The trigger makes the deletion of E002's personne row fail with SQLSTATE 45000. Any of
    // E001's rows already deleted within the same transaction must then be rolled back.
    year("CREATE TRIGGER refuse_deletion BEFORE DELETE ON personne FOR EACH ROW "
         "BEGIN IF OLD.mat = 'E002' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'suppression refusee'; "
         "END IF; END");
    try {
        DeleteStudents("admin", WriteFixtures::StudentsAsListed({"E001", "E002"}));
        FAIL() << "the deletion should fail";
    } catch (const AppError& e) {
        // The server's MESSAGE_TEXT follows the fixed text after a CRLF.
        EXPECT_EQ(e.message(), QStringLiteral("Une erreur est survenue. Opération annulée.\r\nsuppression refusee"))
            << e.message().toStdString();
    }
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(rowsOf("E001"), rowsPerStudent);
    EXPECT_EQ(rowsOf("E002"), rowsPerStudent);
    EXPECT_EQ(journal().size(), 0);
    year("DROP TRIGGER refuse_deletion");
}

// The COMMIT's reply lost and the server out of reach: the students may be
// gone, which the message says, where to look, and never "annulée". Tried
// again once the server answers, the deletion is recognised as done.
TEST_F(DeleteStudentsTest, ADeletionTheServerMayHaveDoneIsNotToldCancelled)
{
    addStudent("E001");
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    // The relay forwards the COMMIT, drops the link before its reply and refuses new connections.
    // The program cannot ask the server what happened.
    relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
    // The same mark goes to both calls, which is what lets the retry find the earlier commit.
    const QString mark = LostReplyOutcome::NewMark();
    try {
        DeleteStudents("admin", WriteFixtures::StudentsAsListed({"E001"}), mark);
        FAIL() << "the outcome cannot be known";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("a peut-être été enregistrée")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Scolarité > Elève > Consulter")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("annulée")) << e.message().toStdString();
    }
    relay->acceptConnections();
    // The retry reports SavedBefore instead of deleting again. The journal still holds a single
    // row, so the first commit also wrote it and the retry added none.
    EXPECT_EQ(DeleteStudents("admin", WriteFixtures::StudentsAsListed({"E001"}), mark).how, MarkedSaveOutcome::How::SavedBefore);
    EXPECT_EQ(rowsOf("E001"), 0);
    EXPECT_EQ(journal().size(), 1);
}

} // namespace
