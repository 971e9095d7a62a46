#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/SessionRights.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "platform/sql/WriteWall.h"
#include "support/DatabaseTest.h"
#include "support/RefusalOf.h"

#include <functional>

namespace {

// A save writes only once its door (the catalogue's GuardedWrite, or the
// payment engine's account check) let it through on its own transaction:
// any other write on the program's connections is refused before it is
// sent, and its save writes nothing.
class WriteWallTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        grantRights(clerk, {"ELEVE_AJOUT"});
    }

    static void addGroup()
    {
        KVDataModule->Year().run(QStringLiteral("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Groupe A')"));
    }
    static void enterDoor(GuardedWrite& door)
    {
        door.Named({"Groupe A"})
            .Unique(QStringLiteral("nom_groupeeleve"), QStringLiteral("Groupe A"))
            .Enter();
    }

    int groups() { return year("SELECT COUNT(*) FROM groupeeleve").value(0, 0).toInt(); }

    static inline const QString clerk = QStringLiteral("commis");
};

TEST_F(WriteWallTest, AWriteThatEnteredNoDoorIsRefusedAndItsSaveWritesNothing)
{
    const QString named = QStringLiteral("« INSERT INTO groupeeleve »");
    const struct {
        const char* what;
        std::function<void()> save;
        QString told;
    } cases[] = {
        {"in a transaction that entered no door", [] { SaveCall(Write::StudentGroupCreation, clerk).Run(addGroup); }, named},
        {"outside any transaction", addGroup, named},
        {"before its door, in the door's transaction",
         [] {
             SaveCall(Write::StudentGroupCreation, clerk).Run([](GuardedWrite& door) {
                 addGroup();
                 enterDoor(door);
             });
         },
         named},
        {"after the door's transaction committed",
         [] {
             SaveCall(Write::StudentGroupCreation, clerk).Run(enterDoor);
             SaveCall(Write::StudentGroupCreation, clerk).Run(addGroup);
         },
         named},
        {"after the door refused a suspended account",
         [this] {
             year("UPDATE utilisateur SET etat = '0' WHERE login = ?", {clerk});
             EXPECT_EQ(RefusalOf([] { SaveCall(Write::StudentGroupCreation, clerk).Run(enterDoor); }), SessionRights::AccountDeactivated);
             year("UPDATE utilisateur SET etat = '1' WHERE login = ?", {clerk});
             SaveCall(Write::StudentGroupCreation, clerk).Run(addGroup);
         },
         named},
        {"on the central connection, in the year's door",
         [] {
             SaveCall(Write::StudentGroupCreation, clerk).Run([](GuardedWrite& door) {
                 enterDoor(door);
                 KVDataModule->Central().run(QStringLiteral("DELETE FROM annee_scolaire"));
             });
         },
         QStringLiteral("« DELETE FROM annee_scolaire »")},
    };
    central("INSERT INTO annee_scolaire (code, active) VALUES ('2011/2012', '1')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.save();
            ADD_FAILURE() << "written";
        } catch (const WriteRefused& refusal) {
            EXPECT_TRUE(refusal.message().contains(c.told)) << refusal.message().toStdString();
        }
        EXPECT_EQ(groups(), 0);
        EXPECT_EQ(central("SELECT COUNT(*) FROM annee_scolaire").value(0, 0).toInt(), 1);
        EXPECT_FALSE(dataModule->InTransaction());
    }
}

TEST_F(WriteWallTest, TheSameWriteGoesThroughItsDoorAndReadsNeedNone)
{
    EXPECT_TRUE(KVDataModule->Year().run(QStringLiteral("SELECT nom_groupeeleve FROM groupeeleve")).isEmpty());
    SaveCall(Write::StudentGroupCreation, clerk).Run([](GuardedWrite& door) {
        enterDoor(door);
        addGroup();
    });
    EXPECT_EQ(groups(), 1);
}

// A door opens only the tables its save declares: a save entered for the
// rooms cannot write a fee or a right, however the statement is dressed, and
// its transaction stores nothing.
TEST_F(WriteWallTest, AWriteToATableItsDoorDoesNotDeclareIsRefusedAndNothingIsStored)
{
    grantRights(clerk, {"GESTION_SALLE_DE_CLASSE"});
    const struct {
        const char* sql;
        const char* told;
    } cases[] = {
        {"INSERT INTO frais (libelle) VALUES ('Informatique')", "la table « frais »"},
        {"INSERT INTO droits (utilisateur, droit) VALUES ('commis', 'USR_CREATION')", "la table « droits »"},
        {"SET STATEMENT max_statement_time=10 FOR INSERT INTO frais (libelle) VALUES ('Informatique')",
         "la table « frais »"},
        {"/* salle */ UPDATE utilisateur SET etat = '1'", "la table « utilisateur »"},
        {"SET PASSWORD = PASSWORD('x')", "ce qu'aucun enregistrement ne peut déclarer"},
        {"CALL enregistrer_paiement()", "enregistrer_paiement"},
        // Read as this server runs them: a versioned comment asking a newer
        // server is skipped, and the write after it is what runs.
        {"/*!999999 SELECT 1, */ DELETE FROM droits", "la table « droits »"},
        {"/*M!999999 SELECT 1 FROM salle, */ DELETE FROM frais", "la table « frais »"},
        // What ends or changes the save's transaction, or moves a sequence.
        {"SET autocommit = 1", "terminerait ou changerait la transaction"},
        {"SAVEPOINT avant_salle", "terminerait ou changerait la transaction"},
        {"SELECT NEXTVAL(numeros)", "ce qu'aucun enregistrement ne peut déclarer"},
    };
    const auto stored = [this] {
        return year("SELECT (SELECT COUNT(*) FROM frais) + (SELECT COUNT(*) FROM droits) + "
                    "(SELECT COUNT(*) FROM salle)")
            .value(0, 0)
            .toInt();
    };
    const int before = stored();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            SaveCall(Write::RoomCreation, clerk).Run([&](GuardedWrite& door) {
                door.Named({QStringLiteral("Salle 1")})
                    .Unique(QStringLiteral("nom"), QStringLiteral("Salle 1"))
                    .Enter();
                KVDataModule->Year().run(QStringLiteral("INSERT INTO salle (nom, capacite) VALUES ('Salle 1', 40)"));
                KVDataModule->Year().run(QString::fromUtf8(c.sql));
            });
            ADD_FAILURE() << "written";
        } catch (const WriteRefused& refusal) {
            EXPECT_TRUE(refusal.message().contains(QString::fromUtf8(c.told))) << refusal.message().toStdString();
            EXPECT_TRUE(refusal.message().contains(WriteCatalogue::Of(Write::RoomCreation).name));
        }
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(dataModule->InTransaction());
    }
}

// A table only the year's procedures write (the receipt counter, which the
// numbering moves under its lock) is refused to the payment's own
// statements, though its procedures may write it.
TEST_F(WriteWallTest, ATableReachedOnlyThroughAProcedureIsRefusedToTheSavesOwnStatements)
{
    const WriteDoor door = WriteCatalogue::Of(Write::Payment).door();
    EXPECT_TRUE(door.procedures.value("enregistrer_paiement").contains("compteur_recu"));
    try {
        SaveCall(Write::Payment).Run([&] {
            WriteWall::Enter(KVDataModule->Year().connectionName(), door);
            KVDataModule->Year().run(QStringLiteral("UPDATE compteur_recu SET dernier_numero = 0 WHERE id = 1"));
        });
        ADD_FAILURE() << "written";
    } catch (const WriteRefused& refusal) {
        EXPECT_TRUE(refusal.message().contains("la table « compteur_recu »")) << refusal.message().toStdString();
    }
    EXPECT_FALSE(dataModule->InTransaction());
}

// The name lock is declared in the catalogue: a save creating a student that
// forgets it, or one taking it undeclared, is refused before it writes.
TEST_F(WriteWallTest, ASaveGivingStudentNamesWithoutTheirLockOrTakingItUndeclaredIsRefused)
{
    EXPECT_THROW(SaveCall(Write::NewStudent, clerk).Run([](GuardedWrite& door) {
                     door.Enter();
                     return QString();
                 }),
                 WriteRefused);
    EXPECT_THROW(SaveCall(Write::StudentGroupCreation, clerk).Run([](GuardedWrite& door) {
                     door.GivingStudentNames({QStringLiteral("MBALLAJean")})
                         .Enter();
                 }),
                 WriteRefused);
    EXPECT_NO_THROW(SaveCall(Write::NewStudent, clerk).Run([](GuardedWrite& door) {
        door.Named({QStringLiteral("MBALLA"), QStringLiteral("Jean")})
            .GivingStudentNames({QStringLiteral("MBALLAJean")})
            .Enter();
        return QString();
    }));
    EXPECT_EQ(year("SELECT COUNT(*) FROM marque_enregistrement WHERE marque LIKE '=%'").value(0, 0).toInt(), 0);
}

// A save whose work returns without having entered its door is a save the
// program got wrong, whether it wrote or not: refused on every run, with no
// mark saying it stored; one through its door keeps its mark.
TEST_F(WriteWallTest, ASaveThatNeverEntersItsDoorIsRefusedAndLeavesNoMark)
{
    const auto marks = [this] { return year("SELECT COUNT(*) FROM marque_enregistrement").value(0, 0).toInt(); };
    EXPECT_THROW(SaveCall(Write::StudentGroupCreation, clerk).Run([] {}), WriteRefused);
    EXPECT_THROW(SaveCall(Write::StudentGroupCreation, clerk).Run([](GuardedWrite&) {}), WriteRefused);
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(marks(), 0);
    SaveCall(Write::StudentGroupCreation, clerk).Run(enterDoor);
    EXPECT_EQ(marks(), 1);
}

// The session's own journal rows (a login, a logout, the program's end) are
// no save; any other row is one, and a row written outside its save is a
// fault told at once, never dropped unseen as a row the server failed.
TEST_F(WriteWallTest, OnlyTheSessionsJournalRowsAreWrittenOutsideASave)
{
    JournalWriter::SessionEvent(clerk, QStringLiteral("[commis] - Calvorine - Déconnexion"),
                                QStringLiteral("Déconnexion"), QStringLiteral("Administration"));
    EXPECT_THROW(JournalWriter::UpdateJournal(clerk, QStringLiteral("Ajout de l'élève"), QStringLiteral("Ajout"),
                                              QStringLiteral("Gestion des eleves")),
                 WriteRefused);
    EXPECT_EQ(year("SELECT libelle FROM journal").column("libelle"),
              QVariantList({QStringLiteral("[commis] - Calvorine - Déconnexion")}));
}

// A write that belongs to no save opens only what its reason names, never
// the whole connection: the sessions' journal writes its row and nothing
// else, the statistics refresh writes no row at all.
TEST_F(WriteWallTest, AWriteOutsideASaveOpensOnlyWhatItsReasonNames)
{
    const struct {
        OutsideSave reason;
        const char* sql;
        bool passes;
    } cases[] = {
        {OutsideSave::SessionJournal, "INSERT INTO journal (utilisateur, libelle) VALUES ('commis', 'Connexion')", true},
        {OutsideSave::SessionJournal, "DELETE FROM droits", false},
        {OutsideSave::SessionJournal, "/*!999999 INSERT INTO journal (libelle) */ DELETE FROM droits", false},
        {OutsideSave::SessionJournal, "SET autocommit = 1", false},
        {OutsideSave::TableStatistics, "ANALYZE TABLE eleve, journal", true},
        {OutsideSave::TableStatistics, "INSERT INTO journal (utilisateur, libelle) VALUES ('commis', 'x')", false},
        {OutsideSave::TableStatistics, "DROP TABLE journal", false},
        {OutsideSave::FirstRun, "INSERT INTO droits (utilisateur, droit) VALUES ('commis', 'USR_CREATION')", true},
        {OutsideSave::FirstRun, "UPDATE recu SET etat = 'A'", false},
        {OutsideSave::TriggerReload, "CALL enregistrer_paiement()", false},
    };
    const QString connection = KVDataModule->Year().connectionName();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const WriteOutsideSave scope(connection, c.reason);
        if (c.passes)
            EXPECT_NO_THROW(WriteWall::Check(connection, QString::fromUtf8(c.sql)));
        else
            EXPECT_THROW(WriteWall::Check(connection, QString::fromUtf8(c.sql)), WriteRefused);
    }
}

} // namespace
