/*
 * Tests the bank form against a year database prepared by StructureFixture. Each test opens
 * TFBanque on the session and drives its buttons and edits as a user would. It then checks the
 * grid, the banque rows, the messages shown and the journal lines. Opening the form on a year
 * without banks creates the local cash desk with id 1, so most tests start from that one bank.
 * Whether a delete removes, archives or keeps a bank depends on the receipts tied to it.
 */
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ResultGrid.h"
#include "shell/structure/FormBanque.h"
#include "shell/structure/StructureFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class BanqueFormTest : public StructureFixture {
protected:
    // Types a name and an account number, then presses Valider. It does not press Nouveau or
    // Modifier, so callers put the form in its edit mode first.
    void save(TFBanque& form, const QString& nom, const QString& compte)
    {
        form.EditNom->setText(nom);
        form.EditNumeroCompte->setText(compte);
        form.BitBtnValider->click();
    }
};

TEST_F(BanqueFormTest, OpeningAYearWithoutBanksCreatesTheLocalCashDeskOnce)
{
    {
        // The inner scope destroys the first form before a second one opens. This lets the test
        // check that a second opening finds the cash desk and adds no other.
        TFBanque form(session);
        EXPECT_EQ(form.DBGrid1->result().column("nom"), QVariantList({"CAISSE LOCALE"}));
    }
    TFBanque again(session);
    const SqlResult banks = year("SELECT id, nom, etat FROM banque");
    // One row with id 1 and state V shows the cash desk was inserted once, as valid, and
    // journalled once.
    ASSERT_EQ(banks.size(), 1);
    EXPECT_EQ(banks.value("id").toInt(), 1);
    EXPECT_EQ(banks.text("etat"), "V");
    EXPECT_EQ(journalRows(), QStringList({"Insertion de la caisse locale|Ajout|Gestion des elements de base"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BanqueFormTest, AnArchivedCashDeskIsNotCreatedAgain)
{
    // An archived row with id 1 is enough to stop the cash desk from being created again. The
    // grid, which lists valid banks at first, shows nothing.
    year("INSERT INTO banque (id, nom, etat) VALUES (1, 'CAISSE LOCALE', 'A')");
    TFBanque form(session);
    EXPECT_TRUE(form.DBGrid1->isEmpty());
    EXPECT_EQ(count("banque"), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BanqueFormTest, BanksAreAddedWithUniqueNamesAndAccountNumbers)
{
    TFBanque form(session);
    // The archived bank still counts for uniqueness, as the second refusal below shows.
    addBanque("Banque Atlantique", "CM001", "A");
    form.BitBtnNouveau->click();
    // The empty name gets its own message. The next three saves are refused as duplicates: the
    // name ignoring case and spaces, then "cm 001" against CM001, then an empty number against the
    // cash desk's.
    save(form, "", "X");
    save(form, "BANQUEATLANTIQUE", "CM009");  // same name as an archived bank
    save(form, "Afriland", "cm 001");           // same account number
    save(form, "Afriland", "");                 // empty number, as the cash desk's
    save(form, "Afriland", "CM002");
    save(form, "SGBC", "CM003");
    EXPECT_EQ(messageTexts(), QStringList({"Veuillez saisir le nom de la banque",
                                           "Il existe une banque portant ce Nom ou ayant ce numéro de compte.",
                                           "Il existe une banque portant ce Nom ou ayant ce numéro de compte.",
                                           "Il existe une banque portant ce Nom ou ayant ce numéro de compte."}));
    // Additions leave the form in edit mode for the next bank. The grid lists only the valid
    // banks, sorted by name.
    EXPECT_TRUE(form.InEditMode());
    EXPECT_EQ(form.DBGrid1->result().column("nom"), QVariantList({"Afriland", "CAISSE LOCALE", "SGBC"}));
    EXPECT_EQ(journalRows(), QStringList({"Insertion de la caisse locale|Ajout|Gestion des elements de base",
                                          "Ajout de la banque: Afriland|Ajout|Gestion des elements de base",
                                          "Ajout de la banque: SGBC|Ajout|Gestion des elements de base"}));
}

TEST_F(BanqueFormTest, ABankNamedAgainWithOtherCaseAndAccentsIsRefused)
{
    TFBanque form(session);
    form.BitBtnNouveau->click();
    save(form, "Crédit Communautaire", "CM010");
    // Both names differ from the first only by case or accents, so both are refused and two banks
    // remain.
    save(form, "CRÉDIT COMMUNAUTAIRE", "CM011");
    save(form, "Credit communautaire", "CM012");
    EXPECT_EQ(messageTexts(), QStringList({"Il existe une banque portant ce Nom ou ayant ce numéro de compte.",
                                           "Il existe une banque portant ce Nom ou ayant ce numéro de compte."}));
    EXPECT_EQ(count("banque"), 2); // the cash desk and the one bank
}

TEST_F(BanqueFormTest, ABankIsModifiedWithItsAccountNumberTrimmed)
{
    TFBanque form(session);
    const int id = addBanque("Afriland", "CM002");
    addBanque("SGBC", "CM003");
    form.Rafraichirtab();
    form.DBGrid1->locate("id", id);
    form.BitBtnModifier->click();
    EXPECT_EQ(form.EditNumeroCompte->text(), "CM002");
    // "cm003" matches the SGBC number despite the case, so the change is refused. This message
    // writes "nom" in lower case, unlike the one shown for additions.
    save(form, "Afriland", "cm003");
    EXPECT_EQ(lastMessage(), "Il existe une banque portant ce nom ou ayant ce numéro de compte.");
    // The spaces around the number are removed before it is stored. A successful change leaves
    // edit mode, unlike an addition.
    save(form, "Afriland First", "  CM004 ");
    EXPECT_FALSE(form.InEditMode());
    const SqlResult bank = year("SELECT nom, numero_compte FROM banque WHERE id = ?", {id});
    EXPECT_EQ(bank.text("nom"), "Afriland First");
    EXPECT_EQ(bank.text("numero_compte"), "CM004");
    EXPECT_EQ(journalRows().last(), "Modification de la banque: Afriland First|Modification|Gestion des elements de base");
}

TEST_F(BanqueFormTest, ReceiptsDecideWhetherABankIsDeletedArchivedOrKept)
{
    TFBanque form(session);
    const int used = addBanque("Afriland", "CM002");
    const int cancelled = addBanque("SGBC", "CM003");
    const int unused = addBanque("UBA", "CM004");
    addRecu("R1", used, "V");
    addRecu("R2", cancelled, "A");
    form.Rafraichirtab();

    // Id 1 is the cash desk, which the form refuses to delete.
    form.DBGrid1->locate("id", 1);
    form.BitBtnSupprimer->click();
    EXPECT_EQ(lastMessage(), "La Banque/Caisse <<CAISSE LOCALE>> ne peut être supprimée.");
    form.DBGrid1->locate("id", used);
    // A valid receipt blocks the delete. A bank whose only receipt is cancelled is archived with
    // state A, and a bank with no receipt is removed. Both of these are journalled as a
    // Suppression.
    form.BitBtnSupprimer->click();
    EXPECT_EQ(lastMessage(), "Impossible de supprimer cette banque.\r\nIl y a des reçus valides provenant de cette banque.");
    form.DBGrid1->locate("id", cancelled);
    form.BitBtnSupprimer->click();
    form.DBGrid1->locate("id", unused);
    form.BitBtnSupprimer->click();

    EXPECT_EQ(year("SELECT etat FROM banque WHERE id = ?", {cancelled}).text("etat"), "A");
    EXPECT_TRUE(year("SELECT id FROM banque WHERE id = ?", {unused}).isEmpty());
    EXPECT_EQ(form.DBGrid1->result().column("nom"), QVariantList({"Afriland", "CAISSE LOCALE"}));
    // Index 1 lists the archived banks and index 2 lists all three remaining ones.
    form.RadioGroupStatutBanque->SetItemIndex(1);
    EXPECT_EQ(form.DBGrid1->result().column("nom"), QVariantList({"SGBC"}));
    form.RadioGroupStatutBanque->SetItemIndex(2);
    EXPECT_EQ(form.DBGrid1->rowCount(), 3);
    // mid(1) skips the journal line for the cash desk insertion.
    EXPECT_EQ(journalRows().mid(1), QStringList({"Suppression de la banque : SGBC|Suppression|Gestion des elements de base",
                                                 "Suppression de la banque : UBA|Suppression|Gestion des elements de base"}));
}

} // namespace
