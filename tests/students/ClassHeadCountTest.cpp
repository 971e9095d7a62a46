/*
 * Checks that each class's stored head count (classe.effectif) keeps matching the number of its
 * students whose exclu is '0', whatever write changes the students. The fixture sets the counts
 * once by a recount. Each parameterised case then runs one write and compares the stored counts
 * both with a written expectation and with a live count. Further cases cover a bulk deletion,
 * failed writes that must leave the counts alone, and the upgrade script recounting a year whose
 * counts were wrong.
 */
#include "platform/sql/WriteWall.h"
#include "data/writes/DeleteStudents.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEleve.h"
#include "platform/sql/AppError.h"
#include "students/StudentFixture.h"
#include "students/movements/TransfertEleves.h"
#include "students/record/ConsultationEleves.h"
#include "students/record/NouvelEleve.h"
#include "support/TestServer.h"
#include "support/WriteFixtures.h"


#include <functional>

namespace {

// Only exclu = '0' counts, so DIKA, added with exclu '2', is left out: 6A gets 3, not 4.
const char* const Recount = "UPDATE classe C SET C.effectif = "
                            "(SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code AND E.exclu = '0')";

// 6A holds ABENA, BELLA, CHOUPO and DIKA (suspended), 6B holds ETOA, 5A nobody;
// the stored head counts start right, whatever wrote them.
class ClassHeadCountTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        addStudent({"12A001", "ABENA", "Marie"});
        addStudent({"12A002", "BELLA", "Anne"});
        addStudent({"12A003", "CHOUPO", "Eric"});
        addStudent({"12A004", "DIKA", "Paul", "6A", "M", "0", "2"});
        addStudent({"12B001", "ETOA", "Luc", "6B"});
        // The fixture's classes start at effectif 0, so this recount must run after the students
        // are inserted to give 6A=3, 6B=1 and 5A=0.
        year(Recount);
    }

    // "5A=0 6A=3 6B=1": the classes' stored head counts.
    QString stored()
    {
        return counts("SELECT code, effectif AS n FROM classe ORDER BY code");
    }

    // The same for the active students counted now.
    QString active()
    {
        // The exclu filter sits in the LEFT JOIN condition rather than in a WHERE, so a class with
        // no active student, such as 5A, still yields a row with COUNT(E.mat) = 0.
        return counts("SELECT C.code, COUNT(E.mat) AS n FROM classe C "
                      "LEFT JOIN eleve E ON E.idclasse = C.code AND E.exclu = '0' GROUP BY C.code ORDER BY C.code");
    }

private:
    // Both queries order by code, so the two strings compare pair by pair, each pair written as
    // "code=n".
    QString counts(const QString& sql)
    {
        const SqlResult rows = year(sql);
        QStringList found;
        for (int row = 0; row < rows.size(); ++row)
            found << rows.text(row, "code") + '=' + rows.text(row, "n");
        return found.join(' ');
    }
};

struct HeadCountCase {
    const char* write;
    std::function<void()> run;
    QString expected; // the head counts afterwards, as stored() gives them
};

// GoogleTest calls this to name a failing parameter, so the write's description is printed.
void PrintTo(const HeadCountCase& c, std::ostream* out)
{
    *out << c.write;
}

class EveryStudentWrite : public ClassHeadCountTest, public testing::WithParamInterface<HeadCountCase> {};

// The second check catches counts that diverge from the students even when the written expectation
// happens to match.
TEST_P(EveryStudentWrite, LeavesEachClassCountingItsActiveStudents)
{
    GetParam().run();
    EXPECT_EQ(stored(), GetParam().expected);
    EXPECT_EQ(stored(), active());
}

std::shared_ptr<TCEleve> abena()
{
    // Matricule 12A001 is the active 6A student that the transfer case moves to 5A, giving 5A=1
    // and 6A=2.
    return std::make_shared<TCEleve>("12A001", "ABENA", "Marie", "Non", "Non", "F");
}

INSTANTIATE_TEST_SUITE_P(
    ClassHeadCount, EveryStudentWrite,
    testing::Values(
        HeadCountCase{"a new student",
                      [] {
                          NouvelEleve eleve;
                          eleve.Matricule = "12B002";
                          eleve.Nom = "FOUDA";
                          eleve.Classe = "6B";
                          eleve.Enregistrer("secretaire");
                      },
                      "5A=0 6A=3 6B=2"},
        HeadCountCase{"a transfer into another class",
                      [] {
                          const auto source = TCClasse::FindByCode("6A");
                          const auto target = TCClasse::FindByCode("5A");
                          TransfertEleves::Transferer({abena()}, *source, *target,
                                                      TransfertEleves::Correspondance("6A", "5A", {}, {}),
                                                      "secretaire", DatabaseTest::Year);
                      },
                      "5A=1 6A=2 6B=1"},
        HeadCountCase{"a suspension", [] { ConsultationEleves::Suspendre("secretaire", "12A001"); }, "5A=0 6A=2 6B=1"},
        HeadCountCase{"a reactivation", [] { ConsultationEleves::Reactiver("secretaire", "12A004"); }, "5A=0 6A=4 6B=1"},
        HeadCountCase{"a suspension of a student already suspended",
                      // Told so, and counted once.
                      [] { EXPECT_THROW(ConsultationEleves::Suspendre("secretaire", "12A004"), AppError); },
                      "5A=0 6A=3 6B=1"},
        HeadCountCase{"an exclusion written by the discipline module",
                      [] {
                          const WriteOutsideSave discipline(TKVDataModule::KVSQLConnection, OutsideSave::TestFixtures);
                          // A raw UPDATE, outside the application's own save paths, that still has
                          // to lower 6A from 3 to 2.
                          KVDataModule->Year().run("UPDATE eleve SET exclu = '1' WHERE mat = '12A002'");
                      },
                      "5A=0 6A=2 6B=1"},
        HeadCountCase{"a deletion of an active student",
                      [] { ConsultationEleves::Supprimer("secretaire", "12A001", "ABENA", "Marie", "6A"); },
                      "5A=0 6A=2 6B=1"},
        HeadCountCase{"a deletion of a suspended student",
                      [] { ConsultationEleves::Supprimer("secretaire", "12A004", "DIKA", "Paul", "6A"); },
                      "5A=0 6A=3 6B=1"},
        HeadCountCase{"a change of standing and amount paid", [] {
                          const WriteOutsideSave sibling(TKVDataModule::KVSQLConnection, OutsideSave::TestFixtures);
                          // It touches only columns the count ignores, so every count must stay as
                          // set up.
                          KVDataModule->Year().run("UPDATE eleve SET en_regle = '1', montant_verse = 100");
                      },
                      "5A=0 6A=3 6B=1"}));

TEST_F(ClassHeadCountTest, ABulkDeletionLowersTheCountsOfItsActiveStudentsClasses)
{
    // 12A001 is active in 6A and 12B001 in 6B, while 12A004 is not counted, so 6A goes from 3 to 2
    // and 6B from 1 to 0.
    DeleteStudents("secretaire", WriteFixtures::StudentsAsListed({"12A001", "12A004", "12B001"}));
    EXPECT_EQ(stored(), "5A=0 6A=2 6B=0");
    EXPECT_EQ(stored(), active());
}

TEST_F(ClassHeadCountTest, AFailedWriteLeavesTheCountsAsTheyWere)
{
    // Every insert into journal now fails, so both deletions below throw, and the counts must come
    // out unchanged.
    refuseInserts("journal");
    EXPECT_THROW(DeleteStudents("secretaire", WriteFixtures::StudentsAsListed({"12A001", "12B001"})), AppError);
    EXPECT_THROW(ConsultationEleves::Supprimer("secretaire", "12A002", "BELLA", "Anne", "6A"), AppError);
    EXPECT_EQ(stored(), "5A=0 6A=3 6B=1");
}

// The upgrade of an existing year counts every class again from its students.
TEST_F(ClassHeadCountTest, TheUpgradeRecountsAnExistingYearAndTheTriggersKeepItsCounts)
{
    // What the former per-form counting left: suspended students counted, deletions not.
    year("UPDATE classe SET effectif = 7");
    // Runs the upgrade script on the year, which must bring every class from 7 back to its active
    // students.
    TestServer::instance().loadFile(YearDatabase, QStringLiteral(ORVANE_SOURCE_DIR "/db/upgrade/recount.sql"));
    EXPECT_EQ(stored(), "5A=0 6A=3 6B=1");
    // After the upgrade, a suspension must still lower 6A by one.
    ConsultationEleves::Suspendre("secretaire", "12A001");
    EXPECT_EQ(stored(), "5A=0 6A=2 6B=1");
}

} // namespace
