#include "expenses/ExpenseFixture.h"

#include "data/KVDataModuleU.h"
#include "data/LostReplyOutcome.h"
#include "expenses/EnregistrementDepense.h"
#include "expenses/NumeroDepense.h"
#include "expenses/enregdepenseU.h"
#include "forms/FeeSetupGrid.h"
#include "platform/sql/AppError.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "support/TypedDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTest>

#include <future>
#include <thread>

namespace {

class ExpenseEntryTest : public ExpenseFixture {
protected:
    void SetUp() override
    {
        ExpenseFixture::SetUp();
        fournitures = addCategory("Fournitures");
        salaires = addCategory("Salaires");
        craie = addCharge("Craie", fournitures);
        papier = addCharge("Papier", fournitures);
        encre = addCharge("Encre", fournitures, "N");
        vacataires = addCharge("Vacataires", salaires);
    }

    std::unique_ptr<Tenregdepense> openForm()
    {
        auto form = std::make_unique<Tenregdepense>(session);
        form->Prepare(0);
        return form;
    }

    // Adds the charge of that label from the list of the current category.
    static void addLine(Tenregdepense& form, const QString& charge, const QString& amount)
    {
        for (int row = 0; row < form.DBGrid1->Rows().size(); ++row) {
            if (form.DBGrid1->Rows().text(row, "lib") == charge)
                form.DBGrid1->SelectRecord(row);
        }
        const int before = form.LineCount();
        form.BitBtn3->click();
        if (form.LineCount() > before)
            form.sg1->item(form.LineCount() - 1, Tenregdepense::ColonneMontant)->setText(amount);
    }

    static QStringList grid(const Tenregdepense& form)
    {
        QStringList rows;
        for (int row = 0; row < form.sg1->rowCount(); ++row) {
            QStringList cells;
            for (int column = 1; column < 4; ++column)
                cells.append(form.sg1->item(row, column)->text());
            rows.append(cells.join(" | "));
        }
        return rows;
    }

    QStringList savedLines()
    {
        QStringList lines;
        const SqlResult rows = year("SELECT D.numero_depense, D.date_depense, C.lib, L.mtant FROM lignedepense L "
                                    "INNER JOIN depense D ON D.id = L.id_depense "
                                    "INNER JOIN charge C ON C.id = L.id_charge ORDER BY L.id");
        for (int row = 0; row < rows.size(); ++row)
            lines.append(rows.text(row, "numero_depense") + " " + rows.value(row, "date_depense").toDate().toString("dd/MM/yyyy")
                         + " " + rows.text(row, "lib") + " " + QString::number(rows.value(row, "mtant").toDouble(), 'f', 2));
        return lines;
    }

    int fournitures = 0, salaires = 0, craie = 0, papier = 0, encre = 0, vacataires = 0;
};

TEST_F(ExpenseEntryTest, TheNumberIsTheWorkstationYearAndOneMoreThanTheHighestId)
{
    QString numero;
    GenerateNumeroDepense(numero, QDate(2019, 5, 2));
    EXPECT_EQ(numero, "2019/1");
    year("INSERT INTO depense (id, numero_depense, date_depense) VALUES (56, 'X-56', '2019-12-30')");
    GenerateNumeroDepense(numero, QDate(2020, 1, 6));
    EXPECT_EQ(numero, "2020/57");
    EXPECT_EQ(getHishestDepenseID(), 56);
}

TEST_F(ExpenseEntryTest, AnExpenseOfSeveralLinesIsSavedWithoutItsZeroLines)
{
    auto form = openForm();
    EXPECT_EQ(form->windowTitle().endsWith(" -- Enregistrement des Dépenses"), true);
    EXPECT_EQ(form->DBGrid1->rowCount(), 2);  // Craie, Papier: the regular charges of Fournitures
    form->ChargeReguliereCheckBox->setChecked(false);
    EXPECT_EQ(form->DBGrid1->rowCount(), 3);
    EXPECT_EQ(form->EditNumeroDepense->text(), QDate::currentDate().toString("yyyy") + "/1");

    addLine(*form, "Craie", "1500");
    EXPECT_EQ(form->sg1->item(0, 3)->text(), "1 500,00");
    addLine(*form, "Papier", "0");
    addLine(*form, "Craie", "9");
    EXPECT_EQ(lastMessage(), "Charge déjà présente dans la liste");
    form->ComboBoxCategories->setCurrentIndex(1);
    addLine(*form, "Vacataires", "25000,5");
    EXPECT_EQ(grid(*form), (QStringList{"Craie | Craie | 1 500,00", "Papier | Papier | 0,00",
                                        "Vacataires | Vacataires | 25 000,50", " |  | "}));
    form->EditNumeroDepense->setText(" BON-17 ");
    form->DateTimePicker1->setDate(QDate(2011, 11, 4));
    form->BitBtn1->click();

    EXPECT_EQ(savedLines(), (QStringList{"BON-17 04/11/2011 Craie 1500.00", "BON-17 04/11/2011 Vacataires 25000.50"}));
    EXPECT_EQ(form->LineCount(), 0);
    EXPECT_EQ(form->EditNumeroDepense->text(), QDate::currentDate().toString("yyyy") + "/2");
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2011, 11, 4));
    EXPECT_EQ(form->ComboBoxCategories->currentIndex(), 1);
}

TEST_F(ExpenseEntryTest, RefusedSavesWriteNothingAndKeepTheLines)
{
    addExpense("2011/1", QDate(2011, 10, 1), {});
    auto form = openForm();
    form->BitBtn1->click();  // no line: nothing happens
    EXPECT_TRUE(messages.isEmpty());
    addLine(*form, "Craie", "0");
    addLine(*form, "Papier", "");
    struct Case {
        QString numero;
        QString refusal;
    };
    for (const Case& input : {Case{"   ", "Le numéro de la dépense est obligatoire et doit être unique"},
                              Case{"2011/1", "Il existe déjà une dépense portant ce même numéro"},
                              Case{"2011/2", "Aucune dépense saisie"}}) {
        SCOPED_TRACE(input.numero.toStdString());
        form->EditNumeroDepense->setText(input.numero);
        form->BitBtn1->click();
        EXPECT_EQ(lastMessage(), input.refusal);
        EXPECT_EQ(form->LineCount(), 2);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM depense"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lignedepense"), 0);
}

// Text that is no date used to go back silently to the date shown before.
// Any real date is an expense's date, one far ahead included.
TEST_F(ExpenseEntryTest, ADateThatIsNoDateIsRefusedAndAnyRealDateIsKept)
{
    auto form = openForm();
    addLine(*form, "Craie", "1500");
    form->EditNumeroDepense->setText("2011/5");
    const QString field = "Opération annulée. Le champ « Date » ";
    for (const auto& [typed, refusal] : {std::pair<QString, QString>{"31/02/2026", field + "contient « 31/02/2026 », qui "
                                                                          "n'est pas une date : saisissez une date du "
                                                                          "type jj/mm/aaaa."},
                                         {"\b", field + "est vide : saisissez une date du type jj/mm/aaaa."}}) {
        TypeDate(form->DateTimePicker1, typed);
        form->BitBtn1->click();
        EXPECT_EQ(lastMessage(), refusal);
        EXPECT_EQ(form->LineCount(), 1);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM depense"), 0);

    TypeDate(form->DateTimePicker1, "01/01/2100");
    form->BitBtn1->click();
    EXPECT_EQ(savedLines(), QStringList{"2011/5 01/01/2100 Craie 1500.00"});
}

TEST_F(ExpenseEntryTest, AFailedSaveIsRolledBackWholeAndKeepsTheTypedLines)
{
    // The server refuses the lines once the expense itself is written.
    year("CREATE TRIGGER lignedepense_refusee BEFORE INSERT ON lignedepense FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Disque plein'");
    auto form = openForm();
    addLine(*form, "Craie", "1200");
    addLine(*form, "Papier", "300");
    form->EditNumeroDepense->setText("2011/9");
    form->BitBtn1->click();
    year("DROP TRIGGER lignedepense_refusee");
    EXPECT_EQ(lastMessage(), "Une erreur est survenue. Opération annulée.\r\nDisque plein");
    EXPECT_EQ(count("SELECT COUNT(*) FROM depense"), 0);
    EXPECT_FALSE(KVDataModule->InTransaction());
    EXPECT_EQ(grid(*form), (QStringList{"Craie | Craie | 1 200,00", "Papier | Papier | 300,00", " |  | "}));
    EXPECT_EQ(form->EditNumeroDepense->text(), "2011/9");

    form->BitBtn1->click();
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(savedLines(), (QStringList{"2011/9 " + today + " Craie 1200.00", "2011/9 " + today + " Papier 300.00"}));
}

// The description was editable but never stored: what a user typed there was lost.
TEST_F(ExpenseEntryTest, TheDescriptionShowsTheChargeAndCannotBeTypedInto)
{
    auto form = openForm();
    addLine(*form, "Craie", "1500");
    form->show();
    form->sg1->setFocus();
    form->sg1->setCurrentCell(0, Tenregdepense::ColonneDescription);
    QTest::keyClicks(form->sg1, "Craie couleur");
    QTest::keyClick(form->sg1, Qt::Key_F2);
    const QRect cell = form->sg1->visualItemRect(form->sg1->item(0, Tenregdepense::ColonneDescription));
    QTest::mouseDClick(form->sg1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(form->sg1->viewport()->findChildren<QLineEdit*>().isEmpty());  // no editor opened
    EXPECT_FALSE(form->sg1->item(0, Tenregdepense::ColonneDescription)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid(*form), (QStringList{"Craie | Craie | 1 500,00", " |  | "}));
    // The line selected through its description is still the one removed.
    form->BitBtn4->click();
    EXPECT_EQ(form->LineCount(), 0);

    addLine(*form, "Papier", "250");
    const QString numero = form->EditNumeroDepense->text();
    form->BitBtn1->click();
    EXPECT_EQ(savedLines(), QStringList{numero + " " + QDate::currentDate().toString("dd/MM/yyyy") + " Papier 250.00"});
}

// Three lines typed, a click in a cell, Escape: the form used to close at
// once, and the lines were gone without a word.
TEST_F(ExpenseEntryTest, EscapeAsksBeforeThrowingTypedLinesAwayAndClosesAnUntouchedForm)
{
    const auto pressEscape = [](Tenregdepense& form) { QTest::keyClick(form.windowHandle(), Qt::Key_Escape); };
    auto untouched = openForm();
    showActive(*untouched);
    pressEscape(*untouched);
    EXPECT_FALSE(untouched->isVisible());
    EXPECT_EQ(untouched->result(), QDialog::Rejected);
    EXPECT_TRUE(messages.isEmpty());

    auto form = openForm();
    showActive(*form);
    addLine(*form, "Craie", "1500");
    addLine(*form, "Papier", "250");
    form->ComboBoxCategories->setCurrentIndex(1);
    addLine(*form, "Vacataires", "25000");
    const QStringList typed = grid(*form);
    const QRect cell = form->sg1->visualItemRect(form->sg1->item(1, Tenregdepense::ColonneMontant));
    QTest::mouseClick(form->sg1->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(focusName(), "sg1");

    confirmAnswer = MessageAnswer::No;
    pressEscape(*form);
    ASSERT_EQ(messageTexts(), QStringList{UnsavedWorkGuard::Question});
    EXPECT_EQ(messages.last().kind, MessageKind::Confirmation);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(grid(*form), typed);

    confirmAnswer = MessageAnswer::Yes;
    pressEscape(*form);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM depense"), 0);

    // Once its lines are saved the form is untouched again.
    messages.clear();
    auto saved = openForm();
    showActive(*saved);
    addLine(*saved, "Craie", "1500");
    saved->BitBtn1->click();
    ASSERT_EQ(count("SELECT COUNT(*) FROM depense"), 1);
    pressEscape(*saved);
    EXPECT_FALSE(saved->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join("|").toStdString();
}

TEST_F(ExpenseEntryTest, FermerAsksBeforeThrowingTypedLinesAwayAndClosesAnUntouchedForm)
{
    auto untouched = openForm();
    showActive(*untouched);
    untouched->BitBtn2->click();
    EXPECT_FALSE(untouched->isVisible());
    EXPECT_TRUE(messages.isEmpty());

    auto form = openForm();
    showActive(*form);
    addLine(*form, "Craie", "1500");
    const QStringList typed = grid(*form);

    confirmAnswer = MessageAnswer::No;
    form->BitBtn2->click();
    ASSERT_EQ(messageTexts(), QStringList{UnsavedWorkGuard::Question});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(grid(*form), typed);

    confirmAnswer = MessageAnswer::Yes;
    form->BitBtn2->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM depense"), 0);
}

TEST_F(ExpenseEntryTest, RemovingALineMovesTheNextOnesUp)
{
    auto form = openForm();
    form->ChargeReguliereCheckBox->setChecked(false);
    addLine(*form, "Craie", "1");
    addLine(*form, "Encre", "2");
    addLine(*form, "Papier", "3");
    form->sg1->setCurrentCell(0, 3);
    form->BitBtn4->click();
    EXPECT_EQ(grid(*form), (QStringList{"Encre | Encre | 2,00", "Papier | Papier | 3,00", " |  | "}));
    form->sg1->setCurrentCell(1, 2);
    form->BitBtn4->click();
    EXPECT_EQ(grid(*form), (QStringList{"Encre | Encre | 2,00", " |  | "}));
    EXPECT_FALSE(form->sg1->item(1, 3)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(form->sg1->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(form->sg1->item(0, 3)->flags() & Qt::ItemIsEditable);
}

// The number the form proposed, taken by another workstation: its save was
// refused again and again, the lines lost unless the number was changed by
// hand. Taken before the click, or committed while our insert waits on the key.
TEST_F(ExpenseEntryTest, AProposedNumberTakenMeanwhileIsSavedOnceUnderTheNextWithItsLines)
{
    for (const bool whileSaving : {false, true}) {
        SCOPED_TRACE(whileSaving ? "taken while saving" : "taken before the click");
        year("DELETE FROM lignedepense");
        year("DELETE FROM depense");
        year("ALTER TABLE depense AUTO_INCREMENT = 1");
        messages.clear();
        auto form = openForm();
        addLine(*form, "Craie", "1500");
        addLine(*form, "Papier", "200");
        const QString proposed = form->EditNumeroDepense->text();
        const QString next = QDate::currentDate().toString("yyyy") + "/2";
        ASSERT_EQ(proposed, QDate::currentDate().toString("yyyy") + "/1");

        // The other workstation saves the same number; it commits while
        // this one's insert waits on the key, or before the click.
        std::promise<void> inserted;
        std::thread other([&, settings = TestServer::instance().settings(YearDatabase)] {
            const QString name = QStringLiteral("OtherWorkstation");
            ApplyConnectionSettings(name, settings, ConnectionUse::Fixture);
            {
                SqlRunner runner(name);
                runner.run("START TRANSACTION");
                runner.run("INSERT INTO depense (numero_depense, date_depense) VALUES (?, '2011-10-01')", {proposed});
                if (whileSaving) {
                    inserted.set_value();
                    std::this_thread::sleep_for(std::chrono::milliseconds(700));
                }
                runner.run("COMMIT");
                if (!whileSaving)
                    inserted.set_value();
                QSqlDatabase::database(name, false).close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        inserted.get_future().wait();
        form->BitBtn1->click();
        other.join();

        EXPECT_EQ(lastMessage(), "Le numéro " + proposed + " a été attribué entre-temps depuis un autre poste.\r\n"
                                 "La dépense a été enregistrée sous le numéro " + next + ".");
        const QString today = QDate::currentDate().toString("dd/MM/yyyy");
        EXPECT_EQ(savedLines(), (QStringList{next + " " + today + " Craie 1500.00", next + " " + today + " Papier 200.00"}));
        EXPECT_EQ(count("SELECT COUNT(*) FROM depense"), 2);
        EXPECT_EQ(form->LineCount(), 0);
        EXPECT_NE(form->EditNumeroDepense->text(), next);
        EXPECT_FALSE(KVDataModule->InTransaction());
    }
}

TEST_F(ExpenseEntryTest, AnArchivedYearRefusesTheSave)
{
    session.CanEditArchive = false;
    auto form = openForm();
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    addLine(*form, "Craie", "1500");
    form->BitBtn1Click();
    EXPECT_TRUE(lastMessage().startsWith("Une erreur est survenue. Opération annulée.\r\n"));
    EXPECT_THROW(EnregistrementDepense::Enregistrer(session, "X", QDate(2011, 10, 1), {{craie, 100}}), AppError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM depense"), 0);
}

// The COMMIT reached the server and its reply was lost, and the server could
// not be asked then: the expense may be stored, and the user keeps his
// lines. Saved again, it is recognised: one expense, told stored under its
// number, never a second under the next number.
TEST_F(ExpenseEntryTest, AnExpenseSavedAgainAfterItsReplyWasLostIsStoredOnce)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    auto form = openForm();
    addLine(*form, "Craie", "1200");
    const QString numero = form->EditNumeroDepense->text();
    relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
    form->BitBtn1->click();
    EXPECT_TRUE(relay->hasCut());
    EXPECT_TRUE(lastMessage().contains("a peut-être été enregistrée")) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains("Dépenses > Consulter")) << lastMessage().toStdString();
    EXPECT_FALSE(lastMessage().contains("annulée")) << lastMessage().toStdString();
    EXPECT_EQ(form->LineCount(), 1);

    relay->acceptConnections();
    form->BitBtn1->click();
    EXPECT_EQ(lastMessage(), LostReplyOutcome::RecordedBefore(EnregistrementDepense::Enregistree(numero)));
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(savedLines(), QStringList{numero + " " + today + " Craie 1200.00"});
    EXPECT_EQ(form->LineCount(), 0);
    EXPECT_NE(form->EditNumeroDepense->text(), numero);
}

} // namespace
