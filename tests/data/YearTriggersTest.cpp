#include "data/YearTriggers.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "support/AdminScript.h"
#include "support/DatabaseTest.h"

#include <QFile>
#include <QScopeGuard>

namespace {

// A write that fires the triggers of recu.
const QString ReceiptWrite = QStringLiteral(
    "INSERT INTO recu (numero, mat_eleve, `date`, etat) VALUES ('00001/12', 'E1', '2012-01-10', 'V')");

class YearTriggersTest : public DatabaseTest {
protected:
    // The server's own file of recu's triggers.
    static QString receiptTriggersFile()
    {
        const QString dataDir = TestServer::instance().exec(QStringLiteral("SELECT @@datadir AS d")).text("d");
        return dataDir + QLatin1Char('/') + YearDatabase + QStringLiteral("/recu.TRG");
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }

    // Leaves in the server's cache the copy of recu that a killed statement
    // leaves on a cluster node: the text of its last trigger read only up to
    // the middle of a call, while the schema's text stays whole. The copy is
    // this fixture connection's, which opened it.
    void cacheReceiptTableWithHalfReadTriggers()
    {
        const QString path = receiptTriggersFile();
        const QByteArray whole = readFile(path);
        const qsizetype cut = whole.indexOf("CALL solde_recu(-1, OLD.numero, OLD.numero");
        const qsizetype end = whole.indexOf("END'", cut);
        ASSERT_TRUE(cut > 0 && end > cut);
        writeFile(path, whole.left(cut) + "CALL solde_recu(-1, OLD.numero'" + whole.mid(end + 4));
        const auto restore = qScopeGuard([&] { writeFile(path, whole); });
        TestServer::instance().exec(QStringLiteral("FLUSH TABLES ") + YearDatabase + QStringLiteral(".recu"));
        year(QStringLiteral("SELECT COUNT(*) AS n FROM recu"));
    }
};

// The copy keeps refusing writes after the schema's text is whole again; the
// program's reload, through its own account, closes it, and the same write
// then goes through on the same connection.
TEST_F(YearTriggersTest, AHalfReadCopyRefusesWritesUntilTheReloadClosesIt)
{
    cacheReceiptTableWithHalfReadTriggers();
    try {
        year(ReceiptWrite);
        FAIL() << "a write went through a copy whose triggers were read half";
    } catch (const AppError& error) {
        ASSERT_TRUE(ServerErrorText::IsTriggerLoadBroken(error)) << error.message().toStdString();
        ReloadYearTriggersAfter(error);
    }
    EXPECT_NO_THROW(year(ReceiptWrite));
    EXPECT_EQ(year(QStringLiteral("SELECT COUNT(*) AS n FROM recu")).text("n"), "1");
}

// A transaction that holds some of the year's tables and opens others later,
// as the node's replication applies another node's write set, is neither
// waited for nor broken by a reload meanwhile: the reload ends at once, and
// the transaction opens the next table and commits. Closing the tables by
// name would wait for it, and make it fail with a deadlock had the reload
// already closed the table it opens next.
TEST_F(YearTriggersTest, TheReloadNeitherWaitsForNorBreaksATransactionHoldingTheYearsTables)
{
    AdminSession applier;
    ASSERT_TRUE(applier.exec(QStringLiteral("START TRANSACTION")));
    ASSERT_TRUE(applier.exec(QStringLiteral("SELECT COUNT(*) FROM ") + YearDatabase
                             + QStringLiteral(".versement FOR UPDATE")));

    const SqlRunner yearOfTheProgram = KVDataModule->Year();
    const QString lockWait = yearOfTheProgram.run(QStringLiteral("SELECT @@SESSION.lock_wait_timeout AS s")).text("s");
    yearOfTheProgram.run(QStringLiteral("SET SESSION lock_wait_timeout = 1"));
    const auto restore = qScopeGuard([&] {
        yearOfTheProgram.run(QStringLiteral("SET SESSION lock_wait_timeout = ?"), {lockWait.toInt()});
    });
    {
        const WriteOutsideSave reload(yearOfTheProgram.connectionName(), OutsideSave::TriggerReload);
        EXPECT_NO_THROW(yearOfTheProgram.run(QStringLiteral("CALL recharger_declencheurs()")));
    }
    EXPECT_TRUE(applier.exec(QStringLiteral("INSERT INTO ") + YearDatabase
                             + QStringLiteral(".recu (numero, mat_eleve, `date`, etat) "
                                              "VALUES ('00001/12', 'E1', '2012-01-10', 'V')")));
    EXPECT_TRUE(applier.exec(QStringLiteral("COMMIT")));
    EXPECT_EQ(year(QStringLiteral("SELECT COUNT(*) AS n FROM recu")).text("n"), "1");
}

} // namespace
