/*
 * Drives the receipt list form end to end against the year database the fixture seeds: the listing
 * with its filters, sort orders and piecewise reading, the rights that enable its buttons, and
 * cancellation with its confirmation, concurrency, lost-reply and double-authentication paths. It
 * also covers reprint and duplicate previews, the bank reference change and the picker behind the
 * new-payment button. SetUp builds four receipts and routes message boxes and report previews into
 * the fixture's `messages` and `previews` lists. Each test works the form through its public
 * members, then checks what was shown, what was printed and what the database holds. TearDown
 * clears both hooks again.
 */
#include "data/writes/SaveCall.h"
#include "fees/payments/PaymentFixture.h"

#include "data/EntitySupport.h"
#include "data/entities/UniteCBanque.h"
#include "fees/payments/engine/ListeVersements.h"
#include "fees/payments/forms/ModiReferenceBanqueRecu.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/forms/ReceiptLayout.h"
#include "fees/payments/engine/ReferenceBanqueRecu.h"
#include "forms/UnitDoubleAuthentication.h"
#include "fees/payments/forms/UnitListeVersement.h"
#include "fees/payments/forms/listinscU.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/sql/SqlRunner.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroup.h"
#include "support/ModalDriver.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

namespace Item = ReceiptLayout::Item;

// Four receipts of three students in two classes of level 6E and one class of
// another level, with message boxes recorded (confirmations answered by
// `confirm`) and previews kept as prepared documents.
//
//   r1 ABENA    6EA  5 000  inscription          dated 03/10/2011
//   r2 ABENA    6EA 15 000  both pension instalments
//   r3 N'DIAYE  6EA 10 000  inscription and pension 1, bank BICEC ref 778899
//   r4 TAUX...  6EB  5 000  pension 1, cancelled
class ListeVersementTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first; the classes, students, fees and receipts below are added on
        // top of what it prepares.
        PaymentFixture::SetUp();
        addClass("6EB", "6E");
        addLevel("5E");
        addClass("5EA", "5E");
        // Every class, including the two just added, is tied to language 1.
        year("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français')");
        year("UPDATE classe SET id_langue = 1");
        addBank(1, "Caisse");
        addBank(2, "BICEC");
        addStudent("E001", "ABENA");
        addStudent("E003", "N'DIAYE");
        // The name holds a percent sign and a backslash, so the search cases can check that these
        // characters match literally rather than as LIKE wildcards.
        addStudent("E004", "TAUX 50% A\\B", "6EB");
        // Inscription has one instalment of 5000 and Pension two, of 10000 and 20000. Tenue
        // belongs to level 5E only, which is why class 5EA offers Tenue alone in its fee box.
        inscription = addFee("Inscription", "5000", 1, {"5000"});
        pension = addFee("Pension", "30000", 2, {"10000", "20000"});
        addFee("Tenue", "8000", 3, {"8000"}, "5E");
        // Each student owes both 6E fees, so each payment below has instalments to settle.
        for (const QString mat : {"E001", "E003", "E004"}) {
            owe(mat, inscription);
            owe(mat, pension);
        }
        // Only the receipt numbers are kept; the tests refer to receipts by them.
        r1 = pay(request("E001", 5000, ids({inscription}))).numero;
        r2 = pay(request("E001", 15000, ids({pension}))).numero;
        r3 = pay(request("E003", 10000, ids({inscription, pension}))).numero;
        r4 = pay(request("E004", 5000, ids({pension}))).numero;
        // Only r1 is moved back to 2011. It is therefore the only receipt inside the
        // 01/10/2011–05/10/2011 period case, and the earliest when sorting by date.
        year("UPDATE recu SET date = '2011-10-03', heure = '08:00' WHERE numero = ?", {r1});
        // The bank name shows in column 7 for r3, and its reference 778899 is what the
        // bank-reference search criterion finds.
        year("UPDATE recu SET id_banque = 2, numero_quitancier = '778899' WHERE numero = ?", {r3});
        year("UPDATE recu SET etat = 'A' WHERE numero = ?", {r4});
        // E004's only receipt is cancelled, so its paid total is set back to zero to match.
        year("UPDATE eleve SET montant_verse = 0 WHERE mat = 'E004'");

        // Every message box is recorded. A Yes/No question is answered from `confirm`, and
        // anything else is acknowledged with Ok, so no dialog blocks the test.
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request.text);
            if (request.buttons == MessageButtons::YesNo)
                return confirm ? MessageAnswer::Yes : MessageAnswer::No;
            return MessageAnswer::Ok;
        });
        // Previews are kept as prepared documents instead of being shown, so tests can inspect
        // pages and marks.
        SetPreviewHandler([this](ReportPrintable& report) { previews.append(report.prepare()); });
        session.Annee = Year;
        session.Login = Cashier;
        session.AnneeActive = true;
        session.CanEditArchive = true;
        // SetUp grants all four rights; the button test replaces this list case by case.
        session.Droits = {"VERSEMENT_ANNULE", "VERSEMENT_REIMPRIMER", "ELEVE_IMPRESSION", "VERSEMENT_AJOUT"};
    }
    void TearDown() override
    {
        // Both hooks capture `this`, so they are cleared before the fixture is destroyed.
        SetPreviewHandler({});
        MessageDialogs::SetAnswerer({});
        PaymentFixture::TearDown();
    }

    // The upsert lets the same parameter be set repeatedly, as the button test does once per case,
    // with the last value winning.
    void parameter(const QString& nom, const QString& valeur)
    {
        year("INSERT INTO parametres (nom, valeur_text, type_param) VALUES (?, ?, 'CH') "
             "ON DUPLICATE KEY UPDATE valeur_text = VALUES(valeur_text)",
             {nom, valeur});
    }

    // The list as the menu opens it.
    std::unique_ptr<TFormListeVersement> list(bool menuVersementNouveau = true)
    {
        auto form = std::make_unique<TFormListeVersement>(session);
        // The flag tells the form whether it was opened from the new-payment menu; the button
        // cases show the Nouveau button following it.
        form->Preparer(menuVersementNouveau);
        return form;
    }

    // Reads the receipt numbers of the rows the form holds, in display order. With a small first
    // piece this is only what has been read so far.
    static QStringList listed(const TFormListeVersement& form)
    {
        QStringList numeros;
        for (int row = 0; row < form.Rows().size(); ++row)
            numeros.append(form.Rows().text(row, "NUMERO"));
        return numeros;
    }

    static QStringList items(const QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        return texts;
    }

    static void choose(QComboBox* box, const QString& text)
    {
        // An empty text picks index 0, the "all" entry of each box. An unknown text gives
        // findText's -1, which leaves the box with no current item.
        box->setCurrentIndex(text.isEmpty() ? 0 : box->findText(text));
    }

    static void select(TFormListeVersement& form, const QString& numero)
    {
        // A receipt not listed gives index -1, which reaches SelectRow as "no selection".
        form.SelectRow(int(listed(form).indexOf(numero)));
    }

    QString state(const QString& numero)
    {
        // 'V' is a valid receipt and 'A' a cancelled one, as the cancellation tests show.
        return year("SELECT etat FROM recu WHERE numero = ?", {numero}).text("etat");
    }
    int count(const QString& sql, const QVariantList& values = {})
    {
        // The query must name its count column `n`.
        return year(sql, values).value("n").toInt();
    }

    Fee inscription;
    Fee pension;
    QString r1, r2, r3, r4;
    StudentSession session;
    // The answer given to every Yes/No question while true; tests switch it to refuse a
    // confirmation.
    bool confirm = true;
    // Accumulates across actions; tests clear it before the step whose messages they check.
    QStringList messages;
    QList<ReportDocument> previews;
};

TEST_F(ListeVersementTest, OpensOnEveryReceiptByAmountWithEveryFilterAtItsStart)
{
    auto form = list();
    // Trace: r2 at 15 000, r3 at 10 000, then r1 and r4 tie at 5 000 and ABENA sorts before TAUX.
    EXPECT_EQ(listed(*form), (QStringList{r2, r3, r1, r4}));  // the largest first, then by name
    // The partial state stands for "both valid and cancelled".
    EXPECT_EQ(form->CheckBoxVersementValide->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(form->CheckBoxFiltrerPeriode->isChecked());
    EXPECT_FALSE(form->DateTimePickerDebutPeriode->isEnabled());
    // The period start defaults to a Monday and stays disabled until the period box is ticked.
    EXPECT_EQ(form->DateTimePickerDebutPeriode->date().dayOfWeek(), 1);
    EXPECT_EQ(form->DateTimePickerFinPeriode->date(), QDate::currentDate());
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(form->EditRecherche->maxLength(), 40);
    EXPECT_EQ(items(form->ComboBoxClasse).first(), "Toute les classes");
    EXPECT_EQ(items(form->ComboBoxFrais), (QStringList{"(Tous les frais)", "Inscription", "Pension", "Tenue"}));
    // No instalments are offered until a fee is chosen.
    EXPECT_EQ(items(form->ComboBoxTranche), QStringList{"(Toutes les tranches)"});
    EXPECT_TRUE(form->windowTitle().endsWith(" - Gestion des versements de pension"));

    // Another class reloads the fees, which reload the instalments.
    choose(form->ComboBoxFrais, "Pension");
    EXPECT_EQ(items(form->ComboBoxTranche), (QStringList{"(Toutes les tranches)", "Tranche 1", "Tranche 2"}));
    // Class entries read as the class code followed by " lib".
    choose(form->ComboBoxClasse, "5EA lib");
    EXPECT_EQ(items(form->ComboBoxFrais), (QStringList{"(Tous les frais)", "Tenue"}));
    EXPECT_EQ(items(form->ComboBoxTranche), QStringList{"(Toutes les tranches)"});
    EXPECT_TRUE(listed(*form).isEmpty());

    // The state box cycles: valid only, cancelled only, both.
    choose(form->ComboBoxClasse, "");
    // A tri-state box goes from partial to checked, then unchecked, then partial. So the clicks
    // give valid only, cancelled only, and then all four again.
    form->CheckBoxVersementValide->click();
    EXPECT_EQ(listed(*form), (QStringList{r2, r3, r1}));
    form->CheckBoxVersementValide->click();
    EXPECT_EQ(listed(*form), QStringList{r4});
    form->CheckBoxVersementValide->click();
    EXPECT_EQ(listed(*form).size(), 4);

    // Cancelled rows are drawn in red, the amount on the right as a French workstation writes it.
    const QAbstractItemModel* model = form->DBGrid1->model();
    // Row 3 is r4, the cancelled one; row 0 is r2.
    EXPECT_EQ(model->data(model->index(3, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    // Column 5 holds the amount, grouped with spaces and written with a decimal comma.
    EXPECT_EQ(model->data(model->index(0, 5)).toString(), "15 000,00");  // was "15000,00"
    EXPECT_EQ(model->data(model->index(2, 5)).toString(), "5 000,00");
    EXPECT_EQ(model->data(model->index(0, 5), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignBottom));
    // Row 1 is r3, the only receipt given a bank.
    EXPECT_EQ(model->data(model->index(1, 7)).toString(), "BICEC");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "N° Reçu");
}

TEST_F(ListeVersementTest, TheListReadPieceByPieceShowsTheRowsOfOneReadInEveryOrder)
{
    // Missing times and dates sort first going up and last going down,
    // wherever a piece ends.
    year("UPDATE recu SET heure = NULL WHERE numero = ?", {r2});
    year("UPDATE recu SET date = NULL, heure = NULL WHERE numero = ?", {r3});
    TFormListeVersement form(session);
    // Only one row is read when the list opens; the rest comes through the model's fetchMore.
    form.FirstPieceRows = 1;
    form.Preparer(true);
    EXPECT_EQ(listed(form), QStringList{r2});
    QAbstractItemModel* model = form.DBGrid1->model();
    // Column -1 checks the opening order without any click. Every other column is clicked twice to
    // cover both directions.
    for (int column = -1; column < model->columnCount(); ++column) {
        for (int click = 0; click < 2; ++click) {
            if (column >= 0)
                Q_EMIT form.DBGrid1->horizontalHeader()->sectionClicked(column);
            // All pieces are read before comparing, as a user scrolling to the end would.
            while (model->canFetchMore({}))
                model->fetchMore({});
            // A single full read with the same sort key and direction gives the reference order
            // the pieced list must match.
            ListeVersementsCriteres whole;
            whole.Trich = form.Trich;
            whole.Trisens = form.Trisens;
            QStringList numeros;
            for (const QVariant& numero : ListeVersements::Liste(whole).column("NUMERO"))
                numeros.append(numero.toString());
            EXPECT_EQ(listed(form), numeros) << form.Trich.toStdString() << " " << form.Trisens.toStdString();
            // The pieces together hold exactly the four receipts, with no row repeated or dropped.
            EXPECT_EQ(model->rowCount(), 4);
        }
    }
}

TEST_F(ListeVersementTest, EachFilterAndTheirCombinationNarrowTheList)
{
    const struct {
        QString classe, frais, tranche;
        Qt::CheckState etat;
        // Radio index, read from the cases: 0 searches the name, 1 the matricule, 2 the receipt
        // number and 3 the bank reference.
        int critere;
        // The cases show that the search matches the full name, ignores surrounding spaces and
        // case, and takes quote, percent and backslash literally, with underscore matching
        // nothing.
        QString recherche;
        bool periode;
        QStringList expected;
    } cases[] = {
        {"6EB lib", "", "", Qt::PartiallyChecked, 0, "", false, {r4}},
        {"6EA lib", "", "", Qt::PartiallyChecked, 0, "", false, {r2, r3, r1}},
        {"", "Inscription", "", Qt::PartiallyChecked, 0, "", false, {r3, r1}},
        {"", "Pension", "", Qt::PartiallyChecked, 0, "", false, {r2, r3, r4}},
        {"", "Pension", "Tranche 2", Qt::PartiallyChecked, 0, "", false, {r2}},
        {"", "", "", Qt::Checked, 0, "", false, {r2, r3, r1}},
        {"", "", "", Qt::Unchecked, 0, "", false, {r4}},
        {"", "", "", Qt::PartiallyChecked, 0, "ABENA JEAN", false, {r2, r1}},
        {"", "", "", Qt::PartiallyChecked, 0, "  abena ", false, {r2, r1}},
        {"", "", "", Qt::PartiallyChecked, 0, "'", false, {r3}},
        {"", "", "", Qt::PartiallyChecked, 0, "%", false, {r4}},
        {"", "", "", Qt::PartiallyChecked, 0, "\\", false, {r4}},
        {"", "", "", Qt::PartiallyChecked, 0, "_", false, {}},
        {"", "", "", Qt::PartiallyChecked, 1, "003", false, {r3}},
        {"", "", "", Qt::PartiallyChecked, 2, "00003", false, {r3}},
        {"", "", "", Qt::PartiallyChecked, 2, "%", false, {}},
        {"", "", "", Qt::PartiallyChecked, 3, "7788", false, {r3}},
        {"", "", "", Qt::PartiallyChecked, 3, "'", false, {}},
        {"", "", "", Qt::PartiallyChecked, 0, "", true, {r1}},
        {"6EA lib", "Pension", "", Qt::Checked, 0, "ABENA", false, {r2}},
        {"6EA lib", "Inscription", "", Qt::Checked, 1, "E00", true, {r1}},
    };
    for (const auto& c : cases) {
        // A fresh form per case keeps filters from one case out of the next.
        auto form = list();
        choose(form->ComboBoxClasse, c.classe);
        choose(form->ComboBoxFrais, c.frais);
        choose(form->ComboBoxTranche, c.tranche);
        form->CheckBoxVersementValide->setCheckState(c.etat);
        form->RadioGroup1->SetItemIndex(c.critere);
        form->EditRecherche->setText(c.recherche);
        if (c.periode) {
            form->CheckBoxFiltrerPeriode->setChecked(true);
            EXPECT_TRUE(form->DateTimePickerDebutPeriode->isEnabled());
            // Only r1, dated 03/10/2011, falls inside this range.
            form->DateTimePickerDebutPeriode->setDate(QDate(2011, 10, 1));
            form->DateTimePickerFinPeriode->setDate(QDate(2011, 10, 5));
        }
        EXPECT_EQ(listed(*form), c.expected) << c.critere << " '" << c.recherche.toStdString() << "' "
                                             << c.classe.toStdString() << " " << c.frais.toStdString();
    }
    // No filter combination raises any message box.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ListeVersementTest, OnlyAFeeOrAnInstalmentNarrowsTheListByWhatEachReceiptPaid)
{
    // A receipt whose payment rows are missing stays a money record on the
    // list; it paid no fee, so no fee lists it.
    year("DELETE FROM versement WHERE numero_recu = ?", {r1});
    auto form = list();
    // Without a fee filter, r1 stays listed, as it does under the class filter.
    EXPECT_EQ(listed(*form), (QStringList{r2, r3, r1, r4}));
    choose(form->ComboBoxClasse, "6EA lib");
    EXPECT_EQ(listed(*form), (QStringList{r2, r3, r1}));
    choose(form->ComboBoxFrais, "Inscription");
    // The fee filter goes through the payment rows, so r1 drops out and only r3 remains.
    EXPECT_EQ(listed(*form), QStringList{r3});

    ListeVersementsCriteres instalment;
    // Filtering straight on the engine by the first Pension instalment finds every receipt that
    // paid it, including the cancelled r4.
    instalment.IdTranche = pension.tranches.first();
    QStringList numeros;
    for (const QVariant& numero : ListeVersements::Liste(instalment).column("NUMERO"))
        numeros.append(numero.toString());
    EXPECT_EQ(numeros, (QStringList{r2, r3, r4}));
}

TEST_F(ListeVersementTest, ChangingTheCriterionClearsTheSearchAndTitlesSortBothWays)
{
    auto form = list();
    form->EditRecherche->setText("ABENA");
    EXPECT_EQ(listed(*form).size(), 2);
    // Switching to the receipt-number criterion empties the search box, and the list returns to
    // all four receipts.
    form->RadioGroup1->SetItemIndex(2);
    EXPECT_TRUE(form->EditRecherche->text().isEmpty());
    EXPECT_EQ(listed(*form).size(), 4);

    QHeaderView* titles = form->DBGrid1->horizontalHeader();
    const auto click = [&](int column) {
        Q_EMIT titles->sectionClicked(column);
        return listed(*form);
    };
    // Traced through the expectations below, the direction flips on every click, whatever the
    // column: ascending, descending, ascending, descending, and so on to the last click.
    EXPECT_EQ(click(2), (QStringList{r1, r2, r3, r4}));        // receipt number, ascending
    EXPECT_EQ(click(2), (QStringList{r4, r3, r2, r1}));        // then descending
    EXPECT_EQ(click(0), (QStringList{r1, r2, r3, r4}));        // date, then time, name, matricule
    // TAUX, then N'DIAYE, then ABENA's two receipts, r1 before r2.
    EXPECT_EQ(click(4), (QStringList{r4, r3, r1, r2}));        // names, descending; one student's by number
    // Trace: r1 and r4 at 5 000, then r3 at 10 000, then r2 at 15 000, ascending.
    EXPECT_EQ(click(6), (QStringList{r1, r4, r3, r2}));        // the state sorts by amount
    // The amount sorts as a number, not as its text ("5 000,00" after "15 000,00").
    EXPECT_EQ(click(5), (QStringList{r2, r3, r1, r4}));
    // Ascending: the two 5 000 receipts first, r2's 15 000 last.
    EXPECT_EQ(click(5), (QStringList{r1, r4, r3, r2}));
}

TEST_F(ListeVersementTest, EachTypedKeyReadsTheListOnceInCapitals)
{
    auto form = list();
    QStringList searches;
    // Records the pattern sent with each LIKE statement, so the test can count reads and see their
    // text.
    SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList& values, const QVariantMap&) {
        if (sql.contains("LIKE ?"))
            searches.append(values.first().toString());
    });
    // The guard removes the observer even when an assertion fails early.
    auto restore = qScopeGuard([] { SqlRunner::SetStatementObserver({}); });
    // Lower-case keys, as a cashier types a name: each is folded to capitals
    // before the list is read, and the list is read once per key.
    QTest::keyClick(form->EditRecherche, Qt::Key_A, Qt::NoModifier, -1);
    QTest::keyClicks(form->EditRecherche, "b");
    // One read per key, each pattern upper-cased and wrapped in percent signs on both sides.
    EXPECT_EQ(searches, (QStringList{"%A%", "%AB%"}));
    EXPECT_EQ(form->EditRecherche->text(), "AB");
    EXPECT_EQ(listed(*form), (QStringList{r2, r1}));  // ABENA's, the larger amount first
}

TEST_F(ListeVersementTest, ButtonsFollowRightsYearStateAndTheMultiBankParameter)
{
    // The parameter is set through the upsert helper on every case, so each case sees its own
    // value.
    const QString multiBank = "CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK";
    const struct {
        QStringList droits;
        bool anneeActive;
        bool menuNouveau;
        QString multiBanque;
        QString numero;
        // Example: "10011" for the cancelled r4 means Nouveau, Duplicata and ModifRef are enabled,
        // while Annuler and Reimprimer are off.
        QString expected;  // Nouveau Annuler Reimprimer Duplicata ModifRef, as 1/0
    } cases[] = {
        {{"VERSEMENT_ANNULE", "VERSEMENT_REIMPRIMER", "ELEVE_IMPRESSION"}, true, true, "1", "r2", "11111"},
        {{"VERSEMENT_ANNULE", "VERSEMENT_REIMPRIMER", "ELEVE_IMPRESSION"}, true, true, "1", "r4", "10011"},
        {{"VERSEMENT_ANNULE", "VERSEMENT_REIMPRIMER"}, true, false, "1", "r2", "01100"},
        {{"VERSEMENT_ANNULE", "VERSEMENT_REIMPRIMER"}, true, true, "0", "r2", "11100"},
        {{"VERSEMENT_ANNULE", "VERSEMENT_REIMPRIMER", "MODIFIER_LES_ARCHIVES"}, false, false, "1", "r2", "00100"},
        {{"VERSEMENT_ANNULE", "VERSEMENT_REIMPRIMER"}, false, false, "1", "r2", "00000"},
        {{}, true, true, "1", "r2", "10001"},
    };
    // Resolves each case's receipt key to the number SetUp produced.
    const QMap<QString, QString> numeros{{"r2", r2}, {"r4", r4}};
    for (const auto& c : cases) {
        parameter(multiBank, c.multiBanque);
        session.Droits = c.droits;
        session.AnneeActive = c.anneeActive;
        // The form is built after the session and parameter change, so it is opened under that
        // case's state.
        auto form = list(c.menuNouveau);
        select(*form, numeros[c.numero]);
        QString enabled;
        for (const QPushButton* button : {form->BitBtn1, form->BitBtnAnnuler, form->BitBtnReimprimer, form->BitBtn3,
                                          form->BitBtnModifRefBanque})
            enabled += button->isEnabled() ? "1" : "0";
        EXPECT_EQ(enabled, c.expected) << c.droits.join(",").toStdString() << " " << c.numero.toStdString();
    }
}

TEST_F(ListeVersementTest, OnlyTheLatestValidReceiptIsCancelledKeepingItsLinesAndJournallingIt)
{
    auto form = list();
    select(*form, r1);
    // r1 belongs to E001, who has a later receipt, r2, so the cancellation is refused and r1 stays
    // valid.
    form->BitBtnAnnulerClick();
    EXPECT_EQ(messages, QStringList{"Veuillez annulez les versements effectués avant celui sélectionné."});
    EXPECT_EQ(state(r1), "V");

    // Receipts of one minute follow their numbers: r2 is the later one.
    year("UPDATE recu SET date = CURDATE(), heure = '09:00' WHERE numero IN (?, ?)", {r1, r2});
    messages.clear();
    select(*form, r1);
    form->BitBtnAnnulerClick();
    EXPECT_EQ(messages, QStringList{"Veuillez annulez les versements effectués avant celui sélectionné."});

    // Answered No: nothing changes.
    messages.clear();
    confirm = false;
    select(*form, r2);
    form->BitBtnAnnulerClick();
    EXPECT_EQ(messages, QStringList{"Confirmez-vous l'annulation de ce versement?"});
    EXPECT_EQ(state(r2), "V");

    messages.clear();
    confirm = true;
    // Marks E001 in good standing, so the check below shows that the cancellation changes it.
    year("UPDATE eleve SET en_regle = '1' WHERE mat = 'E001'");
    select(*form, r2);
    form->BitBtnAnnulerClick();
    EXPECT_EQ(messages, (QStringList{"Confirmez-vous l'annulation de ce versement?", "Versement annulé avec succès."}));
    EXPECT_EQ(state(r2), "A");
    // E001 had paid 20 000; removing r2's 15 000 leaves r1's 5 000.
    EXPECT_EQ(standing("E001"), "0|5000");
    // Cancellation keeps r2's two instalment lines and its one fee row; only the receipt state
    // changes.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM versement WHERE numero_recu = ?", {r2}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM recu_frais WHERE numero_recu = ?", {r2}), 1);
    const SqlResult journal = year("SELECT libelle, operation, domaine, utilisateur FROM journal "
                                   "WHERE operation = 'Modification'");
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.text("libelle"),
              "Annulation du versement N° : " + r2 + " de l'élève [E001->ABENA Jean] -- Montant  15000");
    EXPECT_EQ(journal.text("domaine"), "Gestion des versements");
    EXPECT_EQ(journal.text("utilisateur"), Cashier);

    // The list shows it cancelled; the earlier receipt is now the one to cancel.
    select(*form, r2);
    // A cancelled receipt can no longer be cancelled or reprinted, but a duplicate can still be
    // printed.
    EXPECT_FALSE(form->BitBtnAnnuler->isEnabled());
    EXPECT_FALSE(form->BitBtnReimprimer->isEnabled());
    EXPECT_TRUE(form->BitBtn3->isEnabled());
    messages.clear();
    select(*form, r1);
    // With r2 cancelled, r1 is E001's latest valid receipt and is accepted, bringing the total to
    // zero.
    form->BitBtnAnnulerClick();
    EXPECT_EQ(state(r1), "A");
    EXPECT_EQ(standing("E001"), "0|0");
}

TEST_F(ListeVersementTest, TwoCashiersCancellingTheSameReceiptLowerTheTotalOnce)
{
    auto first = list();
    auto second = list();
    select(*first, r3);
    select(*second, r3);
    first->BitBtnAnnulerClick();
    // The second list still shows the receipt valid.
    EXPECT_TRUE(second->BitBtnAnnuler->isEnabled());
    messages.clear();
    second->BitBtnAnnulerClick();
    // The second attempt is refused, and E003's 10 000 is taken off only once.
    EXPECT_EQ(messages, QStringList{"Ce versement a déjà été annulé."});
    EXPECT_EQ(standing("E003"), "0|0");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM journal WHERE operation = 'Modification'"), 1);

    // Past the list's own check, the engine's guard refuses it under the student's lock.
    EXPECT_THROW(SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, r3, Cashier); }), AppError);
    EXPECT_EQ(standing("E003"), "0|0");
}

// The connection cut right after a statement of the cancellation reached the
// server: a write inside its transaction (the server rolls it back), then its
// commit (the server commits, the reply is lost). The cashier reads what the
// server holds, and the total drops once.
TEST_F(ListeVersementTest, CancellationWhoseReplyIsLostIsReportedAsTheServerHoldsIt)
{
    // Routes the year connection through a relay that can cut it after a chosen statement.
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    auto form = list();
    const struct {
        const char* cutAfter;
        const char* told;
        const char* state;
    } cases[] = {
        {"UPDATE RECU SET ETAT", "rien de cette opération n'a été enregistré", "V"},
        {"COMMIT", "mais le serveur l'a vérifié : versement annulé avec succès.", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutAfter);
        messages.clear();
        select(*form, r3);
        relay->cutAfterStatement(c.cutAfter);
        form->BitBtnAnnulerClick();
        EXPECT_TRUE(relay->hasCut());
        ASSERT_EQ(messages.size(), 2) << messages.join("|").toStdString();
        EXPECT_TRUE(messages[1].contains(QString::fromUtf8(c.told))) << messages[1].toStdString();
        // One journal row is expected only where the commit reached the server.
        EXPECT_EQ(settledCount("SELECT COUNT(*) FROM journal WHERE operation = 'Modification'",
                               QString(c.state) == "A" ? 1 : 0),
                  QString(c.state) == "A" ? 1 : 0);
        EXPECT_EQ(state(r3), c.state);
    }
    EXPECT_EQ(standing("E003"), "0|0");
}

// The cancellation's commit reached the server, its reply lost and the
// server then out of reach: the cashier is told it may be cancelled. The
// list reads the receipt again as soon as the server answers: right after
// that message when it does by then, else at the next click, which is told
// the receipt is already cancelled. The receipt stays the one selected.
TEST_F(ListeVersementTest, AfterACancellationOfUnknownOutcomeTheListShowsWhatTheServerHolds)
{
    // The third receipt lies past the list's first screen once it is read again.
    const struct {
        bool answersDuringTheMessage;
        QString numero;
        int firstPieceRows;
    } cases[] = {{true, r3, 200}, {false, r2, 200}, {true, r1, 1}};
    for (const auto& c : cases) {
        const bool answersDuringTheMessage = c.answersDuringTheMessage;
        const QString numero = c.numero;
        SCOPED_TRACE(numero.toStdString());
        // A new relay and form per case, so each cut starts from a fresh connection.
        const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
        auto form = std::make_unique<TFormListeVersement>(session);
        form->FirstPieceRows = c.firstPieceRows;
        form->Preparer(true);
        // Scrolled to the end, piece after piece.
        while (form->DBGrid1->model()->canFetchMore({}))
            form->DBGrid1->model()->fetchMore({});
        select(*form, numero);
        // The commit reaches the server, its reply is lost, and the relay then refuses new
        // connections.
        relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
        messages.clear();
        // While the uncertain-outcome message is shown, this case may let connections through
        // again, so the form's re-read right after it can succeed.
        MessageDialogs::SetAnswerer([&](const MessageRequest& request) {
            messages.append(request.text);
            if (answersDuringTheMessage && request.text.contains("a peut-être été enregistrée"))
                relay->acceptConnections();
            return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
        });
        form->BitBtnAnnulerClick();
        ASSERT_TRUE(relay->hasCut());
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[1].contains("a peut-être été enregistrée")) << messages[1].toStdString();
        const auto shown = [&] {
            // Reads the number and state from the row the form has selected, to show that the
            // selection stayed on the same receipt.
            return form->Rows().text(form->CurrentRow(), "NUMERO") + " " + form->Rows().text(form->CurrentRow(), "etat");
        };
        if (answersDuringTheMessage) {
            EXPECT_EQ(shown(), numero + " A");
            EXPECT_FALSE(form->BitBtnAnnuler->isEnabled());
            continue;
        }
        // The server was out of reach after the message, so the list still shows the receipt as
        // valid.
        EXPECT_EQ(shown(), numero + " V");
        relay->acceptConnections();
        messages.clear();
        // The next click first learns the receipt is already cancelled, then shows it so.
        form->BitBtnAnnulerClick();
        EXPECT_EQ(messages, QStringList{"Ce versement a déjà été annulé."});
        EXPECT_EQ(shown(), numero + " A");
        EXPECT_FALSE(form->BitBtnAnnuler->isEnabled());
    }
    // One journal row for each of the three cancellations.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM journal WHERE operation = 'Modification'"), 3);
    EXPECT_EQ(standing("E001") + " " + standing("E003"), "0|0 0|0");
}

TEST_F(ListeVersementTest, DoubleAuthenticationGuardsTheCancellationWhenSwitchedOn)
{
    parameter("CALVORINE_CANCEL_PAYEMENT_DOUBLE_AUTHENTICATION", "1");
    parameter("CALVORINE_CANCEL_PAYEMENT_USER1", "econome");
    parameter("CALVORINE_CANCEL_PAYEMENT_USER2", "principal");
    // Two active users whose passwords are stored as SHA1 hashes, named by the parameters above as
    // the two who must confirm.
    year("INSERT INTO utilisateur (login, pass, nom, etat) VALUES ('econome', SHA1('e1'), 'Econome', '1'), "
         "('principal', SHA1('p2'), 'Principal', '1')");
    const QString failed = "Impossible d'annuler ce versement.\r\nLa double authentification activée a échoué.";
    // Builds a handler for the next authentication dialog that fills both password boxes and
    // presses its OK button.
    const auto answer = [](const QString& first, const QString& second) {
        return [first, second](QDialog* dialog) {
            Child<QLineEdit>(dialog, "EditPassUser1")->setText(first);
            Child<QLineEdit>(dialog, "EditPassUser2")->setText(second);
            Child<QPushButton>(dialog, "BitBtn1")->click();
        };
    };
    auto form = list();
    ModalDriver driver;
    // The driver runs queued handlers on the modal dialogs as they open, one per dialog.
    driver.then(answer("e1", "wrong"));
    select(*form, r3);
    form->BitBtnAnnulerClick();
    EXPECT_EQ(messages.last(), failed);
    EXPECT_EQ(state(r3), "V");

    // Closing the dialog with its other button fails with the same message and writes nothing.
    driver.then([](QDialog* dialog) { Child<QPushButton>(dialog, "BitBtn2")->click(); });
    form->BitBtnAnnulerClick();
    EXPECT_EQ(messages.last(), failed);
    EXPECT_EQ(state(r3), "V");

    // One person typing his password twice is not two.
    driver.then(answer("e1", "e1"));
    form->BitBtnAnnulerClick();
    EXPECT_EQ(messages.last(), failed);
    EXPECT_EQ(state(r3), "V");

    // The second user typed first: the order of the boxes does not matter.
    driver.then(answer("p2", "e1"));
    form->BitBtnAnnulerClick();
    EXPECT_EQ(messages.last(), "Versement annulé avec succès.");
    EXPECT_EQ(state(r3), "A");
    // Four attempts opened four authentication dialogs, and no dialog appeared without a handler.
    EXPECT_EQ(driver.opened, QStringList(4, "FormDoubleAuthentication"));
    EXPECT_EQ(driver.unexpected, 0);
}

TEST_F(ListeVersementTest, ReprintAndDuplicatePrintTheReceiptWithTheirMarks)
{
    auto form = list();
    select(*form, r2);
    form->BitBtnReimprimer->click();
    form->BitBtn3->click();
    select(*form, r4);
    // A cancelled receipt cannot be reprinted, but it can still be duplicated.
    EXPECT_FALSE(form->BitBtnReimprimer->isEnabled());
    form->BitBtn3->click();
    ASSERT_EQ(previews.size(), 3);
    const auto mark = [](const ReportDocument& document) {
        // `value(0)` yields an empty page when none was printed, so a missing mark reads as
        // "<absent>" rather than crashing.
        const ReportPrintedItem* item = document.pages.value(0).item(Item::DuplicateMark);
        return item ? item->text : QStringLiteral("<absent>");
    };
    EXPECT_EQ(previews[0].pageCount(), 1);
    // One receipt on a 210 × 148 mm page, half of an A4 sheet.
    EXPECT_EQ(previews[0].pages[0].sizeMm, QSizeF(210, 148));
    EXPECT_EQ(previews[0].pages[0].item(Item::Title)->text, "RECU DE VERSEMENT N° " + r2);
    EXPECT_EQ(mark(previews[0]), "");
    EXPECT_EQ(mark(previews[1]), "Duplicata");
    // The reprint carries an empty mark, the duplicate "Duplicata" and the cancelled receipt's
    // duplicate "Annulé".
    EXPECT_EQ(mark(previews[2]), "Annulé");

    // Two to an A4 sheet when the school asks for it, and saved as PDF.
    parameter("CALVORINE_TWO_RECEIPTS_PER_A4_PAPER", "1");
    ReportDocument sheet;
    // Besides keeping the document, the handler saves it as PDF and checks the file's header. The
    // temporary folder is removed when the handler returns.
    SetPreviewHandler([&](ReportPrintable& report) {
        sheet = report.prepare();
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        report.savePdf(folder.filePath("duplicata.pdf"));
        QFile pdf(folder.filePath("duplicata.pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
    });
    select(*form, r2);
    form->BitBtn3->click();
    ASSERT_EQ(sheet.pageCount(), 1);
    EXPECT_EQ(sheet.pages[0].sizeMm, QSizeF(210, 297));
    // Both receipts on the A4 sheet carry the duplicate mark.
    const QList<ReportPrintedItem> marks = sheet.pages[0].itemsNamed(Item::DuplicateMark);
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].text, "Duplicata");
    EXPECT_EQ(marks[1].text, "Duplicata");

    // Without a selected receipt nothing prints.
    messages.clear();
    // The print routine is called directly with no row selected, and it only reports the missing
    // selection.
    form->SelectRow(-1);
    form->ReimprimerRecu(false);
    EXPECT_EQ(messages, QStringList{"Aucun Versement sélectionné."});
}

TEST_F(ListeVersementTest, BankReferenceChangeIsSavedWithItsJournalRow)
{
    // The bank reference button needs this parameter on, as the button cases show.
    parameter("CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK", "1");
    auto form = list();
    select(*form, r3);
    ModalDriver driver;
    QString shownBank;
    driver.then([&](QDialog* dialog) {
        auto* reference = Child<QLineEdit>(dialog, "EditNumeroQuitancier");
        auto* banque = Child<QComboBox>(dialog, "ComboBoxBanque");
        EXPECT_EQ(Child<QLineEdit>(dialog, "EditNumeroRecu")->text(), r3);
        EXPECT_EQ(Child<QLineEdit>(dialog, "EditNomsPrenoms")->text(), "N'DIAYE Jean");
        EXPECT_EQ(Child<QLineEdit>(dialog, "EditClasse")->text(), "6EA");
        shownBank = banque->currentText();
        reference->clear();
        // The box takes digits only, up to ten, so the letters, signs and eleventh digit are
        // dropped.
        QTest::keyClicks(reference, "12ab-34 567890123");  // letters, signs and an eleventh digit are not taken
        EXPECT_EQ(reference->text(), "1234567890");
        banque->setCurrentIndex(banque->findText("Caisse"));
        Child<QPushButton>(dialog, "BitBtn1")->click();
        // The dialog closes once the save succeeds.
        EXPECT_FALSE(dialog->isVisible());
    });
    form->BitBtnModifRefBanque->click();
    // The dialog opened on r3's stored bank.
    EXPECT_EQ(shownBank, "BICEC");
    // Every queued handler was used.
    EXPECT_EQ(driver.pending(), 0);
    const SqlResult recu = year("SELECT numero_quitancier, id_banque FROM recu WHERE numero = ?", {r3});
    EXPECT_EQ(recu.text("numero_quitancier"), "1234567890");
    EXPECT_EQ(recu.text("id_banque"), "1");
    const SqlResult journal = year("SELECT libelle, operation, domaine FROM journal WHERE operation = '4'");
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.text("libelle"),
              "Modification du numéro de quitancier du recu de versement N° : " + r3
                  + ", Ancien N° de quitancier : 778899, Nouveau N° de quitancier : 1234567890"
                    " de l'élève [E003->N'DIAYE Jean] -- Montant  10000,00");
    EXPECT_EQ(journal.text("operation"), "4");
    EXPECT_EQ(journal.text("domaine"), "3");
    // The list row shows the new reference without being reopened.
    EXPECT_EQ(form->Rows().text(int(listed(*form).indexOf(r3)), "numero_quitancier"), "1234567890");
}

TEST_F(ListeVersementTest, BankReferenceChangeRefusalsWriteNothing)
{
    parameter("CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK", "1");
    auto form = list();
    select(*form, r3);
    ModalDriver driver;
    driver.then([&](QDialog* dialog) {
        // A reference of spaces only is refused with a message before anything is saved.
        Child<QLineEdit>(dialog, "EditNumeroQuitancier")->setText("   ");
        Child<QPushButton>(dialog, "BitBtn1")->click();
        // No bank chosen: refused by the save, rolled back, the dialog keeps its values.
        Child<QLineEdit>(dialog, "EditNumeroQuitancier")->setText("42");
        Child<QComboBox>(dialog, "ComboBoxBanque")->setCurrentIndex(-1);
        // The save raises an error and rolls back, and the dialog keeps the typed values.
        Child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_EQ(Child<QLineEdit>(dialog, "EditNumeroQuitancier")->text(), "42");
    });
    form->BitBtnModifRefBanque->click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "Veuillez saisir le numéro de quitancier.");
    EXPECT_TRUE(messages[1].startsWith("Une erreur est survenue. Opération annulée.\r\n"));
    EXPECT_EQ(year("SELECT numero_quitancier FROM recu WHERE numero = ?", {r3}).text("numero_quitancier"), "778899");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM journal WHERE operation = '4'"), 0);

    // A reference that is not one to ten digits is refused below the dialog too.
    TCBanque caisse(1, "Caisse");
    // Letters, eleven digits, an empty reference and an inner space are each refused by the
    // engine.
    for (const QString reference : {"12a", "12345678901", "", "1 2"}) {
        ChangementReferenceBanque changement;
        changement.NumeroRecu = r3;
        // The change carries the receipt as read now, so the engine can compare against what is
        // stored.
        changement.Lu = ReferenceBanqueRecu::Lire(r3);
        changement.NouvelleReference = reference;
        changement.Banque = &caisse;
        // Each attempt runs in its own transaction, rolled back so nothing leaks into the next.
        dataModule->StartTransaction();
        EXPECT_THROW(ReferenceBanqueRecu::Enregistrer(changement, Cashier), AppError) << reference.toStdString();
        dataModule->RollbackTransaction();
    }
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM journal WHERE operation = '4'"), 0);

    // Without any bank the dialog does not open.
    year("DELETE FROM banque");
    messages.clear();
    form->BitBtnModifRefBanque->click();
    EXPECT_EQ(messages, QStringList{"Aucune banque configurée.\r\nAller dans le menu Scolarite/Gestion des banques/caisses."});
    // With no bank configured, the form reports it instead of opening the dialog, so the count of
    // dialogs opened stays at one.
    EXPECT_EQ(driver.opened.size(), 1);
}

TEST_F(ListeVersementTest, BankChangeKeepsTheStoredReferenceAsItIsAndChecksWhatIsTyped)
{
    parameter("CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK", "1");
    // Saved before the several-banks option: the receipt's own number, and
    // free text longer than a typed reference may be.
    const QString freeText = "Versé BICEC le 3 octobre";
    // r1's reference becomes its own receipt number, which contains a slash; r2's becomes free
    // text.
    year("UPDATE recu SET numero_quitancier = numero WHERE numero = ?", {r1});
    year("UPDATE recu SET numero_quitancier = ? WHERE numero = ?", {freeText, r2});
    ASSERT_TRUE(r1.contains('/'));
    const auto stored = [this](const QString& numero) {
        const SqlResult recu = year("SELECT numero_quitancier, id_banque FROM recu WHERE numero = ?", {numero});
        return recu.text("numero_quitancier") + "|" + recu.text("id_banque");
    };
    auto form = list();
    ModalDriver driver;
    const auto changeBankOnly = [&](const QString& shown) {
        // Changes only the bank and keeps the reference box as it was shown, checking that it
        // holds the stored text unchanged.
        return [&, shown](QDialog* dialog) {
            EXPECT_EQ(Child<QLineEdit>(dialog, "EditNumeroQuitancier")->text(), shown);
            auto* banque = Child<QComboBox>(dialog, "ComboBoxBanque");
            banque->setCurrentIndex(banque->findText("BICEC"));
            Child<QPushButton>(dialog, "BitBtn1")->click();
            EXPECT_FALSE(dialog->isVisible());
        };
    };
    // The stored text used to be refused for not being one to ten digits.
    for (const QString& numero : {r1, r2}) {
        const QString reference = numero == r1 ? r1 : freeText;
        select(*form, numero);
        driver.then(changeBankOnly(reference));
        form->BitBtnModifRefBanque->click();
        // The stored reference is kept as it was, and the bank becomes BICEC.
        EXPECT_EQ(stored(numero), reference + "|2");
    }
    EXPECT_EQ(messages, QStringList());
    // The journal logs r1's change with old and new references equal.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM journal WHERE operation = '4' AND libelle LIKE ?",
                    {"%Ancien N° de quitancier : " + r1 + ", Nouveau N° de quitancier : " + r1 + " %"}),
              1);

    // What the user types is checked: the stored text with one more letter is
    // refused, the dialog keeping it; digits typed over it are saved.
    select(*form, r1);
    driver.then([&](QDialog* dialog) {
        auto* reference = Child<QLineEdit>(dialog, "EditNumeroQuitancier");
        // Appending a letter makes the text a typed one, so the check applies and the save is
        // refused with the dialog left open.
        QTest::keyClicks(reference, "x");
        Child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(reference->text(), r1 + "x");
        // Typing over the whole selection replaces the text, and the digits are saved.
        reference->selectAll();
        QTest::keyClicks(reference, "4321");
        Child<QPushButton>(dialog, "BitBtn1")->click();
    });
    form->BitBtnModifRefBanque->click();
    EXPECT_EQ(messages, QStringList{ReferenceBanqueRecu::ReferenceIncorrecte});
    EXPECT_EQ(stored(r1), "4321|2");

    // Below the dialog, a reference that is not digits passes only as the
    // receipt's own stored one.
    TCBanque caisse(1, "Caisse");
    ChangementReferenceBanque changement;
    changement.NouvelleReference = freeText;
    changement.Banque = &caisse;
    for (const QString& numero : {r2, r3}) {
        changement.NumeroRecu = numero;
        changement.Lu = ReferenceBanqueRecu::Lire(numero);
        // Free text is accepted only where it equals the receipt's stored reference: r2 holds it,
        // r3 holds 778899.
        if (numero == r2)
            EXPECT_NO_THROW(ReferenceBanqueRecu::Enregistrer(changement, Cashier));
        else
            EXPECT_THROW(ReferenceBanqueRecu::Enregistrer(changement, Cashier), AppError);
        // Whether the save succeeds or throws, no transaction is left open.
        EXPECT_FALSE(dataModule->InTransaction());
    }
    EXPECT_EQ(stored(r3), "778899|2");
}

TEST_F(ListeVersementTest, NewOpensTheEnrolledStudentPickerForAPaymentAndRefreshes)
{
    auto form = list();
    ModalDriver driver;
    QStringList picked;
    driver.then([&](QDialog* dialog) {
        auto* picker = qobject_cast<TListInsc*>(dialog);
        ASSERT_TRUE(picker);
        // The picker opened from this list runs in mode 4.
        EXPECT_EQ(picker->Appel, 4);
        for (int row = 0; row < picker->Rows().size(); ++row)
            picked.append(picker->Rows().text(row, "mat"));
        // A payment is taken meanwhile: the list shows it once the picker closes.
        pay(request("E003", 1000, ids({pension})));
    });
    form->BitBtn1->click();
    EXPECT_TRUE(driver.titles.value(0).endsWith(" - Liste des élèves inscrits"));
    EXPECT_EQ(picked, (QStringList{"E001", "E003", "E004"}));
    // The four seeded receipts plus the one taken during the picker.
    EXPECT_EQ(listed(*form).size(), 5);
}

} // namespace
