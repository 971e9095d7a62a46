#pragma once

// What the benchmarks share: the server the tests use (ORVANE_DB_HOST,
// ORVANE_DB_PORT, ORVANE_DB_USER, ORVANE_DB_PASSWORD; the program's account),
// a year database rebuilt from the schema for each run by the administration
// account (ORVANE_DB_ADMIN_USER, ORVANE_DB_ADMIN_PASSWORD), and the server's
// durability setting.

#include "BenchOptions.h"
#include "data/ConnectionSettings.h"
#include "dataset/DatasetOptions.h"
#include "dataset/YearDatasetBuilder.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolYear.h"
#include "data/SessionRights.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"
#include "platform/sql/WriteWall.h"
#include "support/TestServerMark.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTextStream>

namespace Bench {

// Rows a benchmark prepares around what it measures (accounts, classes,
// students it then works on) are written below the saves, as the generated
// year is: they stand for what a school already holds, not for a save.
inline constexpr OutsideSave PreparedRows = OutsideSave::BenchmarkRows;

// A cashier of the bench: an account that collects every fee and holds the
// rights a payment and a cancellation check as stored.
inline void AddCashier(const SqlRunner& year, const QString& login)
{
    const WriteOutsideSave prepared(year.connectionName(), PreparedRows);
    year.run("INSERT IGNORE INTO utilisateur (login, pass, nom) VALUES (?, SHA1('x'), ?)", {login, login});
    year.run("INSERT IGNORE INTO auth_frais (id_frais, login_utilisateur) SELECT id, ? FROM frais", {login});
    year.run("DELETE FROM droits WHERE utilisateur = ?", {login});
    year.run("INSERT INTO droits (utilisateur, droit) VALUES (?, ?), (?, ?)",
             {login, SessionRights::Payment, login, SessionRights::Cancellation});
}

inline QString Setting(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

inline ConnectionSettings ServerSettings(const QString& database)
{
    return {Setting("ORVANE_DB_HOST", "127.0.0.1"), database, Setting("ORVANE_DB_USER", "orvane"),
            Setting("ORVANE_DB_PORT", "3407"), Setting("ORVANE_DB_PASSWORD", "orvane")};
}

// The administration account's: the program's may not create or drop anything.
inline ConnectionSettings AdminSettings(const QString& database)
{
    return {Setting("ORVANE_DB_HOST", "127.0.0.1"), database, Setting("ORVANE_DB_ADMIN_USER", "orvane_admin"),
            Setting("ORVANE_DB_PORT", "3407"), Setting("ORVANE_DB_ADMIN_PASSWORD", "orvane_admin")};
}

// A statement runner on the administration account, no database selected.
inline SqlRunner Admin()
{
    const QString admin = QStringLiteral("BenchAdmin");
    ApplyConnectionSettings(admin, AdminSettings(QString()), ConnectionUse::Fixture);
    return SqlRunner(admin);
}

// Drops and creates the year's database, then loads the schema with the
// client; on a server that may be a school's (TestServerMark), refuses first.
inline void RebuildYearDatabase(const QString& year, const QString& schema,
                                const QString& client = QStringLiteral("mariadb"))
{
    const QString database = YearDatabaseName(year);
    const SqlRunner admin = Admin();
    const ConnectionSettings server = AdminSettings(QString());
    const QString refusal = TestServerMark::Claim(admin, server.server + QLatin1Char(':') + server.port);
    if (!refusal.isEmpty())
        throw AppError(refusal);
    admin.run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database));
    admin.run(QStringLiteral("CREATE DATABASE `%1`").arg(database));
    const ConnectionSettings s = AdminSettings(database);
    QProcess process;
    process.setStandardInputFile(schema);
    process.start(client, {"--no-defaults", "--host=" + s.server, "--port=" + s.port, "--user=" + s.user,
                           "--password=" + s.password, database});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw AppError(QStringLiteral("Chargement du schéma %1 impossible : %2")
                           .arg(schema, QString::fromUtf8(process.readAllStandardError())));
}

// Points the data module's two connections at the year's database (the server
// clock is read on the central connection; any database serves).
inline void ConnectDataModule(TKVDataModule& module, const QString& year)
{
    KVDataModule = &module;
    module.ConfigureCentralConnection(ServerSettings(YearDatabaseName(year)));
    module.ConfigureYearConnection(ServerSettings(YearDatabaseName(year)));
    SqlRunner::EnsureOpen(TKVDataModule::KVSQLConnection);
    SqlRunner::EnsureOpen(TKVDataModule::KVKorvalinSQLConnection);
}

// What the benchmarks start from: a fresh year database on the server, the
// data module connected to it and the generated year loaded. Returns how many
// milliseconds the generation and load took.
inline qint64 OpenGeneratedYear(TKVDataModule& module, const DatasetOptions& dataset, const QString& schema,
                                const QString& client = QStringLiteral("mariadb"))
{
    RebuildYearDatabase(dataset.year, schema, client);
    ConnectDataModule(module, dataset.year);
    QElapsedTimer timer;
    timer.start();
    YearDatasetBuilder::Load(dataset);
    return timer.elapsed();
}

// Whether a statement is a call of the year database's procedures that ends
// a payment: the last writes, the numbering and the commit.
inline bool EndsPayment(const QString& sql)
{
    return sql.startsWith(QStringLiteral("CALL enregistrer_paiement"))
           || sql.startsWith(QStringLiteral("CALL enregistrer_versement"));
}

// The server's durability setting, printed beside every figure: with 1 each
// commit waits for the disk, with 2 (the private server's default) it does not,
// and commit-heavy figures differ several times between the two.
inline QString FlushLogAtTrxCommit()
{
    return QStringLiteral("innodb_flush_log_at_trx_commit = ")
           + KVDataModule->Year().run(QStringLiteral("SELECT @@innodb_flush_log_at_trx_commit AS v")).text("v");
}

// What a loaded year is marked with: the options it was generated from.
inline QString DatasetMark(const DatasetOptions& dataset)
{
    return QStringLiteral("seed %1, %2 students, %3 cashiers")
        .arg(dataset.seed).arg(dataset.students).arg(dataset.cashiers);
}

// Whether the year's database holds a set loaded whole from these options.
inline bool LoadedWith(const DatasetOptions& dataset)
{
    const SqlRunner admin = Admin();
    const ConnectionSettings server = AdminSettings(QString());
    const QString refusal = TestServerMark::Claim(admin, server.server + QLatin1Char(':') + server.port);
    if (!refusal.isEmpty())
        throw AppError(refusal);
    const QString database = YearDatabaseName(dataset.year);
    const SqlResult found = admin.run(
        QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME = "
                       "'bench_dataset'"),
        {database});
    return found.value("n").toInt() == 1
           && admin.run(QStringLiteral("SELECT options FROM `%1`.bench_dataset").arg(database)).text("options")
                  == DatasetMark(dataset);
}

inline void MarkLoaded(const DatasetOptions& dataset)
{
    const QString database = YearDatabaseName(dataset.year);
    const SqlRunner admin = Admin();
    admin.run(QStringLiteral("CREATE TABLE `%1`.bench_dataset (options VARCHAR(100) NOT NULL)").arg(database));
    admin.run(QStringLiteral("INSERT INTO `%1`.bench_dataset (options) VALUES (?)").arg(database),
              {DatasetMark(dataset)});
}

// The generated year of the options opened, the server's durability setting
// printed first as every benchmark does; returns the load's milliseconds (0
// for a year used again).
inline qint64 OpenGeneratedYear(TKVDataModule& module, const Options& options, QTextStream& out)
{
    qint64 loaded = 0;
    if (options.reuseYear && LoadedWith(options.dataset)) {
        ConnectDataModule(module, options.dataset.year);
        out << "year " << options.dataset.year << " used again (" << DatasetMark(options.dataset) << ")\n";
    } else {
        loaded = OpenGeneratedYear(module, options.dataset, options.schema);
        if (options.reuseYear)
            MarkLoaded(options.dataset);
    }
    out << "server: " << FlushLogAtTrxCommit() << "\n";
    return loaded;
}

// The students of the year who still owe the most, so that a benchmark paying
// for them finds something to pay for all along (largest first, then by
// matricule: the same list each run).
inline QStringList StudentsWhoOweMost(int count)
{
    // One grouped pass per table: a subquery per student reads the payments
    // table once for each of them.
    const SqlResult rows = KVDataModule->Year().run(
        "SELECT E.mat, COALESCE(D.due, 0) - COALESCE(P.paid, 0) AS owed FROM eleve E "
        "LEFT JOIN (SELECT mat_eleve, SUM(montant) AS due FROM tranche_eleve WHERE etat = 'V' "
        "           GROUP BY mat_eleve) D ON D.mat_eleve = E.mat "
        "LEFT JOIN (SELECT TE.mat_eleve, SUM(V.montant) AS paid FROM versement V "
        "           INNER JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V' "
        "           INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve AND TE.etat = 'V' "
        "           GROUP BY TE.mat_eleve) P ON P.mat_eleve = E.mat "
        "ORDER BY owed DESC, E.mat LIMIT ?",
        {count});
    QStringList matricules;
    for (const QVariant& mat : rows.column("mat"))
        matricules.append(mat.toString());
    return matricules;
}

} // namespace Bench
