// How long the busy weeks of a school's set-up take on the server:
//  - 60 students enrolled one after the other through the enrolment save;
//  - 1,000 students of a level given the schedule of three mandatory fees of
//    three instalments (the fee-schedule routine);
//  - a mandatory fee of three instalments attached to a level of 1,000 students.
// It rebuilds its own year database (bd_2096_2097) on the tests' server.
//
//   build-x/bench/bench_school_setup [--schema PATH/db/year.sql]

#include "BenchDatabase.h"
#include "data/DataTransaction.h"
#include "fees/setup/ParametrageFraisParNiveau.h"
#include "students/NouvelEleve.h"
#include "students/UnitFraisEleve.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString year = QStringLiteral("2096/2097");

int addFee(const SqlRunner& db, const QString& libelle, int priorite)
{
    const int id = db.run("INSERT INTO frais (libelle, montant, priorite) VALUES (?, 30000, ?)", {libelle, priorite})
                       .lastInsertId.toInt();
    for (int ordre = 1; ordre <= 3; ++ordre)
        db.run("INSERT INTO tranche (id_frais, ordre, montant) VALUES (?, ?, 10000)", {id, ordre});
    return id;
}

void loadSchool(const SqlRunner& db)
{
    db.run("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français')");
    db.run("INSERT INTO section (id, code, libelle, id_langue) VALUES (1, 'FR', 'Francophone', 1)");
    db.run("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1), "
           "('5E', 'Cinquième', 2, 1), ('4E', 'Quatrième', 3, 1)");
    db.run("INSERT INTO classe (code, lib, niv, id_langue) VALUES ('6A', 'Sixième A', '6E', 1), "
           "('5A', 'Cinquième A', '5E', 1), ('4A', 'Quatrième A', '4E', 1)");
    for (const char* level : {"6E", "5E"}) {
        for (int f = 1; f <= 3; ++f) {
            const int id = addFee(db, QStringLiteral("Frais %1 %2").arg(level).arg(f), f);
            db.run("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (?, ?)", {id, level});
        }
    }
}

// Students inserted directly: the benchmark measures the schedule, not this.
QStringList insertStudents(const SqlRunner& db, const QString& prefix, const QString& classe, int count)
{
    QStringList matricules;
    for (int i = 0; i < count; ++i) {
        const QString mat = prefix + QString::number(i + 1).rightJustified(4, QLatin1Char('0'));
        db.run("INSERT INTO personne (mat, nom, pnom, typ) VALUES (?, 'ELEVE', ?, 'élève')", {mat, mat});
        db.run("INSERT INTO eleve (mat, idclasse) VALUES (?, ?)", {mat, classe});
        matricules.append(mat);
    }
    return matricules;
}

qint64 timeEnrolments(int count)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        NouvelEleve eleve;
        eleve.Matricule = QStringLiteral("N%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        eleve.Nom = QStringLiteral("NOUVEL");
        eleve.Prenom = QStringLiteral("Elève %1").arg(i + 1);
        eleve.Sexe = i % 2 ? QStringLiteral("F") : QStringLiteral("M");
        eleve.DateNaissance = QDate(2009, 1 + i % 12, 1 + i % 28);
        eleve.LieuNaissance = QStringLiteral("Nordville");
        eleve.Classe = QStringLiteral("6A");
        eleve.Enregistrer(QStringLiteral("admin"));
    }
    return timer.elapsed();
}

template <typename Work>
qint64 timeInTransaction(Work work)
{
    QElapsedTimer timer;
    timer.start();
    RunInTransaction(work);
    return timer.elapsed();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString schema = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../db/year.sql"));
    const QStringList args = app.arguments();
    if (args.size() > 2 && args[1] == QStringLiteral("--schema"))
        schema = args[2];
    QTextStream out(stdout);
    try {
        Bench::RebuildYearDatabase(year, schema);
        TKVDataModule module;
        Bench::ConnectDataModule(module, year);
        const SqlRunner db = module.Year();
        loadSchool(db);

        out << "enrolment of 60 students, one after the other: " << timeEnrolments(60) << " ms\n";

        const QStringList fifth = insertStudents(db, QStringLiteral("C"), QStringLiteral("5A"), 1000);
        out << "schedule of 3 fees x 3 instalments for 1000 students: "
            << timeInTransaction([&] { ParametrageDesFraisParEleve(fifth, QStringLiteral("5A")); }) << " ms\n";

        insertStudents(db, QStringLiteral("Q"), QStringLiteral("4A"), 1000);
        const int fee = addFee(db, QStringLiteral("Frais 4E"), 1);
        // Attaching a fee opens and commits its own transaction.
        QElapsedTimer attach;
        attach.start();
        ParametrageFraisParNiveau::AttacherFrais(fee, QStringLiteral("4E"), false, year);
        out << "mandatory fee of 3 instalments attached to a level of 1000 students: " << attach.elapsed()
            << " ms\n";

        const int rows = db.run("SELECT COUNT(*) AS n FROM tranche_eleve").value("n").toInt();
        out << "instalment rows written: " << rows << "\n";
        const bool complete = rows == 60 * 9 + 1000 * 9 + 1000 * 3;
        out << (complete ? "check: every student has his rows\n" : "check FAILED: rows missing\n");
        return complete ? 0 : 1;
    } catch (const AppError& error) {
        out << "error: " << error.message() << "\n";
        return 1;
    }
}
