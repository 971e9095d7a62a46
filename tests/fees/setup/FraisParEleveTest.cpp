/*
 * Checks the per-student fee form and the ParametrageFraisParEleve calls behind it: which of the
 * level's fees are offered or held, and that adding a fee gives its standard instalment rows.
 * Withdrawing deletes those rows, or marks them cancelled when cancelled receipts exist, and the
 * tests follow the journal entries and en_regle standing that result. openForm sets the form up as
 * the picker does, and add and withdraw select an item and click the matching button. Changes made
 * elsewhere after the form opened, and a failing write, must leave the data unchanged.
 */
#include "fees/setup/FeeSetupFixture.h"

#include "data/entities/UniteCFrais.h"
#include "fees/setup/ParametrageFraisParEleve.h"
#include "fees/setup/UnitParametrageFraisParEleve.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace {

// Level 6E: Pension (mandatory, 10,000 + 10,000) held by E1; Tenue (optional,
// 5,000) held by nobody; Badge, linked but without instalments. Level 5E has
// its own fee Cantine.
class FraisParEleveTest : public FeeSetupFixture {
protected:
    void SetUp() override
    {
        // E1 starts not en règle because he owes Pension; Badge without instalments and 5E's
        // Cantine are there only to be left out of every list.
        FeeSetupFixture::SetUp();
        addLevel("6E", 1);
        addLevel("5E", 2);
        addClass("6EA", "6E");
        addClass("5EA", "5E");
        addStudent("E1", "6EA", "0");
        pension = addFee("Pension", {10000, 10000}, 1);
        pensionLink = link(pension, "6E");
        tenue = addFee("Tenue", {5000}, 2);
        tenueLink = link(tenue, "6E", "V", "1");
        link(addFee("Badge", {}, 3), "6E");
        link(addFee("Cantine", {7000}, 1), "5E");
        owe("E1", pension);
    }

    // The form as the picker opens it.
    std::unique_ptr<TFormParametrageFraisParEleve> openForm(const QString& mat)
    {
        auto form = std::make_unique<TFormParametrageFraisParEleve>(session);
        form->Matricule = mat;
        form->Nom = "Nom " + mat;
        form->Prenom = "Jean";
        form->Code_Niveau = "6E";
        form->Code_Classe = "6EA";
        // The fee list is computed before both lists load, with the same call the first case
        // checks on its own.
        form->ListeIDFrais = form->FraisAvecAucunVersement(mat, "6E");
        form->LoadFraisEleve();
        form->LoadFraisNiveau();
        return form;
    }

    static QStringList texts(const QListWidget* list)
    {
        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items.append(list->item(row)->text());
        return items;
    }
    static void choose(QListWidget* list, const QString& libelle)
    {
        // Matching on "libelle -- " keeps one fee's name from matching another that starts with
        // it; when several items match, the last wins.
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->text().startsWith(libelle + " -- "))
                list->setCurrentRow(row);
        }
    }
    void add(TFormParametrageFraisParEleve& form, const QString& libelle)
    {
        choose(form.ListBoxFraisNiveau, libelle);
        form.BitBtn1->click();
    }
    void withdraw(TFormParametrageFraisParEleve& form, const QString& libelle)
    {
        choose(form.ListBoxFraisEleve, libelle);
        form.BitBtn2->click();
    }

    // "amount state" of the student's rows of a fee, in instalment then row order.
    QStringList rowsOf(const QString& mat, const Fee& fee)
    {
        QStringList rows;
        // Ordered by row id, so rows cancelled by a withdrawal come before rows added later.
        const SqlResult stored = year("SELECT TE.montant, TE.etat FROM tranche_eleve TE "
                                      "INNER JOIN tranche T ON T.id = TE.id_tranche "
                                      "WHERE TE.mat_eleve = ? AND T.id_frais = ? ORDER BY TE.id",
                                      {mat, fee.id});
        for (int row = 0; row < stored.size(); ++row)
            rows.append(money(stored.value(row, "montant")) + " " + stored.text(row, "etat"));
        return rows;
    }

    static QStringList sortedIds(QString liste)
    {
        // Parentheses go and the ids are sorted as text, so "(12,7)" and "(7,12)" both give 12
        // then 7.
        QStringList ids = liste.remove('(').remove(')').split(',', Qt::SkipEmptyParts);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    Fee pension;
    Fee tenue;
    int pensionLink = 0;
    int tenueLink = 0;
};

TEST_F(FraisParEleveTest, OnlyTheLevelsFeesWithInstalmentsAndNoValidPaymentAreListed)
{
    // Pension (held, mandatory) and Tenue (optional) qualify; Badge has no instalments and Cantine
    // belongs to 5E.
    const QString liste = ParametrageFraisParEleve::FraisAvecAucunVersement("E1", "6E");
    EXPECT_TRUE(liste.startsWith('(') && liste.endsWith(')')) << liste.toStdString();
    EXPECT_EQ(sortedIds(liste), sortedIds(QString("(%1,%2)").arg(pension.id).arg(tenue.id)));

    auto form = openForm("E1");
    EXPECT_EQ(texts(form->ListBoxFraisNiveau), QStringList{"Tenue -- 5000"});
    EXPECT_EQ(texts(form->ListBoxFraisEleve), QStringList{"Pension -- 20000"});
    EXPECT_EQ(form->Label1->text(), "Frais du niveau non attribués a l'élève");

    // A withdrawn link: still in his list while he holds valid rows of it,
    // never offered to be added.
    const Fee sport = addFee("Sport", {2000}, 4);
    // Both links are withdrawn; only Sport is held by E1, so it stays in his list while Club is
    // never offered.
    link(sport, "6E", "A");
    const Fee club = addFee("Club", {3000}, 5);
    link(club, "6E", "A");
    owe("E1", sport);
    form = openForm("E1");
    EXPECT_EQ(texts(form->ListBoxFraisNiveau), QStringList{"Tenue -- 5000"});
    EXPECT_EQ(texts(form->ListBoxFraisEleve), (QStringList{"Pension -- 20000", "Sport -- 2000"}));

    // Once he has paid on a fee, it is no longer handled here.
    receipt("00001/12", "E1", pensionLink, pension, 4000);
    // A valid 4000 payment on Pension drops it from the query and from his list.
    EXPECT_FALSE(sortedIds(ParametrageFraisParEleve::FraisAvecAucunVersement("E1", "6E"))
                     .contains(QString::number(pension.id)));
    form = openForm("E1");
    EXPECT_EQ(texts(form->ListBoxFraisEleve), QStringList{"Sport -- 2000"});
}

TEST_F(FraisParEleveTest, AddingGivesTheStandardInstalmentsAndJournalsAChangeOfStandingOnlyWhenThereIsOne)
{
    // E2 starts en règle with no rows, so both level fees are offered.
    addStudent("E2", "6EA", "1");
    auto form = openForm("E2");
    EXPECT_EQ(texts(form->ListBoxFraisNiveau), (QStringList{"Pension -- 20000", "Tenue -- 5000"}));

    // Adding Tenue writes its one standard row, turns E2 not en règle and journals both the
    // addition and the status change.
    add(*form, "Tenue");
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(rowsOf("E2", tenue), QStringList{"5000.00 V"});
    EXPECT_EQ(enRegle("E2"), "0");
    EXPECT_EQ(journalLabels(),
              (QStringList{QString("Ajout du Frais %1 -- Tenue -- 5000 à l'élève E2 -- Nom E2 -- Jean").arg(tenue.id),
                           "Changement de statut de l'élève E2 -- Nom E2 -- JeanE2\r\n Nouveau Statut : Non En Règle"}));
    EXPECT_EQ(texts(form->ListBoxFraisNiveau), QStringList{"Pension -- 20000"});
    EXPECT_EQ(texts(form->ListBoxFraisEleve), QStringList{"Tenue -- 5000"});

    // Already owing: no change of status to journal.
    add(*form, "Pension");
    EXPECT_EQ(rowsOf("E2", pension), (QStringList{"10000.00 V", "10000.00 V"}));
    // Three entries in all: the earlier two and this addition.
    EXPECT_EQ(journalLabels().size(), 3);
    EXPECT_TRUE(journalLabels().last().startsWith(QString("Ajout du Frais %1 -- Pension").arg(pension.id)));

    // Nothing chosen.
    form->ListBoxFraisNiveau->clearSelection();
    form->BitBtn1->click();
    EXPECT_EQ(lastMessage(), "Aucun Frais sélectionné pour être ajouté à un élève");
}

TEST_F(FraisParEleveTest, AFeeAddedMeanwhileByAnotherWorkstationIsNotGivenTwice)
{
    auto form = openForm("E1");
    owe("E1", tenue);  // the other workstation's add, committed
    // The form still offers Tenue, but the add finds rows already there and refuses with the
    // changed-elsewhere message instead of writing a second set.
    add(*form, "Tenue");
    EXPECT_EQ(lastMessage(), RecordAsRead::ChangedElsewhere("les frais de cet élève"));
    EXPECT_EQ(rowsOf("E1", tenue), QStringList{"5000.00 V"});
    EXPECT_TRUE(journalLabels().isEmpty());
    // After the refusal the form's list shows what is stored.
    EXPECT_EQ(texts(form->ListBoxFraisEleve), (QStringList{"Pension -- 20000", "Tenue -- 5000"}));
}

TEST_F(FraisParEleveTest, WithdrawingWithoutReceiptsDeletesTheRowsAndClearsHimWhenHeOwesNothingElse)
{
    owe("E1", tenue);
    // A reduction on Tenue that the withdrawal is expected to leave in place.
    year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant) VALUES (?, 'E1', 1000)", {tenue.id});
    auto form = openForm("E1");

    // No receipt exists, so Tenue's rows are deleted outright and the fee returns to the offered
    // list.
    withdraw(*form, "Tenue");
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
    EXPECT_TRUE(rowsOf("E1", tenue).isEmpty());
    EXPECT_EQ(enRegle("E1"), "0");  // Pension still owed
    EXPECT_EQ(journalLabels(),
              QStringList{QString("Annulation du Frais %1 -- Tenue -- 5000 pour l'élève E1 -- Nom E1 -- Jean").arg(tenue.id)});
    EXPECT_EQ(count("SELECT COUNT(*) FROM reduction_frais"), 1);  // reductions stay
    EXPECT_EQ(texts(form->ListBoxFraisNiveau), QStringList{"Tenue -- 5000"});

    // With Pension gone he owes nothing, so he turns en règle and that change is journaled last.
    withdraw(*form, "Pension");
    EXPECT_TRUE(rowsOf("E1", pension).isEmpty());
    EXPECT_EQ(enRegle("E1"), "1");
    EXPECT_EQ(journalLabels().last(), "Changement de statut de l'élève E1 -- Nom E1 -- JeanE1\r\n Nouveau Statut : En Règle");
    EXPECT_TRUE(texts(form->ListBoxFraisEleve).isEmpty());

    // The student list is empty now, so the click has nothing chosen.
    form->BitBtn2->click();
    EXPECT_EQ(lastMessage(), "Aucun Frais sélectionné pour suppression");
}

TEST_F(FraisParEleveTest, CancelledReceiptsKeepTheRowsCancelledAndAddingAgainGivesNewRows)
{
    // A cancelled receipt paying 4000 on E1's first Pension row.
    receipt("00001/12", "E1", pensionLink, pension, 4000, "A");
    auto form = openForm("E1");
    ASSERT_EQ(texts(form->ListBoxFraisEleve), QStringList{"Pension -- 20000"});

    // The cancelled payment keeps the rows, now marked A, along with its payment line; the status
    // entry is journaled before the cancellation.
    withdraw(*form, "Pension");
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(rowsOf("E1", pension), (QStringList{"10000.00 A", "10000.00 A"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM versement WHERE numero_recu = '00001/12'"), 1);
    EXPECT_EQ(enRegle("E1"), "1");
    EXPECT_EQ(journalLabels(),
              (QStringList{"Changement de statut de l'élève E1 -- Nom E1 -- JeanE1\r\n Nouveau Statut : En Règle",
                           QString("Annulation du Frais %1 -- Pension -- 20000 pour l'élève E1 -- Nom E1 -- Jean")
                               .arg(pension.id)}));

    // Adding again writes two fresh valid rows after the cancelled ones, so he owes again.
    add(*form, "Pension");
    EXPECT_EQ(rowsOf("E1", pension), (QStringList{"10000.00 A", "10000.00 A", "10000.00 V", "10000.00 V"}));
    EXPECT_EQ(enRegle("E1"), "0");
}

TEST_F(FraisParEleveTest, AFeePaidMeanwhileCannotBeWithdrawn)
{
    auto form = openForm("E1");
    receipt("00001/12", "E1", pensionLink, pension, 4000);  // another cashier, after the form opened

    // The form still lists Pension, but the withdrawal finds the valid payment and refuses,
    // leaving rows and journal unchanged.
    withdraw(*form, "Pension");
    EXPECT_EQ(lastMessage(), "Il y a des Versements VALIDES pour ce Frais effectués par cet élève\r\n"
                             "Impossible de le retirer parmi les frais de l'élève.");
    EXPECT_EQ(rowsOf("E1", pension), (QStringList{"10000.00 V", "10000.00 V"}));
    EXPECT_TRUE(journalLabels().isEmpty());

    // With both a cancelled and a valid receipt, the valid one decides.
    receipt("00002/12", "E1", pensionLink, pension, 1000, "A");
    ParametrageFraisParEleve::Retrait outcome{};
    // RetirerFrais is called with what FraisLus returns for E1, and the outcome it sets names the
    // valid payments as the reason for refusing.
    ParametrageFraisParEleve::RetirerFrais(TCFrais(pension.id, "Pension", 20000, 1), {"E1", "Nom E1", "Jean"}, Year,
                                           session.Login, *ParametrageFraisParEleve::FraisLus("E1"), outcome);
    EXPECT_EQ(outcome, ParametrageFraisParEleve::Retrait::VersementsValides);
    EXPECT_EQ(rowsOf("E1", pension), (QStringList{"10000.00 V", "10000.00 V"}));
}

TEST_F(FraisParEleveTest, AFailureRollsTheWholeChangeBack)
{
    // E2 is en règle, so adding Pension must update his standing, the write the trigger breaks.
    addStudent("E2", "6EA", "1");
    auto form = openForm("E2");
    // The standing update, the last write, fails.
    year("CREATE TRIGGER panne_eleve BEFORE UPDATE ON eleve FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'panne simulee'");
    // Dropped whatever happens: the trigger would outlive this case.
    struct Guard {
        std::function<void()> drop;
        ~Guard() { drop(); }
    } guard{[this] { year("DROP TRIGGER IF EXISTS panne_eleve"); }};
    // The standing update fails after the other writes of the add, so the rows and journal entry
    // must be rolled back with it.
    add(*form, "Pension");

    EXPECT_TRUE(lastMessage().startsWith("Une erreur est survenue : \r\n")) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains("panne simulee")) << lastMessage().toStdString();
    EXPECT_TRUE(rowsOf("E2", pension).isEmpty());
    EXPECT_TRUE(journalLabels().isEmpty());
    EXPECT_EQ(enRegle("E2"), "1");
    // No transaction is left open after the failure.
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(texts(form->ListBoxFraisNiveau), (QStringList{"Pension -- 20000", "Tenue -- 5000"}));
}

} // namespace
