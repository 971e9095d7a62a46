/*
 * Tests the fee-payment reports: the summary journal of payments and its piece-by-piece reader,
 * the detailed and summary balances, the reductions report and the level fee picker. Most tests
 * drive a form through the fixture's session, click its print button and check the ReportDocument
 * collected in previews, or the texts collected in messages when nothing prints. Some tests skip
 * the forms and run the query builders (Query, DetailQuery) straight through year(). The figures
 * come from the fixture's students ABENA to EKANI and its Pension and Tenue fees. Previews and
 * messages pile up across clicks within a test, so later checks index by count or clear them
 * first.
 */
#include "fees/payments/FeeReportFixture.h"

#include "fees/payments/reports/BilanReduction.h"
#include "fees/payments/reports/BilanVersement.h"
#include "data/KVDataModuleU.h"
#include "fees/payments/reports/JournalResumePieces.h"
#include "fees/payments/reports/JournalResumeVersementsU.h"
#include "fees/payments/reports/UnitBilanReduction.h"
#include "fees/payments/reports/UnitBilanVersement.h"
#include "fees/payments/reports/UniteBilanVersementResume.h"
#include "fees/payments/reports/imp_bilvers_nivU.h"
#include "fees/payments/reports/selectnivU.h"
#include "fees/setup/ParametrageFraisParEleve.h"
#include "platform/ui/RadioGroupBox.h"
#include "platform/ui/ResultGrid.h"
#include "platform/workbook/WorkbookReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Fixture subclass that only adds a helper for checkable fee lists.
class FeeReportsTest : public FeeReportFixture {
protected:
    // Checks an item exactly when its text is in labels and unchecks every other one, so an
    // earlier selection never lingers; labels absent from the list are ignored.
    static void tick(QListWidget* list, const QStringList& labels)
    {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(labels.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    }
};

TEST_F(FeeReportsTest, TheSummaryJournalGivesPerClassWhatWasPaidAndByHowManyWithTheirSums)
{
    TJournalResumeVersementsForm form(session);
    form.Prepare();
    // Right after Prepare the fee combo must be disabled; fee filtering is only exercised later
    // through RadioGroupFonctionFrais.
    EXPECT_FALSE(form.ComboBoxFrais->isEnabled());
    form.DateTimePickerDebutPeriode->setDate(QDate(2011, 10, 3));
    form.DateTimePickerFinPeriode->setDate(QDate(2011, 10, 31));
    form.BitBtnImprimer->click();
    // On failure the collected messages are streamed out, explaining why no preview appeared.
    ASSERT_EQ(previews.size(), 1) << messages.join("|").toStdString();
    const ReportDocument& report = previews[0];
    // The period dates appear in the title as dd/MM/yyyy.
    EXPECT_EQ(text(report, "QRLabelTitre"), "Versements période du 03/10/2011 au 31/10/2011");
    // Every class, by section code (EN before FR), level order and label.
    EXPECT_EQ(texts(report, "QRExprClasse"),
              QStringList({"F1A -- F1A lib", "6EA -- 6EA lib", "6EB -- 6EB lib", "5EA -- 5EA lib", "5EB -- 5EB lib"}));
    // ABENA's two receipts count him once; BELLO's excess is no payment on his instalments.
    EXPECT_EQ(texts(report, "QRDBTextVerse"), QStringList({"0,00", "65 000,00", "20 000,00", "0,00", "0,00"}));
    // Effectif counts students, not receipts: 6EA shows 2 and 6EB shows 1, which makes 3 for the
    // section.
    EXPECT_EQ(texts(report, "QRDBTextEffectif"), QStringList({"0", "2", "1", "0", "0"}));
    EXPECT_EQ(texts(report, "QRExprTotalNiveau"),
              QStringList({"Total des versements niveau Form one", "Total des versements niveau Sixième",
                           "Total des versements niveau Cinquième"}));
    // Level totals sum their classes: Sixième is 65 000 (6EA) + 20 000 (6EB) = 85 000, which is
    // also the only non-zero section and the grand total.
    EXPECT_EQ(texts(report, "QRDBTextVerseNiveau"), QStringList({"0,00", "85 000,00", "0,00"}));
    EXPECT_EQ(texts(report, "QRDBTextVerseSection"), QStringList({"0,00", "85 000,00"}));
    EXPECT_EQ(texts(report, "QRDBTextEffectifSection"), QStringList({"0", "3"}));
    EXPECT_EQ(text(report, "QRDBTextVerseTotal"), "85 000,00");
    EXPECT_EQ(text(report, "QRDBTextEffectifTotal"), "3");

    // Cancelled receipts, positive amounts only.
    form.RadioGroupValide->SetItemIndex(0);
    // Index 0 of RadioGroupValide switches to cancelled receipts, as the title's "annulés" shows.
    // With positive amounts only, just 5EA is listed, whereas the valid print above also listed
    // the classes at zero.
    form.CheckBoxVersementPositif->setChecked(true);
    form.BitBtnImprimer->click();
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(texts(previews[1], "QRExprClasse"), QStringList({"5EA -- 5EA lib"}));
    EXPECT_EQ(text(previews[1], "QRDBTextVerseTotal"), "10 000,00");
    EXPECT_TRUE(text(previews[1], "QRLabelTitre").startsWith("Versements annulés période du "));
}

// The summary journal is read a section and a level rank at a time: the
// pieces end to end are the rows one statement gives, whatever the criteria,
// a level without a rank and a cashier's filter included.
TEST_F(FeeReportsTest, TheSummaryJournalReadInPiecesListsTheRowsOfOneStatement)
{
    // Clearing the rank of 5EB's level makes the pieces cope with a level that has a NULL ordre.
    year("UPDATE niveau SET ordre = NULL WHERE code = (SELECT niv FROM classe WHERE code = '5EB')");
    // Turns each row into the strings of five columns, so the whole result and the pieces compare
    // value by value whatever their column types.
    const auto rowsOf = [](const SqlResult& result) {
        QList<QVariantList> rows;
        for (int row = 0; row < result.size(); ++row) {
            QVariantList values;
            for (const char* column : {"code_section", "code_niveau", "code_classe", "effectif", "TOTAL_VERSE"})
                values.append(result.value(row, QString::fromLatin1(column)).toString());
            rows.append(values);
        }
        return rows;
    };
    // Sixteen combinations: cancelled or valid, Pension or every fee, positive only or not, any
    // cashier or Cashier2.
    for (const bool annules : {false, true}) {
        for (const bool pensionOnly : {false, true}) {
            for (const bool positifs : {false, true}) {
                for (const QString& login : {QString(), Cashier2}) {
                    SCOPED_TRACE(QString("annules %1 pension %2 positifs %3 login %4")
                                     .arg(annules).arg(pensionOnly).arg(positifs).arg(login).toStdString());
                    ResumeCriteria criteria;
                    criteria.debut = QDate(2011, 9, 1);
                    criteria.fin = QDate(2012, 6, 30);
                    criteria.annules = annules;
                    if (pensionOnly)
                        criteria.idFrais = pension.id;
                    criteria.positifsSeulement = positifs;
                    criteria.login = login;
                    // The single statement whose rows are the reference the pieces must reproduce.
                    const BoundStatement whole = JournalResumeVersements::Query(criteria);
                    const QList<QVariantList> expected = rowsOf(KVDataModule->Year().run(whole.sql, whole.values));
                    JournalResumePieces pieces(criteria);
                    QList<QVariantList> read;
                    // Pieces are asked for with n = 0, 1, 2 … and the loop stops at the first
                    // empty optional, so the pieces are read end to end in order.
                    for (int n = 0; const std::optional<SqlResult> piece = pieces.piece(n); ++n)
                        read += rowsOf(*piece);
                    // Order matters: the concatenated pieces must match the whole statement row
                    // for row.
                    EXPECT_EQ(read, expected);
                    // Without the positive or cashier filter there is one row per class, five,
                    // whether the receipts are cancelled or valid and whatever the fee filter. So
                    // zero rows are kept unless positifsSeulement is set.
                    if (!positifs && login.isEmpty()) {
                        EXPECT_EQ(expected.size(), 5);
                    }
                }
            }
        }
    }
}

// DIKA's cancelled receipt 00004/12 paid 10 000 on Pension; the fee is then
// withdrawn from him (allowed: only a cancelled receipt paid it), which leaves
// his instalment rows cancelled, and given back, which gives him new ones.
TEST_F(FeeReportsTest, TheSummaryJournalOfCancelledReceiptsKeepsItsTotalsWhenTheFeeIsWithdrawnAfterwards)
{
    TJournalResumeVersementsForm form(session);
    form.Prepare();
    form.DateTimePickerDebutPeriode->setDate(QDate(2011, 10, 3));
    form.DateTimePickerFinPeriode->setDate(QDate(2011, 10, 31));
    form.RadioGroupValide->SetItemIndex(0);
    form.CheckBoxVersementPositif->setChecked(true);
    const auto print = [&](bool pensionOnly) {
        // Index 0 of RadioGroupFonctionFrais restricts the print to Pension; index 1 covers every
        // fee.
        form.RadioGroupFonctionFrais->SetItemIndex(pensionOnly ? 0 : 1);
        form.BitBtnImprimer->click();
        EXPECT_FALSE(previews.isEmpty()) << messages.join("|").toStdString();
        // takeLast empties previews again for the next print. The default ReportDocument lets the
        // lambda return after a failed expectation instead of indexing an empty list.
        const ReportDocument report = previews.isEmpty() ? ReportDocument() : previews.takeLast();
        return QStringList{texts(report, "QRExprClasse").join(","), text(report, "QRDBTextVerseTotal"),
                           text(report, "QRDBTextEffectifTotal")};
    };
    // DIKA's cancelled 10 000 in 5EA, one student.
    const QStringList before{"5EA -- 5EA lib", "10 000,00", "1"};
    ASSERT_EQ(print(false), before);
    const TCFrais pensionFee(pension.id, "Pension", 60000, 1);
    const ParametrageFraisParEleve::Eleve dika{"DIKA", "DIKA", "Jean"};
    // The withdrawal is passed in and out: Supprime is asked for, and the call reports what it
    // actually did.
    auto withdrawal = ParametrageFraisParEleve::Retrait::Supprime;
    grantRights(Cashier, {"PARAMETRE_FRAIS_PAR_ELEVE"});
    ParametrageFraisParEleve::RetirerFrais(pensionFee, dika, Year, Cashier,
                                           *ParametrageFraisParEleve::FraisLus(dika.Matricule), withdrawal);
    // Because only a cancelled receipt paid the fee, the instalment rows are cancelled rather than
    // deleted.
    ASSERT_EQ(withdrawal, ParametrageFraisParEleve::Retrait::Annule);
    // Both fee filters must still find DIKA's cancelled payment once his instalment rows are
    // cancelled.
    for (bool pensionOnly : {false, true}) {
        SCOPED_TRACE(pensionOnly ? "Pension" : "every fee");
        EXPECT_EQ(print(pensionOnly), before);
    }
    // Giving the fee back creates new instalment rows; the cancelled journal must not change
    // because of them.
    ParametrageFraisParEleve::AjouterFrais(pensionFee, dika, Year, Cashier,
                                           *ParametrageFraisParEleve::FraisLus(dika.Matricule));
    EXPECT_EQ(print(false), before);

    // Valid receipts still count only what sits on valid rows.
    form.RadioGroupValide->SetItemIndex(1);
    // mid(1) drops the class list. The valid totals stay 85 000 and 3, as in the first test, so
    // the cancelled and new rows add nothing.
    EXPECT_EQ(print(false).mid(1), QStringList({"85 000,00", "3"}));
}

TEST_F(FeeReportsTest, TheDetailedBalanceShowsEachStudentsFiguresAndTotals)
{
    TFormBilanVersement form(session);
    form.Prepare();
    // Two fees are offered: Pension and Tenue.
    EXPECT_EQ(form.CheckListBoxFrais->count(), 2);
    // Nothing ticked: refused.
    form.BitBtn1->click();
    EXPECT_EQ(messages, QStringList({"Aucun frais sélectionné."}));
    tick(form.CheckListBoxFrais, {"Pension", "Tenue"});
    form.BitBtn1->click();
    ASSERT_EQ(previews.size(), 1) << messages.join("|").toStdString();
    const ReportDocument& report = previews[0];
    EXPECT_TRUE(text(report, "QRLabel1").startsWith("Bilan des versements Au "));
    // The title ends with a CRLF and the fee names in the order "Tenue, Pension", not the order of
    // the labels passed to tick.
    EXPECT_TRUE(text(report, "QRLabel1").endsWith("\r\nTenue, Pension"));
    EXPECT_EQ(texts(report, "QRExprNom"),
              QStringList({"ABENA Jean", "BELLO Jean", "CHOUA Jean", "DIKA Jean", "EKANI Jean"}));
    EXPECT_EQ(texts(report, "QRDBTextTotal"),
              QStringList({"70 000,00", "60 000,00", "60 000,00", "60 000,00", "60 000,00"}));
    EXPECT_EQ(texts(report, "QRExprReduction"), QStringList({"0,00", "20 000,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(texts(report, "QRDBTextVerse"),
              QStringList({"40 000,00", "25 000,00", "20 000,00", "0,00", "15 000,00"}));
    // Each Reste is A verser - Réduction - Versé: BELLO 60 000 - 20 000 - 25 000 = 15 000, ABENA
    // 70 000 - 0 - 40 000 = 30 000.
    EXPECT_EQ(texts(report, "QRExprReste"),
              QStringList({"30 000,00", "15 000,00", "40 000,00", "60 000,00", "45 000,00"}));
    // 70 000 + 4 × 60 000 = 310 000 to pay. 40 000 + 25 000 + 20 000 + 0 + 15 000 = 100 000 paid.
    // 310 000 - 20 000 - 100 000 = 190 000 left.
    EXPECT_EQ(text(report, "QRExprTotalAVerser"), "310 000,00");
    EXPECT_EQ(text(report, "QRExprTotalVerse"), "100 000,00");
    EXPECT_EQ(text(report, "QRExprTotalReduction"), "20 000,00");
    EXPECT_EQ(text(report, "QRExprTotalReste"), "190 000,00");
    // The same rows written to PDF.
    Timp_bilvers_niv layout(Year, ReportDataSource::FromResult(dataModule->ClientDataSetDonnees1.result()));
    layout.QuickRep1.savePdf(folder.filePath("bilan.pdf"));
    EXPECT_GT(QFileInfo(folder.filePath("bilan.pdf")).size(), 1000);
}

TEST_F(FeeReportsTest, TheDetailedBalanceKeepsTheStudentsTheBoxesAsk)
{
    // Runs DetailQuery directly and keeps only the matricule column, in query order.
    auto names = [this](const BilanCriteria& c) {
        const BoundStatement statement = BilanVersement::DetailQuery(c);
        return year(statement.sql, statement.values).column("mat");
    };
    BilanCriteria c;
    c.idsFrais = {tenue.id};
    EXPECT_TRUE(names(c).isEmpty());  // the only one with Tenue instalments paid them all
    // Dropping the instalment condition brings back all five students.
    c.avecTranches = false;
    EXPECT_EQ(names(c).size(), 5);
    c.idsFrais = {pension.id};
    // Only BELLO has a reduction on Pension; ABENA's reduction is on Tenue, as the reductions
    // report shows.
    c.avecReduction = true;
    EXPECT_EQ(names(c), QVariantList({"BELLO"}));
    c.avecReduction = false;
    // In level 6E, with suspended students ignored, CHOUA of 6EB drops out and ABENA and BELLO
    // remain.
    c.critere = BilanCriteria::Critere::ParNiveau;
    c.codeNiveau = "6E";
    c.ignorerSuspendus = true;
    EXPECT_EQ(names(c), QVariantList({"ABENA", "BELLO"}));
    c.critere = BilanCriteria::Critere::ParClasse;
    // 5EB has no students (effectif 0 in the summary balance), so the class criterion yields
    // nothing.
    c.codeClasse = "5EB";
    EXPECT_TRUE(names(c).isEmpty());
    // Owing nothing: nobody here; owing: all of them.
    c = BilanCriteria();
    c.idsFrais = {pension.id, tenue.id};
    c.enRegle = true;
    EXPECT_TRUE(names(c).isEmpty());
    c.enRegle = false;
    c.insolvables = true;
    EXPECT_EQ(names(c).size(), 5);
}

// The box, ticked by default, listed every student, those who owed nothing
// included ("Reste 0,00").
TEST_F(FeeReportsTest, TheDetailedBalanceBoxKeepsOnlyTheStudentsWhoStillHaveSomethingToPay)
{
    // BELLO pays the rest of his reduced Pension.
    const int belloLast = year("SELECT TE.id FROM tranche_eleve TE JOIN tranche T ON T.id = TE.id_tranche "
                               "WHERE TE.mat_eleve = 'BELLO' AND T.ordre = 2").value("id").toInt();
    // Both ids are looked up by instalment rank, so the receipt below can split its amount over
    // BELLO's first and second Pension instalments.
    const int belloFirst = year("SELECT TE.id FROM tranche_eleve TE JOIN tranche T ON T.id = TE.id_tranche "
                                "WHERE TE.mat_eleve = 'BELLO' AND T.ordre = 1").value("id").toInt();
    // 5 000 + 10 000 settles BELLO's reduced Pension: 60 000 - 20 000 - 25 000 - 15 000 = 0, so he
    // owes nothing more.
    receipt("00007/12", "BELLO", "2011-11-02", Cashier, "15000", {{belloFirst, "5000"}, {belloLast, "10000"}},
            {{pension.link, "15000"}});
    TFormBilanVersement form(session);
    form.Prepare();
    ASSERT_TRUE(form.CheckBoxLimitation->isChecked());
    // Fees to tick, state of the limitation box, and the expected names and rests; empty names
    // means no report, only the error message.
    struct Case {
        QStringList fees;
        bool limitation;
        QStringList names, remaining;
    };
    const QList<Case> cases = {
        // ABENA paid his Tenue whole; nobody else has any of it.
        {{"Tenue"}, true, {}, {}},
        {{"Tenue"}, false, {"ABENA Jean", "BELLO Jean", "CHOUA Jean", "DIKA Jean", "EKANI Jean"},
         {"0,00", "0,00", "0,00", "0,00", "0,00"}},
        {{"Pension", "Tenue"}, true, {"ABENA Jean", "CHOUA Jean", "DIKA Jean", "EKANI Jean"},
         {"30 000,00", "40 000,00", "60 000,00", "45 000,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fees.join("+").toStdString() + (c.limitation ? " ticked" : " unticked"));
        // Each case starts with nothing collected, so its checks see only its own print.
        previews.clear();
        messages.clear();
        tick(form.CheckListBoxFrais, c.fees);
        form.CheckBoxLimitation->setChecked(c.limitation);
        form.BitBtn1->click();
        // With nobody left to list, the form shows the error and builds no preview.
        if (c.names.isEmpty()) {
            EXPECT_TRUE(previews.isEmpty());
            EXPECT_EQ(messages, QStringList({"Aucun élève enregistré dans cette classe ou respectant les critères spécifiés"}));
            continue;
        }
        ASSERT_EQ(previews.size(), 1) << messages.join("|").toStdString();
        EXPECT_EQ(texts(previews[0], "QRExprNom"), c.names);
        EXPECT_EQ(texts(previews[0], "QRExprReste"), c.remaining);
    }
}

TEST_F(FeeReportsTest, TheDetailedBalanceHidesMoneyOrGoesToAWorkbook)
{
    TFormBilanVersement form(session);
    form.Prepare();
    // Index 1 of the criterion group selects one class, as the "classe 6EB lib" title shows. Apply
    // must run before the class combo is set.
    form.Critere.RadioGroupCritere->SetItemIndex(1);
    form.Critere.Apply();
    form.Critere.ComboBoxClasse->setCurrentIndex(form.Critere.ComboBoxClasse->findText("6EB lib"));
    // The fee list is reloaded for the chosen class and still holds both fees.
    form.RefreshListBox();
    EXPECT_EQ(form.CheckListBoxFrais->count(), 2);
    tick(form.CheckListBoxFrais, {"Pension"});
    // Hiding financial data empties the paid column and its total but keeps Reste: CHOUA owes 40
    // 000.
    form.CheckBoxHideFinancialData->setChecked(true);
    form.BitBtn1->click();
    ASSERT_EQ(previews.size(), 1) << messages.join("|").toStdString();
    EXPECT_TRUE(text(previews[0], "QRLabel1").startsWith("Bilan des versements classe 6EB lib Au "));
    EXPECT_TRUE(texts(previews[0], "QRDBTextVerse").isEmpty());
    EXPECT_TRUE(text(previews[0], "QRExprTotalVerse").isEmpty());
    EXPECT_EQ(texts(previews[0], "QRExprReste"), QStringList({"40 000,00"}));

    // The export writes a BIL_VERS_*.xlsx book into the test folder, named by 17 digits, an
    // underscore and 3 digits.
    form.CheckBoxExportToExcel->setChecked(true);
    form.BitBtn1->click();
    const QStringList books = QDir(folder.path()).entryList({"BIL_VERS_*.xlsx"});
    ASSERT_EQ(books.size(), 1);
    EXPECT_TRUE(QFileInfo(books[0]).baseName().contains(QRegularExpression("^BIL_VERS_\\d{17}_\\d{3}$")));
    // The paper's title and columns, the paid column hidden as on paper.
    const WorkbookReader hidden = WorkbookReader::Open(folder.filePath(books[0]));
    // The title is read from row 1, column 1 of the first sheet; it ends with " - Pension", unlike
    // the paper's CRLF list.
    EXPECT_TRUE(hidden.cellText(0, 1, 1).startsWith("Bilan des versements classe 6EB lib Au "));
    EXPECT_TRUE(hidden.cellText(0, 1, 1).endsWith(" - Pension"));
    // Headings sit on row 4. With Versé gone every later heading moves left, so Reste is in column
    // 7 and column 8 is empty.
    const QStringList withoutPaid = {"N°", "Matricule", "Noms et Prénoms", "Classe", "A verser", "Réduction", "Reste"};
    for (int column = 0; column < withoutPaid.size(); ++column)
        EXPECT_EQ(hidden.cellText(0, 4, column + 1), withoutPaid[column]);
    EXPECT_EQ(hidden.cellText(0, 4, 8), "");
    // Amounts go to the book as plain digits, with no thousands separator or decimals.
    EXPECT_EQ(hidden.cellText(0, 5, 7), "40000");

    // Shown, every column of the paper, and each row reads A verser -
    // Réduction - Versé = Reste.
    form.CheckBoxHideFinancialData->setChecked(false);
    // The first book is removed so the listing below finds only the one written next.
    QDir(folder.path()).remove(books[0]);
    form.BitBtn1->click();
    const QStringList shownBooks = QDir(folder.path()).entryList({"BIL_VERS_*.xlsx"});
    ASSERT_EQ(shownBooks.size(), 1);
    const WorkbookReader book = WorkbookReader::Open(folder.filePath(shownBooks[0]));
    const QStringList titles = {"N°", "Matricule", "Noms et Prénoms", "Classe", "A verser", "Réduction", "Versé", "Reste"};
    for (int column = 0; column < titles.size(); ++column)
        EXPECT_EQ(book.cellText(0, 4, column + 1), titles[column]);
    // Row 5 is the first student: his number, 1, then matricule CHOUA.
    EXPECT_EQ(book.cellText(0, 5, 1), "1");
    EXPECT_EQ(book.cellText(0, 5, 2), "CHOUA");
    const auto number = [&](int column) { return book.cellText(0, 5, column).toDouble(); };
    EXPECT_EQ(number(7), 20000);
    EXPECT_EQ(number(8), 40000);
    // 60 000 - 0 - 20 000 = 40 000 for CHOUA.
    EXPECT_EQ(number(5) - number(6) - number(7), number(8));
}

TEST_F(FeeReportsTest, TheSummaryBalanceSumsClassesLevelsSectionsAndTheSchool)
{
    TFormBilanVersementResume form(session);
    form.Prepare();
    form.BitBtnImprimer->click();
    // Nothing selected: refused with the message and no preview.
    EXPECT_EQ(messages, QStringList({"Aucun frais sélectionné."}));
    // Selecting every fee makes the title end with "Tous les versements".
    form.CheckAllCheckBox->click();
    form.BitBtnImprimer->click();
    ASSERT_EQ(previews.size(), 1);
    const ReportDocument& report = previews[0];
    EXPECT_TRUE(text(report, "QRLabel1").endsWith("\r\nTous les versements"));
    EXPECT_EQ(texts(report, "QRExprClasse"), QStringList({"F1A", "6EA", "6EB", "5EA", "5EB"}));
    // Students per class here, paid or not: EKANI-level 1 in F1A and DIKA's 1 in 5EA count, unlike
    // in the journal.
    EXPECT_EQ(texts(report, "QRDBTextEffectif"), QStringList({"1", "2", "1", "1", "0"}));
    EXPECT_EQ(texts(report, "QRDBTextTotal"),
              QStringList({"60 000,00", "130 000,00", "60 000,00", "60 000,00", "0,00"}));
    EXPECT_EQ(texts(report, "QRExprReduction"), QStringList({"0,00", "20 000,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(texts(report, "QRDBTextVerse"), QStringList({"15 000,00", "65 000,00", "20 000,00", "0,00", "0,00"}));
    EXPECT_EQ(texts(report, "QRExprTotalNiveau"),
              QStringList({"Synthèse Niveau Form one", "Synthèse Niveau Sixième", "Synthèse Niveau Cinquième"}));
    // Level rests: Sixième 130 000 + 60 000 - 20 000 - 85 000 = 85 000, Form one 60 000 - 15 000 =
    // 45 000, Cinquième 60 000. Sections: 45 000 and 85 000 + 60 000 = 145 000.
    EXPECT_EQ(texts(report, "QRExprResteNiveau"), QStringList({"45 000,00", "85 000,00", "60 000,00"}));
    EXPECT_EQ(texts(report, "QRDBTextEffectifSection"), QStringList({"1", "4"}));
    EXPECT_EQ(texts(report, "QRExprResteSection"), QStringList({"45 000,00", "145 000,00"}));
    EXPECT_EQ(text(report, "QRExprTotalAVerser"), "310 000,00");
    EXPECT_EQ(text(report, "QRExprTotalVerse"), "100 000,00");
    EXPECT_EQ(text(report, "QRExprTotalReduction"), "20 000,00");
    EXPECT_EQ(text(report, "QRExprTotalReste"), "190 000,00");

    // Suspended CHOUA left out: 6EB keeps its line, with nobody.
    form.CheckBoxIgnorerEleveSuspendus->setChecked(true);
    form.BitBtnImprimer->click();
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(texts(previews[1], "QRDBTextEffectif"), QStringList({"1", "2", "0", "1", "0"}));
    EXPECT_EQ(text(previews[1], "QRExprTotalReste"), "150 000,00");
}

TEST_F(FeeReportsTest, TheReductionsReportListsEachReductionWithItsReason)
{
    TFormBilanReduction form(session);
    form.Prepare();
    form.BitBtn1->click();
    ASSERT_EQ(previews.size(), 1) << messages.join("|").toStdString();
    const ReportDocument& report = previews[0];
    EXPECT_EQ(text(report, "QRLabelTitre"), "Bilan des réductions");
    EXPECT_EQ(texts(report, "QRDBTextMat"), QStringList({"ABENA", "BELLO"}));
    EXPECT_EQ(texts(report, "QRDBTextFrais"), QStringList({"Tenue", "Pension"}));
    EXPECT_EQ(texts(report, "QRDBTextReduction"), QStringList({"2 000,00", "20 000,00"}));
    EXPECT_EQ(texts(report, "QRDBTextMotif"), QStringList({"Bourse", "Enfant du personnel"}));
    // 2 000 + 20 000 = 22 000.
    EXPECT_EQ(text(report, "QRExprTotal"), "22 000,00");

    // A class without reductions: the error, no report.
    form.Critere.RadioGroupCritere->SetItemIndex(1);
    form.Critere.Apply();
    form.Critere.ComboBoxClasse->setCurrentIndex(form.Critere.ComboBoxClasse->findText("6EA lib"));
    form.BitBtn1->click();
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(text(previews[1], "QRLabelTitre"), "Bilan des réductions classe 6EA lib");
    // 6EB has no reduction: no new preview, only the message.
    form.Critere.ComboBoxClasse->setCurrentIndex(form.Critere.ComboBoxClasse->findText("6EB lib"));
    form.BitBtn1->click();
    EXPECT_EQ(previews.size(), 2);
    EXPECT_EQ(messages, QStringList({"Aucune réduction respectant les critères spécifiés"}));

    // The second choice of RadioGroupDetailleResume prints nothing and only says it is not
    // implemented.
    form.RadioGroupDetailleResume->SetItemIndex(1);
    form.BitBtn1->click();
    EXPECT_EQ(messages.last(), "Cette fonctionalité n'est pas encore implémentée");
}

TEST_F(FeeReportsTest, FromTheirYearOnReductionsAreListedWithTheirReasonRecord)
{
    // The insert's lastInsertId becomes the new reason's id, which BELLO's reduction then points
    // to.
    const int motif = year("INSERT INTO motif_reduction (motif) VALUES ('Fratrie')").lastInsertId.toInt();
    year("UPDATE reduction_frais SET id_motif = ? WHERE mat_eleve = 'BELLO'", {motif});
    // Passing the year "2020/2021" makes the query list reductions through their reason record.
    // ABENA, with no id_motif, drops out and BELLO shows the record's text.
    const BoundStatement statement = BilanReduction::Query(ReductionCriteria(), "2020/2021");
    const SqlResult rows = year(statement.sql, statement.values);
    // ABENA's reduction has no reason record: not listed.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text("mat"), "BELLO");
    EXPECT_EQ(rows.text("motif_reduction"), "Fratrie");
}

TEST_F(FeeReportsTest, TheLevelPickerPrintsTheFeesOfALevelWithTheirTotal)
{
    TSelectNiv picker(session);
    // The grid lists three levels; its first row is 6E, with 2 classes.
    picker.PreparePourFraisParNiveau();
    ASSERT_EQ(picker.dbgrid1->result().size(), 3);
    EXPECT_EQ(picker.dbgrid1->text("code"), "6E");
    EXPECT_EQ(picker.dbgrid1->text("classe"), "2");
    // The double click asks for confirmation, and the collected message shows it was asked, then
    // prints the current row's level.
    picker.Dbgrid1DblClick();
    ASSERT_EQ(previews.size(), 1) << messages.join("|").toStdString();
    EXPECT_EQ(messages, QStringList({"Confirmez-vous l'opération?"}));
    const ReportDocument& report = previews[0];
    EXPECT_EQ(texts(report, "QRDBTextNiveau"), QStringList({"Sixième"}));
    EXPECT_EQ(texts(report, "QRExprFrais"), QStringList({"Pension -- 60 000,00 F CFA", "Tenue -- 10 000,00 F CFA"}));
    EXPECT_EQ(texts(report, "QRExprTranche"),
              QStringList({"Tranche 1: 30 000,00 F CFA", "Tranche 2: 20 000,00 F CFA", "Tranche 3: 10 000,00 F CFA",
                           "Tranche 1: 5 000,00 F CFA", "Tranche 2: 5 000,00 F CFA"}));
    // The instalments add up to each fee: 30 000 + 20 000 + 10 000 = 60 000 and 5 000 + 5 000 = 10
    // 000, so the total is 70 000.
    EXPECT_EQ(text(report, "QRExprTotal"), "70 000,00 F CFA");
    EXPECT_EQ(texts(report, "QRDBTextDate").first(), "15/10/2011");

    // Another purpose prints nothing.
    picker.Appel = 0;
    picker.Dbgrid1DblClick();
    EXPECT_EQ(previews.size(), 1);
}

} // namespace
