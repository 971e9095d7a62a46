/*
 * Tests JournalWriter::UpdateJournal on the journal table of the year database. An empty login
 * writes nothing. A row records the login, label, operation, domain and workstation, and is
 * stamped with the server clock cut to the minute. The row joins the caller's open transaction, so
 * it appears only after the commit. A refused row raises inside a transaction but is passed over
 * silently outside one, and a row whose reply is lost outside a transaction is written only once.
 */
#include "data/JournalWriter.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QRegularExpression>

namespace {

class JournalWriterTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
    }
    // year() reads on another connection, so it sees only committed rows.
    int rowCount() { return year("SELECT COUNT(*) AS n FROM journal").value("n").toInt(); }
};

TEST_F(JournalWriterTest, EmptyLoginWritesNothing)
{
    JournalWriter::UpdateJournal("", "Ajout de la banque: BICEC", "Ajout", "Gestion des elements de base");
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(JournalWriterTest, WritesOneRowStampedByTheServerClockToTheMinute)
{
    // Both bounds are cut to the minute, like the stamp. If before reads 10:41:58 and the row is
    // stamped 10:41:00, comparing against the raw time would wrongly fail.
    const QDateTime before = central("SELECT NOW() AS t").value("t").toDateTime();
    JournalWriter::UpdateJournal("admin", "Suppression de l'élève : 12K001", "Suppression",
                                 "Gestion des eleves");
    const QDateTime after = central("SELECT NOW() AS t").value("t").toDateTime();

    const SqlResult rows = year("SELECT utilisateur, libelle, poste, operation, domaine, `date`, heure FROM journal");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text(0, "utilisateur"), "admin");
    EXPECT_EQ(rows.text(0, "libelle"), "Suppression de l'élève : 12K001");
    EXPECT_EQ(rows.text(0, "operation"), "Suppression");
    EXPECT_EQ(rows.text(0, "domaine"), "Gestion des eleves");

    const QString poste = rows.text(0, "poste");
    EXPECT_EQ(poste, JournalWriter::Workstation());
    // The workstation text must end with a dash followed by four dot-separated groups of one to
    // three digits.
    EXPECT_TRUE(QRegularExpression("^.*-(\\d{1,3}\\.){3}\\d{1,3}$").match(poste).hasMatch()) << poste.toStdString();

    // Date and time sit in separate columns and are joined here to compare with the bounds.
    const QDateTime stamp(rows.value(0, "date").toDate(), rows.value(0, "heure").toTime());
    EXPECT_EQ(stamp.time().second(), 0);
    const auto minute = [](const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())); };
    EXPECT_GE(stamp, minute(before));
    EXPECT_LE(stamp, minute(after));
}

TEST_F(JournalWriterTest, RowFollowsTheCallersTransaction)
{
    dataModule->StartTransaction();
    JournalWriter::UpdateJournal("admin", "annulé", "Ajout", "Gestion des eleves");
    dataModule->RollbackTransaction();
    EXPECT_EQ(rowCount(), 0);

    dataModule->StartTransaction();
    JournalWriter::UpdateJournal("admin", "gardé", "Ajout", "Gestion des eleves");
    EXPECT_EQ(rowCount(), 0);  // not visible before the commit
    dataModule->CommitTransaction();
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(JournalWriterTest, AFailedRowFailsTheWorkOfItsTransactionAndIsIgnoredOutsideOne)
{
    // A login longer than the column refuses the row.
    const QString tooLong(40, QLatin1Char('x'));
    dataModule->StartTransaction();
    dataModule->Year().run("INSERT INTO langue (code, libelle) VALUES ('EN', 'Anglais')");
    EXPECT_THROW(JournalWriter::UpdateJournal(tooLong, "trop long", "Ajout", "Gestion des eleves"),
                 AppError);
    dataModule->RollbackTransaction();
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM langue").value("n").toInt(), 0);

    EXPECT_NO_THROW(JournalWriter::UpdateJournal(tooLong, "trop long", "Ajout", "Gestion des eleves"));
    EXPECT_EQ(rowCount(), 0);

    // Without a data module the server clock cannot be read: still no error.
    KVDataModule = nullptr;
    EXPECT_NO_THROW(JournalWriter::UpdateJournal("admin", "sans module", "Ajout", "Gestion des eleves"));
    KVDataModule = dataModule.get();
    EXPECT_EQ(rowCount(), 0);
}

} // namespace

namespace {

// The network fails after the row reached the server: the server wrote it,
// its reply was lost. Written again on a new session, it would be there twice.
TEST_F(JournalWriterTest, RowWhoseReplyIsLostOutsideATransactionIsWrittenOnce)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    // The relay drops the link once the INSERT reaches the server, so its reply never comes back.
    // UpdateJournal must still return without raising.
    relay->cutAfterStatement("INSERT INTO journal");
    JournalWriter::UpdateJournal("admin", "Connexion réussie", "Connexion", "Connexion");
    EXPECT_TRUE(relay->hasCut());
    // The count is taken once the server has settled and must be 1, not the 2 that rewriting the
    // row would give.
    EXPECT_EQ(settledCount("SELECT COUNT(*) FROM journal", 1), 1);

    // The next row goes through a new session.
    JournalWriter::UpdateJournal("admin", "Déconnexion", "Déconnexion", "Connexion");
    // Two rows means the second one went through a new session and the first was not repeated.
    EXPECT_EQ(rowCount(), 2);
}

} // namespace
