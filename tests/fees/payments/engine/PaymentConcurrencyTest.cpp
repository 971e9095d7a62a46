/*
 * Runs several cashiers at once as separate processes of this same test binary and checks that
 * concurrent saves and cancellations stay consistent. runCashiers grants each login its rights and
 * fees, then starts the disabled CashierProcess test in one child per plan. It passes the login,
 * fees, plan and a shared start time through the environment. Each child connects on its own,
 * waits for that moment, runs its steps through runStep and prints one tagged line per step. The
 * cases then compare those lines with the receipts, the standing, the journal and
 * PaymentLedgerAudit.
 */
#include "data/KVDataModuleU.h"
#include "data/writes/SaveCall.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/PaymentFixture.h"
#include "fees/payments/engine/PaymentLedgerAudit.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "support/ChildTestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <iostream>

namespace {

// Environment of a cashier process: its login, the fees it collects, the
// moment all cashiers start, and its plan ("PAY E001 2500;CANCEL 00001/12").
const char* const loginVariable = "ORVANE_CASHIER_LOGIN";
const char* const feesVariable = "ORVANE_CASHIER_FEES";
// Milliseconds since the epoch, written by runCashiers and compared with currentMSecsSinceEpoch in
// the child.
const char* const startVariable = "ORVANE_CASHIER_START";
const char* const planVariable = "ORVANE_CASHIER_PLAN";
// Marks a step's result in a child's output, so runCashiers can pick those lines out of the test
// framework's own output.
const QString concurrencyTag = QStringLiteral("CASHIER ");

// Runs one step of a plan in a save of its own; what happened, as one line.
QString runStep(const QStringList& step, const QString& login)
{
    try {
        QString outcome;
        // Steps are split on spaces: "PAY mat amount" records a payment, and any other first word
        // is handled as "CANCEL numero".
        if (step.value(0) == "PAY") {
            PaymentRequest request;
            request.annee = DatabaseTest::Year;
            request.matricule = step.value(1);
            request.login = login;
            request.listeIdFrais = qEnvironmentVariable(feesVariable);
            request.montant = step.value(2).toDouble();
            request.feesShown = FeesAsShown::Read(request.matricule, ParseFeeIdList(request.listeIdFrais));
            // As the cashier's form saves it.
            const PaymentReceipt receipt = RecordPaymentInTransaction(request);
            // The amount is echoed from the plan so that the parent can add up what was saved.
            outcome = receipt.numero.isEmpty() ? "NOTHING" : "SAVED " + receipt.numero + " " + step.value(2);
        } else {
            SaveCall(Write::ReceiptCancellation, login).Run(
                [&](GuardedWrite& door) { CancelPayment(door, step.value(1), login); });
            outcome = "CANCELLED " + step.value(1);
        }
        return outcome;
    } catch (const AppError& error) {
        // A CRLF inside a message would split one result over two lines; spaces keep each step on
        // a single tagged line.
        return "REFUSED " + QString(error.message()).replace("\r\n", " ");
    }
}

// One cashier's workstation, run in a process of its own (the cases below
// start several at once), with its own connections to the server.
TEST(CashierProcess, DISABLED_RunsItsPlan)
{
    // Run normally, this test has no plan and skips; only runCashiers sets the plan and enables
    // disabled tests.
    if (qEnvironmentVariableIsEmpty(planVariable))
        GTEST_SKIP() << "started by the concurrency cases only";
    TKVDataModule module;
    KVDataModule = &module;
    DatabaseTest::Connect(module);
    SqlRunner::EnsureOpen(TKVDataModule::KVSQLConnection);
    const qint64 start = qEnvironmentVariable(startVariable).toLongLong();
    // Polling every millisecond until the shared start lets all children begin their steps at
    // about the same moment.
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(1);
    for (const QString& step : qEnvironmentVariable(planVariable).split(';'))
        std::cout << (concurrencyTag + runStep(step.split(' '), qEnvironmentVariable(loginVariable)))
                         .toStdString()
                  << std::endl;
    // The module is a local, so clearing the global keeps it from pointing at a destroyed object.
    KVDataModule = nullptr;
}

class PaymentConcurrencyTest : public PaymentFixture {
protected:
    // Every cashier but the fixture's own gets the rights and the fees his saves check.
    void allowToCollect(const QString& login, const QString& fees)
    {
        if (login == Cashier)
            return;
        grantRights(login, {SessionRights::Payment, SessionRights::Cancellation});
        // INSERT IGNORE lets a fee that is already granted to this login pass without an error.
        for (const QString& fee : fees.split(',', Qt::SkipEmptyParts))
            year("INSERT IGNORE INTO auth_frais (id_frais, login_utilisateur) VALUES (?, ?)", {fee.trimmed().toInt(), login});
    }

    // Starts one process per plan, all released at the same moment, and
    // returns every line they reported.
    QStringList runCashiers(const QList<QStringList>& plans, const QString& fees)
    {
        // Three seconds ahead leaves time for every child to start and connect before any of them
        // is released.
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 3000;
        QList<QProcess*> cashiers;
        for (int i = 0; i < plans.size(); ++i) {
            const QString login = QString("caisse%1").arg(i + 1);
            allowToCollect(login, fees);
            auto* process = new QProcess;
            QProcessEnvironment environment = ChildTestEnvironment();
            environment.insert(loginVariable, login);
            environment.insert(feesVariable, fees);
            environment.insert(startVariable, QString::number(start));
            environment.insert(planVariable, plans[i].join(';'));
            process->setProcessEnvironment(environment);
            process->start(QCoreApplication::applicationFilePath(),
                           {"--gtest_filter=CashierProcess.DISABLED_RunsItsPlan", "--gtest_also_run_disabled_tests"});
            cashiers.append(process);
        }
        QStringList lines;
        for (QProcess* process : cashiers) {
            // Children are waited for in launch order, up to three minutes each, so the lines
            // follow the processes and not the order the steps ran in.
            EXPECT_TRUE(process->waitForFinished(180000));
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
            for (const QString& line : QString::fromUtf8(process->readAllStandardOutput()).split('\n'))
                if (line.startsWith(concurrencyTag))
                    lines.append(line.mid(concurrencyTag.size()).trimmed());
            delete process;
        }
        return lines;
    }
    static QStringList linesStartingWith(const QStringList& lines, const QString& prefix)
    {
        QStringList found;
        for (const QString& line : lines)
            if (line.startsWith(prefix))
                found.append(line.mid(prefix.size()));
        return found;
    }
};

TEST_F(PaymentConcurrencyTest, CashiersSavingAtOnceNeverShareANumberNorOverfillAnInstalment)
{
    // Three students owing 30000 each; four cashiers ask 12 payments each of
    // them in turn, 2500 and 7000 alternately: far more than is owed, so late
    // payments meet amounts that no longer fit.
    const Fee fee = addFee("Pension", "30000", 1, {"10000", "20000"});
    const QStringList students{"E001", "E002", "E003"};
    for (const QString& mat : students) {
        addStudent(mat, "ELEVE " + mat);
        owe(mat, fee);
    }
    QList<QStringList> plans;
    for (int cashier = 0; cashier < 4; ++cashier) {
        QStringList plan;
        for (int i = 0; i < 12; ++i)
            plan.append("PAY " + students[(cashier + i) % 3] + (i % 2 ? " 7000" : " 2500"));
        plans.append(plan);
    }
    const QStringList lines = runCashiers(plans, ids({fee}));
    // 4 cashiers times 12 steps, and runStep returns exactly one line per step whatever happens.
    ASSERT_EQ(lines.size(), 48);

    const QStringList saved = linesStartingWith(lines, "SAVED ");
    QSet<QString> numbers;
    double savedAmount = 0;
    for (const QString& line : saved) {
        numbers.insert(line.section(' ', 0, 0));
        savedAmount += line.section(' ', 1, 1).toDouble();
    }
    // Two receipts sharing a number would collapse in the set and make it smaller than the list of
    // saved lines.
    EXPECT_EQ(numbers.size(), saved.size());
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("SAVED ") || line == "NOTHING"
                    || line == "REFUSED Le montant du versement doit être inférieur ou égale au reste à payer.")
            << line.toStdString();
    // The table must hold exactly the reported saves, so no refused or empty step may leave a
    // receipt behind.
    const SqlResult held = year("SELECT COUNT(*) AS n, SUM(montant_du_versement) AS total FROM recu");
    EXPECT_EQ(held.value("n").toInt(), saved.size());
    // The amounts are whole numbers, so their double sums are exact and an exact compare holds.
    EXPECT_DOUBLE_EQ(held.value("total").toDouble(), savedAmount);
    const QStringList problems = PaymentLedgerAudit::Run(Year, ids({fee}));
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

TEST_F(PaymentConcurrencyTest, TwoCashiersCancellingTheSameReceiptCancelItOnce)
{
    const Fee fee = addFee("Pension", "30000", 1, {"30000"});
    addStudent("E001", "ABENA");
    owe("E001", fee);
    pay(request("E001", 12000, ids({fee})));
    const QStringList lines = runCashiers({{"CANCEL 00001/12"}, {"CANCEL 00001/12"}}, ids({fee}));
    // Both cashiers target the same receipt. One cancels it, and the other finds it already
    // cancelled, so only one Annulation entry is journalled.
    EXPECT_EQ(linesStartingWith(lines, "CANCELLED ").size(), 1);
    EXPECT_EQ(linesStartingWith(lines, "REFUSED "), QStringList({"Ce versement a déjà été annulé."}));
    EXPECT_EQ(standing("E001"), "0|0");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal WHERE libelle LIKE 'Annulation%'").value("n").toInt(), 1);
}

} // namespace
