#include "data/writes/GuardedWrite.h"
#include "data/SchoolRecord.h"
#include "data/SessionRights.h"
#include "data/writes/ReceiptCounter.h"
#include "data/writes/SaveCall.h"
#include "data/writes/WriteCatalogue.h"
#include "expenses/ConsultationDepenses.h"
#include "fees/setup/ParametrageFraisParEleve.h"
#include "platform/sql/WriteWall.h"
#include "platform/ui/MessageDialogs.h"
#include "shell/admin/UserAccounts.h"
#include "students/groups/GestionGroupeEleve.h"
#include "support/DatabaseTest.h"
#include "support/RefusalOf.h"
#include "support/WriteFixtures.h"

#include <QScopeGuard>

#include <algorithm>
#include <QSet>

namespace {

// Every write of the catalogue, made while another desk or the administrator
// changes what it relies on: the account, the right, a row it replaces, a
// record it names. Each is refused with its French message and writes nothing.
class WriteCatalogueTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Notes shown after a save are answered, never waited for.
        MessageDialogs::SetAnswerer([](const MessageRequest&) { return MessageAnswer::Ok; });
    }
    void TearDown() override
    {
        MessageDialogs::SetAnswerer({});
        DatabaseTest::TearDown();
    }

    WriteFixtures::YearSql sql()
    {
        return [this](const QString& statement, const QVariantList& values) { return year(statement, values); };
    }

    static const WriteFixtures::WriteFixture& fixtureOf(const WriteEntry& entry)
    {
        return WriteFixtures::All().at(entry.write);
    }

    // The common school, the clerk holding what the entry needs, and the
    // save as his form would make it once opened.
    std::function<void()> opened(const WriteEntry& entry)
    {
        TestServer::instance().emptyDatabase(YearDatabase);
        WriteFixtures::LoadSchool(sql());
        grantRights(WriteFixtures::Clerk, entry.rights + entry.subRights);
        return fixtureOf(entry).open(sql());
    }

    // Every row of every table of the year, summed up.
    QString stored()
    {
        const SqlResult tables = year("SELECT table_name FROM information_schema.tables "
                                      "WHERE table_schema = DATABASE() AND table_type = 'BASE TABLE' "
                                      "ORDER BY table_name");
        QStringList names;
        for (int row = 0; row < tables.size(); ++row)
            names.append(tables.value(row, 0).toString());
        const SqlResult sums = year("CHECKSUM TABLE " + names.join(", "));
        QStringList parts;
        for (int row = 0; row < sums.size(); ++row)
            parts.append(sums.value(row, 0).toString() + "=" + sums.value(row, 1).toString());
        return parts.join(' ');
    }

    // Runs the save after `meanwhile`; expects a refusal telling `told` and nothing written.
    void expectRefused(const WriteEntry& entry, const std::function<void()>& meanwhile, const QString& told)
    {
        const std::function<void()> save = opened(entry);
        meanwhile();
        const QString before = stored();
        const QString refusal = RefusalOf(save);
        EXPECT_TRUE(refusal.contains(told)) << refusal.toStdString();
        EXPECT_EQ(stored(), before) << "something was written";
        EXPECT_FALSE(dataModule->InTransaction());
    }
};

// The walks over the catalogue run each of its saves, some of them again and
// again: each walk is cut in parts (every Parts-th entry), which the test
// program's shards share instead of one of them running the whole walk.
constexpr int Parts = 8;

class WriteCataloguePartTest : public WriteCatalogueTest, public ::testing::WithParamInterface<int> {
protected:
    static QList<const WriteEntry*> entries()
    {
        QList<const WriteEntry*> part;
        const QList<WriteEntry>& all = WriteCatalogue::Entries();
        for (qsizetype i = GetParam(); i < all.size(); i += Parts)
            part.append(&all.at(i));
        return part;
    }
};

INSTANTIATE_TEST_SUITE_P(Catalogue, WriteCataloguePartTest, ::testing::Range(0, Parts));

TEST_P(WriteCataloguePartTest, EveryWriteHasItsFixtureAndGoesThroughWhenNothingChangedMeanwhile)
{
    for (const WriteEntry* part : entries()) {
        const WriteEntry& entry = *part;
        SCOPED_TRACE(entry.name.toStdString());
        const auto found = WriteFixtures::All().find(entry.write);
        ASSERT_NE(found, WriteFixtures::All().end()) << "a write of the catalogue has no fixture";
        EXPECT_EQ(found->second.rowsChanged.size(), entry.rowsReplaced.size());
        // A deletion compares its record with what the list showed: the walk
        // below then refuses it over another desk's change.
        if (entry.deletes) {
            EXPECT_FALSE(entry.rowsReplaced.isEmpty()) << "a deletion replaces no row as read";
        }
        EXPECT_EQ(found->second.recordsGone.size(), entry.recordsNamed.size());
        const std::function<void()> save = opened(entry);
        const QString before = stored();
        EXPECT_EQ(RefusalOf(save), QString());
        EXPECT_NE(stored(), before) << "the save wrote nothing";
    }
}

// Every table of the year with its checksum.
QHash<QString, QString> checksums(const WriteFixtures::YearSql& year)
{
    const SqlResult tables = year("SELECT table_name FROM information_schema.tables "
                                  "WHERE table_schema = DATABASE() AND table_type = 'BASE TABLE'",
                                  {});
    QStringList names;
    for (int row = 0; row < tables.size(); ++row)
        names.append(tables.value(row, 0).toString().toLower());
    const SqlResult sums = year("CHECKSUM TABLE " + names.join(", "), {});
    QHash<QString, QString> checksum;
    for (int row = 0; row < sums.size(); ++row) {
        const QString table = sums.value(row, 0).toString().toLower();
        checksum.insert(table.mid(table.lastIndexOf('.') + 1), sums.value(row, 1).toString());
    }
    return checksum;
}

// The tables whose checksum the save changed; empty with a failure when it is refused.
QSet<QString> changedBy(const WriteFixtures::YearSql& year, const std::function<void()>& save)
{
    const QHash<QString, QString> before = checksums(year);
    const QString refusal = RefusalOf(save);
    EXPECT_EQ(refusal, QString());
    QSet<QString> changed;
    const QHash<QString, QString> after = checksums(year);
    for (auto table = after.cbegin(); table != after.cend(); ++table) {
        if (before.value(table.key()) != table.value())
            changed.insert(table.key());
    }
    return changed;
}

// What an entry declares its save changes, every save's mark included.
QSet<QString> declaredBy(const WriteEntry& entry)
{
    const QStringList changes = entry.changes() + QStringList{QStringLiteral("marque_enregistrement")};
    return {changes.cbegin(), changes.cend()};
}

QString listed(QSet<QString> tables)
{
    QStringList names(tables.cbegin(), tables.cend());
    names.sort();
    return names.join(", ");
}

// The walk's judgement of one entry, both ways: the tables its cases changed
// that it does not declare, and those it declares that no case changed,
// but the tables it writes only on some branches, each reached by a case
// of its own (`branches`: the table each branch case is for, with what it
// changed).
using BranchChanges = QList<std::pair<QStringList, QSet<QString>>>;

QStringList walkFaults(const WriteEntry& entry, const QSet<QString>& changed, const BranchChanges& branches = {})
{
    QStringList faults;
    const QSet<QString> declared = declaredBy(entry);
    QSet<QString> reached = changed;
    if (const QSet<QString> undeclared = changed - declared; !undeclared.isEmpty())
        faults.append("changed, undeclared: " + listed(undeclared));
    for (const auto& [tables, changedThere] : branches) {
        const QString branch = tables.join(", ");
        if (const QSet<QString> undeclared = changedThere - declared; !undeclared.isEmpty())
            faults.append("changed on the branch of " + branch + ", undeclared: " + listed(undeclared));
        for (const QString& table : tables) {
            if (!changedThere.contains(table))
                faults.append("the branch case of " + branch + " does not change " + table);
        }
        reached += changedThere;
    }
    QSet<QString> unreached = declared - reached;
    unreached.remove(QStringLiteral("marque_enregistrement"));
    for (const QString& table : entry.sometimes)
        unreached.remove(table);
    for (const QString& table : entry.sometimes) {
        if (!std::any_of(branches.cbegin(), branches.cend(),
                         [&](const auto& branch) { return branch.first.contains(table); }))
            faults.append("written on some branches, with no case of its own: " + table);
    }
    if (!unreached.isEmpty())
        faults.append("declared, changed by no case: " + listed(unreached));
    return faults;
}

// Every save changes what its entry declares, no more and no less, through
// its own door: each table's checksum is read before and after it, and
// compared with the tables its statements write, its procedures write and
// the server's triggers write after them (read from the schema).
TEST_F(WriteCatalogueTest, EverySaveChangesWhatItsEntryDeclaresBothWaysThroughItsOwnDoor)
{
    QSet<QString> doors;
    WriteWall::ObserveWrites([&](const QString& save, const QStringList&) { doors.insert(save); });
    const auto stopObserving = qScopeGuard([] { WriteWall::ObserveWrites({}); });
    for (const WriteEntry& entry : WriteCatalogue::Entries()) {
        SCOPED_TRACE(entry.name.toStdString());
        const std::function<void()> save = opened(entry);
        doors.clear();
        const QSet<QString> changed = changedBy(sql(), save);
        // A group is paid member by member, every payment through the group's door.
        EXPECT_EQ(doors, QSet<QString>{entry.name});
        BranchChanges branches;
        for (const WriteFixtures::Branch& branch : fixtureOf(entry).branches) {
            TestServer::instance().emptyDatabase(YearDatabase);
            WriteFixtures::LoadSchool(sql());
            grantRights(WriteFixtures::Clerk, entry.rights + entry.subRights);
            branch.before(sql());
            const WriteFixtures::Opening& open = branch.open ? branch.open : fixtureOf(entry).open;
            branches.append({branch.tables, changedBy(sql(), open(sql()))});
        }
        EXPECT_EQ(walkFaults(entry, changed, branches).join(" / "), QString());
    }
}

// The walk fails a save whose entry leaves out a table it changes, whether
// its own statement writes it or a trigger of the server does after it.
TEST_F(WriteCatalogueTest, TheWalkFailsASaveWithAnUndeclaredWriteDirectOrByTrigger)
{
    const struct {
        Write write;
        const char* leftOut;
    } cases[] = {
        {Write::RoomCreation, "salle"},   // its own INSERT
        {Write::NewStudent, "classe"},    // the head count's trigger on eleve
        {Write::NewStudent, "solde_eleve_frais"},  // the balances' trigger on his fee rows
    };
    for (const auto& c : cases) {
        WriteEntry entry = WriteCatalogue::Of(c.write);
        SCOPED_TRACE(entry.name.toStdString() + " / " + c.leftOut);
        const QSet<QString> changed = changedBy(sql(), opened(entry));
        ASSERT_TRUE(changed.contains(c.leftOut));
        EXPECT_FALSE(walkFaults(entry, changed).join(" / ").contains("undeclared"));
        entry.tables.removeAll(c.leftOut);
        entry.untouched.append(c.leftOut);
        EXPECT_TRUE(walkFaults(entry, changed).contains(QStringLiteral("changed, undeclared: ") + c.leftOut))
            << walkFaults(entry, changed).join(" / ").toStdString();
    }
}

// A door lets through what its save does, no more: a single payment's is
// no group's numbering, nor the standing, journal row or numbering its one
// call writes on the server, a group's no single payment's call, and a
// deletion's carries the receipt counter past the numbers it deletes but
// never sets it back (the numbering procedures alone move it on).
TEST_F(WriteCatalogueTest, ADoorRefusesAStatementItsSaveDoesNotSendAndNothingIsWritten)
{
    const QString setBack = QStringLiteral("UPDATE compteur_recu SET dernier_numero = 0 WHERE id = 1");
    const QString stepBack = QStringLiteral("UPDATE compteur_recu SET dernier_numero = dernier_numero - 1 WHERE id = 1");
    const QString rewritten = QStringLiteral("INSERT INTO compteur_recu (id, dernier_numero) VALUES (1, 0) "
                                             "ON DUPLICATE KEY UPDATE dernier_numero = VALUES(dernier_numero)");
    const struct {
        Write write;
        QString sql;
        QString told;
    } cases[] = {
        {Write::Payment, QStringLiteral("CALL valider_recus('[]', '12', @dernier)"), QStringLiteral("valider_recus")},
        {Write::Payment, QStringLiteral("CALL enregistrer_versement('~1', '12', 0, 0, 'E001', '0', 0, '', '', '', "
                                        "'', '', @dernier)"),
         QStringLiteral("enregistrer_versement")},
        {Write::Payment, QStringLiteral("UPDATE eleve SET en_regle = '1', montant_verse = montant_verse + 1 "
                                        "WHERE mat = 'E001'"),
         QStringLiteral("eleve")},
        {Write::Payment, QStringLiteral("INSERT INTO journal (utilisateur, libelle) VALUES ('clerk', 'Versement')"),
         QStringLiteral("journal")},
        {Write::Payment, QStringLiteral("CALL numeroter_recu('~1', '12', 0, 0, NULL, @dernier)"),
         QStringLiteral("numeroter_recu")},
        {Write::Payment, QStringLiteral("CALL ecrire_recu()"), QStringLiteral("ecrire_recu")},
        {Write::GroupPayment, QStringLiteral("CALL numeroter_recu('~1', '12', 0, 0, NULL, @dernier)"),
         QStringLiteral("numeroter_recu")},
        {Write::GroupPayment, QStringLiteral("CALL enregistrer_paiement()"), QStringLiteral("enregistrer_paiement")},
        {Write::StudentDeletion, setBack, QStringLiteral("compteur_recu")},
        {Write::StudentDeletion, stepBack, QStringLiteral("compteur_recu")},
        {Write::StudentsDeletion, setBack, QStringLiteral("compteur_recu")},
        {Write::StudentsDeletion, stepBack, QStringLiteral("compteur_recu")},
        {Write::StudentsDeletion, rewritten, QStringLiteral("compteur_recu")},
    };
    // The statements in the save's transaction, once its entry's door is entered.
    const auto throughDoor = [](const WriteEntry& entry, const std::function<void()>& statements) {
        const auto work = [&] {
            WriteWall::Enter(KVDataModule->Year().connectionName(), entry.door());
            statements();
        };
        if (entry.keyed)
            SaveCall(entry.write).Run([&] {
                work();
                return QString();
            });
        else
            SaveCall(entry.write).Run(work);
    };
    const auto counter = [this] { return year("SELECT dernier_numero FROM compteur_recu").value(0, 0).toInt(); };
    year("INSERT INTO compteur_recu (id, dernier_numero) VALUES (1, 7)");
    const QString before = stored();
    for (const auto& c : cases) {
        const WriteEntry& entry = WriteCatalogue::Of(c.write);
        SCOPED_TRACE((entry.name + " / " + c.sql).toStdString());
        const QString refusal =
            RefusalOf([&] { throughDoor(entry, [&] { KVDataModule->Year().run(c.sql); }); });
        EXPECT_TRUE(refusal.contains(QStringLiteral("« %1 »").arg(c.told))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("l'enregistrement « %1 »").arg(entry.name)))
            << refusal.toStdString();
        EXPECT_EQ(stored(), before) << "something was written";
        EXPECT_FALSE(dataModule->InTransaction());
    }
    // What a deletion does to the counter goes through its door: carried
    // past, never back.
    for (const Write deletion : {Write::StudentDeletion, Write::StudentsDeletion}) {
        throughDoor(WriteCatalogue::Of(deletion), [] {
            ReceiptCounter::CarryPast(9);
            ReceiptCounter::CarryPast(3);
        });
        EXPECT_EQ(counter(), 9);
    }
}

// The name lock belongs to every write that gives a student his name: each
// entry that writes a person (deleting him aside) declares it.
TEST_F(WriteCatalogueTest, EveryWriteGivingAStudentHisNameDeclaresTheNameLock)
{
    for (const WriteEntry& entry : WriteCatalogue::Entries()) {
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_EQ(entry.needs(WriteLock::StudentName), entry.tables.contains("personne") && !entry.deletes);
    }
}

// Every write whose COMMIT reached the server, its reply lost, is found
// stored before anything is said: it goes through as when the reply comes.
TEST_P(WriteCataloguePartTest, EveryWriteWhoseCommitReplyIsLostIsFoundStored)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    for (const WriteEntry* entry : entries()) {
        SCOPED_TRACE(entry->name.toStdString());
        const std::function<void()> save = opened(*entry);
        const QString before = stored();
        // A payment is committed by the server's call that writes and numbers
        // it, a group payment by the one that numbers its receipts.
        if (entry->write == Write::Payment)
            relay->cutAfterStatement("CALL enregistrer_paiement");
        else if (entry->write == Write::GroupPayment)
            relay->cutAfterStatement("CALL valider_recus");
        else
            relay->cutAfterCommit();
        EXPECT_EQ(RefusalOf(save), QString());
        EXPECT_TRUE(relay->hasCut()) << "the save sent no COMMIT";
        EXPECT_NE(stored(), before) << "the save wrote nothing";
        EXPECT_FALSE(dataModule->InTransaction());
    }
}

TEST_P(WriteCataloguePartTest, AnAccountSuspendedMeanwhileSavesNothing)
{
    for (const WriteEntry* entry : entries()) {
        SCOPED_TRACE(entry->name.toStdString());
        expectRefused(
            *entry, [&] { year("UPDATE utilisateur SET etat = '0' WHERE login = ?", {WriteFixtures::Clerk}); },
            SessionRights::AccountDeactivated);
    }
}

TEST_P(WriteCataloguePartTest, ARightOrSubRightWithdrawnMeanwhileSavesNothing)
{
    for (const WriteEntry* entry : entries()) {
        for (const QString& right : entry->rights + entry->subRights) {
            SCOPED_TRACE((entry->name + " / " + right).toStdString());
            expectRefused(
                *entry,
                [&] {
                    year("DELETE FROM droits WHERE utilisateur = ? AND droit = ?", {WriteFixtures::Clerk, right});
                },
                SessionRights::RightWithdrawn);
        }
    }
}

TEST_P(WriteCataloguePartTest, ARowChangedMeanwhileIsNotSavedOver)
{
    for (const WriteEntry* entry : entries()) {
        for (const WriteFixtures::Meanwhile& change : fixtureOf(*entry).rowsChanged) {
            SCOPED_TRACE((entry->name + " / " + change.what).toStdString());
            expectRefused(*entry, [&] { change.act(sql()); }, change.told);
        }
    }
}

TEST_P(WriteCataloguePartTest, ARecordDeletedOrUnlinkedMeanwhileIsNotNamed)
{
    for (const WriteEntry* entry : entries()) {
        for (const WriteFixtures::Meanwhile& gone : fixtureOf(*entry).recordsGone) {
            SCOPED_TRACE((entry->name + " / " + gone.what).toStdString());
            expectRefused(*entry, [&] { gone.act(sql()); }, gone.told);
        }
    }
}

// Two desks doing the same thing: the second is told it was already done
// elsewhere, and the journal holds the one change that happened.
TEST_F(WriteCatalogueTest, AnActionAlreadyDoneAtAnotherDeskIsToldAsSuchAndJournalledOnce)
{
    const struct {
        Write write;
        QString told;
        const char* journalled;  // the change's journal rows
    } cases[] = {
        {Write::FeeWithdrawnFromStudent, ParametrageFraisParEleve::DejaRetire,
         "SELECT COUNT(*) FROM journal WHERE libelle LIKE 'Annulation du Frais%'"},
        {Write::ExpenseLineCancellation, ConsultationDepenses::DejaAnnulee, "SELECT 1 - COUNT(*) FROM lignedepense"},
        {Write::StudentDeletion, SchoolRecord::Student(QStringLiteral("E001")).goneMessage,
         "SELECT COUNT(*) FROM journal WHERE libelle LIKE 'Suppression de l''élève%'"},
        {Write::StudentOutOfGroup, GestionGroupeEleve::DejaRetire,
         "SELECT COUNT(*) FROM journal WHERE libelle LIKE 'Retrait de l''élève ##%'"},
        {Write::AccountState, UserAccounts::AlreadySuspendedMessage,
         "SELECT COUNT(*) FROM journal WHERE libelle LIKE 'Désactivation de l''utilisateur%'"},
    };
    for (const auto& c : cases) {
        const WriteEntry& entry = WriteCatalogue::Of(c.write);
        SCOPED_TRACE(entry.name.toStdString());
        const std::function<void()> deskA = opened(entry);
        const std::function<void()> deskB = fixtureOf(entry).open(sql());
        EXPECT_EQ(RefusalOf(deskB), QString());
        EXPECT_EQ(RefusalOf(deskA), c.told);
        EXPECT_EQ(year(c.journalled).value(0, 0).toInt(), 1);
    }
}

// A record two desks create under one key: the second desk's save meets
// the name's lock and check (or, for a matricule, the unique key), is told
// in French which value is already stored (never the server's "Duplicate
// entry ... for key ..."), and nothing is stored twice.
TEST_F(WriteCatalogueTest, ASecondDeskStoringAValueAlreadyStoredIsToldWhichInFrench)
{
    const struct {
        Write write;
        QString told;
        const char* stored;  // how many rows hold the value, the journal's included
    } cases[] = {
        {Write::NewStudent, QStringLiteral("La valeur « E002 » est déjà enregistrée"),
         "SELECT (SELECT COUNT(*) FROM personne WHERE mat = 'E002') "
         "+ (SELECT COUNT(*) FROM journal WHERE libelle LIKE 'Ajout de l''élève : E002%') - 1"},
        {Write::StudentGroupCreation, QStringLiteral("La valeur « Cousins » est déjà enregistrée pour un groupe"),
         "SELECT COUNT(*) FROM groupeeleve WHERE nom_groupeeleve = 'Cousins'"},
        {Write::LevelCreation, QStringLiteral("La valeur « 4E » est déjà enregistrée pour un niveau"),
         "SELECT COUNT(*) FROM niveau WHERE code = '4E'"},
        {Write::BankCreation,
         QStringLiteral("La valeur « Banque de l'Est » est déjà enregistrée pour une banque"),
         "SELECT COUNT(*) FROM banque WHERE nom = 'Banque de l''Est'"},
    };
    for (const auto& c : cases) {
        const WriteEntry& entry = WriteCatalogue::Of(c.write);
        SCOPED_TRACE(entry.name.toStdString());
        // Both desks' forms read the same before either saves.
        const std::function<void()> save = opened(entry);
        EXPECT_EQ(RefusalOf(save), QString());
        const QString refusal = RefusalOf(save);
        EXPECT_TRUE(refusal.startsWith(c.told)) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(QStringLiteral("rien n'a été enregistré."))) << refusal.toStdString();
        EXPECT_FALSE(refusal.contains(QStringLiteral("for key"))) << refusal.toStdString();
        EXPECT_EQ(year(c.stored).value(0, 0).toInt(), 1);
        EXPECT_FALSE(dataModule->InTransaction());
    }
}

} // namespace
