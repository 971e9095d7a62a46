/*
 * Tests TCFrais: its three combo loaders, the fee reads for a year and for a student, the grants
 * per user, and the helpers that compare fees and list their ids. The fixture writes fees, into
 * another year's database if asked. It links fees to level codes with a state, gives a student an
 * instalment of a fee through a tranche, and creates users and grants. ids() sorts the returned
 * ids, so the tests compare fee lists as sets.
 */
#include "data/DataTestSupport.h"
#include "data/entities/UniteCFrais.h"
#include "data/ui/EntityCombos.h"
#include "support/DatabaseTest.h"

#include <QComboBox>

#include <algorithm>

namespace {

// Sorting makes the comparison independent of the order in which a read returns its fees.
QList<int> ids(const QList<TCFrais>& fees)
{
    QList<int> result = TCFrais::ListeFraisToListeIntegerId(fees);
    std::sort(result.begin(), result.end());
    return result;
}

class UniteCFraisTest : public DatabaseTest {
protected:
    // Returns the new fee id, which the links, instalments and grants below refer to.
    int addFee(const QString& libelle, const QString& montant = "1000.00", int priorite = 1,
               const QString& database = YearDatabase)
    {
        return year(QString("INSERT INTO `%1`.frais (libelle, montant, priorite) VALUES (?, ?, ?)")
                        .arg(database),
                    {libelle, montant, priorite})
            .lastInsertId.toInt();
    }
    // Like the instalments, a link is valid with "V" and withdrawn with "A".
    void link(int idFrais, const QString& niveau, const QString& etat = "V")
    {
        year("INSERT INTO frais_niveau (id_frais, code_niveau, etat) VALUES (?, ?, ?)",
             {idFrais, niveau, etat});
    }
    // One instalment of the fee owed by the student, valid or withdrawn.
    void owe(const QString& matricule, int idFrais, const QString& etat = "V")
    {
        // A student owes a fee through a tranche of that fee and a tranche_eleve row pointing at
        // it. Each call adds a new tranche, so calling twice gives two instalments of the same
        // fee.
        const int tranche = year("INSERT INTO tranche (id_frais, ordre, montant) VALUES (?, 1, 500)",
                                 {idFrais})
                                .lastInsertId.toInt();
        year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) VALUES (?, ?, 500, ?)",
             {matricule, tranche, etat});
    }
    void addUser(const QString& login)
    {
        // The password goes through the database's SHA1 function and plays no part in these tests.
        year("INSERT INTO utilisateur (login, pass, nom) VALUES (?, SHA1('x'), ?)", {login, login});
    }
    void grant(int idFrais, const QString& login)
    {
        year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, ?)", {idFrais, login});
    }
};

TEST_F(UniteCFraisTest, LoadComboBoxAddsEveryFeeByLabelAfterTheAllItemAndKeepsThePipelineOpen)
{
    addFee("Tenue", "15000.50", 3);
    addFee("Inscription", "25000.00", 1);
    QComboBox combo;
    combo.addItem("ancien");
    TCFrais::LoadComboBox(&combo, true);

    // The kept ancien comes first, then Tout, then the fees by label. Index 0, ancien, stays
    // selected.
    EXPECT_EQ(itemTexts(combo), QStringList({"ancien", "Tout", "Inscription", "Tenue"}));
    EXPECT_EQ(combo.currentIndex(), 0);
    const auto all = Entity::ItemObject<TCFrais>(&combo, 1);
    EXPECT_EQ(all->GetId(), -1);
    EXPECT_EQ(all->GetLibelle(), "Tout");
    EXPECT_EQ(all->GetPriorite(), -1);
    const auto tenue = Entity::ItemObject<TCFrais>(&combo, 3);
    // GetMontant is a double, so amounts are compared in rounded cents: 15000.50 × 100 = 1500050.
    EXPECT_EQ(qRound64(tenue->GetMontant() * 100), 1500050);
    EXPECT_EQ(tenue->GetPriorite(), 3);

    EXPECT_TRUE(KVDataModule->ClientDataSetDonnees1.isActive());
    // The dataset holds the two fee rows. Tout is not a row.
    EXPECT_EQ(KVDataModule->ClientDataSetDonnees1.result().size(), 2);
}

TEST_F(UniteCFraisTest, LoadComboBoxByNiveauListsValidLinksAndForAStudentOnlyWhatHeOwes)
{
    const int pension = addFee("Pension");
    const int tenue = addFee("Tenue");
    const int retire = addFee("Retiré");
    const int autreNiveau = addFee("Autre niveau");
    const int examen = addFee("Examen");
    // Pension, Tenue and Examen have valid 6E links. Retiré's link is withdrawn, and Autre niveau
    // belongs to 5E.
    link(pension, "6E");
    link(tenue, "6E");
    link(retire, "6E", "A");
    link(autreNiveau, "5E");
    link(examen, "6E");
    // E001 owes Pension on a valid instalment, Tenue only on a withdrawn one, and Autre niveau
    // outside 6E.
    owe("E001", pension);
    owe("E001", tenue, "A");
    owe("E001", autreNiveau);

    struct Case {
        QString matricule;
        bool withAll;
        QStringList expected;
    };
    // Without a matricule, every valid 6E link is listed by label. With E001 only Pension remains,
    // since Tenue's instalment is withdrawn and Autre niveau is not a 6E fee. E002 owes nothing,
    // so the box stays empty with index -1.
    const Case cases[] = {
        {"", false, {"Examen", "Pension", "Tenue"}},
        {"", true, {"Tout", "Examen", "Pension", "Tenue"}},
        {"E001", false, {"Pension"}},
        {"E002", false, {}},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        TCFrais::LoadComboBoxByNiveau(&combo, "6E", Year, c.matricule, c.withAll);
        EXPECT_EQ(itemTexts(combo), c.expected) << c.matricule.toStdString();
        EXPECT_EQ(combo.currentIndex(), c.expected.isEmpty() ? -1 : 0);
    }
}

TEST_F(UniteCFraisTest, LoadComboBoxByNiveauReadsTheYearItIsGivenAndBindsTheLevelCode)
{
    createOtherYear("2010/2011");
    const int ancien = addFee("Ancien frais", "1000.00", 1, "bd_2010_2011");
    // Ancien frais, its 6E link and E001's instalment exist only in bd_2010_2011.
    year("INSERT INTO bd_2010_2011.frais_niveau (id_frais, code_niveau) VALUES (?, ?)",
         {ancien, "6E"});
    link(addFee("Pension"), "6E");
    link(addFee("Cote"), "6E'");

    const int tranche =
        year("INSERT INTO bd_2010_2011.tranche (id_frais, ordre, montant) VALUES (?, 1, 500)", {ancien})
            .lastInsertId.toInt();
    year("INSERT INTO bd_2010_2011.tranche_eleve (mat_eleve, id_tranche, montant) VALUES (?, ?, 500)",
         {"E001", tranche});

    QComboBox combo;
    TCFrais::LoadComboBoxByNiveau(&combo, "6E", "2010/2011", "", false);
    // Only that year's fee is listed, even though Pension is linked to 6E in the current year.
    EXPECT_EQ(itemTexts(combo), QStringList({"Ancien frais"}));
    // The student's instalments are those of the same year as the fees.
    combo.clear();
    TCFrais::LoadComboBoxByNiveau(&combo, "6E", "2010/2011", "E001", false);
    EXPECT_EQ(itemTexts(combo), QStringList({"Ancien frais"}));

    combo.clear();
    // The code 6E' with its quote matches only Cote's link and none of the 6E links.
    TCFrais::LoadComboBoxByNiveau(&combo, "6E'", Year, "", false);
    EXPECT_EQ(itemTexts(combo), QStringList({"Cote"}));
}

TEST_F(UniteCFraisTest, LoadComboBoxFraisNotInNiveauOffersWithdrawnLinksAgainByPriorityThenLabel)
{
    // Lié is validly linked to 6E and is left out. Retiré's 6E link is withdrawn, and Assurance
    // has no link, so both are offered along with Autre niveau.
    link(addFee("Lié", "1000.00", 1), "6E");
    link(addFee("Retiré", "1000.00", 2), "6E", "A");
    link(addFee("Autre niveau", "1000.00", 2), "5E");
    addFee("Assurance", "1000.00", 9);

    QComboBox combo;
    TCFrais::LoadComboBoxFraisNotInNiveau(&combo, "6E", Year, true);
    // Sorted by priority and then label: Autre niveau and Retiré share priority 2, and Assurance
    // has 9. The leading empty item is the placeholder with id -1.
    EXPECT_EQ(itemTexts(combo), QStringList({"", "Autre niveau", "Retiré", "Assurance"}));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(Entity::ItemObject<TCFrais>(&combo, 0)->GetId(), -1);
    EXPECT_EQ(Entity::ItemObject<TCFrais>(&combo, 0)->GetLibelle(), "");
}

TEST_F(UniteCFraisTest, LoadersRefuseAMissingComboBox)
{
    const QString message = "Impossible de charger un composant null.";
    expectRefusals({
        {[] { TCFrais::LoadComboBox(nullptr, false); }, message},
        {[] { TCFrais::LoadComboBoxByNiveau(nullptr, "6E", Year, "", false); }, message},
        {[] { TCFrais::LoadComboBoxFraisNotInNiveau(nullptr, "6E", Year, false); }, message},
    });
}

TEST_F(UniteCFraisTest, FindAllReadsEveryFeeOfTheYearGiven)
{
    createOtherYear("2010/2011");
    const int a = addFee("Pension", "120000.00", 2);
    const int b = addFee("Tenue", "0.10", 1);
    // This fee exists only in 2010/2011, so FindAll(Year) returns just a and b.
    addFee("Ancien frais", "1000.00", 1, "bd_2010_2011");

    const QList<TCFrais> fees = TCFrais::FindAll(Year);
    EXPECT_EQ(ids(fees), QList<int>({a, b}));
    EXPECT_EQ(TCFrais::FindAll("2010/2011").size(), 1);
    for (const TCFrais& fee : fees) {
        if (fee.GetId() == b) {
            EXPECT_EQ(fee.GetLibelle(), "Tenue");
            // 0.10 × 100 rounds to 10 cents.
            EXPECT_EQ(qRound64(fee.GetMontant() * 100), 10);
        }
    }
}

TEST_F(UniteCFraisTest, GetFraisToPayKeepsTheFeesTheStudentOwesThatTheUserMayCollect)
{
    addUser("caisse");
    const int pension = addFee("Pension");
    const int tenue = addFee("Tenue");
    const int retire = addFee("Retiré");
    const int nonAutorise = addFee("Non autorisé");
    owe("E001", pension);
    // E001 owes Pension twice, yet the result lists it once.
    owe("E001", pension);
    owe("E001", tenue);
    owe("E001", retire, "A");
    owe("E001", nonAutorise);
    owe("E002", pension);
    grant(pension, "caisse");
    grant(tenue, "caisse");
    grant(retire, "caisse");
    // Retiré is owed only on a withdrawn instalment, and Non autorisé is granted only to a login
    // with no utilisateur row.
    grant(nonAutorise, "absent"); // a grant to a login without an account

    // caisse gets the fees that E001 owes on valid instalments and that caisse is granted: Pension
    // and Tenue. E003 owes nothing, absent has a grant but no account, and autre has no grant.
    EXPECT_EQ(ids(TCFrais::GetFraisToPay("caisse", "E001")), QList<int>({pension, tenue}));
    EXPECT_EQ(ids(TCFrais::GetFraisToPay("caisse", "E003")), QList<int>());
    EXPECT_EQ(ids(TCFrais::GetFraisToPay("absent", "E001")), QList<int>());
    EXPECT_EQ(ids(TCFrais::GetFraisToPay("autre", "E001")), QList<int>());

    const QList<TCFrais> fees = TCFrais::GetFraisToPay("caisse", "E002");
    ASSERT_EQ(fees.size(), 1);
    EXPECT_EQ(fees[0].GetLibelle(), "Pension");
    // 1000.00 × 100 = 100000 cents, the default amount of addFee.
    EXPECT_EQ(qRound64(fees[0].GetMontant() * 100), 100000);
    EXPECT_EQ(fees[0].GetPriorite(), 1);
}

TEST_F(UniteCFraisTest, FindFraisUtilisateurGivesOnlyTheStoredGrants)
{
    addFee("Pension");
    const int tenue = addFee("Tenue");
    // A year that grants nothing yet grants nothing to anyone.
    EXPECT_EQ(ids(TCFrais::FindFraisUtilisateur("quiconque", Year)), QList<int>());

    grant(tenue, "caisse");
    // Only stored grant rows count, and the quoted login is matched literally, so it finds none.
    EXPECT_EQ(ids(TCFrais::FindFraisUtilisateur("caisse", Year)), QList<int>({tenue}));
    EXPECT_EQ(ids(TCFrais::FindFraisUtilisateur("quiconque", Year)), QList<int>());
    EXPECT_EQ(ids(TCFrais::FindFraisUtilisateur("x' OR '1'='1", Year)), QList<int>());
}

TEST_F(UniteCFraisTest, FeesAreTheSameByIdAndListsGiveTheirIds)
{
    const TCFrais pension(3, "Pension", 1000, 1);
    const TCFrais autreLibelle(3, "Scolarité", 5, 2);
    const TCFrais tenue(5, "Tenue", 1000, 1);
    // Equals compares ids only: same id with a different label and amount is equal, and null is
    // never equal.
    EXPECT_TRUE(pension.Equals(&autreLibelle));
    EXPECT_FALSE(pension.Equals(&tenue));
    EXPECT_FALSE(pension.Equals(nullptr));

    // IsInList matches by the same id comparison, so autreLibelle stands for pension. An empty
    // list contains nothing.
    EXPECT_TRUE(TCFrais::IsInList({tenue, autreLibelle}, pension));
    EXPECT_FALSE(TCFrais::IsInList({tenue}, pension));
    EXPECT_FALSE(TCFrais::IsInList({}, pension));

    struct Case {
        QList<TCFrais> fees;
        QString text;
    };
    // The ids are joined with ", " in list order, and an empty list gives an empty string.
    const Case cases[] = {
        {{}, ""},
        {{tenue}, "5"},
        {{pension, tenue, TCFrais(8, "", 0, 0)}, "3, 5, 8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCFrais::ListeFraisToListeStringId(c.fees), c.text);
}

} // namespace
