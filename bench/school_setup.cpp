// How long the busy weeks of a school's set-up take on the server, in the
// generated year of a large school (dataset/YearDatasetBuilder.h, 3,000
// students by default) rather than in an empty one:
//  - 60 students enrolled one after the other through the enrolment save,
//    into a first-year class;
//  - 1,000 students (--new-students) of a new second-year class given the
//    schedule of their level's mandatory fees (the fee-schedule routine);
//  - a mandatory fee of three instalments attached to the third-year level,
//    its generated students and 1,000 (--new-students) more.
// It rebuilds its own year database (bd_2096_2097) on the tests' server.
//
//   build-x/bench/bench_school_setup [--schema PATH/db/year.sql] [--seed 1] [--school-students 3000]
//                                    [--new-students 1000]

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "data/writes/SaveCall.h"
#include "dataset/DatasetOptions.h"
#include "dataset/YearDatasetBuilder.h"
#include "fees/setup/ParametrageFraisParNiveau.h"
#include "students/record/NouvelEleve.h"
#include "fees/accounts/UnitFraisEleve.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace school_setup {

int addFee(const SqlRunner& db, const QString& libelle, int priorite)
{
    const WriteOutsideSave prepared(db.connectionName(), Bench::PreparedRows);
    const int id = db.run("INSERT INTO frais (libelle, montant, priorite) VALUES (?, 30000, ?)", {libelle, priorite})
                       .lastInsertId.toInt();
    for (int ordre = 1; ordre <= 3; ++ordre)
        db.run("INSERT INTO tranche (id_frais, ordre, montant) VALUES (?, ?, 10000)", {id, ordre});
    return id;
}

// A class of its own for the students the benchmark adds, beside the generated ones.
void addClass(const SqlRunner& db, const QString& code, const QString& niveau)
{
    const WriteOutsideSave prepared(db.connectionName(), Bench::PreparedRows);
    db.run("INSERT INTO classe (code, lib, niv, id_langue) VALUES (?, ?, ?, 1)", {code, code, niveau});
}

// Students inserted directly: the benchmark measures the schedule, not this.
QStringList insertStudents(const SqlRunner& db, const QString& prefix, const QString& classe, int count)
{
    const WriteOutsideSave prepared(db.connectionName(), Bench::PreparedRows);
    QStringList matricules;
    for (int i = 0; i < count; ++i) {
        const QString mat = prefix + QString::number(i + 1).rightJustified(4, QLatin1Char('0'));
        db.run("INSERT INTO personne (mat, nom, pnom, typ) VALUES (?, 'ELEVE', ?, 'élève')", {mat, mat});
        db.run("INSERT INTO eleve (mat, idclasse) VALUES (?, ?)", {mat, classe});
        matricules.append(mat);
    }
    return matricules;
}

// Instalments a student of the level owes by the schedule: those of its mandatory fees.
int mandatoryInstalments(const SqlRunner& db, const QString& niveau)
{
    return db.run("SELECT COUNT(*) AS n FROM tranche T INNER JOIN frais_niveau FN ON FN.id_frais = T.id_frais "
                  "WHERE FN.code_niveau = ? AND FN.optionnel = '0' AND FN.etat = 'V'",
                  {niveau})
        .value("n")
        .toInt();
}

int count(const SqlRunner& db, const QString& sql, const QVariantList& values = {})
{
    return db.run(sql, values).value("n").toInt();
}

qint64 timeEnrolments(int count, const QString& classe)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        NouvelEleve eleve;
        eleve.Matricule = QStringLiteral("N%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        eleve.Nom = QStringLiteral("NOUVEL");
        eleve.Prenom = QStringLiteral("Elève %1").arg(i + 1);
        eleve.Sexe = i % 2 ? QStringLiteral("F") : QStringLiteral("M");
        eleve.DateNaissance = QDate(2085, 1 + i % 12, 1 + i % 28);
        eleve.LieuNaissance = QStringLiteral("Nordville");
        eleve.Classe = classe;
        eleve.Enregistrer(QStringLiteral("admin"));
    }
    return timer.elapsed();
}

// The schedule's routine, timed alone: in the program it runs inside the save
// that calls it, behind that save's door, so here it runs below the saves.
template <typename Work>
qint64 timeInTransaction(Work work)
{
    const WriteOutsideSave belowItsSave(KVDataModule->Year().connectionName(),
                                        OutsideSave::BenchmarkRows);
    QElapsedTimer timer;
    timer.start();
    SaveCall::RunOutsideSave(work);
    return timer.elapsed();
}

} // namespace school_setup

int main(int argc, char* argv[])
{
    using namespace school_setup;
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        int newStudents = 1000;
        const Bench::Options options = Bench::ParseOptions(
            arguments, QStringLiteral("2096/2097"), 1, [&newStudents](const QString& name, const QString& value) {
                if (name != QLatin1String("--new-students"))
                    return false;
                newStudents = value.toInt();
                if (newStudents < 1)
                    throw AppError(QStringLiteral("Valeur incorrecte pour --new-students : ") + value);
                return true;
            });
        const DatasetOptions& dataset = options.dataset;
        TKVDataModule module;
        Bench::OpenGeneratedYear(module, dataset, options.schema);
        const SqlRunner db = module.Year();
        out << "generated year: " << dataset.students << " students; server: " << Bench::FlushLogAtTrxCommit()
            << "\n";
        const int rowsBefore = count(db, "SELECT COUNT(*) AS n FROM tranche_eleve");

        out << "enrolment of 60 students, one after the other: " << timeEnrolments(60, QStringLiteral("6E-A"))
            << " ms\n";

        addClass(db, QStringLiteral("5E-BENCH"), QStringLiteral("5E"));
        const QStringList fifth = insertStudents(db, QStringLiteral("C"), QStringLiteral("5E-BENCH"), newStudents);
        out << "schedule of " << mandatoryInstalments(db, QStringLiteral("5E"))
            << " mandatory instalments for " << newStudents << " students: "
            << timeInTransaction([&] { ParametrageDesFraisParEleve(fifth, QStringLiteral("5E-BENCH")); }) << " ms\n";

        addClass(db, QStringLiteral("4E-BENCH"), QStringLiteral("4E"));
        insertStudents(db, QStringLiteral("Q"), QStringLiteral("4E-BENCH"), newStudents);
        const int fourth = count(db, "SELECT COUNT(*) AS n FROM eleve E INNER JOIN classe C ON C.code = E.idclasse "
                                     "WHERE C.niv = '4E'");
        const int fee = addFee(db, QStringLiteral("Frais 4E"), 1);
        // Attaching a fee opens and commits its own transaction, as a user
        // holding the right, with the level's fees as the form read them.
        {
            const WriteOutsideSave prepared(db.connectionName(), Bench::PreparedRows);
            db.run("INSERT IGNORE INTO utilisateur (login, pass, nom) VALUES ('bench', SHA1('x'), 'bench')");
            db.run("INSERT INTO droits (utilisateur, droit) VALUES ('bench', 'PARAMETRE_FRAIS_PAR_NIVEAU')");
        }
        const auto liens = ParametrageFraisParNiveau::LiensDuNiveau(QStringLiteral("4E"));
        QElapsedTimer attach;
        attach.start();
        ParametrageFraisParNiveau::AttacherFrais(fee, QStringLiteral("4E"), false, dataset.year,
                                                 QStringLiteral("bench"), *liens);
        out << "mandatory fee of 3 instalments attached to a level of " << fourth << " students: "
            << attach.elapsed() << " ms\n";

        const int rows = count(db, "SELECT COUNT(*) AS n FROM tranche_eleve") - rowsBefore;
        out << "instalment rows written: " << rows << "\n";
        const bool complete = rows == 60 * mandatoryInstalments(db, QStringLiteral("6E"))
                                          + newStudents * mandatoryInstalments(db, QStringLiteral("5E"))
                                          + fourth * 3;
        out << (complete ? "check: every student has his rows\n" : "check FAILED: rows missing\n");
        KVDataModule = nullptr;
        return complete ? 0 : 1;
    });
}
