/*
 * Exercises the form that deletes students one class at a time. The section, level and class
 * combos cascade into a grid listing each student with his standing and the amount paid. A search
 * narrows the grid by name or matricule, and ButtonImprimerClick deletes the highlighted range
 * after a confirmation. The fixture builds eight students of 6A named ANOM to HNOM, each with the
 * inscription fee's tranches, plus one student of 6B, and sets the class count to eight. Tests
 * check the grid, what goes with each deleted student, the class count, the journal, and the
 * messages for refusals, failures and a lost commit reply.
 */
#include "data/writes/DeleteStudents.h"
#include "data/LostReplyOutcome.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "platform/report/ReportMask.h"
#include "students/StudentFixture.h"
#include "students/bulk/SupprimerListeElevesU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableWidget>

#include <memory>

namespace {

class SupprimerListeElevesTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        // One 10000 fee for 6E gives each student a tranche that must be deleted with him.
        addFee("Inscription", "6E", {10000});
        // Eight students of 6A, named so that the list's order is A..H.
        for (char letter = 'A'; letter <= 'H'; ++letter) {
            const QString mat = QStringLiteral("12A00") + QChar(letter);
            addStudent({mat, QString(QChar(letter)) + "NOM", "Jean"});
            year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) SELECT ?, id, montant, 'V' "
                 "FROM tranche",
                 {mat});
        }
        addStudent({"12B001", "AUTRE", "Classe", "6B"});
        // The count matches the eight students, so the deletion's decrement can be checked:
        // deleting five leaves 3.
        year("UPDATE classe SET effectif = 8 WHERE code = '6A'");
    }

    void TearDown() override
    {
        form.reset();
        StudentFixture::TearDown();
    }

    void open()
    {
        form = TFormSupprimerListeEleves::Create(nullptr, session);
        // Falls back to the first class when the label is not found. ComboBoxClasseChange is then
        // called directly, so the grid fills whether or not the index change emitted a signal.
        form->ComboBoxClasse->setCurrentIndex(form->ComboBoxClasse->findText("Sixième A"));
        if (form->ComboBoxClasse->currentIndex() < 0)
            form->ComboBoxClasse->setCurrentIndex(0);
        form->ComboBoxClasseChange();
    }

    QStringList column(int c) const
    {
        QStringList texts;
        for (int row = 0; row < form->StringGridDoublons->rowCount(); ++row) {
            const QTableWidgetItem* item = form->StringGridDoublons->item(row, c);
            // A row without an item reads as an empty string, so an empty list shows as one empty
            // entry.
            texts << (item ? item->text() : QString());
        }
        return texts;
    }

    void selectRows(int first, int last)
    {
        QTableWidget* grid = form->StringGridDoublons;
        // ClearAndSelect replaces any earlier selection and covers every column of rows first to
        // last.
        grid->selectionModel()->select(
            QItemSelection(grid->model()->index(first, 0), grid->model()->index(last, grid->columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
    }

    std::unique_ptr<TFormSupprimerListeEleves> form;
};

TEST_F(SupprimerListeElevesTest, ListsTheClassWithWhatEachHasPaidAndCanKeepThoseWhoPaidNothing)
{
    // Only 12A00A ends with a valid non-zero payment. 12A00B's receipt is cancelled and 12A00C's
    // is zero.
    pay("12A00A", "00001/12", 4000);
    pay("12A00B", "00002/12", 2500, "A"); // cancelled only
    pay("12A00C", "00003/12", 0);
    open();
    EXPECT_EQ(column(0), (QStringList{"12A00A", "12A00B", "12A00C", "12A00D", "12A00E", "12A00F", "12A00G", "12A00H"}));
    const QStringList first{"12A00A", "ANOM Jean", "06/05/2000", "Douala", "M", "6A", "Non",
                            ReportMask::FormatNumber(4000, "#,##0.00")};
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(form->StringGridDoublons->item(0, c)->text(), first[c]) << c;
    EXPECT_EQ(form->StringGridDoublons->item(1, 7)->text(), ReportMask::FormatNumber(0, "#,##0.00"));
    EXPECT_EQ(form->StringGridDoublons->horizontalHeaderItem(7)->text(), "Montant versé");

    // Ticking CheckBox1 leaves only those who paid nothing and drops 12A00A alone. A cancelled
    // receipt or a zero one counts as nothing paid.
    form->CheckBox1->setChecked(true);
    EXPECT_EQ(column(0), (QStringList{"12A00B", "12A00C", "12A00D", "12A00E", "12A00F", "12A00G", "12A00H"}));
}

TEST_F(SupprimerListeElevesTest, TheSearchMatchesInsideTheNameOrTheMatriculeAndTakesWildcardsLiterally)
{
    open();
    // "NOM J" matches inside each full name, not only at its start.
    form->EditRecherche->setText("NOM J");
    EXPECT_EQ(column(0).size(), 8);
    form->EditRecherche->setText("DNOM");
    EXPECT_EQ(column(0), QStringList{"12A00D"});
    // The percent sign is matched literally, so nobody is listed and one empty row remains.
    form->EditRecherche->setText("%");
    EXPECT_EQ(column(0), QStringList{""}); // one empty row
    form->ComboBoxRecherche->setCurrentIndex(0); // Matricule
    form->EditRecherche->setText("00E");
    EXPECT_EQ(column(0), QStringList{"12A00E"});
}

TEST_F(SupprimerListeElevesTest, DeletesTheSelectedRangeWithEverythingThatHangsOnIt)
{
    pay("12A00C", "00041/12", 4000, "A");
    pay("12A00A", "00007/12", 1000);
    open();
    // Rows 2 to 6 are 12A00C through 12A00G.
    selectRows(2, 6);
    messages.clear();
    // ButtonImprimerClick is the handler that asks for confirmation and deletes the selected
    // students.
    form->ButtonImprimerClick();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages[0].text, "Cette opération supprimera les données de manière irréversible,\r\nVoulez-vous continuer?");
    // Only 12A00A, 12A00B and 12A00H remain listed.
    EXPECT_EQ(column(0), (QStringList{"12A00A", "12A00B", "12A00H"}));
    for (const char* mat : {"12A00C", "12A00D", "12A00E", "12A00F", "12A00G"}) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE mat = ?", {mat}), 0) << mat;
        EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ?", {mat}), 0) << mat;
        EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule = ?", {mat}), 0) << mat;
    }
    // Only 12A00A's receipt and payment remain. The cancelled receipt of 12A00C went with him.
    EXPECT_EQ(count("SELECT COUNT(*) FROM recu"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM versement"), 1);
    EXPECT_EQ(year("SELECT libelle FROM journal").text("libelle"),
              "Suppression des élèves : [12A00C, 12A00D, 12A00E, 12A00F, 12A00G]");
    // 8 − 5 = 3 students left in the class count.
    EXPECT_EQ(effectif("6A"), 3);
    // The deleted receipt 00041/12 was the highest: its number is not given
    // again. The next payment, as a cashier records it, follows it.
    grantRights(session.Login, {SessionRights::Payment});
    const QVariant inscription = year("SELECT id FROM frais").value(0, 0);
    year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, ?)", {inscription, session.Login});
    PaymentRequest payment;
    payment.annee = Year;
    payment.matricule = QStringLiteral("12A00A");
    payment.login = session.Login;
    payment.listeIdFrais = inscription.toString();
    payment.montant = 1000;
    payment.feesShown = FeesAsShown::Read(payment.matricule, {inscription.toInt()});
    // The next number is 00042/12, not 00008/12 after the 00007/12 that remains.
    EXPECT_EQ(RecordPaymentInTransaction(payment).numero, "00042/12");
}

TEST_F(SupprimerListeElevesTest, NothingIsDeletedWithoutASelectionOrAYes)
{
    open();
    messages.clear();
    form->ButtonImprimerClick();
    EXPECT_EQ(messageTexts(), QStringList{"Aucun élève sélectionné."});

    selectRows(0, 1);
    answers = {MessageAnswer::No};
    messages.clear();
    form->ButtonImprimerClick();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(column(0).size(), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);

    // An empty class: its one empty row holds nobody.
    form->ComboBoxClasse->setCurrentIndex(form->ComboBoxClasse->findText("Sixième B") >= 0
                                              ? form->ComboBoxClasse->findText("Sixième B")
                                              : 1);
    // Removing the only 6B student leaves that class empty.
    year("DELETE FROM eleve WHERE mat = '12B001'");
    form->ComboBoxClasseChange();
    // Selecting the single empty row must still count as nothing selected.
    selectRows(0, 0);
    messages.clear();
    form->ButtonImprimerClick();
    EXPECT_EQ(messageTexts(), QStringList{"Aucun élève sélectionné."});
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

TEST_F(SupprimerListeElevesTest, AFailedDeletionKeepsTheWholeSelection)
{
    // The trigger refuses to delete 12A00B, so the deletion fails partway through the selection.
    year("CREATE TRIGGER refuse_personne BEFORE DELETE ON personne FOR EACH ROW "
         "BEGIN IF OLD.mat = '12A00B' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'; END IF; END");
    triggers.append("refuse_personne");
    open();
    selectRows(0, 1);
    messages.clear();
    form->ButtonImprimerClick();
    // The first message is the question, the second the error carrying the server's text.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].kind, MessageKind::Error);
    EXPECT_EQ(messages[1].text, "Une erreur est survenue. Opération annulée.\r\nrefus");
    // All eight are still listed: 12A00A's deletion was undone along with the rest.
    EXPECT_EQ(column(0).size(), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

// A student of the selection who holds a valid receipt: nobody is deleted,
// and the user reads his receipts and their total.
TEST_F(SupprimerListeElevesTest, AStudentHoldingAValidReceiptStopsTheDeletion)
{
    pay("12A00B", "00041/12", 4000);
    pay("12A00B", "00042/12", 1500, "A");
    open();
    selectRows(0, 2);
    messages.clear();
    form->ButtonImprimerClick();
    ASSERT_EQ(messages.size(), 1);  // refused before the question
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, validReceiptsRefusal("12A00B", "un reçu valide (N° 00041/12)", "4 000"));
    // Neither 12A00A nor 12A00C is deleted, although only 12A00B holds the receipt.
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE mat IN ('12A00A', '12A00B', '12A00C')"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM recu"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
    EXPECT_EQ(column(0).size(), 8);
}

// A student of the selection renamed at another desk since the list showed
// him: nobody is deleted, the user is told which, and the list shows him as
// stored.
TEST_F(SupprimerListeElevesTest, AStudentRenamedElsewhereSinceListedStopsTheDeletion)
{
    open();
    selectRows(0, 1);
    // The rename happens after the list was read, as it would from another desk.
    year("UPDATE personne SET nom = 'BNOM-BIS' WHERE mat = '12A00B'");
    messages.clear();
    form->ButtonImprimerClick();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].kind, MessageKind::Error);
    EXPECT_TRUE(messages[1].text.contains(
        "Un autre poste a modifié l'élève 12A00B depuis l'affichage de la liste : rien n'a été supprimé."))
        << messages[1].text.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE mat IN ('12A00A', '12A00B')"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
    // The list is reread, so 12A00B shows his stored name.
    EXPECT_TRUE(column(1).contains("BNOM-BIS Jean"));
}

TEST_F(SupprimerListeElevesTest, ASectionWithoutLevelsEmptiesTheCascade)
{
    // A section copied with a new code has no levels, so the cascade has nothing to offer.
    year("INSERT INTO section (code, libelle, id_langue) SELECT 'ZZ', 'Vide', id_langue FROM section");
    open();
    form->ComboBoxSection->setCurrentIndex(form->ComboBoxSection->findText("Vide"));
    ASSERT_GE(form->ComboBoxSection->currentIndex(), 0);
    form->ComboBoxSectionChange();
    EXPECT_EQ(form->ComboBoxNiveau->count(), 0);
    EXPECT_EQ(form->ComboBoxClasse->count(), 0);
    EXPECT_EQ(column(0), QStringList{""});
}

// The COMMIT reached the server, its reply lost: the students are gone, and
// the user reads so, not that the deletion was cancelled.
TEST_F(SupprimerListeElevesTest, ADeletionWhoseCommitReplyIsLostIsToldDone)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    open();
    selectRows(0, 1);
    messages.clear();
    // The relay cuts the connection once the COMMIT has been sent, so the server commits but its
    // reply never arrives.
    relay->cutAfterCommit();
    form->ButtonImprimerClick();
    EXPECT_TRUE(relay->hasCut());
    ASSERT_EQ(messages.size(), 2);
    // The message reports two students deleted despite the lost reply.
    EXPECT_EQ(messages[1].text, LostReplyOutcome::RecordedDespiteLostReply(StudentsDeleted(2)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE mat IN ('12A00A', '12A00B')"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve IN ('12A00A', '12A00B')"), 0);
    // The grid is reread as well, leaving six students.
    EXPECT_EQ(column(0).size(), 6);
}

} // namespace
