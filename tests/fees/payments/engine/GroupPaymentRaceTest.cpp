#include "fees/payments/PaymentFixture.h"
#include "data/writes/SaveCall.h"

#include "data/KVDataModuleU.h"
#include "fees/payments/engine/PaymentLedgerAudit.h"
#include "fees/payments/engine/VersementParGroupe.h"
#include "support/ChildTestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <iostream>
#include <memory>
#include <vector>

namespace {

// Another desk, in a process of its own with its own connection: it waits
// until the server shows a given number of transactions waiting for a lock,
// then either pays for one student as the payment form does, holding the
// payment open at its last call (his row locked, nothing numbered yet), or
// takes the numbering lock in a transaction of its own; it keeps it until the
// server shows a second given number of waiters, then goes on (the payment
// numbers and commits) or commits. Counting the waiters on the server, rather
// than sleeping, makes every interleaving below happen in the same order on
// every run.
const char* const payVariable = "ORVANE_RACE_PAY";              // "MAT AMOUNT FEES", no MAT: the numbering
const char* const waitBeforeVariable = "ORVANE_RACE_WAIT_BEFORE";
const char* const waitAfterVariable = "ORVANE_RACE_WAIT_AFTER";
const QString outputTag = QStringLiteral("RACE ");

void report(const QString& line)
{
    std::cout << (outputTag + line).toStdString() << std::endl;
}

int lockWaiters()
{
    // The server's transactions are the administration account's to read.
    return TestServer::instance()
        .exec(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT'"))
        .value("n")
        .toInt();
}

// False when the waiters never came. The server refreshes the table of
// transactions only when nobody read it for a tenth of a second, and up to two
// cashier processes poll it at once: each waits 300 ms between reads, so that
// one of the two gaps between their reads always exceeds that tenth. (At
// 150 ms each, two pollers half a period apart kept the table stale for ever.)
bool waitForLockWaiters(int count)
{
    const QDeadlineTimer deadline(60000);
    while (lockWaiters() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(300);
    }
    return true;
}

// The numbering lock, as the numbering takes it (the year's counter row,
// made when it is the year's first), held until the waiters show.
void holdNumbering(int waitersBeforeCommit)
{
    QSqlQuery query(QSqlDatabase::database(TKVDataModule::KVSQLConnection));
    ASSERT_TRUE(query.exec(QStringLiteral("START TRANSACTION")));
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO compteur_recu (id, dernier_numero) VALUES (1, 0) "
                                          "ON DUPLICATE KEY UPDATE dernier_numero = dernier_numero")));
    report("HELD");
    ASSERT_TRUE(waitForLockWaiters(waitersBeforeCommit));
    ASSERT_TRUE(query.exec(QStringLiteral("COMMIT")));
}

// The payment held at its last call, which numbers and commits it, until
// the waiters show.
void payHeldAtItsLastCall(const PaymentRequest& request, int waitersBeforeCommit)
{
    bool held = false;
    SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList&, const QVariantMap&) {
        if (held || !sql.startsWith(QStringLiteral("CALL enregistrer_paiement")))
            return;
        held = true;
        report("HELD");
        if (!waitForLockWaiters(waitersBeforeCommit))
            ADD_FAILURE() << "the waiters never came";
    });
    try {
        EXPECT_EQ(RecordPaymentInTransaction(request).outcome, PaymentReceipt::Outcome::Recorded);
    } catch (const AppError& error) {
        ADD_FAILURE() << error.message().toStdString();
    }
    SqlRunner::SetStatementObserver({});
    EXPECT_TRUE(held);
}

TEST(RacingCashierProcess, DISABLED_PaysAndHoldsItsTransaction)
{
    if (qEnvironmentVariableIsEmpty(payVariable))
        GTEST_SKIP() << "started by the group payment race cases only";
    TKVDataModule module;
    KVDataModule = &module;
    DatabaseTest::Connect(module);
    SqlRunner::EnsureOpen(TKVDataModule::KVSQLConnection);
    const QStringList pay = qEnvironmentVariable(payVariable).split(' ');
    ASSERT_TRUE(waitForLockWaiters(qEnvironmentVariableIntValue(waitBeforeVariable)));
    const int waitAfter = qEnvironmentVariableIntValue(waitAfterVariable);
    if (pay.value(0).isEmpty()) {
        holdNumbering(waitAfter);
    } else {
        PaymentRequest request;
        request.annee = DatabaseTest::Year;
        request.matricule = pay.value(0);
        request.montant = pay.value(1).toDouble();
        request.listeIdFrais = pay.value(2);
        request.login = QStringLiteral("caisse1");
        request.feesShown = FeesAsShown::Read(request.matricule, ParseFeeIdList(request.listeIdFrais));
        payHeldAtItsLastCall(request, waitAfter);
    }
    KVDataModule = nullptr;
}

struct RacingPayment {
    QString matricule;   // empty: the numbering lock held, nothing paid
    int amount;
    int waitBefore;   // lock waiters to see before paying
    int waitAfter;    // lock waiters to see before numbering and committing
};

struct RaceCase {
    const char* name;
    QList<RacingPayment> cashiers;   // started in this order, each first pays once the one before holds
    Cents groupAmount;
    GroupShareMode mode;
    QStringList receipts;            // "numero matricule amount", by number
};

// Group "FAMILLE" of ABENA (owes 60 000), BIYA (owes nothing) and CHOUA (owes
// 40 000 after a reduction). Nothing paid yet.
class GroupPaymentRaceTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        groupe = year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('FAMILLE')").lastInsertId.toInt();
        pension = addFee("Pension", "60000", 1, {"30000", "20000", "10000"});
        for (const char* nom : {"ABENA", "BIYA", "CHOUA"})
            addStudent(QStringLiteral("G-") + nom, nom);
        year("UPDATE eleve SET id_groupeeleve = ?", {groupe});
        owe("G-ABENA", pension);
        owe("G-BIYA", pension, {"0", "0", "0"});
        year("UPDATE eleve SET en_regle = '1' WHERE mat = 'G-BIYA'");
        owe("G-CHOUA", pension, {"30000", "10000", "0"});
    }

    std::unique_ptr<QProcess> startCashier(const RacingPayment& payment)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = ChildTestEnvironment();
        environment.insert(payVariable, QString("%1 %2 %3").arg(payment.matricule).arg(payment.amount).arg(pension.id));
        environment.insert(waitBeforeVariable, QString::number(payment.waitBefore));
        environment.insert(waitAfterVariable, QString::number(payment.waitAfter));
        process->setProcessEnvironment(environment);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=RacingCashierProcess.DISABLED_PaysAndHoldsItsTransaction",
                        "--gtest_also_run_disabled_tests"});
        return process;
    }

    // Reads the cashier's output until it holds its payment; what it said.
    static QString waitUntilHeld(QProcess& process)
    {
        QString output;
        const QDeadlineTimer deadline(60000);
        while (!output.contains(outputTag + "HELD") && !deadline.hasExpired()
               && process.state() != QProcess::NotRunning)
            if (process.waitForReadyRead(1000))
                output += QString::fromUtf8(process.readAllStandardOutput());
        return output;
    }

    GroupPaymentRequest groupRequest(Cents amount, GroupShareMode mode)
    {
        GroupPaymentRequest request;
        request.annee = Year;
        request.login = Cashier;
        request.members = LoadGroupMembers(groupe, Cashier).members;
        request.idGroupe = groupe;
        request.montant = amount;
        request.mode = mode;
        return request;
    }

    int groupe = 0;
    Fee pension;
};

TEST_F(GroupPaymentRaceTest, AGroupPaymentAndAnotherCashiersPaymentForOneOfItsStudentsNeverOverlap)
{
    const RaceCase cases[] = {
        // The other cashier holds ABENA (the first locked): the group waits,
        // then shares only what ABENA still owes after him.
        {"single first, on the first student",
         {{"G-ABENA", 50000, 0, 1}},
         3000000,
         GroupShareMode::SolderParOrdreAlphabetique,
         {"00001/12 G-ABENA 50000", "00002/12 G-ABENA 10000", "00003/12 G-CHOUA 20000"}},
        // He holds CHOUA: the group waits after locking ABENA and BIYA, and
        // shares 50 000 over 60 000 and the 10 000 CHOUA still owes.
        {"single first, on a later student",
         {{"G-CHOUA", 30000, 0, 1}},
         5000000,
         GroupShareMode::Proportionnel,
         {"00001/12 G-CHOUA 30000", "00002/12 G-ABENA 42857", "00003/12 G-CHOUA 7143"}},
        // Another desk holds the numbering; the group, every student locked,
        // waits for it; then ABENA's cashier comes and must wait for the whole
        // group, and reads what it left him.
        {"group first",
         {{"", 0, 0, 2}, {"G-ABENA", 30000, 1, 0}},
         2000000,
         GroupShareMode::SolderParOrdreAlphabetique,
         {"00001/12 G-ABENA 20000", "00002/12 G-ABENA 30000"}},
    };
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const GroupPaymentRequest request = groupRequest(c.groupAmount, c.mode);
        std::vector<std::unique_ptr<QProcess>> cashiers;
        for (const RacingPayment& payment : c.cashiers) {
            cashiers.push_back(startCashier(payment));
            if (payment.waitBefore == 0) {
                ASSERT_TRUE(waitUntilHeld(*cashiers.back()).contains(outputTag + "HELD"));
            }
        }
        const GroupPaymentResult result = RecordGroupPayment(request);
        for (const std::unique_ptr<QProcess>& cashier : cashiers) {
            ASSERT_TRUE(cashier->waitForFinished(60000));
            EXPECT_EQ(cashier->exitCode(), 0) << cashier->readAllStandardOutput().toStdString()
                                             << cashier->readAllStandardError().toStdString();
        }

        EXPECT_EQ(validReceipts(), c.receipts);
        Cents total = 0;
        for (const QString& line : c.receipts)
            total += ToCents(line.section(' ', 2).toDouble());
        EXPECT_EQ(ToCents(year("SELECT SUM(montant_du_versement) AS s FROM recu").value("s").toDouble()), total);
        EXPECT_EQ(ToCents(year("SELECT SUM(montant_verse) AS s FROM eleve").value("s").toDouble()), total);
        EXPECT_EQ(result.retries, 0);
        // Numbers without gap, each receipt's rows, each student's montant_verse
        // equal to his valid receipts and his standing.
        const QStringList problems = PaymentLedgerAudit::Run(Year);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    }
}

} // namespace
