/*
 * Tests the payments journal: the SQL list built from JournalCriteria, its titles and export file
 * names, the TSelectDate dialog that previews or exports it, and a piecewise data source that must
 * print exactly what one read prints. Each test copies the October criteria from october() and
 * narrows them. rows() runs ListQuery's bound statement on the year database and flattens each row
 * to "numero mat montant". dialog() builds TSelectDate for an operation, calls Prepare and then
 * sets the period. The dialog tests check the previews, messages and workbook that a click on
 * BitBtn1 leaves behind.
 */
#include "fees/payments/FeeReportFixture.h"

#include "data/KVDataModuleU.h"
#include "fees/payments/reports/JournalVersements.h"
#include "fees/payments/reports/JournalVersementsPieces.h"
#include "fees/payments/reports/imp_listvers_dateU.h"
#include "fees/payments/reports/selectdateU.h"
#include "fees/setup/ParametrageFraisParEleve.h"
#include "platform/ui/RadioGroupBox.h"
#include "platform/workbook/WorkbookReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

class JournalVersementsTest : public FeeReportFixture {
protected:
    // Only the two period ends are set and every other field keeps its JournalCriteria default, so
    // tests undo a narrowing by reassigning october() rather than resetting fields one by one.
    JournalCriteria october() const
    {
        JournalCriteria c;
        c.debut = QDate(2011, 10, 3);
        c.fin = QDate(2011, 10, 31);
        return c;
    }

    // "numero mat montant" of the listed rows.
    QStringList rows(const JournalCriteria& c)
    {
        // ListQuery keeps the SQL and its values apart and run binds the values, which the quoted
        // login check further down relies on.
        const BoundStatement statement = JournalVersements::ListQuery(c);
        const SqlResult result = dataModule->Year().run(statement.sql, statement.values);
        QStringList list;
        for (int i = 0; i < result.size(); ++i)
            list.append(result.text(i, "numero") + " " + result.text(i, "mat") + " " + result.text(i, "montant"));
        return list;
    }

    // The dialog as the main window opens it, on October.
    std::unique_ptr<TSelectDate> dialog(int operation)
    {
        auto form = std::make_unique<TSelectDate>(session);
        // Tests pass 0 for the journal and 1 for the bank listing, where the user combo is hidden.
        form->Operation = operation;
        form->Prepare();
        // The period is set after Prepare, so these are the dates the dialog reads on a click.
        form->DateTimePickerDebutPeriode->setDate(QDate(2011, 10, 3));
        form->DateTimePickerFinPeriode->setDate(QDate(2011, 10, 31));
        return form;
    }
};

TEST_F(JournalVersementsTest, TheJournalListsWholeReceiptsOfThePeriodByTheChosenCriteria)
{
    JournalCriteria c = october();
    // Both ends of the period included; cancelled and November receipts out; by name.
    EXPECT_EQ(rows(c), QStringList({"00001/12 ABENA 35000", "00006/12 ABENA 5000", "00002/12 BELLO 30000",
                                    "00003/12 CHOUA 20000"}));
    // Without alphabetical order the rows follow receipt numbers: 00006/12 moves from second to
    // last, while ABENA still has two rows.
    c.ordreAlphabetique = false;
    EXPECT_EQ(rows(c).join(",").count("ABENA"), 2);
    EXPECT_TRUE(rows(c).first().startsWith("00001/12") && rows(c).last().startsWith("00006/12"));
    c = october();
    // One of the four October rows is left out; only the count is checked.
    c.ignorerSuspendus = true;
    EXPECT_EQ(rows(c).size(), 3);
    c = october();
    // Filtering on the second cashier's login leaves BELLO's receipt alone.
    c.login = Cashier2;
    EXPECT_EQ(rows(c), QStringList({"00002/12 BELLO 30000"}));
    c = october();
    c.critere = JournalCriteria::Critere::ParClasse;
    c.codeClasse = "6EB";
    EXPECT_EQ(rows(c), QStringList({"00003/12 CHOUA 20000"}));
    c = october();
    c.critere = JournalCriteria::Critere::ParNiveau;
    c.codeNiveau = "5E";
    // Level 5E has no valid receipt in October, but switching to cancelled receipts lists DIKA's
    // 10 000.
    EXPECT_TRUE(rows(c).isEmpty());
    c.annules = true;
    EXPECT_EQ(rows(c), QStringList({"00004/12 DIKA 10000"}));
    // A period whose start is after its end lists nothing.
    c = october();
    c.debut = QDate(2011, 11, 1);
    c.fin = QDate(2011, 10, 1);
    EXPECT_TRUE(rows(c).isEmpty());
    // A value that would change the statement is only a value.
    c = october();
    // The quote and OR are bound as data, so they match no login instead of widening the filter.
    c.login = "x' OR '1'='1";
    EXPECT_TRUE(rows(c).isEmpty());
}

TEST_F(JournalVersementsTest, TheJournalOfOneFeeListsEachReceiptsPartOnIt)
{
    JournalCriteria c = october();
    // With one fee each amount becomes the part paid on Pension: ABENA 35000 drops to 30000, BELLO
    // 30000 to 25000, and 00006/12 disappears.
    c.idFrais = pension.id;
    c.libelleFrais = "Pension";
    // 00006/12 paid nothing on Pension; 00001/12 only its Pension part.
    EXPECT_EQ(rows(c), QStringList({"00001/12 ABENA 30000", "00002/12 BELLO 25000", "00003/12 CHOUA 20000"}));
    c.critere = JournalCriteria::Critere::ParClasse;
    c.codeClasse = "6EA";
    // The fee name comes first in the title, then the class and then the period, with no comma
    // before "période".
    EXPECT_EQ(JournalVersements::Title(c), "Versements Pension, classe de 6EA période du 03/10/2011 au 31/10/2011");
}

TEST_F(JournalVersementsTest, CancelledReceiptsStayInTheJournalOfTheirFeeOnceItIsWithdrawnFromTheStudent)
{
    // Only DIKA's cancelled receipt paid his Pension: withdrawing it cancels his instalment rows.
    auto withdrawal = ParametrageFraisParEleve::Retrait::Supprime;
    // The withdrawal needs the PARAMETRE_FRAIS_PAR_ELEVE right, so the cashier is granted it
    // first.
    grantRights(Cashier, {"PARAMETRE_FRAIS_PAR_ELEVE"});
    ParametrageFraisParEleve::RetirerFrais(TCFrais(pension.id, "Pension", 60000, 1), {"DIKA", "DIKA", "Jean"}, Year,
                                           Cashier, *ParametrageFraisParEleve::FraisLus("DIKA"), withdrawal);
    ASSERT_EQ(withdrawal, ParametrageFraisParEleve::Retrait::Annule);
    JournalCriteria c = october();
    c.annules = true;
    c.idFrais = pension.id;
    EXPECT_EQ(rows(c), QStringList({"00004/12 DIKA 10000"}));
}

TEST_F(JournalVersementsTest, TitlesFollowTheVariantAndTheState)
{
    JournalCriteria c = october();
    EXPECT_EQ(JournalVersements::Title(c), "Versements période du 03/10/2011 au 31/10/2011");
    c.annules = true;
    c.critere = JournalCriteria::Critere::ParNiveau;
    c.codeNiveau = "6E";
    EXPECT_EQ(JournalVersements::Title(c), "Versements annulés, niveau 6E période du 03/10/2011 au 31/10/2011");
    // The bank listing's title adds a comma before "période", which the journal title lacks.
    c.listingBanque = true;
    c.annules = false;
    c.critere = JournalCriteria::Critere::ParClasse;
    c.codeClasse = "6EA";
    EXPECT_EQ(JournalVersements::Title(c), "Listing des Versements, classe de 6EA, période du 03/10/2011 au 31/10/2011");
    // The suffix is trimmed, and a blank suffix leaves only the base name with no trailing
    // underscore.
    EXPECT_EQ(JournalVersements::ExportFileName("  "), "JOURNAL_VERSEMENTS");
    EXPECT_EQ(JournalVersements::ExportFileName(" oct "), "JOURNAL_VERSEMENTS_oct");
}

TEST_F(JournalVersementsTest, ThePrintedJournalTotalsWhatItsColumnShowsInFiguresAndWords)
{
    auto form = dialog(0);
    form->BitBtn1->click();
    ASSERT_EQ(previews.size(), 1) << messages.join("|").toStdString();
    const ReportDocument& report = previews[0];
    EXPECT_EQ(text(report, "QRLabelTitre"), "Versements période du 03/10/2011 au 31/10/2011");
    // Amounts print with a space between thousands and a decimal comma, in the same order as
    // rows().
    EXPECT_EQ(texts(report, "QRDBText5"), QStringList({"35 000,00", "5 000,00", "30 000,00", "20 000,00"}));
    EXPECT_EQ(texts(report, "QRExpr3").first(), "ABENA Jean");
    // In the journal this column shows each receipt's login; the bank listing reuses it for bank
    // references.
    EXPECT_EQ(texts(report, "QRDBText3"), QStringList({Cashier, Cashier, Cashier2, Cashier}));
    EXPECT_EQ(text(report, "QRLabelUserBanq"), "Utilisateur");
    // BELLO's 5 000 beyond his instalments count: 90 000, not 85 000.
    EXPECT_EQ(text(report, "QRLabel9"), "Montant total des versements : 90 000,00F CFA");
    EXPECT_EQ(text(report, "QRLabel10").simplified(), "QUATRE-VINGT DIX MILLE Francs CFA");
    EXPECT_EQ(text(report, "QRLabelNomEtablissementFrancais"), "LYCEE DE NORDVILLE");
    // value(0) returns an empty page instead of failing when the document has no pages.
    EXPECT_TRUE(report.pages.value(0).item("QRLabelTitre") != nullptr);

    // Nothing in the period: the warning, and no preview.
    form->DateTimePickerDebutPeriode->setDate(QDate(2011, 12, 1));
    form->DateTimePickerFinPeriode->setDate(QDate(2011, 12, 31));
    // A December period lists nothing: the preview count stays at 1, and the warning is the only
    // message, so the first print raised none.
    form->BitBtn1->click();
    EXPECT_EQ(previews.size(), 1);
    EXPECT_EQ(messages, QStringList({"Aucun versement effectué pendant cette période."}));
}

// What a document prints, page by page, but the time it was printed.
QStringList printed(const ReportDocument& document)
{
    QStringList lines;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const ReportPrintedItem& item : document.pages[page].items)
            if (item.kind != ReportItemKind::SystemData || item.name == "QRSysData1")
                lines.append(QString("%1 %2 %3 %4").arg(page).arg(item.name, item.text).arg(item.rect.top()));
    return lines;
}

TEST_F(JournalVersementsTest, TheJournalReadInPiecesPrintsWhatOneReadPrints)
{
    // Two students of one name, one without a name, and enough receipts for
    // pieces of one, two and four names and a page break.
    addStudent("ABENA2", "abena");
    addStudent("SANSNOM", "X");
    // A NULL name is what lets SANSNOM print before every other student.
    year("UPDATE personne SET nom = NULL WHERE mat = 'SANSNOM'");
    const QList<int> abena2 = owe("ABENA2", tenue), sansNom = owe("SANSNOM", tenue);
    for (int i = 0; i < 70; ++i) {
        // Receipts 10000/12 to 10069/12 cycle through four students, spread over 10 to 19 October,
        // alternate cashiers, and carry amounts 100 to 169.
        const QString numero = QString("1%1/12").arg(i, 4, 10, QChar('0'));
        const QString mat = QStringList{"ABENA2", "SANSNOM", "DIKA", "ABENA"}[i % 4];
        receipt(numero, mat, "2011-10-1" + QString::number(i % 10), i % 2 ? Cashier : Cashier2,
                QString::number(100 + i), {{i % 4 == 1 ? sansNom[0] : abena2[0], QString::number(100 + i)}},
                {{tenue.link, QString::number(100 + i)}}, "V", 2, QString("R%1").arg(i));
    }
    const auto document = [this](const JournalCriteria& c, bool inPieces) {
        const BoundStatement statement = JournalVersements::ListQuery(c);
        const SqlResult rows = dataModule->Year().run(statement.sql, statement.values);
        // The pieces object is shared by the data source and the total callback, so the total
        // reflects what the pieces have read.
        const auto pieces = std::make_shared<JournalVersementsPieces>(c, 1);
        const ReportDataSource source =
            inPieces ? JournalVersementsPieces::Source(pieces) : ReportDataSource::FromResult(rows);
        Timp_listvers_date report(Year, source, c.listingBanque);
        report.QRLabelTitre->setText(JournalVersements::Title(c));
        // The total is computed by a callback when the summary prints, not before the report reads
        // its data.
        report.TotalWhenSummaryPrints(
            [&] { return inPieces ? pieces->total() : JournalVersements::TotalOf(rows); });
        return printed(report.QuickRep1.prepare());
    };
    // Four variants: the default, receipt-number order, one fee, and the bank listing for bank 2.
    QList<JournalCriteria> cases;
    cases << october();
    cases << october();
    cases.last().ordreAlphabetique = false;
    cases << october();
    cases.last().idFrais = tenue.id;
    cases << october();
    cases.last().listingBanque = true;
    cases.last().idBanque = 2;
    for (const JournalCriteria& c : cases) {
        const QStringList whole = document(c, false);
        // More than 30 amounts, and a last item on a page after page 0, make sure the comparison
        // crosses a page break.
        EXPECT_GT(whole.filter(" QRDBText5 ").size(), 30);
        EXPECT_GT(whole.last().section(' ', 0, 0).toInt(), 0) << "a single page proves nothing";
        EXPECT_EQ(document(c, true), whole) << c.ordreAlphabetique << c.idFrais.has_value() << c.listingBanque;
    }
    // The first piece holds the students without a name, who print first.
    EXPECT_EQ(document(cases[0], true).filter(" QRDBText1 ").first().section(' ', 2, 2), "SANSNOM");
}

TEST_F(JournalVersementsTest, TheBankListingShowsOneBankWithItsReferences)
{
    // In the bank listing the user combo is hidden and the combo offers banks. Choosing BICEC
    // keeps one receipt, whose column 3 shows its bank reference.
    auto form = dialog(1);
    EXPECT_FALSE(form->ComboBoxUtilisateur->isVisibleTo(form.get()));
    form->ComboBoxFraisBanque->setCurrentIndex(form->ComboBoxFraisBanque->findText("BICEC"));
    form->BitBtn1->click();
    ASSERT_EQ(previews.size(), 1) << messages.join("|").toStdString();
    EXPECT_EQ(text(previews[0], "QRLabelTitre"), "Listing des Versements période du 03/10/2011 au 31/10/2011");
    EXPECT_EQ(text(previews[0], "QRLabelUserBanq"), "Ref. Banque");
    EXPECT_EQ(texts(previews[0], "QRDBText3"), QStringList({"BQ-77"}));
    EXPECT_EQ(text(previews[0], "QRLabel9"), "Montant total des versements : 20 000,00F CFA");
}

TEST_F(JournalVersementsTest, TheJournalOfOneFeeIsExportedToAWorkbook)
{
    auto form = dialog(0);
    // Item 0 makes the combo offer fees, so "Pension" can be chosen.
    form->RadioGroupFonctionFrais->SetItemIndex(0);
    form->ComboBoxFraisBanque->setCurrentIndex(form->ComboBoxFraisBanque->findText("Pension"));
    form->CheckBoxExportToExcel->setChecked(true);
    // Ticking the export box enables the suffix field, which names the file
    // JOURNAL_VERSEMENTS_oct.xlsx; an export produces no preview.
    EXPECT_TRUE(form->Edit1->isEnabled());
    form->Edit1->setText("oct");
    form->BitBtn1->click();
    EXPECT_TRUE(previews.isEmpty());
    const WorkbookReader book = WorkbookReader::Open(folder.filePath("JOURNAL_VERSEMENTS_oct.xlsx"));
    // The title sits in row 1 and the headings in row 4, with data from row 5: column 1 numbering,
    // column 6 amount, column 8 receipt number.
    EXPECT_EQ(book.cellText(0, 1, 1), "Versements Pension période du 03/10/2011 au 31/10/2011");
    // Every column the list read, under the report's headings in its order,
    // the rows numbered as it numbers them; nothing after the last heading.
    QStringList header;
    for (int column = 1; column <= 10; ++column)
        header.append(book.cellText(0, 4, column));
    EXPECT_EQ(header, QStringList({"N°", "Mat.", "Nom(s)", "Prénom(s)", "Classe", "Montant", "Date", "N° Reçu",
                                   "Utilisateur", ""}));
    QStringList amounts;
    for (int row = 5; row <= 7; ++row)
        amounts.append(book.cellText(0, row, 1) + " " + book.cellText(0, row, 8) + " " + book.cellText(0, row, 6));
    EXPECT_EQ(amounts, QStringList({"1 00001/12 30000", "2 00002/12 25000", "3 00003/12 20000"}));
    // Only three Pension receipts exist, so row 8 stays empty.
    EXPECT_TRUE(book.cellText(0, 8, 1).isEmpty());
}

} // namespace
