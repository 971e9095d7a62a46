/*
 * Tests TCEnseignant: finding a staff member by matricule with their grade, function and
 * department, copying, and filling a combo box. SetUp seeds grade 1, function 1 and department 4.
 * addStaff writes a personne row and a personnel row that link to these by default. Any of the
 * three links can be given another id or NULL, which shows which joins the lookup requires and
 * which it does not.
 */
#include "data/DataTestSupport.h"
#include "data/entities/UniteCEnseignant.h"
#include "data/ui/EntityCombos.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QComboBox>

namespace {

class UniteCEnseignantTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // These ids are the defaults of addStaff. Grade 9 and department 99 in the tests below do
        // not exist.
        year("INSERT INTO grade (id, code, intitule, volume_horaire_hebdomadaire) "
             "VALUES (1, 'PLEG', 'Professeur', 18)");
        year("INSERT INTO fonction (id, code, nom, description) "
             "VALUES (1, 'ENS', 'Enseignant', 'Donne des cours')");
        year("INSERT INTO departement (num, nom) VALUES (4, 'Mathématiques')");
    }
    void addStaff(const QString& mat, const QString& nom, const QString& pnom, const QVariant& grade = 1,
                  const QVariant& fonction = 1, const QVariant& dept = 4)
    {
        year("INSERT INTO personne (mat, nom, pnom, nat, tel, adr) VALUES (?, ?, ?, 'CMR', '677', 'Bafia')",
             {mat, nom, pnom});
        year("INSERT INTO personnel (mat, stat, niv, spec, cni, civilite, id_grade, id_fonction, dept) "
             "VALUES (?, 'Titulaire', 'Licence', 'Maths', 'CNI1', 'M.', ?, ?, ?)",
             {mat, grade, fonction, dept});
    }
};

TEST_F(UniteCEnseignantTest, FindByMatriculeGivesTheStaffMemberWithFreshGradeFunctionAndDepartment)
{
    addStaff("P1", "NGONO", "Luc");
    const auto enseignant = TCEnseignant::findByMatricule("P1");
    ASSERT_TRUE(enseignant);
    EXPECT_EQ(QStringList({enseignant->GetMatricule(), enseignant->GetNom(), enseignant->GetPrenom(),
                           enseignant->GetNationalite(), enseignant->GetTelephone(), enseignant->GetAdresse(),
                           enseignant->GetStatut(), enseignant->GetNiveau(), enseignant->GetSpecialite(),
                           enseignant->GetCni(), enseignant->GetCivilite()}),
              QStringList({"P1", "NGONO", "Luc", "CMR", "677", "Bafia", "Titulaire", "Licence", "Maths",
                           "CNI1", "M."}));
    // Grade, function and department come back as full objects read from their tables, not just as
    // ids.
    ASSERT_TRUE(enseignant->GetGrade() && enseignant->GetFonction() && enseignant->GetDepartement());
    EXPECT_EQ(enseignant->GetGrade()->GetIntitule(), "Professeur");
    EXPECT_EQ(enseignant->GetGrade()->GetVolumeHoraireHebdomadaire(), 18);
    EXPECT_EQ(enseignant->GetFonction()->GetDescription(), "Donne des cours");
    EXPECT_EQ(enseignant->GetDepartement()->GetNum(), 4);
    EXPECT_EQ(enseignant->GetDepartement()->GetNom(), "Mathématiques");
}

TEST_F(UniteCEnseignantTest, FindByMatriculeNeedsGradeAndFunctionButNotDepartment)
{
    struct Case {
        const char* mat;
        QVariant grade, fonction, dept;
        bool found;
        bool withDepartment;
    };
    // P1 has no department and is still found. P2's grade 9 is missing, so no row is found. P3's
    // function is NULL, so no row is found. P4's department 99 is missing; the lookup finds P4 but
    // with a null department. Grade and function must join, while the department may be absent.
    const Case cases[] = {
        {"P1", 1, 1, QVariant(), true, false},
        {"P2", 9, 1, 4, false, false},
        {"P3", 1, QVariant(), 4, false, false},
        {"P4", 1, 1, 99, true, false},
    };
    for (const Case& c : cases)
        addStaff(c.mat, "NOM", "Prenom", c.grade, c.fonction, c.dept);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mat);
        const auto enseignant = TCEnseignant::findByMatricule(c.mat);
        ASSERT_EQ(enseignant != nullptr, c.found);
        if (enseignant) {
            EXPECT_EQ(enseignant->GetDepartement() != nullptr, c.withDepartment);
        }
    }
    // The quoted value is taken literally and matches nothing.
    EXPECT_EQ(TCEnseignant::findByMatricule("P1' OR '1'='1"), nullptr);
}

TEST_F(UniteCEnseignantTest, CopyHoldsItsOwnGradeDepartmentAndFunction)
{
    addStaff("P1", "NGONO", "Luc");
    const auto enseignant = TCEnseignant::findByMatricule("P1");
    const TCEnseignant copy(*enseignant);
    EXPECT_EQ(copy.GetNom(), "NGONO");
    EXPECT_EQ(copy.GetCivilite(), "M.");
    ASSERT_TRUE(copy.GetGrade() && copy.GetDepartement() && copy.GetFonction());
    // Each pointer differs from the original's while the content is the same, so the copy owns its
    // grade, department and function.
    EXPECT_NE(copy.GetGrade(), enseignant->GetGrade());
    EXPECT_NE(copy.GetDepartement(), enseignant->GetDepartement());
    EXPECT_NE(copy.GetFonction(), enseignant->GetFonction());
    EXPECT_EQ(copy.GetGrade()->GetCode(), "PLEG");

    // Null links are copied as null and not as empty objects.
    const TCEnseignant bare(TCPersonne("P2", "A", "B", "", "", ""), "", "", "", "", nullptr, "Mme");
    const TCEnseignant bareCopy(bare);
    EXPECT_EQ(bareCopy.GetGrade(), nullptr);
    EXPECT_EQ(bareCopy.GetDepartement(), nullptr);
    EXPECT_EQ(bareCopy.GetCivilite(), "Mme");
}

TEST_F(UniteCEnseignantTest, ComboAddsStaffByNameAfterWhatItHoldsAndSelectsTheFirstItem)
{
    addStaff("P1", "NGONO", "Luc");
    addStaff("P2", "ABENA", "Zoé");
    // findByMatricule would not find P3, yet the list shows him, so the list query does not need
    // the grade or function joins.
    addStaff("P3", "ABENA", "Anne", 9, QVariant(), QVariant()); // listed without grade or function
    QComboBox combo;
    combo.addItem("ancien");
    // With no current item, the load selects index 0, which is the kept ancien item.
    combo.setCurrentIndex(-1);
    TCEnseignant::LoadComboBox(&combo, true);
    // Items already in the box stay. After them come the all-item and then staff by name and first
    // name, so ABENA Anne comes before ABENA Zoé.
    EXPECT_EQ(itemTexts(combo),
              QStringList({"ancien", "Tous les enseignants ", "ABENA Anne", "ABENA Zoé", "NGONO Luc"}));
    EXPECT_EQ(combo.currentIndex(), 0);
    const auto first = Entity::ItemObject<TCEnseignant>(&combo, 2);
    EXPECT_EQ(first->GetMatricule(), "P3");
    EXPECT_EQ(first->GetSpecialite(), "Maths");
    EXPECT_EQ(first->GetGrade(), nullptr);
    // The all-item is a teacher with an empty matricule.
    EXPECT_EQ(Entity::ItemObject<TCEnseignant>(&combo, 1)->GetMatricule(), "");
    // The shared read pipeline stays open on the list.
    EXPECT_TRUE(dataModule->ClientDataSetDonnees1.isActive());
    // The dataset holds the three staff rows. The all-item is not a row.
    EXPECT_EQ(dataModule->ClientDataSetDonnees1.result().size(), 3);

    QComboBox empty;
    TCEnseignant::LoadComboBox(&empty, false);
    // Without the all-item, an empty box gets just the three staff and selects the first.
    EXPECT_EQ(empty.count(), 3);
    EXPECT_EQ(empty.currentIndex(), 0);
    EXPECT_THROW(TCEnseignant::LoadComboBox(nullptr, false), AppError);
}

} // namespace
