#include "data/SchoolYear.h"
#include "data/YearSchemaVersion.h"
#include "support/AdminScript.h"
#include "support/DatabaseTest.h"
#include "support/YearSchema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

#include <algorithm>
#include <iterator>

#include <signal.h>

namespace {

const QString OldYear = QStringLiteral("2097/2098");
const QString OldDatabase = QStringLiteral("bd_2097_2098");
const QString FreshYear = QStringLiteral("2098/2099");

// The processes a process started, as the system lists them now.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QString line = QString::fromLatin1(stat.readAll());
        const QStringList fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children.append(entry.toLongLong());
    }
    return children;
}

// The processes a process started and those they started, and so on.
QList<qint64> descendantsOf(qint64 parent)
{
    QList<qint64> found = childrenOf(parent);
    for (int i = 0; i < found.size(); ++i)
        found.append(childrenOf(found.at(i)));
    return found;
}

QString commandLineOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).replace(QChar(0), ' ') : QString();
}

bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QString line = QString::fromLatin1(stat.readAll());
    return !line.mid(line.lastIndexOf(')') + 2).startsWith('Z');
}

// year.sql as earlier versions of the program left it: the first one schools
// installed, one made before the balance summary's per-row sums, the marks of
// saves and the unique keys, the first that recorded its version (1,
// before the amount key of the payments list), version 2, before the
// receipt's line of the fees its cashier may not collect, version 3, whose
// reload of the triggers closed the tables by name, version 4, whose
// numbering read the highest receipt under the numbering lock and whose group
// payments numbered each receipt on its own, and version 5, whose receipts
// kept none of the texts they printed.
const char* const earlierSchemas[] = {"year-99e75b7.sql", "year-a083fe6.sql", "year-5e54b59.sql",
                                      "year-3f4d6a6.sql", "year-1b88c51.sql", "year-30bf1a3.sql",
                                      "year-4a7fa81.sql"};

// The version an earlier year.sql recorded, as the upgrade says it found it.
QString versionFoundIn(const QString& schema)
{
    return schema == "year-5e54b59.sql"   ? "1"
           : schema == "year-3f4d6a6.sql" ? "2"
           : schema == "year-1b88c51.sql" ? "3"
           : schema == "year-30bf1a3.sql" ? "4"
           : schema == "year-4a7fa81.sql" ? "5"
                                          : "aucune";
}

// A workstation with the program open on a year, for as long as it lives.
class Workstation {
public:
    explicit Workstation(const QString& database)
    {
        const ConnectionSettings settings = TestServer::instance().settings(database);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(settings.server);
        db.setPort(settings.port.toInt());
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        db.setDatabaseName(database);
        opened = db.open();
        error = db.lastError().text();
    }
    ~Workstation()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    bool opened = false;
    QString error;

private:
    const QString name = QStringLiteral("poste");
};

// tools/upgrade-year.sh on year databases made by earlier year.sql texts.
class YearUpgradeTest : public DatabaseTest {
protected:
    void TearDown() override
    {
        TestServer::instance().dropDatabase(OldDatabase);
        DatabaseTest::TearDown();
    }

    // The script's whole report, what it found and what it refused; killed
    // by itself (as kill -9 would) once the step named is done, when one is.
    static AdminScriptRun upgrade(const QString& target, const QString& stopAfter = {})
    {
        QMap<QString, QString> variables;
        if (!stopAfter.isEmpty())
            variables.insert(QStringLiteral("ORVANE_UPGRADE_STOP_AFTER"), stopAfter);
        AdminScriptRun run = RunAdminScript(QStringLiteral("upgrade-year.sh"), {target}, variables);
        run.output += run.errors;
        return run;
    }

    // The run started and met half-way through its steps: before its recount
    // its session waits for a row of the central database the holder locked.
    std::unique_ptr<QProcess> startHeldBeforeTheRecount(AdminSession& holder)
    {
        central("INSERT INTO annee_scolaire (code, active, date_debut) VALUES (?, '1', CURDATE())", {OldYear});
        EXPECT_TRUE(holder.exec("START TRANSACTION"));
        EXPECT_TRUE(holder.exec("SELECT code FROM orvane.annee_scolaire FOR UPDATE"));
        std::unique_ptr<QProcess> run = StartAdminScript(QStringLiteral("upgrade-year.sh"), {OldYear},
                                                         {{"ORVANE_UPGRADE_PAUSE_BEFORE", "recount"}});
        EXPECT_TRUE(ComesWithinAMinute(SomeSessionWaitsForARow));
        return run;
    }

    // The administrator as a wizard left him, then "gestion", limited on
    // purpose to the eight account rights by the rights form. The first
    // version's wizard wrote those eight rights, in this order; later ones
    // wrote every right in the form's order (a few stand for them here).
    static void addAccounts(bool firstVersion)
    {
        const QString eight = QStringLiteral(
            "('%1', 'USR_CREATION'), ('%1', 'USR_MODIFICATION'), ('%1', 'USR_IMPRESSION'), ('%1', 'USR_SUPPRESSION'), "
            "('%1', 'SAUVEGARDE_RESTAURATION'), ('%1', 'ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES'), "
            "('%1', 'ACTIVER_ANNEE_SCOLAIRE'), ('%1', 'JOURNAL_CONSULTATION')");
        old("INSERT INTO Y.utilisateur (login, pass) VALUES ('admin', REPEAT('a', 40)), ('gestion', REPEAT('b', 40))");
        old("INSERT INTO Y.droits (utilisateur, droit) VALUES "
            + (firstVersion ? QString() : QStringLiteral("('admin', 'GESTION_SECTIONS'), ('admin', 'VERSEMENT_AJOUT'), "))
            + eight.arg("admin"));
        old("INSERT INTO Y.droits (utilisateur, droit) VALUES " + eight.arg("gestion"));
    }

    // Each account's rights, one line each.
    static QStringList rightsHeld()
    {
        return rowsOf({"droits"}, {{"droits", "utilisateur, droit"}});
    }

    static bool versionRecorded()
    {
        return old("SELECT COUNT(*) AS n FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = 'bd_2097_2098' "
                   "AND ROUTINE_NAME = 'version_schema'")
                   .value("n")
                   .toInt()
               > 0;
    }

    static SqlResult old(const QString& sql)
    {
        return TestServer::instance().exec(QString(sql).replace(QLatin1String("Y."), OldDatabase + '.'));
    }

    // The old year as its own year.sql made it, holding a class, two students
    // (one excluded), a fee of two instalments given to the first, a receipt
    // paying on both rows and a cancelled one; its head count as the forms
    // used to leave it (never written).
    static void makeOldYear(const char* schema)
    {
        TestServer::instance().dropDatabase(OldDatabase);
        TestServer::instance().exec(
            QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(OldDatabase));
        TestServer::instance().loadFile(OldDatabase,
                                        QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/years/") + schema);
        old("INSERT INTO Y.niveau (code, nom, ordre) VALUES ('3E', 'Troisième', 1)");
        old("INSERT INTO Y.classe (code, lib, niv, effectif) VALUES ('3A', 'Troisième A', '3E', 0)");
        old("INSERT INTO Y.eleve (mat, idclasse, exclu, montant_verse) VALUES ('E1', '3A', '0', 25000), "
            "('E2', '3A', '1', 0)");
        old("INSERT INTO Y.frais (id, libelle, montant, priorite) VALUES (1, 'Scolarité', 50000, 1)");
        old("INSERT INTO Y.tranche (id, id_frais, ordre, montant) VALUES (1, 1, 1, 30000), (2, 1, 2, 20000)");
        old("INSERT INTO Y.frais_niveau (id, id_frais, code_niveau) VALUES (1, 1, '3E')");
        old("INSERT INTO Y.tranche_eleve (id, mat_eleve, id_tranche, montant) VALUES (1, 'E1', 1, 30000), "
            "(2, 'E1', 2, 15000)");
        old("INSERT INTO Y.recu (numero, net_a_payer, montant_du_versement, mat_eleve, `date`, etat) VALUES "
            "('00001/12', 45000, 25000, 'E1', '2012-01-10', 'V'), ('00002/12', 45000, 5000, 'E1', '2012-01-11', 'A')");
        old("INSERT INTO Y.recu_frais (numero_recu, id_frais_niveau, montant_du_versement) VALUES "
            "('00001/12', 1, 25000), ('00002/12', 1, 5000)");
        old("INSERT INTO Y.versement (numero_recu, id_tranche_eleve, montant) VALUES "
            "('00001/12', 1, 20000), ('00001/12', 2, 5000), ('00002/12', 2, 5000)");
    }

    // Every row of the old year, in the columns it had (the head count, which
    // the upgrade counts again, apart): a change to any shows here.
    static QStringList rowsOf(const QStringList& tables, const QMap<QString, QString>& columns)
    {
        QStringList lines;
        for (const QString& table : tables) {
            const SqlResult rows = old(QStringLiteral("SELECT CONCAT_WS('|', %1) AS line FROM Y.%2 ORDER BY line")
                                           .arg(columns.value(table), table));
            for (int row = 0; row < rows.size(); ++row)
                lines.append(table + ": " + rows.text(row, "line"));
        }
        return lines;
    }

    static QMap<QString, QString> columnsOf(const QStringList& tables)
    {
        QMap<QString, QString> columns;
        for (const QString& table : tables)
            columns[table] = TestServer::instance()
                                 .exec("SELECT GROUP_CONCAT(CONCAT('`', column_name, '`') ORDER BY ordinal_position) AS c "
                                       "FROM information_schema.columns WHERE table_schema = ? AND table_name = ? "
                                       "AND NOT (table_name = 'classe' AND column_name = 'effectif')",
                                       {OldDatabase, table})
                                 .text("c");
        return columns;
    }

    static QStringList tablesOf()
    {
        const SqlResult rows = TestServer::instance().exec(
            "SELECT table_name AS t FROM information_schema.tables WHERE table_schema = ? ORDER BY table_name",
            {OldDatabase});
        QStringList tables;
        for (int row = 0; row < rows.size(); ++row)
            tables.append(rows.text(row, "t"));
        return tables;
    }
};

// The walks over every earlier version are long: each version is a case of
// its own, which the test program's shards share.
class YearUpgradeFromEachVersionTest : public YearUpgradeTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(EarlierVersions, YearUpgradeFromEachVersionTest,
                         ::testing::Range(0, int(std::size(earlierSchemas))));

TEST_P(YearUpgradeFromEachVersionTest, AYearOfAnEarlierVersionBecomesTodaysWithItsRowsAndSumsAndASecondRunChangesNothing)
{
    createOtherYear(FreshYear);
    const QStringList fresh = YearSchemaLines(YearDatabaseName(FreshYear));
    central("INSERT INTO annee_scolaire (code, active, date_debut) VALUES (?, '1', CURDATE())", {OldYear});
    {
        const char* const schema = earlierSchemas[GetParam()];
        SCOPED_TRACE(schema);
        makeOldYear(schema);
        const QStringList oldTables = tablesOf();
        const QMap<QString, QString> oldColumns = columnsOf(oldTables);
        const QStringList rowsBefore = rowsOf(oldTables, oldColumns);

        const AdminScriptRun first = upgrade(OldYear);
        ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
        // What it changed, as it says it.
        const QString found = versionFoundIn(schema);
        if (found == "3") {
            EXPECT_TRUE(first.output.contains(
                QRegularExpression("Routines remplacées \\(texte changé\\) : [^\\n]*recharger_declencheurs")))
                << first.output.toStdString();
        } else if (found == "4") {
            // The group's numbering at its commit, and the numbering that
            // reads the highest receipt before it takes the lock.
            EXPECT_TRUE(first.output.contains(QRegularExpression("Routines créées : [^\\n]*valider_recus")))
                << first.output.toStdString();
            EXPECT_TRUE(first.output.contains(
                QRegularExpression("Routines remplacées \\(texte changé\\) : [^\\n]*numeroter_recu")))
                << first.output.toStdString();
        } else if (found == "5") {
            // The texts a receipt printed, kept by the procedure that writes it.
            EXPECT_TRUE(first.output.contains("Colonnes ajoutées : recu.classe_imprimee, recu.langue_imprimee, "
                                              "recu_frais.libelle_frais."))
                << first.output.toStdString();
            EXPECT_TRUE(first.output.contains(
                QRegularExpression("Routines remplacées \\(texte changé\\) : [^\\n]*ecrire_recu")))
                << first.output.toStdString();
        } else {
            EXPECT_TRUE(first.output.contains("Routines créées : ")) << first.output.toStdString();
            EXPECT_TRUE(first.output.contains("Clés ajoutées : ")) << first.output.toStdString();
        }
        EXPECT_TRUE(first.output.contains("mise à jour de la base bd_2097_2098 (année 2097/2098), "
                                          "version du schéma trouvée : " + found))
            << first.output.toStdString();

        EXPECT_EQ(YearSchemaLines(OldDatabase).join('\n'), fresh.join('\n'));
        EXPECT_EQ(rowsOf(oldTables, oldColumns), rowsBefore);
        // The sums and the head count, from the rows: the cancelled receipt
        // counts for nothing, the excluded student is not counted.
        EXPECT_EQ(rowsOf({"solde_eleve_frais", "verse_tranche_eleve"},
                         {{"solde_eleve_frais", "mat_eleve, id_frais, total, montant_a_verser, montant_verse"},
                          {"verse_tranche_eleve", "id_tranche_eleve, verse, verse_par_lui"}}),
                  QStringList({"solde_eleve_frais: E1|1|50000.00|45000.00|25000.00",
                               "verse_tranche_eleve: 1|20000.00|20000.00", "verse_tranche_eleve: 2|5000.00|5000.00"}));
        EXPECT_EQ(old("SELECT effectif FROM Y.classe").value("effectif").toInt(), 1);

        // Run again, for every listed year: the year stays as it is, row for row.
        const QStringList allTables = tablesOf();
        const QMap<QString, QString> allColumns = columnsOf(allTables);
        const QStringList upgraded = rowsOf(allTables, allColumns);
        const AdminScriptRun second = upgrade(QStringLiteral("--all"));
        ASSERT_EQ(second.exitCode, 0) << second.output.toStdString();
        const QString version = QString::number(YearSchemaVersion::Required);
        EXPECT_TRUE(second.output.contains("version du schéma trouvée : " + version + ", attendue : " + version))
            << second.output.toStdString();
        EXPECT_TRUE(second.output.contains("Aucun changement de ses tables, colonnes, clés, routines ni déclencheurs."))
            << second.output.toStdString();
        EXPECT_EQ(YearSchemaLines(OldDatabase).join('\n'), fresh.join('\n'));
        EXPECT_EQ(rowsOf(allTables, allColumns), upgraded);
        EXPECT_EQ(old("SELECT effectif FROM Y.classe").value("effectif").toInt(), 1);
    }
}

TEST_F(YearUpgradeTest, AYearAWorkstationIsConnectedToIsLeftAsItIs)
{
    makeOldYear(earlierSchemas[1]);
    const QStringList before = YearSchemaLines(OldDatabase);
    {
        const Workstation workstation(OldDatabase);
        ASSERT_TRUE(workstation.opened) << workstation.error.toStdString();
        const AdminScriptRun run = upgrade(OldYear);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains("Echec : 1 connexion(s) ouverte(s) sur bd_2097_2098")) << run.output.toStdString();
    }
    EXPECT_EQ(YearSchemaLines(OldDatabase), before);
}

// A session of another database holding one of the year's tables (a table
// lock, or a transaction that read it) is no connection of the year: the run
// finds it before it changes anything and refuses at once, naming the table
// and the session, the year's version kept.
TEST_F(YearUpgradeTest, ATableHeldFromAnotherDatabaseIsFoundBeforeAnythingChanges)
{
    makeOldYear(earlierSchemas[3]);
    const QStringList before = YearSchemaLines(OldDatabase);
    const struct {
        const char* hold;
        const char* release;
        const char* told;
    } holds[] = {{"LOCK TABLES bd_2097_2098.recu READ", "UNLOCK TABLES", "aucune transaction ouverte"},
                 {"START TRANSACTION; SELECT COUNT(*) FROM bd_2097_2098.recu", "COMMIT", "transaction ouverte depuis"}};
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.hold);
        AdminSession holder;
        for (const QString& statement : QString(hold.hold).split("; "))
            ASSERT_TRUE(holder.exec(statement));
        const QString session = "session n° " + holder.value("SELECT CONNECTION_ID()").toString() + " (";
        // Refused while the lock is still held: it did not wait for it.
        const AdminScriptRun run = upgrade(OldYear);
        holder.exec(hold.release);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains("Echec : la table recu de bd_2097_2098 est tenue par une autre session du "
                                        "serveur"))
            << run.output.toStdString();
        const qsizetype named = run.output.indexOf(session);
        ASSERT_GE(named, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.mid(named).section('\n', 0, 0).contains(hold.told)) << run.output.toStdString();
        EXPECT_TRUE(versionRecorded());
        EXPECT_EQ(YearSchemaLines(OldDatabase), before);
    }
    ASSERT_EQ(upgrade(OldYear).exitCode, 0);
}

// A table locked once the run has checked them (here while its session
// waits before its first step): the statement that needs it waits a bounded
// time, the run saying meanwhile what it waits for, then stops; run again
// once the lock is gone, it finishes.
TEST_F(YearUpgradeTest, AStatementWaitingForALockSaysOnWhatAndStopsAfterItsTime)
{
    makeOldYear(earlierSchemas[3]);
    AdminSession holder;
    central("INSERT INTO annee_scolaire (code, active, date_debut) VALUES (?, '1', CURDATE())", {OldYear});
    ASSERT_TRUE(holder.exec("START TRANSACTION"));
    ASSERT_TRUE(holder.exec("SELECT code FROM orvane.annee_scolaire FOR UPDATE"));
    const std::unique_ptr<QProcess> run = StartAdminScript(
        QStringLiteral("upgrade-year.sh"), {OldYear},
        {{"ORVANE_UPGRADE_PAUSE_BEFORE", "shape"}, {"ORVANE_UPGRADE_LOCK_WAIT", "8"}});
    ASSERT_TRUE(ComesWithinAMinute(SomeSessionWaitsForARow));
    AdminSession reader;
    ASSERT_TRUE(reader.exec("LOCK TABLES " + OldDatabase + ".recu READ"));
    const QString session = "session n° " + reader.value("SELECT CONNECTION_ID()").toString() + " (";
    holder.exec("COMMIT");
    AdminScriptRun stopped = FinishAdminScript(*run);
    stopped.output += stopped.errors;
    reader.exec("UNLOCK TABLES");
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.output.contains(QRegularExpression(
        "Attente depuis [0-9]+ s : « ALTER TABLE recu [^»]*» attend un verrou \\(Waiting for table metadata lock\\) "
        "\\(abandon après 8 s\\)")))
        << stopped.output.toStdString();
    EXPECT_TRUE(stopped.output.contains(session)) << stopped.output.toStdString();
    EXPECT_TRUE(stopped.output.contains("le programme refuse cette année jusqu'à la fin de la mise à jour"))
        << stopped.output.toStdString();

    const AdminScriptRun next = upgrade(OldYear);
    ASSERT_EQ(next.exitCode, 0) << next.output.toStdString();
    EXPECT_TRUE(versionRecorded());
}

// A year already of today's version is left as it is, whoever works in it:
// --all upgrades the others and ends well, that year's routines and triggers
// not made again. One whose unique keys were left out gets them alone.
TEST_F(YearUpgradeTest, AllLeavesAnUpToDateYearInUseAsItIsAndGivesAnotherOnlyTheKeysItLacks)
{
    createOtherYear(FreshYear);
    const QString freshDatabase = YearDatabaseName(FreshYear);
    central("INSERT INTO annee_scolaire (code, active, date_debut) VALUES (?, '0', CURDATE()), (?, '1', CURDATE())",
            {OldYear, FreshYear});
    makeOldYear(earlierSchemas[3]);
    const auto made = [&](const QString& database) {
        const SqlResult rows = TestServer::instance().exec(
            "SELECT CONCAT_WS(' ', 'routine', ROUTINE_NAME, CREATED, LAST_ALTERED) AS line FROM information_schema.ROUTINES "
            "WHERE ROUTINE_SCHEMA = ? UNION ALL SELECT CONCAT_WS(' ', 'trigger', TRIGGER_NAME, CREATED) "
            "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = ? ORDER BY line",
            {database, database});
        QStringList lines;
        for (int row = 0; row < rows.size(); ++row)
            lines.append(rows.text(row, "line"));
        return lines;
    };
    const QStringList freshMade = made(freshDatabase);
    const QStringList freshShape = YearSchemaLines(freshDatabase);
    // A routine or trigger made again now would show a later time.
    QThread::msleep(1100);
    {
        const Workstation workstation(freshDatabase);
        ASSERT_TRUE(workstation.opened) << workstation.error.toStdString();
        const AdminScriptRun run = upgrade(QStringLiteral("--all"));
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("Base bd_2098_2099 déjà à jour (version " +
                                        QString::number(YearSchemaVersion::Required) + ") : laissée telle quelle."))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("Base bd_2097_2098 à jour")) << run.output.toStdString();
    }
    EXPECT_EQ(made(freshDatabase), freshMade);
    EXPECT_EQ(YearSchemaLines(OldDatabase), freshShape);

    // Its bank key left out (two banks of one name when it was upgraded).
    const QStringList oldMade = made(OldDatabase);
    old("ALTER TABLE Y.banque DROP KEY banque_nom_cle");
    const AdminScriptRun keys = upgrade(OldYear);
    ASSERT_EQ(keys.exitCode, 0) << keys.output.toStdString();
    EXPECT_TRUE(keys.output.contains("Clés uniques absentes : banque_nom_cle ;")) << keys.output.toStdString();
    EXPECT_TRUE(keys.output.contains("Clés ajoutées : banque.banque_nom_cle unique (nom_cle).")) << keys.output.toStdString();
    EXPECT_EQ(YearSchemaLines(OldDatabase), freshShape);
    EXPECT_EQ(made(OldDatabase), oldMade);
}

// A run half-way through (its session waits for a row before the recount): a second
// run at once is refused; killed (kill -9), it leaves no client of its own
// running; run again, it ends the session its killed run left on the server
// (not a workstation) and finishes the upgrade.
TEST_F(YearUpgradeTest, ARunAtOnceIsRefusedAndARunKilledHalfWayLeavesNoClientAndIsFinishedByTheNext)
{
    makeOldYear(earlierSchemas[1]);
    ASSERT_EQ(upgrade(OldYear).exitCode, 0);
    const QStringList upgraded = YearSchemaLines(OldDatabase);
    old("DROP FUNCTION Y.version_schema");

    AdminSession holder;
    const std::unique_ptr<QProcess> killed = startHeldBeforeTheRecount(holder);

    const AdminScriptRun atOnce = upgrade(OldYear);
    EXPECT_NE(atOnce.exitCode, 0);
    EXPECT_TRUE(atOnce.output.contains("Echec : une autre mise à jour de bd_2097_2098 (année 2097/2098) est en cours"))
        << atOnce.output.toStdString();

    const QList<qint64> clients = childrenOf(killed->processId());
    EXPECT_FALSE(clients.isEmpty());
    killed->kill();
    killed->waitForFinished();
    EXPECT_TRUE(ComesWithinAMinute([&] {
        return std::none_of(clients.begin(), clients.end(), isRunning);
    }));

    const std::unique_ptr<QProcess> next = StartAdminScript(QStringLiteral("upgrade-year.sh"), {OldYear});
    QString told;
    const bool leftoverEnded = ComesWithinAMinute([&] {
        next->waitForReadyRead(100);
        told += QString::fromUtf8(next->readAllStandardOutput());
        return told.contains("par une mise à jour interrompue : arrêtée") || next->state() == QProcess::NotRunning;
    });
    holder.exec("COMMIT");
    AdminScriptRun run = FinishAdminScript(*next);
    run.output = told + run.output + run.errors;
    EXPECT_TRUE(leftoverEnded);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QRegularExpression("Session n° [0-9]+ laissée sur bd_2097_2098 par une mise à jour "
                                                       "interrompue : arrêtée")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("Routines créées : version_schema.")) << run.output.toStdString();
    EXPECT_EQ(YearSchemaLines(OldDatabase), upgraded);
    EXPECT_EQ(old("SELECT effectif FROM Y.classe").value("effectif").toInt(), 1);
}

// Killed once each step is done, then run again, and again: every run reads
// the version the year had before the first, the program refuses the year
// from the first change until a run has put the version back, and the run
// that finishes lists all the upgrade changed, none of its helper routines.
// Nobody gains a right but the first version's administrator: "gestion",
// holding the eight account rights, was limited on purpose.
// The years a run is killed in after each step: each a case of its own.
const struct KilledYear {
    const char* schema;
    const char* found;
    bool firstVersion;
} killedYears[] = {{"year-99e75b7.sql", "aucune", true}, {"year-a083fe6.sql", "aucune", false},
                   {"year-3f4d6a6.sql", "2", false}};

class YearUpgradeKilledTest : public YearUpgradeTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(EarlierVersions, YearUpgradeKilledTest, ::testing::Range(0, int(std::size(killedYears))));

TEST_P(YearUpgradeKilledTest, KilledAfterEachStepTheNextRunsFinishFromTheSameStartAndGiveNoRightWithheldOnPurpose)
{
    createOtherYear(FreshYear);
    const QStringList fresh = YearSchemaLines(YearDatabaseName(FreshYear));
    const QStringList steps = {"depart", "shape", "receipt_other_fees", "receipt_texts", "unique_keys", "year", "recount",
                               "administrator_rights", "version"};
    {
        const KilledYear& year = killedYears[GetParam()];
        SCOPED_TRACE(year.schema);
        makeOldYear(year.schema);
        addAccounts(year.firstVersion);
        const QStringList rightsBefore = rightsHeld();
        const QString found = QStringLiteral("version du schéma trouvée : %1, attendue : ").arg(year.found);
        for (const QString& step : steps) {
            SCOPED_TRACE(step.toStdString());
            const AdminScriptRun killed = upgrade(OldYear, step);
            EXPECT_TRUE(killed.output.contains(found)) << killed.output.toStdString();
            EXPECT_FALSE(killed.output.contains("Base bd_2097_2098 à jour")) << killed.output.toStdString();
            EXPECT_EQ(versionRecorded(), step == "version" || (step == "depart" && QString(year.found) != "aucune"));
        }
        const AdminScriptRun last = upgrade(OldYear);
        ASSERT_EQ(last.exitCode, 0) << last.output.toStdString();
        EXPECT_TRUE(last.output.contains(found)) << last.output.toStdString();
        EXPECT_TRUE(last.output.contains(QRegularExpression("Colonnes ajoutées : [^\\n]*recu.solde_autres_frais")))
            << last.output.toStdString();
        EXPECT_TRUE(last.output.contains(QRegularExpression("Routines créées : [^\\n]*recharger_declencheurs")))
            << last.output.toStdString();
        EXPECT_FALSE(last.output.contains(QRegularExpression("cle_couvrante|cle_unique_ajouter|cle_nom_ajouter")))
            << last.output.toStdString();
        EXPECT_EQ(YearSchemaLines(OldDatabase).join('\n'), fresh.join('\n'));

        // The run killed after the rights' step gave them: the year tells.
        // The first version's administrator gains the rights form's 90 but his eight.
        QStringList rightsAfter = rightsHeld();
        const qsizetype given = rightsAfter.removeIf([&](const QString& line) {
            return line.startsWith("droits: admin|") && !rightsBefore.contains(line);
        });
        EXPECT_EQ(given, year.firstVersion ? 82 : 0);
        EXPECT_EQ(rightsAfter, rightsBefore);
    }
}

// The run's lock session killed alone, half-way: the run stops at once,
// saying so, its session on the year ended with it, so that no later run finds
// it still at work; the next run finishes and lists all the upgrade changed,
// the steps the stopped run had done included.
TEST_F(YearUpgradeTest, ARunWhoseLockSessionIsKilledStopsAndTheNextListsAllTheUpgradeChanged)
{
    makeOldYear(earlierSchemas[3]);
    AdminSession holder;
    const std::unique_ptr<QProcess> first = startHeldBeforeTheRecount(holder);

    const QList<qint64> clients = descendantsOf(first->processId());
    const auto lockClient = std::find_if(clients.begin(), clients.end(), [](qint64 pid) {
        return commandLineOf(pid).startsWith("mariadb ") && commandLineOf(pid).contains("--unbuffered");
    });
    ASSERT_NE(lockClient, clients.end());
    ::kill(pid_t(*lockClient), SIGKILL);
    AdminScriptRun stopped = FinishAdminScript(*first);
    stopped.output += stopped.errors;
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.output.contains(QRegularExpression(
        "Echec : la session n° [0-9]+, qui tenait le verrou de la mise à jour de bd_2097_2098, s'est arrêtée")))
        << stopped.output.toStdString();
    EXPECT_FALSE(stopped.output.contains("unbound variable")) << stopped.output.toStdString();
    EXPECT_FALSE(stopped.output.contains("Killed")) << stopped.output.toStdString();
    EXPECT_TRUE(ComesWithinAMinute([] { return !SomeSessionWaitsForARow(); }));
    holder.exec("COMMIT");

    const AdminScriptRun next = upgrade(OldYear);
    ASSERT_EQ(next.exitCode, 0) << next.output.toStdString();
    EXPECT_FALSE(next.output.contains("par une mise à jour interrompue : arrêtée")) << next.output.toStdString();
    EXPECT_TRUE(next.output.contains("version du schéma trouvée : 2, attendue : ")) << next.output.toStdString();
    EXPECT_TRUE(next.output.contains("Colonnes ajoutées : recu.classe_imprimee, recu.langue_imprimee, "
                                     "recu.solde_autres_frais, recu_frais.libelle_frais."))
        << next.output.toStdString();
    EXPECT_TRUE(next.output.contains("Routines créées : prendre_numeros, recharger_declencheurs, renommer_recu, "
                                     "valider_recus."))
        << next.output.toStdString();
}

// The first version's wizard gave its administrator eight rights: the upgrade
// of a year that recorded no version gives him the others and says so.
TEST_F(YearUpgradeTest, TheFirstVersionsAdministratorIsGivenTheRightsHeLacks)
{
    makeOldYear(earlierSchemas[0]);
    old("INSERT INTO Y.utilisateur (login, pass) VALUES ('admin', REPEAT('a', 40))");
    old("INSERT INTO Y.droits (utilisateur, droit) VALUES ('admin', 'USR_CREATION'), ('admin', 'USR_MODIFICATION'), "
        "('admin', 'USR_IMPRESSION'), ('admin', 'USR_SUPPRESSION'), ('admin', 'SAUVEGARDE_RESTAURATION'), "
        "('admin', 'ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES'), ('admin', 'ACTIVER_ANNEE_SCOLAIRE'), "
        "('admin', 'JOURNAL_CONSULTATION')");
    const AdminScriptRun run = upgrade(OldYear);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const int held = old("SELECT COUNT(*) AS n FROM Y.droits WHERE utilisateur = 'admin'").value("n").toInt();
    EXPECT_GT(held, 8);
    EXPECT_TRUE(run.output.contains(QStringLiteral("Droits donnés à l'administrateur admin : %1 droit(s)").arg(held - 8)))
        << run.output.toStdString();
}

} // namespace
