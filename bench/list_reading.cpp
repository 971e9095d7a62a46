// How long the long lists of a large year take to read, beside the same
// statement read row by row with QSqlQuery: the journal viewer (whole year),
// the students consultation list, the enrolled-student picker (every class)
// and the balance of the students who owe. Each routine runs as its form runs
// it; its statement is caught on the way and replayed bare on the same
// connection twice: taking the values by column index, and taking a full
// QSqlRecord per row (what reading each row into a record costs). Then the
// students consultation as a user works it: the form opened, a letter typed
// in the name, and "01" typed in the matricule, key by key.
//
//   bench_list_reading [--seed 1] [--year 2005/2006] [--school-students 3000]
//                      [--runs 15] [--schema PATH/db/year.sql]

#include "BenchDatabase.h"
#include "BenchOptions.h"
#include "BenchTimings.h"
#include "dataset/DatasetOptions.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/payments/engine/BalanceQueries.h"
#include "fees/payments/engine/ListeInscrits.h"
#include "shell/admin/JournalQuery.h"
#include "platform/ui/MessageDialogs.h"
#include "students/record/ConsultElvU.h"
#include "students/record/ConsultationEleves.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

using Options = Bench::Options;

Options parseOptions(const QStringList& arguments)
{
    return Bench::ParseOptions(arguments, QStringLiteral("2005/2006"), 15);
}

// The last statement a routine ran, with its values.
struct Statement {
    QString sql;
    QVariantList values;
    QVariantMap named;
};

// Milliseconds of each run, the first (cold) one left out.
struct Samples {
    QList<double> ms;

    double median() const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2);
    }
    double best() const { return ms.isEmpty() ? 0 : *std::min_element(ms.cbegin(), ms.cend()); }
    double worst() const { return ms.isEmpty() ? 0 : *std::max_element(ms.cbegin(), ms.cend()); }
};

// Runs each way of reading in turn, run after run, so that a change of load
// on the machine weighs on all of them alike; every other run in the reverse
// order, so that none always comes first (after another list's reading) or
// always after its own statement warmed the server.
QList<Samples> timedInTurn(int runs, const QList<std::function<int()>>& ways, QList<int>& rows)
{
    QList<Samples> samples(ways.size());
    rows = QList<int>(ways.size(), 0);
    QElapsedTimer timer;
    for (int run = 0; run <= runs; ++run) {
        for (int turn = 0; turn < ways.size(); ++turn) {
            const int way = run % 2 == 0 ? turn : int(ways.size()) - 1 - turn;
            timer.start();
            rows[way] = ways[way]();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            if (run > 0)
                samples[way].ms.append(ms);
        }
    }
    return samples;
}

// Every value the bare reading took, kept so that the reads are not optimised away.
qsizetype valuesRead = 0;

// The statement run bare on the year connection, every value of every row
// taken either by index or through a record per row.
int replay(const Statement& statement, bool recordPerRow)
{
    QSqlQuery query(QSqlDatabase::database(TKVDataModule::KVSQLConnection));
    query.setForwardOnly(true);
    if (!query.prepare(statement.sql))
        throw AppError(query.lastError().text());
    for (int i = 0; i < statement.values.size(); ++i)
        query.bindValue(i, statement.values[i]);
    for (auto it = statement.named.cbegin(); it != statement.named.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        throw AppError(query.lastError().text());
    int rows = 0;
    if (recordPerRow) {
        QList<QSqlRecord> records;
        while (query.next())
            records.append(query.record());
        rows = int(records.size());
    } else {
        const int columns = query.record().count();
        qsizetype filled = 0;
        while (query.next()) {
            for (int column = 0; column < columns; ++column)
                filled += query.value(column).isValid() ? 1 : 0;
            ++rows;
        }
        valuesRead += filled;
    }
    return rows;
}

void measure(QTextStream& out, const char* what, int runs, const std::function<SqlResult()>& routine)
{
    Statement caught;
    SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList& values, const QVariantMap& named) {
        caught = {sql, values, named};
    });
    // One run first, to catch the statement the routine runs.
    routine();
    SqlRunner::SetStatementObserver({});
    QList<int> rows;
    const QList<Samples> samples = timedInTurn(
        runs,
        {[&] { return routine().size(); }, [&] { return replay(caught, false); }, [&] { return replay(caught, true); }},
        rows);
    const Samples& program = samples[0];
    const Samples& bare = samples[1];
    const Samples& records = samples[2];
    out << what << " (" << rows[0] << " rows)\n";
    const auto line = [&](const char* label, const Samples& samples) {
        out << "  " << label << ": median " << QString::number(samples.median(), 'f', 1) << " ms (best "
            << QString::number(samples.best(), 'f', 1) << ", worst " << QString::number(samples.worst(), 'f', 1)
            << ")\n";
    };
    line("program's routine         ", program);
    line("bare statement, by index  ", bare);
    line("bare statement, record/row", records);
    out << "  routine / bare: " << QString::number(program.median() / std::max(bare.median(), 0.001), 'f', 2)
        << "x\n";
    out.flush();
}

QString everyFee()
{
    QStringList ids;
    for (const QVariant& id : KVDataModule->Year().run(QStringLiteral("SELECT id FROM frais ORDER BY id")).column("id"))
        ids.append(id.toString());
    return ids.join(QStringLiteral(", "));
}

// The consultation of a user who may do everything there, in the active year.
StudentSession consultationSession(const QString& year)
{
    StudentSession session;
    session.Annee = year;
    session.Login = QStringLiteral("admin");
    session.AnneeActive = true;
    session.CanEditArchive = true;
    session.NouveauVisible = true;
    return session;
}

// Each key typed into a search box of a freshly opened consultation, timed
// alone: what the user waits for after that key.
void measureConsultation(QTextStream& out, const QString& year, int runs)
{
    Bench::Timings opening, nameKey, matriculeFirst, matriculeSecond;
    int all = 0, byName = 0, byMatricule = 0;
    Bench::Stopwatch timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        const std::unique_ptr<TConsultElv> form = TConsultElv::Create(nullptr, consultationSession(year));
        opening.add(timer);
        all = form->Rows().size();
        timer.start();
        form->EditNomPrenom->setText(QStringLiteral("A"));
        nameKey.add(timer);
        byName = form->Rows().size();
        form->EditNomPrenom->clear();
        timer.start();
        form->EditMatricule->setText(QStringLiteral("0"));
        matriculeFirst.add(timer);
        timer.start();
        form->EditMatricule->setText(QStringLiteral("01"));
        matriculeSecond.add(timer);
        byMatricule = form->Rows().size();
    }
    out << "students consultation (" << all << " rows; \"A\" in the name " << byName << ", \"01\" in the matricule "
        << byMatricule << ")\n";
    Bench::Print(out, "  opened", opening);
    Bench::Print(out, "  key \"A\" typed in the name", nameKey);
    Bench::Print(out, "  key \"0\" typed in the matricule", matriculeFirst);
    Bench::Print(out, "  key \"1\" typed after it", matriculeSecond);
    out.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        const Options options = parseOptions(app.arguments());
        TKVDataModule module;
        const qint64 loaded = Bench::OpenGeneratedYear(module, options, out);
        out << "year of " << options.dataset.students << " students loaded in " << loaded << " ms; " << options.runs
            << " runs each after one cold run\n";

        JournalQuery::Filter journal;
        journal.debut = QDate(1900, 1, 1);
        journal.fin = QDate(2100, 12, 31);
        journal.trich = QStringLiteral("numero");
        journal.trisens = QStringLiteral("DESC");
        measure(out, "journal viewer, whole year", options.runs, [&] { return JournalQuery::List(journal); });

        measure(out, "students consultation list", options.runs,
                [] { return ConsultationEleves::Liste(ConsultationEleves::Filtre()); });

        ListeInscritsCriteres picker;
        picker.Appel = 1;  // every student not excluded, owing or not
        measure(out, "enrolled-student picker, every class", options.runs,
                [&] { return ListeInscrits::Liste(picker); });

        const QString fees = everyFee();
        measure(out, "balance of the students who owe", options.runs, [&] {
            const BoundStatement owing = BuildSQLListeSoldeEleves({}, {}, fees, {}, true, true, false, false);
            return KVDataModule->Year().run(owing.sql, owing.values);
        });

        MessageDialogs::SetAnswerer([](const MessageRequest&) { return MessageAnswer::Ok; });
        measureConsultation(out, options.dataset.year, options.runs);
        KVDataModule = nullptr;
        return 0;
    } catch (const AppError& error) {
        out << "error: " << error.message() << "\n";
        return 1;
    }
}
