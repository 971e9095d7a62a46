// How long the school's bulk student work takes in the generated year of a
// large school (dataset/YearDatasetBuilder.h, 3,000 students by default):
//  - a class list of 1,000 rows received as a workbook without matricules,
//    read, checked and written into a new first-year class, with a matricule
//    generated per row and the schedule of the level's mandatory fees; then
//    the same list with its matricules, into another class;
//  - the backup lists of every class of the year (one workbook per class).
// It rebuilds its own year database (bd_2095_2096) on the tests' server.
//
//   build/bench/bench_students_bulk [--schema PATH/db/year.sql] [--seed 1] [--school-students 3000] [--rows 1000]

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "dataset/DatasetOptions.h"
#include "platform/workbook/WorkbookWriter.h"
#include "students/bulk/ExportEleve.h"
#include "students/bulk/StudentImport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace students_bulk {

// A class list as a school receives it: name, given names, sex, birth date,
// birthplace, repeating, telephone, address, parents, guardian, nationality.
// With matricules, the list starts with one (column A).
QString writeClassList(const QString& folder, int rows, bool avecMatricule)
{
    WorkbookWriter workbook;
    WorkbookSheet& sheet = workbook.addSheet(QStringLiteral("Feuil1"));
    for (int r = 1; r <= rows; ++r) {
        QStringList cells{QStringLiteral("IMPORTE%1").arg(r),
                                QStringLiteral("Elève %1").arg(r),
                                r % 2 ? QStringLiteral("m") : QStringLiteral("F"),
                                QDate(2012, 1 + r % 12, 1 + r % 28).toString(QStringLiteral("dd/MM/yyyy")),
                                QStringLiteral("Nordville"),
                                r % 10 ? QStringLiteral("N") : QStringLiteral("o"),
                                QStringLiteral("699%1").arg(r, 6, 10, QLatin1Char('0')),
                                QStringLiteral("Quartier %1").arg(r % 40),
                                QStringLiteral("Père %1").arg(r),
                                QStringLiteral("Mère %1").arg(r),
                                QString(),
                                QString()};
        if (avecMatricule)
            cells.prepend(QStringLiteral("BENCH%1").arg(r, 5, 10, QLatin1Char('0')));
        for (int c = 0; c < cells.size(); ++c)
            sheet.setValue(r, c + 1, cells[c]);
    }
    const QString path =
        QDir(folder).filePath(avecMatricule ? QStringLiteral("avec.xlsx") : QStringLiteral("sans.xlsx"));
    workbook.save(path);
    return path;
}

int count(const SqlRunner& db, const QString& sql)
{
    return db.run(sql).value("n").toInt();
}

} // namespace students_bulk

int main(int argc, char* argv[])
{
    using namespace students_bulk;
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        int rows = 1000;
        const auto takeRows = [&rows](const QString& name, const QString& value) {
            if (name != QLatin1String("--rows"))
                return false;
            rows = value.toInt();
            return true;
        };
        const Bench::Options options = Bench::ParseOptions(arguments, QStringLiteral("2095/2096"), 1, takeRows);
        const DatasetOptions& dataset = options.dataset;
        TKVDataModule module;
        Bench::OpenGeneratedYear(module, dataset, options.schema);
        const SqlRunner db = module.Year();
        out << "generated year: " << dataset.students << " students; server: " << Bench::FlushLogAtTrxCommit()
            << "\n";
        QTemporaryDir folder;

        bool complete = true;
        for (const bool avecMatricule : {false, true}) {
            const QString classe = avecMatricule ? QStringLiteral("6E-AVEC") : QStringLiteral("6E-SANS");
            {
                const WriteOutsideSave prepared(db.connectionName(), Bench::PreparedRows);
                db.run("INSERT INTO classe (code, lib, niv, id_langue) VALUES (?, ?, '6E', 1)", {classe, classe});
            }
            const QString list = writeClassList(folder.path(), rows, avecMatricule);
            const int scheduleBefore = count(db, "SELECT COUNT(*) AS n FROM tranche_eleve");
            StudentImport import({list, avecMatricule, true, classe, dataset.year, QStringLiteral("admin")});
            QElapsedTimer timer;
            timer.start();
            if (import.Load() || import.Validate())
                throw AppError(QStringLiteral("la liste générée est refusée"));
            const qint64 checked = timer.elapsed();
            // The statements it sends: each one is a round trip to the server.
            int statements = 0;
            SqlRunner::SetStatementObserver(
                [&statements](const QString&, const QVariantList&, const QVariantMap&) { ++statements; });
            const StudentImportCount imported = import.Write([](const QString&) { return true; });
            SqlRunner::SetStatementObserver({});
            out << "import of a " << rows << "-row workbook " << (avecMatricule ? "with" : "without")
                << " matricules (read and checked in " << checked << " ms): " << timer.elapsed() << " ms in "
                << statements << " statements; " << imported.importes << " students, "
                << count(db, "SELECT COUNT(*) AS n FROM tranche_eleve") - scheduleBefore << " instalment rows\n";
            complete = complete && imported.importes == rows;
        }

        QStringList classes;
        const SqlResult codes = db.run("SELECT code FROM classe ORDER BY code");
        for (int i = 0; i < codes.size(); ++i)
            classes.append(codes.text(i, "code"));
        QElapsedTimer timer;
        timer.start();
        const QStringList written = ExportEleve::Exporter(folder.path(), classes, {}, true);
        out << "backup lists of " << count(db, "SELECT COUNT(*) AS n FROM eleve") << " students in "
            << written.size() << " workbooks: " << timer.elapsed() << " ms\n";
        KVDataModule = nullptr;
        return complete && written.size() == classes.size() ? 0 : 1;
    });
}
