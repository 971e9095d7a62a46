/*
 * Tests TCEleve's reads: one student by matricule, class lists and counts, fee sums, whether a
 * student is en règle, and the constructors that carry a photo or an orientation series.
 * addStudent writes the personne and eleve rows, into another year's database if asked. owe adds
 * an instalment row and returns its id. pay ties a receipt to such a row through a versement.
 * reduce records a fee reduction. The sums are checked by hand-worked totals, and IsEnRegle by a
 * table of cases.
 */
#include "data/DataTestSupport.h"
#include "data/entities/UniteCEleve.h"
#include "data/entities/UniteCSerie.h"
#include "support/DatabaseTest.h"

namespace {

class UniteCEleveTest : public DatabaseTest {
protected:
    // Both rows share the matricule. The database name is backquoted, so the helper can write into
    // bd_2010_2011 after createOtherYear. In the tests below exclu "0" is listed, while "1" and
    // "2" are both left out.
    void addStudent(const QString& mat, const QString& nom, const QVariant& pnom, const QString& classe,
                    const QString& exclu = "0", const QString& enRegle = "0",
                    const QString& database = YearDatabase)
    {
        year(QString("INSERT INTO `%1`.personne (mat, nom, pnom, typ) VALUES (?, ?, ?, 'élève')")
                 .arg(database),
             {mat, nom, pnom});
        year(QString("INSERT INTO `%1`.eleve (mat, idclasse, exclu, en_regle) VALUES (?, ?, ?, ?)")
                 .arg(database),
             {mat, classe, exclu, enRegle});
    }
    // Returns the new tranche_eleve id so that pay can point a versement at it. The tests use etat
    // "V" for a valid row and "A" for a withdrawn one.
    int owe(const QString& mat, const QString& montant, const QString& etat = "V")
    {
        return year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) VALUES (?, 1, ?, ?)",
                    {mat, montant, etat})
            .lastInsertId.toInt();
    }
    // One receipt paying an amount on one instalment row.
    void pay(const QString& mat, int trancheEleve, const QString& montant, const QString& etatRecu = "V")
    {
        // Each receipt needs its own numero. The counter is zero-padded to five digits, so the
        // third call gives 00003/12.
        const QString numero = QString("%1/12").arg(++m_receipts, 5, 10, QChar('0'));
        // The state belongs to the receipt and not to the versement, so a cancelled receipt ("A")
        // cancels every versement under it.
        year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, etat) VALUES (?, ?, ?, ?)",
             {numero, mat, montant, etatRecu});
        year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES (?, ?, ?)",
             {numero, trancheEleve, montant});
    }
    void reduce(const QString& mat, const QString& montant)
    {
        year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant) VALUES (1, ?, ?)", {mat, montant});
    }

private:
    // Per fixture instance, so numbering restarts at 1 in each test.
    int m_receipts = 0;
};

TEST_F(UniteCEleveTest, FindByMatriculeReadsTheWholeEnrolment)
{
    // Each mapped column gets a distinct value, so two swapped fields would fail the list
    // comparison. The birth date 2000-02-29 is a leap day.
    year("INSERT INTO personne (mat, nom, pnom, nat, tel, adr) VALUES "
         "('E01', 'ABENA', 'Marie Claire', 'Camerounaise', '699', 'Yaoundé')");
    year("INSERT INTO eleve (mat, sexe, pere, mere, tuteur, dnais, lnais, idclasse, enregistre_par, "
         "redoublant, en_regle, montant_verse) VALUES ('E01', 'F', 'Paul', 'Jeanne', 'Oncle', '2000-02-29', "
         "'Douala', '6EA', 'caisse1', '1', '1', 12500.50)");
    const auto eleve = TCEleve::findByMatricule("E01");
    ASSERT_TRUE(eleve);
    const QStringList texts{eleve->GetMatricule(), eleve->GetNom(), eleve->GetPrenom(),
                            eleve->GetNationalite(), eleve->GetTelephone(), eleve->GetAdresse(),
                            eleve->GetPere(), eleve->GetMere(), eleve->GetTuteur(), eleve->GetEnRegle(),
                            eleve->GetRedoublant(), eleve->GetEnregistrePar(), eleve->GetLieuNaissance(),
                            eleve->GetClasse(), eleve->GetSexe()};
    EXPECT_EQ(texts, QStringList({"E01", "ABENA", "Marie Claire", "Camerounaise", "699", "Yaoundé", "Paul",
                                  "Jeanne", "Oncle", "1", "1", "caisse1", "Douala", "6EA", "F"}));
    EXPECT_DOUBLE_EQ(eleve->GetMontantVerse(), 12500.50);
    EXPECT_EQ(eleve->GetDateNaissance(), QDate(2000, 2, 29));
    // The lookup leaves the photo and the orientation series unset.
    EXPECT_EQ(eleve->GetPhoto(), nullptr);
    EXPECT_EQ(eleve->GetOrientationSerie(), nullptr);
}

TEST_F(UniteCEleveTest, FindByMatriculeGivesNoneWithoutAnEnrolmentAndTakesTheMatriculeAsAValue)
{
    year("INSERT INTO personne (mat, nom) VALUES ('P01', 'PERSONNEL')");
    addStudent("E02", "BELLO", QVariant(), "6EA");
    // P01 has a personne row but no eleve row, so the lookup also needs the enrolment row.
    EXPECT_EQ(TCEleve::findByMatricule("P01"), nullptr);
    // The quotes are part of the value. It matches no matricule and gives no row.
    EXPECT_EQ(TCEleve::findByMatricule("x' OR '1'='1"), nullptr);

    const auto eleve = TCEleve::findByMatricule("E02");
    ASSERT_TRUE(eleve);
    // A NULL first name reads as "", and a missing birth date reads as an invalid QDate.
    EXPECT_EQ(eleve->GetPrenom(), "");
    EXPECT_FALSE(eleve->GetDateNaissance().isValid());
}

TEST_F(UniteCEleveTest, ClassListHoldsActiveStudentsByNameAndOnRequestOnlyThoseWhoOweNothing)
{
    // Each row tests one filter. E2 has en_regle 0, E4 and E5 have a non-zero exclu, and E6 is in
    // another class.
    addStudent("E1", "ZOA", "Anne", "6EA", "0", "1");
    addStudent("E2", "ATEBA", "Paul", "6EA", "0", "0");
    addStudent("E3", "ATEBA", "Jean", "6EA", "0", "1");
    addStudent("E4", "BIYA", "Exclu", "6EA", "1", "1");
    addStudent("E5", "BIYA", "Suspendu", "6EA", "2", "1");
    addStudent("E6", "ABE", "Autre", "5EA", "0", "1");

    // The list is ordered by name and then first name: ATEBA Jean (E3), ATEBA Paul (E2), ZOA Anne
    // (E1).
    EXPECT_EQ(TCEleve::getListMatriculeByCodeClasse("6EA", false, Year), QStringList({"E3", "E2", "E1"}));
    // With the flag set, E2 drops out because his en_regle is 0.
    EXPECT_EQ(TCEleve::getListMatriculeByCodeClasse("6EA", true, Year), QStringList({"E3", "E1"}));
    EXPECT_TRUE(TCEleve::getListMatriculeByCodeClasse("4EA", false, Year).isEmpty());
}

TEST_F(UniteCEleveTest, BlankArgumentsAreRefusedWithTheirMessage)
{
    // A code that is only a space and a year that is only a tab both count as blank.
    expectRefusals({
        {[] { TCEleve::getListMatriculeByCodeClasse(" ", false, Year); },
         "Vous devez passer le code de la classe."},
        {[] { TCEleve::getListMatriculeByCodeClasse("6EA", true, "\t"); },
         "Vous devez passer l'annéée scolaire."},
    });
}

TEST_F(UniteCEleveTest, CountByClasseCountsTheActiveStudentsOfTheYearGiven)
{
    addStudent("E1", "A", "a", "6EA");
    addStudent("E2", "B", "b", "6EA");
    // exclu "2" keeps E3 out of the count.
    addStudent("E3", "C", "c", "6EA", "2");
    addStudent("E4", "D", "d", "5EA");
    createOtherYear("2010/2011");
    // The same matricule in bd_2010_2011 counts only for that year. 6EA thus has 2 students in
    // Year and 1 in 2010/2011.
    addStudent("E1", "A", "a", "6EA", "0", "0", "bd_2010_2011");

    EXPECT_EQ(TCEleve::CountByClasse(Year, "6EA"), 2);
    EXPECT_EQ(TCEleve::CountByClasse("2010/2011", "6EA"), 1);
    EXPECT_EQ(TCEleve::CountByClasse(Year, "3EA"), 0);
}

TEST_F(UniteCEleveTest, SumsCountValidRowsValidReceiptsAndEveryReduction)
{
    // E1 owes 500 on a valid row and 300 on a withdrawn one.
    const int valid = owe("E1", "500.00");
    const int withdrawn = owe("E1", "300.00", "A");
    pay("E1", valid, "200.00");
    pay("E1", withdrawn, "100.00");     // counted: the row's state plays no part here
    pay("E1", valid, "50.00", "A");     // a cancelled receipt counts nowhere
    reduce("E1", "40.00");
    reduce("E1", "60.00");
    pay("E2", owe("E2", "999.00"), "999.00");
    reduce("E2", "1.00");

    // Due is 500, since the withdrawn 300 is left out. Paid is 200 + 100 = 300, without the
    // cancelled 50. Reductions are 40 + 60 = 100. E2's rows change none of the three.
    EXPECT_DOUBLE_EQ(TCEleve::GetMontantAVerser("E1", Year), 500.0);
    EXPECT_DOUBLE_EQ(TCEleve::GetMontantTotalVerse("E1", Year), 300.0);
    EXPECT_DOUBLE_EQ(TCEleve::GetMontantTotalReduction("E1", Year), 100.0);
    // A matricule with no rows gives 0 for every sum.
    EXPECT_DOUBLE_EQ(TCEleve::GetMontantAVerser("NONE", Year), 0.0);
    EXPECT_DOUBLE_EQ(TCEleve::GetMontantTotalVerse("NONE", Year), 0.0);
    EXPECT_DOUBLE_EQ(TCEleve::GetMontantTotalReduction("NONE", Year), 0.0);
}

TEST_F(UniteCEleveTest, IsEnRegleWhenHisValidRowsLessWhatHePaidOnThemIsZeroOrLess)
{
    struct Payment {
        QString montant;
        QString etatRecu;
    };
    struct Row {
        QString montant;
        QString etat;
        QList<Payment> payments;
    };
    // One scenario for E1. Its rows and payments are written fresh, and enRegle is the expected
    // result.
    struct Case {
        const char* name;
        QList<Row> rows;
        QString reduction; // a record only: the rows already carry it
        bool enRegle;
    };
    // Each case works out as due on valid rows minus what was paid on them. One franc short: 1000
    // − 999 = 1 > 0, so false. Reduction not taken off twice: 800 − 600 = 200 is still owed;
    // taking off the 200 reduction again would give 0. Payment on a withdrawn row: 500 paid there
    // does not cover the 300 valid row. This differs from GetMontantTotalVerse, which counts such
    // payments. Cents: 0.10 + 0.20 − 0.30 must come out as zero.
    const Case cases[] = {
        {"nothing owed, nothing paid", {}, "", true},
        {"paid his whole due",
         {{"600.00", "V", {{"250.00", "V"}, {"350.00", "V"}}}, {"400.00", "V", {{"400.00", "V"}}}},
         "",
         true},
        {"one franc short", {{"1000.00", "V", {{"999.00", "V"}}}}, "", false},
        {"one franc more", {{"1000.00", "V", {{"1001.00", "V"}}}}, "", true},
        {"reduced rows paid in full", {{"800.00", "V", {{"800.00", "V"}}}}, "200.00", true},
        {"reduction not taken off twice", {{"800.00", "V", {{"600.00", "V"}}}}, "200.00", false},
        {"cancelled receipt pays nothing", {{"500.00", "V", {{"500.00", "A"}}}}, "", false},
        {"payment on a withdrawn row pays nothing owed",
         {{"500.00", "A", {{"500.00", "V"}}}, {"300.00", "V", {}}}, "", false},
        {"withdrawn row no longer owed", {{"500.00", "A", {}}, {"300.00", "V", {{"300.00", "V"}}}}, "", true},
        {"cents add up exactly", {{"0.10", "V", {{"0.30", "V"}}}, {"0.20", "V", {}}}, "", true},
        {"one cent short", {{"1000.01", "V", {{"1000.00", "V"}}}}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables are emptied so that each case sees only its own rows and E2's.
        year("DELETE FROM tranche_eleve");
        year("DELETE FROM versement");
        year("DELETE FROM recu");
        year("DELETE FROM reduction_frais");
        for (const Row& row : c.rows) {
            const int id = owe("E1", row.montant, row.etat);
            for (const Payment& payment : row.payments)
                pay("E1", id, payment.montant, payment.etatRecu);
        }
        // The reduction row is written only when a case gives one. IsEnRegle must ignore it.
        if (!c.reduction.isEmpty())
            reduce("E1", c.reduction);
        pay("E2", owe("E2", "5000.00"), "5000.00"); // another student's rows count for nothing
        EXPECT_EQ(TCEleve::IsEnRegle("E1", Year), c.enRegle);
    }
}

TEST_F(UniteCEleveTest, IsEnRegleSeesTheRowsOfTheOpenTransaction)
{
    pay("E1", owe("E1", "500.00"), "500.00");
    writeBelowSaves();
    // The extra 100 goes through the data module's Year connection while its transaction is open.
    // IsEnRegle reports it, so it reads what that transaction can see.
    dataModule->StartTransaction();
    KVDataModule->Year().run(
        "INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) VALUES ('E1', 2, 100)");
    EXPECT_FALSE(TCEleve::IsEnRegle("E1", Year));
    // After the rollback the extra row is gone, and 500 paid covers 500 owed again.
    dataModule->RollbackTransaction();
    EXPECT_TRUE(TCEleve::IsEnRegle("E1", Year));
}

TEST_F(UniteCEleveTest, CardStudentAlwaysHoldsAPictureAndOwnsIt)
{
    const TCPersonne personne("E1", "ABENA", "Marie", "", "699", "");
    // This constructor decodes the photo from image bytes. bmpBytes(4, 3) gives a 4×3 picture.
    const TCEleve withPhoto(personne, "Paul", "Jeanne", "Douala", "6EA", "F", QDate(2001, 5, 4),
                            bmpBytes(4, 3));
    ASSERT_NE(withPhoto.GetPhoto(), nullptr);
    EXPECT_EQ(withPhoto.GetPhoto()->size(), QSize(4, 3));
    EXPECT_EQ(withPhoto.GetTelephone(), "699");
    EXPECT_EQ(withPhoto.GetTuteur(), "");

    // Empty bytes still give a photo object, a null QImage, and not a null pointer.
    const TCEleve emptyPhoto(personne, "", "", "", "6EA", "F", QDate(), QByteArray());
    ASSERT_NE(emptyPhoto.GetPhoto(), nullptr);
    EXPECT_TRUE(emptyPhoto.GetPhoto()->isNull());

    // The short constructor starts without a photo.
    TCEleve eleve("E2", "BELLO", "Jean", "0", "1", "M");
    EXPECT_EQ(eleve.GetPhoto(), nullptr);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    eleve.SetPhoto(&picture);
    // The picture is repainted green after SetPhoto, yet the stored pixel stays blue, so SetPhoto
    // keeps its own copy of the image.
    picture.fill(Qt::green);
    EXPECT_EQ(eleve.GetPhoto()->pixelColor(0, 0), QColor(Qt::blue));
    eleve.SetPhoto(bmpBytes(5, 5));
    EXPECT_EQ(eleve.GetPhoto()->size(), QSize(5, 5));
    // The cast picks the pointer overload. A null pointer clears the photo.
    eleve.SetPhoto(static_cast<const QImage*>(nullptr));
    EXPECT_EQ(eleve.GetPhoto(), nullptr);
}

TEST_F(UniteCEleveTest, CopyHasItsOwnSeries)
{
    TCEleve eleve("E1", "ABENA", "Marie", "0", "1", "F", "Douala", QDate(2001, 5, 4));
    eleve.SetOrientationSerie(std::make_shared<TCSerie>(3, "C"));
    const TCEleve copy(eleve);
    EXPECT_EQ(copy.GetLieuNaissance(), "Douala");
    EXPECT_EQ(copy.GetDateNaissance(), QDate(2001, 5, 4));
    ASSERT_TRUE(copy.GetOrientationSerie());
    // The copy holds a different TCSerie with the same name, so changing one series leaves the
    // other as it was.
    EXPECT_NE(copy.GetOrientationSerie(), eleve.GetOrientationSerie());
    EXPECT_EQ(copy.GetOrientationSerie()->GetNom(), "C");
}

} // namespace
