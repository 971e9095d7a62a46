/*
 * Drives the fee-creation form, which saves a fee either with one due date or, when
 * CheckBoxPlusieursTranche is ticked, with a list of instalments added one at a time through the
 * insertion dialog. The fixture builds and prepares one form per test and types the label, amount
 * and priority into it. addInstalment registers a dialog hook before clicking "Ajouter", so the
 * hook fills and confirms that dialog. Each test then reads back the frais and tranche tables, the
 * messages the fixture collected, and the form's fields, which a successful save clears for the
 * next fee.
 */
#include "fees/setup/FeeSetupFixture.h"

#include "forms/FeeNumberEdit.h"
#include "fees/setup/UnitFraisScolarite.h"
#include "fees/setup/UnitInsereTranche.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "support/TypedDate.h"
#include "support/UserClosing.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class FraisScolariteFormTest : public FeeSetupFixture {
protected:
    void SetUp() override
    {
        FeeSetupFixture::SetUp();
        form = std::make_unique<TFormFraisScolarite>(session.Login);
        form->Prepare();
    }
    void TearDown() override
    {
        // The form is destroyed first, while everything the fixture tears down still exists.
        form.reset();
        FeeSetupFixture::TearDown();
    }

    // Fills the three fields the save reads; the priority defaults to "1".
    void typeFee(const QString& libelle, const QString& montant, const QString& priorite = "1")
    {
        form->EditLibelle->setText(libelle);
        form->JvValidateEditMontant->setText(montant);
        form->JvValidateEditPriorite->setText(priorite);
    }

    // "Ajouter" in the list, then the dialog's amount (kept as proposed when
    // empty) and due date, and its "Ajouter"; seen receives what it proposed.
    void addInstalment(const QString& montant, const QDate& date, QString* seen = nullptr)
    {
        // Captured by copy because the hook runs later, when the click below opens the dialog;
        // seen is filled before any field changes, so it holds what the dialog proposed.
        whenDialogOpens([=](QDialog& shown) {
            auto& dialog = static_cast<TFormInsereTranche&>(shown);
            if (seen)
                *seen = dialog.EditOrdre->text() + " | " + dialog.JvValidateEditMontant->text() + " | "
                        + dialog.DateTimePickerDelaispayement->date().toString("dd/MM/yyyy");
            // An empty amount keeps the proposal, e.g. 20000 when 40,000 of a 60,000 fee is
            // already listed.
            if (!montant.isEmpty())
                dialog.JvValidateEditMontant->setText(montant);
            dialog.DateTimePickerDelaispayement->setDate(date);
            dialog.BitBtn1->click();
        });
        form->BitBtnAjouterTranche->click();
    }

    QStringList listedLabels() const { return listedColumn(0); }
    // Walks NombreTranches rows rather than the grid's row count, so the empty entry row kept
    // under the list is left out.
    QStringList listedColumn(int column) const
    {
        QStringList texts;
        for (int row = 0; row < form->NombreTranches(); ++row)
            texts.append(form->StringGridTranches->item(row, column)->text());
        return texts;
    }

    // One line per stored instalment of every fee, as label, position, amount and ISO due date,
    // ordered by position.
    QStringList storedInstalments()
    {
        QStringList rows;
        const SqlResult stored = year("SELECT T.ordre, T.montant, T.date_limite_payement, F.libelle "
                                      "FROM tranche T INNER JOIN frais F ON F.id = T.id_frais ORDER BY T.ordre");
        for (int row = 0; row < stored.size(); ++row)
            rows.append(stored.text(row, "libelle") + " " + stored.text(row, "ordre") + " "
                        + money(stored.value(row, "montant")) + " " + stored.text(row, "date_limite_payement"));
        return rows;
    }

    // Read once per test, so every date a test builds is relative to the same day.
    const QDate today = QDate::currentDate();
    std::unique_ptr<TFormFraisScolarite> form;
};

TEST_F(FraisScolariteFormTest, InstalmentsOneCentShortAreRefusedAndExactOnesSaved)
{
    // The padded label is stored trimmed, as "Pension".
    typeFee("  Pension  ", "60000");
    form->CheckBoxPlusieursTranche->click();
    // Ticking the box makes the form 427 high to show the list; a save brings it back to 236.
    EXPECT_EQ(form->height(), 427);
    addInstalment("20000", today);
    addInstalment("20000", today.addMonths(1));
    // 20,000 + 20,000 + 19,999 = 59,999, one short of 60,000, so the save is refused and no fee is
    // written.
    addInstalment("19999", today.addMonths(2));
    // The list and the refusal write the amounts as every other screen does (they showed 20000, 60000).
    EXPECT_EQ(listedColumn(1), (QStringList{"20 000,00", "20 000,00", "19 999,00"}));
    form->BitBtnEnregistrer->click();

    EXPECT_EQ(lastMessage(), "La somme des tranches est différentes de 60 000,00");
    EXPECT_EQ(messages.last().kind, MessageKind::Plain);
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais"), 0);

    // After the short third instalment is removed, one added with an empty amount takes the
    // proposal: label "Tranche 3", the remaining 60,000 − 40,000 = 20,000, and the previous
    // instalment's due date.
    form->StringGridTranches->setCurrentCell(2, 0);
    form->BitBtnRetirerTranche->click();
    QString proposed;
    addInstalment("", today.addMonths(2), &proposed);
    EXPECT_EQ(proposed, "Tranche 3 | 20000 | " + today.addMonths(1).toString("dd/MM/yyyy"));
    form->BitBtnEnregistrer->click();

    // Fee and instalments are written together: one frais row and three tranche rows numbered 1 to
    // 3.
    const SqlResult fee = year("SELECT id, libelle, montant, priorite FROM frais");
    ASSERT_EQ(fee.size(), 1);
    EXPECT_EQ(fee.text("libelle"), "Pension");
    EXPECT_EQ(money(fee.value("montant")), "60000.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche WHERE id_frais = ?", {fee.value("id")}), 3);
    EXPECT_EQ(storedInstalments(),
              (QStringList{"Pension 1 20000.00 " + today.toString(Qt::ISODate),
                           "Pension 2 20000.00 " + today.addMonths(1).toString(Qt::ISODate),
                           "Pension 3 20000.00 " + today.addMonths(2).toString(Qt::ISODate)}));

    // Ready for the next fee: only the priority is kept.
    EXPECT_EQ(form->EditLibelle->text(), "");
    EXPECT_EQ(form->JvValidateEditMontant->text(), "");
    EXPECT_EQ(form->JvValidateEditPriorite->text(), "1");
    EXPECT_EQ(form->NombreTranches(), 0);
    EXPECT_FALSE(form->CheckBoxPlusieursTranche->isChecked());
    EXPECT_FALSE(form->StringGridTranches->isEnabled());
    EXPECT_TRUE(form->DateTimePickerDelaispayement->isEnabled());
    EXPECT_EQ(form->height(), 236);
}

TEST_F(FraisScolariteFormTest, EscapeAsksBeforeThrowingListedInstalmentsAwayButNotOnceTheFeeIsSaved)
{
    // Sends a real Escape key press to the form's window.
    const auto pressEscape = [this] { QTest::keyClick(form->windowHandle(), Qt::Key_Escape); };
    form->show();
    typeFee("Pension", "60000");
    form->CheckBoxPlusieursTranche->click();
    addInstalment("30000", today);
    addInstalment("30000", today.addMonths(1));
    messages.clear();
    // Answering No to the question keeps the form open with its two listed instalments.
    confirmAnswer = MessageAnswer::No;
    pressEscape();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(lastMessage(), UnsavedWorkGuard::Question);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->NombreTranches(), 2);

    // A save clears the form, so Escape then closes it without asking.
    form->BitBtnEnregistrer->click();
    ASSERT_EQ(count("SELECT COUNT(*) FROM tranche"), 2);
    messages.clear();
    pressEscape();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

// A label and an amount typed, no instalment added yet: every way out of the
// form asks first, and "Non" or Return at the question keeps them.
TEST_F(FraisScolariteFormTest, ATypedLabelAndAmountAreKeptUntilTheUserAgreesToLoseThem)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    typeFee("Pension", "60000", "2");
    const QStringList typed = {form->EditLibelle->text(), form->JvValidateEditMontant->text(),
                               form->JvValidateEditPriorite->text()};
    // The callback runs after each way out that is tried through BitBtnFermer and the window; it
    // checks that exactly one question was asked and that nothing typed was lost.
    UserClosing::CloseEveryWayAnsweringToKeep(*form, form->BitBtnFermer, [&](const std::string& how,
                                                                             const QStringList& asked) {
        SCOPED_TRACE(how);
        EXPECT_EQ(asked, QStringList{UnsavedWorkGuard::Question});
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(QStringList({form->EditLibelle->text(), form->JvValidateEditMontant->text(),
                               form->JvValidateEditPriorite->text()}),
                  typed);
    });
    // Once the user agrees to lose the typing, Escape closes the form and nothing has been stored.
    MessageDialogs::SetAnswerer([](const MessageRequest&) { return MessageAnswer::Yes; });
    UserClosing::PressEscape(*form);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais"), 0);
}

TEST_F(FraisScolariteFormTest, SumsAreComparedInCents)
{
    // As doubles, 0.10 + 0.20 is not 0.30.
    typeFee("Timbre", "0.30");
    form->CheckBoxPlusieursTranche->click();
    addInstalment("0.10", today);
    // A comma is accepted as the decimal separator as well as a dot; 10 + 20 cents match the 30
    // typed exactly.
    addInstalment("0,20", today);
    form->BitBtnEnregistrer->click();

    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(storedInstalments(), (QStringList{"Timbre 1 0.10 " + today.toString(Qt::ISODate),
                                                "Timbre 2 0.20 " + today.toString(Qt::ISODate)}));
}

TEST_F(FraisScolariteFormTest, OneInstalmentIsDueTodayAtTheEarliest)
{
    typeFee("Examen", "15000", "3");
    // A single due date before today is refused before anything is written; today itself is
    // accepted.
    form->DateTimePickerDelaispayement->setDate(today.addDays(-1));
    form->BitBtnEnregistrer->click();
    EXPECT_EQ(lastMessage(), "Le délais de payement doit être une date après le " + today.toString("dd/MM/yyyy"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais"), 0);

    form->DateTimePickerDelaispayement->setDate(today);
    form->BitBtnEnregistrer->click();
    EXPECT_EQ(storedInstalments(), (QStringList{"Examen 1 15000.00 " + today.toString(Qt::ISODate)}));
    EXPECT_EQ(year("SELECT priorite FROM frais").text("priorite"), "3");
}

// A click in the due date followed by "15/01/2027" gave "115/01/20274/12/202"
// and the fee was saved with the date shown before.
TEST_F(FraisScolariteFormTest, ADueDateThatIsNoDateIsRefusedAndOneTypedAfterAClickIsKept)
{
    typeFee("Examen", "15000");
    // TypeDate types the text into the field as a user would; 31/02 is no date, so the save is
    // refused with the typed text quoted.
    TypeDate(form->DateTimePickerDelaispayement, "31/02/2099");
    form->BitBtnEnregistrer->click();
    EXPECT_EQ(lastMessage(), "Opération annulée. Le champ « Date limite de Payement » contient « 31/02/2099 », qui "
                             "n'est pas une date : saisissez une date du type jj/mm/aaaa.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais"), 0);

    const QDate due = today.addYears(1);
    auto* edit = form->DateTimePickerDelaispayement->findChild<QLineEdit*>();
    // The cursor at 4 stands for a click inside the shown date; the typed date must replace the
    // field's text rather than mix with it, and Tab leaves the field before the save.
    edit->setCursorPosition(4);
    QTest::keyClicks(form->DateTimePickerDelaispayement, due.toString("dd/MM/yyyy"));
    QTest::keyClick(form->DateTimePickerDelaispayement, Qt::Key_Tab);
    form->BitBtnEnregistrer->click();
    EXPECT_EQ(storedInstalments(), (QStringList{"Examen 1 15000.00 " + due.toString(Qt::ISODate)}));
}

TEST_F(FraisScolariteFormTest, RefusedInputWritesNothingAndKeepsTheInput)
{
    // An existing fee makes the duplicate-label cases possible and is the only row expected at the
    // end.
    year("INSERT INTO frais (libelle, montant, priorite) VALUES ('Inscription', 10000, 1)");
    struct Case {
        QString libelle, priorite, montant, message;
        MessageKind kind;
    };
    const QString taken = "Il existe déjà un frais avec ce libellé. \r\nBien vouloir modifier le libellé saisie.";
    // Only the blank label is an Error; every other refusal is Plain. Amounts must be positive
    // numbers with at most two decimals, so 100.005 is refused, and labels are compared trimmed
    // and without regard to case.
    const QList<Case> cases{
        {"   ", "1", "10000", "Veuillez indiquer le libéllé de ce frais", MessageKind::Error},
        {"Cantine", "un", "10000", "La priorité est Invalide", MessageKind::Plain},
        {"Cantine", "", "10000", "La priorité est Invalide", MessageKind::Plain},
        {"Cantine", "1", "dix mille", "Montant Invalide", MessageKind::Plain},
        {"Cantine", "1", "-10000", "Montant Invalide", MessageKind::Plain},
        {"Cantine", "1", "0", "Montant Invalide", MessageKind::Plain},
        {"Cantine", "1", "100.005", "Montant Invalide", MessageKind::Plain},
        {"  Inscription ", "1", "10000", taken, MessageKind::Plain},
        {"INSCRIPTION", "1", "10000", taken, MessageKind::Plain},
    };
    for (const Case& input : cases) {
        SCOPED_TRACE(input.message.toStdString() + " / " + input.libelle.toStdString());
        messages.clear();
        typeFee(input.libelle, input.montant, input.priorite);
        form->BitBtnEnregistrer->click();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first().text, input.message);
        EXPECT_EQ(messages.first().kind, input.kind);
        // After each refusal the label stays exactly as typed, blanks included.
        EXPECT_EQ(form->EditLibelle->text(), input.libelle);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais"), 1);
}

TEST_F(FraisScolariteFormTest, EachInstalmentIsDueNoEarlierThanThePreviousOne)
{
    typeFee("Pension", "30000");
    form->CheckBoxPlusieursTranche->click();
    // Due before today: refused, and the list stays empty.
    addInstalment("10000", today.addDays(-1));
    EXPECT_EQ(lastMessage(), "Le délais de payement doit être une date après le " + today.toString("dd/MM/yyyy"));
    EXPECT_EQ(form->NombreTranches(), 0);

    addInstalment("10000", today.addDays(10));
    // Nine days is earlier than the ten-day instalment before it and is refused with that date in
    // the message; ten days again is accepted, so equal dates pass.
    addInstalment("10000", today.addDays(9));
    EXPECT_EQ(lastMessage(),
              "Le délais de payement doit être une date après le " + today.addDays(10).toString("dd/MM/yyyy"));
    addInstalment("10000", today.addDays(10));
    // An unreadable amount is refused at the dialog and adds nothing.
    addInstalment("abc", today.addDays(20));
    EXPECT_EQ(lastMessage(), "Le monatnt saisit est invalide.\r\nBien vouloir recommencer");
    EXPECT_EQ(form->NombreTranches(), 2);
    EXPECT_EQ(listedLabels(), (QStringList{"Tranche 1", "Tranche 2"}));
}

TEST_F(FraisScolariteFormTest, RemovingAnInstalmentKeepsLabelsAndStoresPositions)
{
    typeFee("Pension", "45000");
    form->CheckBoxPlusieursTranche->click();
    addInstalment("20000", today);
    addInstalment("15000", today.addDays(30));
    addInstalment("25000", today.addDays(60));
    // Removing the middle instalment keeps the labels Tranche 1 and Tranche 3 and moves the
    // selection to the empty entry row at index 2.
    form->StringGridTranches->setCurrentCell(1, 0);
    form->BitBtnRetirerTranche->click();
    EXPECT_EQ(listedLabels(), (QStringList{"Tranche 1", "Tranche 3"}));
    EXPECT_EQ(form->StringGridTranches->currentRow(), 2);  // the empty entry row

    // The empty entry row itself is never removed.
    form->BitBtnRetirerTranche->click();
    EXPECT_EQ(form->NombreTranches(), 2);

    // Stored positions are 1 and 2 by place in the list, whatever the labels say.
    form->BitBtnEnregistrer->click();
    EXPECT_EQ(storedInstalments(), (QStringList{"Pension 1 20000.00 " + today.toString(Qt::ISODate),
                                                "Pension 2 25000.00 " + today.addDays(60).toString(Qt::ISODate)}));
}

TEST_F(FraisScolariteFormTest, SeveralInstalmentsNeedAValidAmountAndCountOnlyWhileTicked)
{
    typeFee("Pension", "");
    // With no amount, ticking warns and leaves Ajouter disabled; the box must be unticked and
    // ticked again once an amount is typed to enable it.
    form->CheckBoxPlusieursTranche->click();
    EXPECT_EQ(lastMessage(), "Montant Invalide");
    EXPECT_FALSE(form->BitBtnAjouterTranche->isEnabled());

    form->JvValidateEditMontant->setText("30000");
    form->CheckBoxPlusieursTranche->click();  // unticked
    form->CheckBoxPlusieursTranche->click();  // ticked again, now with an amount
    ASSERT_TRUE(form->BitBtnAjouterTranche->isEnabled());
    addInstalment("10000", today);

    // With an empty list the sum is 0.
    typeFee("Pension", "30000");
    // Unticking sets the listed 10,000 instalment aside, so the save uses the single due date and
    // the full 30,000.
    form->CheckBoxPlusieursTranche->click();
    EXPECT_FALSE(form->CheckBoxPlusieursTranche->isChecked());
    form->DateTimePickerDelaispayement->setDate(today.addDays(5));
    form->BitBtnEnregistrer->click();
    EXPECT_EQ(storedInstalments(), (QStringList{"Pension 1 30000.00 " + today.addDays(5).toString(Qt::ISODate)}));
}

TEST_F(FraisScolariteFormTest, AnEmptyListNeverMakesAFee)
{
    typeFee("Pension", "30000");
    // Ticked with no instalment, the sum is 0, which differs from 30,000, so no fee is created.
    form->CheckBoxPlusieursTranche->click();
    form->BitBtnEnregistrer->click();
    EXPECT_EQ(lastMessage(), "La somme des tranches est différentes de 30 000,00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais"), 0);
}

TEST_F(FraisScolariteFormTest, AFailedSaveLeavesNeitherFeeNorInstalments)
{
    // Hiding the tranche table makes the instalment insert fail after the fee's; the table is
    // restored before any check so later queries and teardown find it.
    year("RENAME TABLE tranche TO tranche_cachee");
    typeFee("Pension", "30000");
    form->DateTimePickerDelaispayement->setDate(today);
    form->BitBtnEnregistrer->click();
    year("RENAME TABLE tranche_cachee TO tranche");

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(lastMessage().startsWith("Opération annulée, une erreur s'est produite\r\n")) << lastMessage().toStdString();
    EXPECT_EQ(messages.last().kind, MessageKind::Error);
    // The fee row is rolled back along with the failed instalment, no transaction stays open, and
    // the typed label remains for another try.
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais"), 0);
    EXPECT_EQ(form->EditLibelle->text(), "Pension");
    EXPECT_FALSE(dataModule->InTransaction());
}

} // namespace
