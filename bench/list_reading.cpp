// How long the long lists of a large year take to read, beside the same
// statement read row by row with QSqlQuery: the journal viewer (whole year),
// the students consultation list, the enrolled-student picker (every class)
// and the balance of the students who owe. Each routine runs as its form runs
// it; its statement is caught on the way and replayed bare on the same
// connection twice: taking the values by column index, and taking a full
// QSqlRecord per row (what reading each row into a record costs). Then the
// students consultation as a user works it: the form opened, a letter typed
// in the name, and "01" typed in the matricule, key by key. Last the four
// student pickers as a user works them: the card picker (its first level),
// the exam candidates' list (its first level, a third of it candidates), the
// bulk deletion list (its first class) and the former students of a year
// (its first class, read for a working year that holds none of them),
// each opened, a key typed, and where it has them a sort and "all" ticked
// and chosen.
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
#include "students/bulk/SupprimerListeElevesU.h"
#include "students/cards/SelectEleve.h"
#include "students/exams/ParamCandidatExamenU.h"
#include "students/movements/AjoutAncienEleve.h"
#include "students/record/ConsultElvU.h"
#include "students/record/ConsultationEleves.h"
#include "students/record/StudentCheckList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace list_reading {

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

// A key typed into a search box, timed alone, then taken back untimed.
void typeKey(QLineEdit* box, const QString& text, Bench::Timings& timings)
{
    Bench::Stopwatch timer;
    timer.start();
    box->setText(text);
    timings.add(timer);
    box->clear();
}

// The card picker on its first level: opened, a letter typed in the names,
// every student of the level ticked and chosen.
void measureCardPicker(QTextStream& out, const QString& year, int runs)
{
    Bench::Timings opening, nameKey, chooseAll;
    QString total, chosen;
    Bench::Stopwatch timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        TSelectEleveForm form(consultationSession(year));
        form.Prepare();
        opening.add(timer);
        total = form.LabelTotal->text();
        typeKey(form.EditNom, QStringLiteral("A"), nameKey);
        timer.start();
        form.CheckBoxSelectAllAvailable->click();
        form.ButtonDown->click();
        chooseAll.add(timer);
        chosen = QString::number(form.CheckListBoxSelected->Students().size());
    }
    out << "card picker (" << total << ", " << chosen << " chosen with \"all\")\n";
    Bench::Print(out, "  opened", opening);
    Bench::Print(out, "  key \"A\" typed in the names", nameKey);
    Bench::Print(out, "  \"all\" ticked and chosen", chooseAll);
    out.flush();
}

// An exam and series whose candidates are a third of the first level's
// students, prepared once in the year.
void prepareCandidates()
{
    const SqlRunner& year = KVDataModule->Year();
    const WriteOutsideSave prepared(year.connectionName(), Bench::PreparedRows);
    year.run(QStringLiteral("INSERT IGNORE INTO examens (nom) VALUES ('BAC')"));
    year.run(QStringLiteral("INSERT IGNORE INTO series (nom) VALUES ('A4')"));
    const int examen = year.run(QStringLiteral("SELECT num FROM examens WHERE nom = 'BAC'")).value("num").toInt();
    const int serie = year.run(QStringLiteral("SELECT num FROM series WHERE nom = 'A4'")).value("num").toInt();
    if (year.run(QStringLiteral("SELECT COUNT(*) AS n FROM examens_series")).value("n").toInt() == 0)
        year.run(QStringLiteral("INSERT INTO examens_series (num_examen, num_serie) VALUES (?, ?)"), {examen, serie});
    year.run(QStringLiteral("INSERT IGNORE INTO eleve_examen (mat_eleve, num_examen, num_serie, eps) "
                            "SELECT E.mat, ?, ?, 'A' FROM eleve E INNER JOIN classe C ON C.code = E.idclasse "
                            "WHERE C.niv = (SELECT code FROM niveau ORDER BY ordre, code LIMIT 1) "
                            "AND CRC32(E.mat) % 3 = 0"),
             {examen, serie});
}

// The exam candidates' list on its first level: opened, a letter typed in
// the name.
void measureExamPicker(QTextStream& out, const QString& year, int runs)
{
    prepareCandidates();
    Bench::Timings opening, nameKey;
    QString candidates;
    Bench::Stopwatch timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        const std::unique_ptr<TParamCandidatExamenForm> form
            = TParamCandidatExamenForm::Create(nullptr, consultationSession(year));
        opening.add(timer);
        if (!form)
            throw AppError(QStringLiteral("Le choix des candidats ne s'ouvre pas."));
        candidates = form->LabelNbCandidat->text();
        typeKey(form->EditNom, QStringLiteral("A"), nameKey);
    }
    out << "exam candidates' list (" << candidates << ")\n";
    Bench::Print(out, "  opened", opening);
    Bench::Print(out, "  key \"A\" typed in the name", nameKey);
    out.flush();
}

// The bulk deletion list on its first class: opened, a letter typed.
void measureDeletionList(QTextStream& out, const QString& year, int runs)
{
    Bench::Timings opening, nameKey;
    Bench::Stopwatch timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        const std::unique_ptr<TFormSupprimerListeEleves> form
            = TFormSupprimerListeEleves::Create(nullptr, consultationSession(year));
        opening.add(timer);
        typeKey(form->EditRecherche, QStringLiteral("A"), nameKey);
    }
    out << "bulk deletion list, one class\n";
    Bench::Print(out, "  opened", opening);
    Bench::Print(out, "  key \"A\" typed", nameKey);
    out.flush();
}

// The former students of the loaded year, read for a working year that
// holds none of them (every one of them listed): the first class of the
// first level, as the form opens on it, a letter typed, and each sort.
void measureFormerStudents(QTextStream& out, const Options& options, int runs)
{
    const QString working = QStringLiteral("2030/2031");
    Bench::RebuildYearDatabase(working, options.schema);
    AjoutAncienEleve::Filtre filtre;
    filtre.codeNiveau
        = KVDataModule->Year().run(QStringLiteral("SELECT code FROM niveau ORDER BY ordre, code LIMIT 1")).text("code");
    filtre.codeClasse = KVDataModule->Year()
                            .run(QStringLiteral("SELECT code FROM classe WHERE niv = ? ORDER BY code LIMIT 1"),
                                 {filtre.codeNiveau})
                            .text("code");
    filtre.decision = AjoutAncienEleve::AucuneDecision;
    const QString former = TKVDataModule::KVSQLConnection;
    const auto read = [&](const AjoutAncienEleve::Filtre& f, Bench::Timings& timings) {
        Bench::Stopwatch timer;
        timer.start();
        const int rows = int(AjoutAncienEleve::Liste(former, working, f).size());
        timings.add(timer);
        return rows;
    };
    Bench::Timings opening, nameKey, sorting, level;
    int rows = 0, levelRows = 0;
    for (int run = 0; run < runs; ++run) {
        rows = read(filtre, opening);
        AjoutAncienEleve::Filtre typed = filtre;
        typed.texte = QStringLiteral("A");
        read(typed, nameKey);
        AjoutAncienEleve::Filtre sorted = filtre;
        sorted.trich = QStringLiteral("nomp");
        sorted.trisens = QStringLiteral("desc");
        read(sorted, sorting);
        AjoutAncienEleve::Filtre wholeLevel = filtre;
        wholeLevel.codeClasse.clear();
        levelRows = read(wholeLevel, level);
    }
    out << "former students (" << rows << " rows in class " << filtre.codeClasse << ", " << levelRows
        << " in its level)\n";
    Bench::Print(out, "  read (one class)", opening);
    Bench::Print(out, "  key \"A\" typed in the names", nameKey);
    Bench::Print(out, "  sorted on the names, descending", sorting);
    Bench::Print(out, "  a whole level, had it no class", level);
    out.flush();
}

} // namespace list_reading

int main(int argc, char* argv[])
{
    using namespace list_reading;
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
        measureCardPicker(out, options.dataset.year, options.runs);
        measureExamPicker(out, options.dataset.year, options.runs);
        measureDeletionList(out, options.dataset.year, options.runs);
        measureFormerStudents(out, options, options.runs);
        KVDataModule = nullptr;
        return 0;
    } catch (const AppError& error) {
        out << "error: " << error.message() << "\n";
        return 1;
    }
}
