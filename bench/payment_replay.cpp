// One cashier's save against the bare replay of its own statements: each
// payment is saved as the payment form saves it (RecordPaymentInTransaction),
// its statements captured as they are sent; then those same statements, with
// their values written into the text and the receipt number moved on to the
// next one, are replayed as plain text on the same connection, between a
// START TRANSACTION and a COMMIT. The difference is what the program adds
// around the server's own work: statement preparation, binding, reading the
// results, computing the allocation.
//
//   bench_payment_replay [--runs 200] [--seed 1] [--year 2000/2001]
//                        [--school-students 3000] [--schema PATH/db/year.sql]
//
// The server is the one the tests use (ORVANE_DB_* settings); the year is
// rebuilt from the schema and the generated year loaded, then left as it is.
#include "BenchDatabase.h"
#include "BenchOptions.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCFrais.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace payment_replay {

const QString cashier = QStringLiteral("caisse1");

// A statement as the program sent it.
struct SentStatement {
    QString sql;
    QVariantList values;
    QVariantMap named;
};

// A value as a literal of the connection's own dialect.
QString literal(const QSqlDriver* driver, const QVariant& value)
{
    QSqlField field(QStringLiteral("v"), value.metaType());
    field.setValue(value);
    return driver->formatValue(field);
}

// The statement's text with its values written in, the receipt number moved
// from one to the other wherever it stands.
QString plainText(const QSqlDriver* driver, const SentStatement& sent, const QString& from, const QString& to)
{
    const auto renumbered = [&](QVariant value) {
        if (value.typeId() == QMetaType::QString && value.toString().contains(from))
            value = value.toString().replace(from, to);
        return literal(driver, value);
    };
    static const QRegularExpression marker(QStringLiteral(R"(\?|:([A-Za-z_]+))"));
    QString text;
    qsizetype last = 0;
    int position = 0;
    for (const QRegularExpressionMatch& match : marker.globalMatch(sent.sql)) {
        text += sent.sql.mid(last, match.capturedStart() - last);
        text += match.captured(1).isEmpty() ? renumbered(sent.values.value(position++))
                                             : renumbered(sent.named.value(match.captured(1)));
        last = match.capturedEnd();
    }
    return text + sent.sql.mid(last);
}

void runPlain(QSqlDatabase& db, const QString& text)
{
    QSqlQuery query(db);
    if (!query.exec(text))
        throw AppError(QStringLiteral("Rejeu refusé : ") + query.lastError().text() + QStringLiteral("\n") + text);
    while (query.next()) {
    }
}

QString nextNumber(const QString& numero)
{
    return QStringLiteral("%1/%2").arg(numero.left(5).toInt() + 1, 5, 10, QLatin1Char('0')).arg(numero.mid(6));
}

double medianMs(QList<qint64> micros)
{
    std::sort(micros.begin(), micros.end());
    return micros.isEmpty() ? 0 : double(micros[micros.size() / 2]) / 1000.0;
}

double bestMs(const QList<qint64>& micros)
{
    return micros.isEmpty() ? 0 : double(*std::min_element(micros.cbegin(), micros.cend())) / 1000.0;
}

int run(const QStringList& arguments)
{
    const Bench::Options options = Bench::ParseOptions(arguments, QStringLiteral("2000/2001"), 200);
    TKVDataModule module;
    const qint64 loadMs = Bench::OpenGeneratedYear(module, options.dataset, options.schema);
    const SqlRunner year = module.Year();
    Bench::AddCashier(year, cashier);
    const QStringList students = Bench::StudentsWhoOweMost(options.runs);

    QSqlDatabase db = QSqlDatabase::database(TKVDataModule::KVSQLConnection);
    QList<qint64> saves;
    QList<qint64> replays;
    qsizetype statements = 0;
    for (int r = 0; r < options.runs; ++r) {
        PaymentRequest request;
        request.annee = options.dataset.year;
        request.matricule = students.value(r % students.size());
        request.login = cashier;
        // As the payment form lists them: the fees he takes that the cashier may collect.
        request.listeIdFrais = TCFrais::ListeFraisToListeStringId(TCFrais::GetFraisToPay(cashier, request.matricule));
        request.montant = 50;
        request.feesShown = FeesAsShown::Read(request.matricule, ParseFeeIdList(request.listeIdFrais));

        QList<SentStatement> sent;
        SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList& values, const QVariantMap& named) {
            sent.append({sql, values, named});
        });
        QElapsedTimer timer;
        timer.start();
        const PaymentReceipt receipt = RecordPaymentInTransaction(request);
        const qint64 saveMicros = timer.nsecsElapsed() / 1000;
        SqlRunner::SetStatementObserver({});
        if (receipt.outcome != PaymentReceipt::Outcome::Recorded || receipt.retries > 0)
            continue;

        QStringList texts{QStringLiteral("START TRANSACTION")};
        bool committedByCall = false;
        for (SentStatement statement : sent) {
            // The numbering names the journal row the save wrote (the replay
            // wrote one of its own just before) and gives back its sequence
            // (into a variable, in plain text).
            if (statement.sql.startsWith(QStringLiteral("CALL numeroter_recu")) && statement.values.size() > 2) {
                statement.sql.replace(QStringLiteral("?, ?)"), QStringLiteral("LAST_INSERT_ID(), @sequence)"));
                statement.values.resize(statement.values.size() - 2);
            }
            // The call that ends a payment writes its journal row itself and commits.
            if (Bench::EndsPayment(statement.sql)) {
                statement.sql.replace(QStringLiteral("?)"), QStringLiteral("@sequence)"));
                statement.values.removeLast();
                committedByCall = true;
            }
            texts.append(plainText(db.driver(), statement, receipt.numero, nextNumber(receipt.numero)));
        }
        if (!committedByCall)
            texts.append(QStringLiteral("COMMIT"));
        timer.restart();
        for (const QString& text : texts)
            runPlain(db, text);
        replays.append(timer.nsecsElapsed() / 1000);
        saves.append(saveMicros);
        statements = sent.size();
    }

    std::printf("generated year %s: %d students, loaded in %.2f s\n", qPrintable(options.dataset.year),
                options.dataset.students, double(loadMs) / 1000.0);
    std::printf("server: %s\n", qPrintable(Bench::FlushLogAtTrxCommit()));
    std::printf("one cashier, %lld saves, %lld statements each (%lld round trips with the start and the commit)\n",
                static_cast<long long>(saves.size()), static_cast<long long>(statements),
                static_cast<long long>(statements) + 2);
    std::printf("save:   median %.3f ms, best %.3f ms\n", medianMs(saves), bestMs(saves));
    std::printf("replay: median %.3f ms, best %.3f ms\n", medianMs(replays), bestMs(replays));
    std::printf("save / replay (medians): %.2f\n", medianMs(replays) > 0 ? medianMs(saves) / medianMs(replays) : 0.0);
    return 0;
}

} // namespace payment_replay

int main(int argc, char* argv[])
{
    using namespace payment_replay;
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 2;
    }
}
