// Soak of the payment engine: several cashier workstations, each a process
// with its own connections, save payments of random amounts on one shared set
// of students at the same moment, with some cancellations; then the payment
// records are checked and the speed printed. Exits 1 when a check fails.
// Some operations are group payments: the first half of the students paid
// for are put into groups of --group-size, and about one operation in
// --group-every pays for a whole group through the group payment engine (one
// receipt per member, all or none), while other cashiers pay for its members
// one by one. With --group-cashiers N, only the first N cashiers pay for
// groups, and the others pay one by one: a group's long transaction against
// single payments on the other nodes.
//
//   bench_payment_soak [--cashiers 8] [--payments 200] [--students 40]
//                      [--cancel-every 10] [--settle-every 40] [--seed 1]
//                      [--group-every 8] [--group-size 4] [--group-cashiers 0]
//                      [--year 2003/2004] [--school-students 3000]
//                      [--schema PATH/db/year.sql] [--client mariadb]
//                      [--servers host:port,host:port,...]
//                      [--start-with PATH]
//
// The server is the one the tests use (ORVANE_DB_HOST, ORVANE_DB_PORT,
// ORVANE_DB_USER, ORVANE_DB_PASSWORD); the soak rebuilds its own year database
// (bd_2003_2004 by default) from the schema, loads the generated year of a
// large school (dataset/YearDatasetBuilder.h, from the same seed) and leaves
// it for inspection. The cashiers pay for the --students students of that
// year who owe the most, after the year's own receipts: its school year must
// be over by the server's clock, or the year's receipts would come after the
// cashiers' ones. With --servers, cashier N talks to the N-th server of the
// list (round robin), as the workstations of a school spread over the nodes of
// a cluster would; the year is built and checked through the first server.
// With --start-with, the soak runs beside another one (another build's, on
// the same server): once its year is built, its cashiers start and connect,
// then wait for PATH to hold the moment, in ms since the epoch, at which the
// other's cashiers start, and start then, so that both rates are counted
// over the same seconds of a shared machine rather than one soak's cashiers
// against the other's year being loaded. Each cashier tells how late it
// started: one that started late ends late, and the soak's time with it.
#include "BenchDatabase.h"
#include "ClusterNodes.h"
#include "dataset/DatasetOptions.h"
#include "dataset/YearDatasetBuilder.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolYear.h"
#include "data/entities/UniteCFrais.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/engine/PaymentLedgerAudit.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "fees/payments/engine/VersementParGroupe.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QUuid>
#include <QSqlDatabase>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

namespace payment_soak {

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

struct SoakOptions {
    int cashiers = 8;
    int payments = 200;      // payments each cashier saves
    int students = 40;       // students of the generated year the cashiers pay for
    int cancelEvery = 10;    // about one operation in this many is a cancellation (0: none)
    int settleEvery = 40;    // about one payment in this many pays all that is shown (0: none)
    int groupEvery = 8;      // about one operation in this many is a group payment (0: none)
    int groupSize = 4;       // students in each group
    int groupCashiers = 0;   // cashiers that pay for groups, the first ones (0: all)
    unsigned seed = 1;
    QString year = QStringLiteral("2003/2004");
    int schoolStudents = DatasetOptions().students;  // size of the generated year
    QString schema = QStringLiteral(ORVANE_SOURCE_DIR "/db/year.sql");
    QString client = QStringLiteral("mariadb");
    int worker = -1;         // >= 0 in a cashier process
    QStringList payFor;      // in a cashier process: the students' matricules
    qint64 startAt = 0;      // when the cashiers start, ms since the epoch
    QStringList servers;     // host:port of each server the cashiers spread over; empty: the tests' one
    QString startWith;       // a file that will hold when the cashiers start; empty: as soon as they can
};

// The generated year the soak runs on: its seed and year are the soak's.
DatasetOptions datasetOptions(const SoakOptions& options)
{
    DatasetOptions dataset;
    dataset.seed = options.seed;
    dataset.year = options.year;
    dataset.students = options.schoolStudents;
    return dataset;
}

SoakOptions parseOptions(const QStringList& arguments)
{
    SoakOptions options;
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& name = arguments[i];
        const QString& value = arguments[i + 1];
        if (name == "--cashiers") options.cashiers = value.toInt();
        else if (name == "--payments") options.payments = value.toInt();
        else if (name == "--students") options.students = value.toInt();
        else if (name == "--cancel-every") options.cancelEvery = value.toInt();
        else if (name == "--settle-every") options.settleEvery = value.toInt();
        else if (name == "--group-every") options.groupEvery = value.toInt();
        else if (name == "--group-size") options.groupSize = value.toInt();
        else if (name == "--group-cashiers") options.groupCashiers = value.toInt();
        else if (name == "--seed") options.seed = value.toUInt();
        else if (name == "--year") options.year = value;
        else if (name == "--school-students") options.schoolStudents = value.toInt();
        else if (name == "--pay-for") options.payFor = value.split(',');
        else if (name == "--schema") options.schema = value;
        else if (name == "--client") options.client = value;
        else if (name == "--worker") options.worker = value.toInt();
        else if (name == "--start-at") options.startAt = value.toLongLong();
        else if (name == "--servers") options.servers = value.split(',', Qt::SkipEmptyParts);
        else if (name == "--start-with") options.startWith = value;
        else throw AppError(QStringLiteral("Option inconnue : ") + name);
    }
    if (options.cashiers < 1 || options.payments < 1 || options.students < 1 || !IsSchoolYearCode(options.year)
        || options.students > options.schoolStudents || options.groupSize < 1 || options.groupEvery < 0
        || options.groupCashiers < 0)
        throw AppError(QStringLiteral("Options incorrectes."));
    for (const QString& server : options.servers) {
        if (server.split(':').size() != 2 || server.split(':').last().toInt() <= 0)
            throw AppError(QStringLiteral("Serveur incorrect (hôte:port attendu) : ") + server);
    }
    datasetOptions(options).check();
    return options;
}

QString cashierLogin(int index)
{
    return QStringLiteral("caisse%1").arg(index + 1);
}

// ---------------------------------------------------------------------------
// The soak's year: the generated school, its cashiers and the students paid for
// ---------------------------------------------------------------------------

// The cashiers' receipts are dated by the server's clock; the year's own
// must come before them, as a cancellation takes the latest receipt by date.
void checkYearIsOver(const QString& year)
{
    const QDate end(year.mid(5, 4).toInt(), 6, 30);
    if (GetServerDateTime().date() <= end)
        throw AppError(QStringLiteral("L'année %1 n'est pas terminée : choisissez une année passée (--year).").arg(year));
}

// The year's cashiers collect every fee; the soak's extra cashiers too.
void addCashiers(const SoakOptions& options)
{
    const SqlRunner year = KVDataModule->Year();
    for (int c = 0; c < options.cashiers; ++c)
        Bench::AddCashier(year, cashierLogin(c));
}

// The first half of the students paid for, in groups of --group-size (the
// generated year has none): the groups whose payments the cashiers save.
void addGroups(const SoakOptions& options, const QStringList& payFor)
{
    if (options.groupEvery == 0)
        return;
    const SqlRunner year = KVDataModule->Year();
    const WriteOutsideSave prepared(year.connectionName(), Bench::PreparedRows);
    const qsizetype grouped = payFor.size() / 2;
    for (qsizetype first = 0; first + options.groupSize <= grouped; first += options.groupSize) {
        year.run("INSERT INTO groupeeleve (nom_groupeeleve) VALUES (?)",
                 {QStringLiteral("Groupe %1").arg(first / options.groupSize + 1)});
        const QVariant id = year.run("SELECT LAST_INSERT_ID() AS id").value("id");
        for (qsizetype i = first; i < first + options.groupSize; ++i)
            year.run("UPDATE eleve SET id_groupeeleve = ? WHERE mat = ?", {id, payFor[i]});
    }
}

// The year is loaded, with its rows' own ids, through the first server only;
// on a cluster the other nodes apply it after the first has answered. A
// cashier who starts on a node still applying it would be given ids that the
// rows still arriving carry (a duplicate key, not a conflict to try again).
// A causal read on each node returns once that node has applied everything
// committed before it.
void waitForEveryServer(const SoakOptions& options)
{
    const QString connection = QStringLiteral("SoakServerSync");
    for (const QString& server : options.servers) {
        ConnectionSettings settings = Bench::ServerSettings(YearDatabaseName(options.year));
        settings.server = server.section(QLatin1Char(':'), 0, 0);
        settings.port = server.section(QLatin1Char(':'), 1, 1);
        ApplyConnectionSettings(connection, settings, ConnectionUse::Fixture);
        const SqlRunner node(connection);
        node.run(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
        node.run(QStringLiteral("SELECT COUNT(*) AS cashiers FROM auth_frais"));
    }
    QSqlDatabase::removeDatabase(connection);
}

// What the generated year held before the cashiers started.
struct YearBaseline {
    int receipts = 0;
    int cancelled = 0;
    Cents amount = 0;
    QString lastNumero;  // the cashiers' receipts are numbered after it
    QStringList cancelledNumeros;
};

QStringList cancelledReceipts()
{
    QStringList numeros;
    for (const QVariant& numero : KVDataModule->Year().run("SELECT numero FROM recu WHERE etat = 'A'").column("numero"))
        numeros.append(numero.toString());
    return numeros;
}

YearBaseline receiptTotals()
{
    const SqlResult held = KVDataModule->Year().run(
        "SELECT COUNT(*) AS receipts, COALESCE(SUM(etat = 'A'), 0) AS cancelled, "
        "COALESCE(SUM(montant_du_versement), 0) AS amount, COALESCE(MAX(numero), '') AS last FROM recu");
    return {held.value("receipts").toInt(), held.value("cancelled").toInt(), CentsOf(held.value("amount")),
            held.text("last"), {}};
}

// ---------------------------------------------------------------------------
// A cashier
// ---------------------------------------------------------------------------

const QStringList expectedCancelRefusals{
    QStringLiteral("Ce versement a déjà été annulé."),
    QStringLiteral("Veuillez annulez les versements effectués avant celui sélectionné."),
};

struct CashierCounts {
    int saved = 0;       // receipts, those of group payments included
    int groups = 0;      // group payments recorded
    int refused = 0;     // another cashier was quicker: the amount no longer fits
    int nothing = 0;     // nothing open any more among the fees
    int cancelled = 0;
    int cancelRefused = 0;
    int errors = 0;
    int retries = 0;     // tries given up on a conflict with another cashier (deadlock, lock wait, other node)
    int mostRetries = 0; // the most one save gave up before it went through
    Cents amount = 0;    // saved, in cents
};

// Where the saves' time goes: each statement from the moment it is sent to
// the next one (the last one's up to the end of the commit), how long the
// numbering lock was held, from the counter's statement to the commit's end,
// and the round trips of a save. Kept by the cashier and printed once at the
// end: a cashier that wrote as it went would fill its pipe and wait for the
// soak to read it.
struct StatementTimes {
    QMap<QString, QList<qint64>> statements;
    QList<qint64> lock;
    QList<qint64> trips;

    void print() const
    {
        for (auto it = statements.cbegin(); it != statements.cend(); ++it)
            std::printf("STMT\t%s\t%s\n", qPrintable(it.key()), qPrintable(joined(it.value())));
        std::printf("LOCK\t\t%s\n", qPrintable(joined(lock)));
        std::printf("TRIPS\t\t%s\n", qPrintable(joined(trips)));
    }

private:
    static QString joined(const QList<qint64>& values)
    {
        QStringList texts;
        for (qint64 value : values)
            texts.append(QString::number(value));
        return texts.join(QLatin1Char(' '));
    }
};

// Follows one save's statements as they are sent.
class StatementTrace {
public:
    explicit StatementTrace(const QElapsedTimer& timer) : m_timer(timer)
    {
        SqlRunner::SetStatementObserver([this](const QString& sql, const QVariantList&, const QVariantMap&) {
            m_sent.append({sql.simplified().left(48), m_timer.nsecsElapsed()});
        });
    }
    ~StatementTrace() { SqlRunner::SetStatementObserver({}); }

    void addTo(StatementTimes& times, qint64 end) const
    {
        for (qsizetype i = 0; i < m_sent.size(); ++i) {
            const qint64 next = i + 1 < m_sent.size() ? m_sent[i + 1].second : end;
            times.statements[m_sent[i].first].append((next - m_sent[i].second) / 1000);
            // The numbering lock is taken by the call of one of the
            // database's procedures, or by the counter's update where it has
            // none. The call that writes the whole payment writes the receipt
            // before it takes the lock: its time is then more than the lock's.
            if (Bench::EndsPayment(m_sent[i].first) || m_sent[i].first.startsWith(QStringLiteral("CALL numeroter_recu"))
                || m_sent[i].first.startsWith(QStringLiteral("UPDATE compteur_recu")))
                times.lock.append((end - m_sent[i].second) / 1000);
        }
        // With the start, and the commit unless the last call made it.
        const bool committedByCall = !m_sent.isEmpty() && Bench::EndsPayment(m_sent.last().first);
        times.trips.append(m_sent.size() + (committedByCall ? 1 : 2));
    }

private:
    const QElapsedTimer& m_timer;
    QList<QPair<QString, qint64>> m_sent;
};

class Cashier {
public:
    explicit Cashier(const SoakOptions& options) : m_options(options), m_login(cashierLogin(options.worker)),
        m_random(options.seed * 7919u + unsigned(options.worker))
    {
        for (const QVariant& id : KVDataModule->Year().run("SELECT id_groupeeleve FROM groupeeleve ORDER BY 1").column(
                 "id_groupeeleve"))
            m_groups.append(id.toInt());
        for (const QString& mat : options.payFor) {
            m_levels.insert(mat, KVDataModule->Year()
                                     .run("SELECT C.niv FROM eleve E INNER JOIN classe C ON C.code = E.idclasse "
                                          "WHERE E.mat = ?", {mat})
                                     .text("niv"));
            // As the payment form lists them: the fees he takes that the cashier may collect.
            m_fees.insert(mat, TCFrais::ListeFraisToListeStringId(TCFrais::GetFraisToPay(m_login, mat)));
        }
    }

    void run(qint64 startAt)
    {
        for (int attempts = 0; m_counts.saved < m_options.payments && attempts < 50 * m_options.payments;
             ++attempts) {
            const QString mat = m_options.payFor[pick(0, int(m_options.payFor.size()) - 1)];
            if (m_options.cancelEvery > 0 && pick(1, m_options.cancelEvery) == 1)
                cancelLatest(mat);
            else if (paysForGroups() && pick(1, m_options.groupEvery) == 1)
                payForGroup(m_groups[pick(0, int(m_groups.size()) - 1)]);
            else
                pay(mat);
        }
        const qint64 ended = QDateTime::currentMSecsSinceEpoch() - startAt;
        m_times.print();
        std::printf("ENDED %lld\n", static_cast<long long>(ended));
        std::printf("RESULT %d %d %d %d %d %d %lld %d %d %d\n", m_counts.saved, m_counts.refused, m_counts.nothing,
                    m_counts.cancelled, m_counts.cancelRefused, m_counts.errors, m_counts.amount, m_counts.retries,
                    m_counts.mostRetries, m_counts.groups);
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    bool paysForGroups() const
    {
        return !m_groups.isEmpty() && m_options.groupEvery > 0
               && (m_options.groupCashiers == 0 || m_options.worker < m_options.groupCashiers);
    }

    void countRetries(int retries)
    {
        m_counts.retries += retries;
        m_counts.mostRetries = std::max(m_counts.mostRetries, retries);
    }

    // What the payment form shows, read outside any transaction as it reads
    // it: his totals with the fees they stand on.
    PaymentEntryRules::ShownAccount shownAccount(const QString& mat)
    {
        return PaymentEntryRules::LoadShownAccount(m_levels.value(mat), mat, m_fees.value(mat));
    }

    // Mostly round amounts, some with cents, now and then all that is shown
    // (which may be more than the open instalments take); never more.
    Cents amountFor(Cents remaining)
    {
        if (m_options.settleEvery > 0 && pick(1, m_options.settleEvery) == 1)
            return remaining;
        const Cents cents = std::min<Cents>(remaining, Cents(pick(1, 6000)) * 100);
        if (pick(1, 5) == 1 || cents < 5000)
            return std::max<Cents>(1, cents - pick(0, 99));
        return cents - cents % 5000;
    }

    void pay(const QString& mat)
    {
        const PaymentEntryRules::ShownAccount shown = shownAccount(mat);
        const Cents remaining = shown.totals.resteAVerser();
        if (remaining <= 0)
            return;
        PaymentRequest request;
        request.annee = m_options.year;
        request.matricule = mat;
        request.login = m_login;
        request.listeIdFrais = m_fees.value(mat);
        request.montant = FromCents(amountFor(remaining));
        request.feesShown = shown.fees;
        QElapsedTimer timer;
        timer.start();
        StatementTrace trace(timer);
        // As the payment form saves: its own transaction, tried again on a conflict.
        try {
            const PaymentReceipt receipt = RecordPaymentInTransaction(request);
            countRetries(receipt.retries);
            if (receipt.outcome == PaymentReceipt::Outcome::Recorded) {
                ++m_counts.saved;
                m_counts.amount += ToCents(request.montant);
                const qint64 end = timer.nsecsElapsed();
                std::printf("SAVE %lld %s\n", end / 1000, qPrintable(receipt.numero));
                if (receipt.retries == 0)
                    trace.addTo(m_times, end);
            } else {
                ++m_counts.nothing;
            }
        } catch (const AppError& error) {
            if (error.message() == PaymentEntryRules::MontantTropEleve)
                ++m_counts.refused;
            else
                fail(QStringLiteral("versement de ") + mat, error);
        }
    }

    // As the group payment form saves: the members and their totals read
    // outside any transaction, an amount up to what they owe together, shared
    // in either mode; one receipt per member who gets a share, all or none.
    void payForGroup(int group)
    {
        GroupPaymentRequest request;
        request.annee = m_options.year;
        request.login = m_login;
        request.idGroupe = group;
        request.members = LoadGroupMembers(group, m_login).members;
        Cents owed = 0;
        for (const GroupMember& member : request.members)
            owed += std::max<Cents>(0, member.balance());
        if (owed <= 0)
            return;
        request.montant = amountFor(owed);
        request.mode = pick(0, 1) == 0 ? GroupShareMode::SolderParOrdreAlphabetique : GroupShareMode::Proportionnel;
        request.marque = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QElapsedTimer timer;
        timer.start();
        try {
            const GroupPaymentResult result = RecordGroupPayment(request);
            countRetries(result.retries);
            if (!result.payesAilleurs.isEmpty()) {
                ++m_counts.refused;
                return;
            }
            if (result.numeros.isEmpty()) {
                ++m_counts.nothing;
                return;
            }
            ++m_counts.groups;
            m_counts.saved += int(result.numeros.size());
            for (Cents recorded : result.recorded)
                m_counts.amount += recorded;
            std::printf("GROUP %lld %s\n", timer.nsecsElapsed() / 1000, qPrintable(result.numeros.join(',')));
        } catch (const AppError& error) {
            if (error.message() == PaymentEntryRules::MontantTropEleve)
                ++m_counts.refused;
            else
                fail(QStringLiteral("versement du groupe %1").arg(group), error);
        }
    }

    void cancelLatest(const QString& mat)
    {
        const QString numero = KVDataModule->Year()
                                   .run("SELECT numero FROM recu WHERE mat_eleve = ? AND etat = 'V' "
                                        "ORDER BY date desc, heure desc, numero desc LIMIT 1",
                                        {mat})
                                   .text("numero");
        if (numero.isEmpty())
            return;
        // As the list's cancellation: one that meets another cashier's work
        // is tried again whole, nothing of a failed try is kept, and one whose
        // reply was lost is looked for by its mark.
        try {
            countRetries(CancelPaymentInTransaction(numero, m_login).retries);
            ++m_counts.cancelled;
            std::printf("CANCEL %s\n", qPrintable(numero));
        } catch (const AppError& error) {
            if (expectedCancelRefusals.contains(error.message()))
                ++m_counts.cancelRefused;
            else
                fail(QStringLiteral("annulation du reçu ") + numero, error);
        }
    }

    // Named with the cashier, his server and his session there, so that a
    // fault met by one session only can be found in that node's log.
    void fail(const QString& operation, const AppError& error)
    {
        ++m_counts.errors;
        QString session;
        try {
            session = KVDataModule->Year().run(QStringLiteral("SELECT CONNECTION_ID() AS id")).text("id");
        } catch (const AppError&) {
            session = QStringLiteral("?");
        }
        std::printf("ERROR %s (%s, %s:%s, session %s) : %s\n", qPrintable(operation), qPrintable(m_login),
                    qPrintable(qEnvironmentVariable("ORVANE_DB_HOST")), qPrintable(qEnvironmentVariable("ORVANE_DB_PORT")),
                    qPrintable(session), qPrintable(QString(error.message()).replace("\r\n", " ")));
    }

    const SoakOptions& m_options;
    QString m_login;
    std::mt19937 m_random;
    QHash<QString, QString> m_fees;  // per student: the ids of the fees his form lists
    QMap<QString, QString> m_levels;  // each student's level, for the totals the form shows
    QList<int> m_groups;
    CashierCounts m_counts;
    StatementTimes m_times;
};

// The moment the other soak's cashiers start, once --start-with's file holds it.
qint64 startInFile(const QString& path)
{
    for (;;) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const qint64 startAt = file.readAll().trimmed().toLongLong();
            if (startAt > 0)
                return startAt;
        }
        QThread::msleep(10);
    }
}

int runCashier(const SoakOptions& options)
{
    TKVDataModule module;
    Bench::ConnectDataModule(module, options.year);
    Cashier cashier(options);
    // Connected and ready: a cashier that would start after the others
    // would end after them too, and the soak's time with it.
    const qint64 startAt = options.startWith.isEmpty() ? options.startAt : startInFile(options.startWith);
    while (QDateTime::currentMSecsSinceEpoch() < startAt)
        QThread::msleep(1);
    std::printf("STARTED %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch() - startAt));
    cashier.run(startAt);
    std::fflush(stdout);
    KVDataModule = nullptr;
    return 0;
}

// ---------------------------------------------------------------------------
// The soak: start the cashiers, gather what they report, check, print
// ---------------------------------------------------------------------------

struct SoakReport {
    CashierCounts total;
    QList<qint64> saveMicros;
    QList<qint64> groupMicros;              // one group payment, all its receipts
    QList<qint64> lockMicros;               // the numbering lock held, per save met no conflict
    QMap<QString, QList<qint64>> statementMicros;
    QList<qint64> roundTrips;
    QStringList errors;
    QStringList receipts;                   // the numbers of the receipts the cashiers saved
    QStringList cancellations;              // and of those they cancelled
    QList<int> savedPerCashier;
    QList<qint64> endedMs;                  // when each cashier ended, from the start
    qint64 latestStartMs = 0;               // the latest a cashier started, after the start
    qint64 wallMs = 0;
};

void addCashierOutput(const QString& output, SoakReport& report)
{
    for (const QString& line : output.split('\n')) {
        const QStringList columns = line.split('\t');
        if (columns.size() == 3) {
            QList<qint64>& into = columns[0] == "STMT"   ? report.statementMicros[columns[1]]
                                  : columns[0] == "LOCK" ? report.lockMicros
                                                         : report.roundTrips;
            for (const QString& value : columns[2].split(' ', Qt::SkipEmptyParts))
                into.append(value.toLongLong());
            continue;
        }
        const QStringList f = line.trimmed().split(' ');
        if (f.value(0) == "SAVE") {
            report.saveMicros.append(f.value(1).toLongLong());
            report.receipts.append(f.value(2));
        } else if (f.value(0) == "GROUP") {
            report.groupMicros.append(f.value(1).toLongLong());
            report.receipts.append(f.value(2).split(','));
        } else if (f.value(0) == "CANCEL") {
            report.cancellations.append(f.value(1));
        } else if (f.value(0) == "STARTED") {
            report.latestStartMs = std::max(report.latestStartMs, f.value(1).toLongLong());
        } else if (f.value(0) == "ENDED") {
            report.endedMs.append(f.value(1).toLongLong());
        } else if (f.value(0) == "ERROR") {
            report.errors.append(line.mid(6));
        } else if (f.value(0) == "RESULT" && f.size() == 11) {
            report.savedPerCashier.append(f[1].toInt());
            report.total.saved += f[1].toInt();
            report.total.refused += f[2].toInt();
            report.total.nothing += f[3].toInt();
            report.total.cancelled += f[4].toInt();
            report.total.cancelRefused += f[5].toInt();
            report.total.errors += f[6].toInt();
            report.total.amount += f[7].toLongLong();
            report.total.retries += f[8].toInt();
            report.total.mostRetries = std::max(report.total.mostRetries, f[9].toInt());
            report.total.groups += f[10].toInt();
        }
    }
}

SoakReport runCashiers(const SoakOptions& options, const QStringList& payFor)
{
    // Released together once every process has started and connected, or
    // with the other soak's cashiers (--start-with): each reads the moment
    // once it is ready.
    qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 2000 + 200 * options.cashiers;
    const QStringList start = options.startWith.isEmpty()
                                  ? QStringList{"--start-at", QString::number(startAt)}
                                  : QStringList{"--start-with", options.startWith};
    QList<QProcess*> processes;
    for (int c = 0; c < options.cashiers; ++c) {
        auto* process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!options.servers.isEmpty()) {
            const QStringList server = options.servers.at(c % options.servers.size()).split(':');
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ORVANE_DB_HOST"), server.first());
            environment.insert(QStringLiteral("ORVANE_DB_PORT"), server.last());
            process->setProcessEnvironment(environment);
        }
        process->start(QCoreApplication::applicationFilePath(),
                       QStringList{"--worker", QString::number(c)} + start + QStringList{"--payments",
                        QString::number(options.payments), "--students", QString::number(options.students),
                        "--cancel-every", QString::number(options.cancelEvery), "--settle-every",
                        QString::number(options.settleEvery), "--group-every", QString::number(options.groupEvery),
                        "--group-size", QString::number(options.groupSize), "--group-cashiers",
                        QString::number(options.groupCashiers), "--seed",
                        QString::number(options.seed), "--year", options.year, "--cashiers",
                        QString::number(options.cashiers), "--school-students",
                        QString::number(options.schoolStudents), "--pay-for", payFor.join(',')});
        processes.append(process);
    }
    if (!options.startWith.isEmpty()) {
        std::printf("waiting for the other soak's start in %s\n", qPrintable(options.startWith));
        std::fflush(stdout);
        startAt = startInFile(options.startWith);
    }
    SoakReport report;
    for (QProcess* process : processes) {
        if (!process->waitForFinished(-1) || process->exitCode() != 0)
            report.errors.append(QStringLiteral("un caissier s'est arrêté (code %1)").arg(process->exitCode()));
        addCashierOutput(QString::fromUtf8(process->readAllStandardOutput()), report);
        delete process;
    }
    report.wallMs = QDateTime::currentMSecsSinceEpoch() - startAt;
    return report;
}

// The receipts on one side and not on the other, named (the first few).
void nameReceiptsApart(const QString& what, const QStringList& reported, const QStringList& stored,
                       QStringList& problems)
{
    constexpr int named = 10;
    const QSet<QString> told(reported.cbegin(), reported.cend());
    const QSet<QString> held(stored.cbegin(), stored.cend());
    QStringList unreported = (held - told).values();
    QStringList missing = (told - held).values();
    std::sort(unreported.begin(), unreported.end());
    std::sort(missing.begin(), missing.end());
    if (!unreported.isEmpty())
        problems.append(QStringLiteral("%1 sur le serveur sans qu'un caissier l'annonce : %2")
                            .arg(what, unreported.mid(0, named).join(QStringLiteral(", "))));
    if (!missing.isEmpty())
        problems.append(QStringLiteral("%1 annoncés par un caissier mais absents du serveur : %2")
                            .arg(what, missing.mid(0, named).join(QStringLiteral(", "))));
    if (reported.size() != told.size())
        problems.append(QStringLiteral("%1 annoncés deux fois par les caissiers").arg(what));
}

// The cashiers' receipts as the server holds them, named against what the
// cashiers announced.
void checkReceiptsByNumber(const YearBaseline& before, const SoakReport& report, QStringList& problems)
{
    QStringList saved;
    for (const QVariant& numero :
         KVDataModule->Year().run("SELECT numero FROM recu WHERE numero > ?", {before.lastNumero}).column("numero"))
        saved.append(numero.toString());
    // The cashiers may cancel receipts of the year's own too.
    const QStringList cancelledNow = cancelledReceipts();
    QSet<QString> cancelled(cancelledNow.cbegin(), cancelledNow.cend());
    cancelled.subtract(QSet<QString>(before.cancelledNumeros.cbegin(), before.cancelledNumeros.cend()));
    nameReceiptsApart(QStringLiteral("Reçus enregistrés"), report.receipts, saved, problems);
    nameReceiptsApart(QStringLiteral("Reçus annulés"), report.cancellations, cancelled.values(), problems);
}

// What the cashiers reported against what the database gained since the year was loaded.
QStringList checkCounts(const SoakOptions& options, const YearBaseline& before, const SoakReport& report)
{
    QStringList problems = report.errors;
    const YearBaseline after = receiptTotals();
    if (after.receipts - before.receipts != report.total.saved
        || after.cancelled - before.cancelled != report.total.cancelled)
        checkReceiptsByNumber(before, report, problems);
    if (after.receipts - before.receipts != report.total.saved)
        problems.append(QStringLiteral("%1 reçus enregistrés pour %2 annoncés")
                            .arg(after.receipts - before.receipts).arg(report.total.saved));
    if (after.cancelled - before.cancelled != report.total.cancelled)
        problems.append(QStringLiteral("%1 reçus annulés pour %2 annoncés")
                            .arg(after.cancelled - before.cancelled).arg(report.total.cancelled));
    if (after.amount - before.amount != report.total.amount)
        problems.append(QStringLiteral("%1 encaissés pour %2 annoncés")
                            .arg(GeneralNumberText(FromCents(after.amount - before.amount)),
                                 GeneralNumberText(FromCents(report.total.amount))));
    if (report.savedPerCashier.size() != options.cashiers)
        problems.append(QStringLiteral("%1 caissiers sur %2 ont rendu compte")
                            .arg(report.savedPerCashier.size()).arg(options.cashiers));
    for (int saved : report.savedPerCashier)
        if (saved < options.payments)
            problems.append(QStringLiteral("un caissier n'a enregistré que %1 versements").arg(saved));
    return problems;
}

double mean(const QList<qint64>& values)
{
    return values.isEmpty() ? 0 : std::accumulate(values.cbegin(), values.cend(), 0.0) / 1000.0 / double(values.size());
}

double percentile(QList<qint64> values, double fraction)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int index = std::min<int>(int(values.size()) - 1, int(fraction * double(values.size())));
    return double(values[index]) / 1000.0;
}

// The middle of counts (the percentiles above are of microseconds, shown in ms).
qint64 middleCount(QList<qint64> counts)
{
    if (counts.isEmpty())
        return 0;
    std::sort(counts.begin(), counts.end());
    return counts[counts.size() / 2];
}

void printFigures(const SoakOptions& options, const YearBaseline& year, qint64 loadMs, const SoakReport& report)
{
    std::printf("generated year %s: %d students, %d receipts (%d cancelled), loaded in %.2f s\n",
                qPrintable(options.year), options.schoolStudents, year.receipts, year.cancelled,
                double(loadMs) / 1000.0);
    std::printf("server: %s\n", qPrintable(Bench::FlushLogAtTrxCommit()));
    std::printf("cashiers %d, students %d, payments per cashier %d, cancel every %d, settle every %d (0: never)\n",
                options.cashiers, options.students, options.payments, options.cancelEvery, options.settleEvery);
    std::printf("receipts saved %d (%s F CFA), cancelled %d\n", report.total.saved,
                qPrintable(GeneralNumberText(FromCents(report.total.amount))), report.total.cancelled);
    std::printf("group payments %d (group every %d, %d students each), one group payment: median %.2f ms, "
                "99th percentile %.2f ms\n",
                report.total.groups, options.groupEvery, options.groupSize, percentile(report.groupMicros, 0.5),
                percentile(report.groupMicros, 0.99));
    std::printf("refused as stale %d, nothing open %d, cancellations refused %d, errors %d\n",
                report.total.refused, report.total.nothing, report.total.cancelRefused, report.total.errors);
    std::printf("servers %s, tries given up on a conflict and tried again %d\n",
                options.servers.isEmpty() ? "1" : qPrintable(options.servers.join(',')), report.total.retries);
    std::printf("most tries given up by one save before it went through %d\n", report.total.mostRetries);
    std::printf("wall time %.2f s, %.1f payments/s\n", double(report.wallMs) / 1000.0,
                report.wallMs > 0 ? 1000.0 * report.total.saved / double(report.wallMs) : 0.0);
    // The wall time is the last cashier's: one held up alone lowers the rate.
    if (!report.endedMs.isEmpty()) {
        QStringList each;
        for (qint64 ms : report.endedMs)
            each.append(QString::number(double(ms) / 1000.0, 'f', 2));
        std::printf("cashiers started at most %lld ms late, ended after %.2f to %.2f s (in their order: %s)\n",
                    static_cast<long long>(report.latestStartMs),
                    double(*std::min_element(report.endedMs.cbegin(), report.endedMs.cend())) / 1000.0,
                    double(*std::max_element(report.endedMs.cbegin(), report.endedMs.cend())) / 1000.0,
                    qPrintable(each.join(' ')));
    }
    std::printf("one save: median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms\n",
                percentile(report.saveMicros, 0.5), percentile(report.saveMicros, 0.99),
                percentile(report.saveMicros, 1.0));
    // The call that takes the numbering lock runs on until the commit; the
    // call of the whole payment writes the receipt first, before the lock.
    std::printf("numbering lock held, from the call that takes it to the commit (saves without conflict): "
                "median %.2f ms, 99th percentile %.2f ms\n",
                percentile(report.lockMicros, 0.5), percentile(report.lockMicros, 0.99));
    // Counted in whole trips: the start, each statement, and the commit
    // unless the last call made it.
    std::printf("round trips per payment (saves without conflict): median %lld, at most %lld\n",
                static_cast<long long>(middleCount(report.roundTrips)),
                report.roundTrips.isEmpty() ? 0LL : static_cast<long long>(*std::max_element(
                                                        report.roundTrips.cbegin(), report.roundTrips.cend())));
    std::printf("per statement (ms, median / 99th percentile / mean):\n");
    for (auto it = report.statementMicros.cbegin(); it != report.statementMicros.cend(); ++it)
        std::printf("  %6.3f / %6.3f / %6.3f  x%-5lld %s\n", percentile(it.value(), 0.5), percentile(it.value(), 0.99),
                    mean(it.value()),
                    static_cast<long long>(it.value().size()), qPrintable(it.key()));
}

// Every check of the payment records, through the data module's server.
QStringList auditYear(const SoakOptions& options)
{
    // Every cashier took every payment for all the fees.
    QStringList fees;
    for (const QVariant& id : KVDataModule->Year().run("SELECT id FROM frais").column("id"))
        fees.append(id.toString());
    return PaymentLedgerAudit::Run(options.year, fees.join(", "));
}

// On a cluster: once every node has applied the last write set, each node's
// payment records are checked on their own, and every node's money tables
// are compared with the first's. A fault says on which node it was found.
// A node that refuses to answer (one that left the cluster after failing to
// apply a write set answers 1047) is named with what it said.
QStringList checkEveryNode(const SoakOptions& options, TKVDataModule& module)
{
    const Bench::NodeConnections nodes(options.servers, options.year);
    QStringList problems = Bench::WaitForNodesAlike(nodes);
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        try {
            const ConnectionSettings settings = Bench::NodeSettings(options.servers[i], options.year);
            module.ConfigureCentralConnection(settings);
            module.ConfigureYearConnection(settings);
            KVDataModule->Year().run(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
            for (const QString& problem : auditYear(options))
                problems.append(nodes.label(i) + QStringLiteral(" : ") + problem);
        } catch (const AppError& error) {
            problems.append(nodes.label(i) + QStringLiteral(" ne répond pas : ") + error.message());
        }
    }
    try {
        problems.append(Bench::CompareMoneyTables(nodes));
    } catch (const AppError& error) {
        problems.append(QStringLiteral("Comparaison des nœuds impossible : ") + error.message());
    }
    return problems;
}

int runSoak(const SoakOptions& options)
{
    Bench::RebuildYearDatabase(options.year, options.schema, options.client);
    TKVDataModule module;
    Bench::ConnectDataModule(module, options.year);
    checkYearIsOver(options.year);
    QElapsedTimer load;
    load.start();
    YearDatasetBuilder::Load(datasetOptions(options));
    const qint64 loadMs = load.elapsed();
    addCashiers(options);
    const QStringList payFor = Bench::StudentsWhoOweMost(options.students);
    addGroups(options, payFor);
    waitForEveryServer(options);
    YearBaseline before = receiptTotals();
    before.cancelledNumeros = cancelledReceipts();
    const SoakReport report = runCashiers(options, payFor);
    printFigures(options, before, loadMs, report);
    // Counted on the first node once it has applied every cashier's work.
    if (!options.servers.isEmpty())
        KVDataModule->Year().run(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
    QStringList problems = checkCounts(options, before, report);
    problems.append(options.servers.isEmpty() ? auditYear(options) : checkEveryNode(options, module));
    KVDataModule = nullptr;
    for (const QString& problem : problems)
        std::printf("FAILED: %s\n", qPrintable(problem));
    if (problems.isEmpty())
        std::printf("all checks passed\n");
    else
        std::printf("%lld checks failed\n", static_cast<long long>(problems.size()));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace payment_soak

int main(int argc, char* argv[])
{
    using namespace payment_soak;
    QCoreApplication app(argc, argv);
    try {
        const SoakOptions options = parseOptions(app.arguments());
        return options.worker >= 0 ? runCashier(options) : runSoak(options);
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 2;
    }
}
