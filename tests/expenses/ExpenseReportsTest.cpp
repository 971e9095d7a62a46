#include "expenses/ExpenseFixture.h"

#include "data/text/NumberToWords.h"
#include "expenses/RapportsDepenses.h"
#include "expenses/idepenseU.h"
#include "platform/ui/RadioGroup.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "platform/workbook/WorkbookReader.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Expenses of October and November 2011, and one in September outside the
// period; by hand: 50 500 spent in the period, 10 500 in Fournitures
// (20,79 %), 40 000 in Salaires (79,21 %).
class ExpenseReportsTest : public ExpenseFixture {
protected:
    void SetUp() override
    {
        ExpenseFixture::SetUp();
        const int fournitures = addCategory("Fournitures");
        const int salaires = addCategory("Salaires");
        const int craie = addCharge("Craie", fournitures);
        const int papier = addCharge("Papier", fournitures);
        const int vacataires = addCharge("Vacataires", salaires);
        addExpense("D-1", QDate(2011, 10, 3), {{craie, 2500}, {vacataires, 40000}});
        addExpense("D-2", QDate(2011, 10, 5), {{papier, 1250}, {craie, 6250}});
        addExpense("D-3", QDate(2011, 11, 2), {{papier, 500}});
        addExpense("D-0", QDate(2011, 9, 30), {{craie, 999}});
    }

    // Previews the organisation over the period and returns its document.
    ReportDocument print(int organisation, const QDate& debut = {2011, 10, 1}, const QDate& fin = {2011, 11, 30})
    {
        Tidepense dialog(session);
        dialog.Prepare();
        dialog.RadioGroup1->SetItemIndex(organisation);
        dialog.DateTimePicker1->setDate(debut);
        dialog.DateTimePicker2->setDate(fin);
        previews.clear();
        dialog.BitBtn1->click();
        return previews.isEmpty() ? ReportDocument() : previews.first();
    }

    static QString named(const ReportDocument& document, const QString& name)
    {
        const QList<ReportPrintedItem> items = document.itemsNamed(name);
        return items.isEmpty() ? QString("<absent>") : items.first().text;
    }
};

TEST_F(ExpenseReportsTest, EveryOrganisationSelectsThePeriodWithItsTotal)
{
    const QDate debut(2011, 10, 1), fin(2011, 11, 30);
    for (int organisation = 0; organisation < RapportsDepenses::Nombre; ++organisation) {
        SCOPED_TRACE(organisation);
        const SqlResult rows = RapportsDepenses::Requete(organisation, debut, fin);
        ASSERT_FALSE(rows.isEmpty());
        for (int row = 0; row < rows.size(); ++row)
            EXPECT_DOUBLE_EQ(rows.value(row, "total").toDouble(), 50500.0);
    }
    const SqlResult byCharge = RapportsDepenses::Requete(4, debut, fin);
    ASSERT_EQ(byCharge.size(), 3);
    EXPECT_EQ(byCharge.text(0, "lib_charge"), "Craie");
    EXPECT_DOUBLE_EQ(byCharge.value(0, "mtant_total").toDouble(), 8750.0);
    EXPECT_DOUBLE_EQ(byCharge.value(1, "mtant_total").toDouble(), 1750.0);
    EXPECT_TRUE(RapportsDepenses::Requete(0, QDate(2012, 1, 1), QDate(2012, 1, 31)).isEmpty());
}

TEST_F(ExpenseReportsTest, GroupedByCategoryPrintsGroupTotalsSharesAndTheTotalInWords)
{
    const ReportDocument document = print(2);
    ASSERT_FALSE(document.isEmpty());
    EXPECT_EQ(named(document, "TitreQRLabel"),
              "Dépenses régroupées par catégorie de charges, puis par charge, période du 01/10/2011 au 30/11/2011");
    EXPECT_EQ(named(document, "QRLabelColonne1"), "Catégorie");
    EXPECT_EQ(document.textsOfBand("QRGroup2"), (QStringList{"Fournitures", "Salaires"}));
    EXPECT_EQ(document.textsOfBand("DetailBand1"),
              (QStringList{"Craie", "8 750 F cfa", "Papier", "1 750 F cfa", "Vacataires", "40 000 F cfa"}));
    EXPECT_EQ(document.textsOfBand("QRBand2"),
              (QStringList{"Total :", "10 500 F cfa", "Pourcentage :", "20,79%", "Total :", "40 000 F cfa",
                           "Pourcentage :", "79,21%"}));
    EXPECT_EQ(named(document, "QRExpr10"), "50 500 F cfa");
    EXPECT_EQ(named(document, "QRMemo1"), NumberToWordsFR(50500.0));
}

TEST_F(ExpenseReportsTest, GroupedByExpenseNumberHeadsEachExpenseWithItsDate)
{
    const ReportDocument document = print(7);
    EXPECT_EQ(document.textsOfBand("QRGroup2"),
              (QStringList{"D-1 -- 03/10/2011", "D-2 -- 05/10/2011", "D-3 -- 02/11/2011"}));
    EXPECT_EQ(document.textsOfBand("DetailBand1").mid(0, 4),
              (QStringList{"Craie", "2 500 F cfa", "Vacataires", "40 000 F cfa"}));
    EXPECT_EQ(document.textsOfBand("QRBand2").mid(0, 4),
              (QStringList{"Total :", "42 500 F cfa", "Pourcentage :", "84,16%"}));
    EXPECT_EQ(named(document, "QRMemo1"), "");
}

TEST_F(ExpenseReportsTest, SummariesByDateAndByMonthWithTheirShares)
{
    ReportDocument document = print(3);
    EXPECT_EQ(named(document, "QRLabelColonne1"), "Date");
    EXPECT_EQ(document.textsOfBand("DetailBand1"),
              (QStringList{"03/10/2011", "42 500 F cfa", "84,16%", "05/10/2011", "7 500 F cfa", "14,85%",
                           "02/11/2011", "500 F cfa", "00,99%"}));
    EXPECT_EQ(named(document, "QRExpr10"), "50 500 F cfa");

    document = print(6, QDate(2011, 9, 1), QDate(2011, 11, 30));
    EXPECT_EQ(named(document, "TitreQRLabel"), "Dépenses résumées par Mois, période du 01/09/2011 au 30/11/2011");
    EXPECT_EQ(document.textsOfBand("DetailBand1"),
              (QStringList{"9/2011", "999 F cfa", "01,94%", "10/2011", "50 000 F cfa", "97,09%", "11/2011",
                           "500 F cfa", "00,97%"}));
}

TEST_F(ExpenseReportsTest, AnEmptyPeriodPrintsNoLineAndAnInvertedOneIsRefused)
{
    ReportDocument document = print(5, QDate(2012, 3, 1), QDate(2012, 3, 31));
    ASSERT_FALSE(document.isEmpty());
    EXPECT_TRUE(document.textsOfBand("DetailBand1").isEmpty());
    EXPECT_EQ(named(document, "QRExpr10"), "0 F cfa");

    document = print(2, QDate(2011, 11, 30), QDate(2011, 10, 1));
    EXPECT_TRUE(document.isEmpty());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().kind, MessageKind::Warning);
    EXPECT_TRUE(lastMessage().startsWith("Période incorrecte")) << lastMessage().toStdString();
}

TEST_F(ExpenseReportsTest, TheGroupedReportIsWrittenAsPdf)
{
    Tidepense dialog(session);
    dialog.Prepare();
    EXPECT_EQ(dialog.RadioGroup1->ItemIndex(), 2);
    dialog.DateTimePicker1->setDate(QDate(2011, 10, 1));
    dialog.DateTimePicker2->setDate(QDate(2011, 11, 30));
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("depenses.pdf");
    SetPreviewHandler([&](ReportPrintable& report) { report.savePdf(path); });
    dialog.BitBtn1->click();
    EXPECT_GT(QFile(path).size(), 1000);
}

// The export wrote every amount and date as text over A1:T8000, so a sum over
// its amounts gave 0, and its title stopped on "période du ".
TEST_F(ExpenseReportsTest, TheExportNamesItsPeriodAndKeepsAmountsAndDatesASpreadsheetCanSum)
{
    QTemporaryDir folder;
    WorkbookFolderDialog::SetChooser([&](const QString&) { return folder.path(); });
    Tidepense dialog(session);
    dialog.Prepare();
    dialog.RadioGroup1->SetItemIndex(0);
    dialog.DateTimePicker1->setDate(QDate(2011, 10, 1));
    dialog.DateTimePicker2->setDate(QDate(2011, 11, 30));
    dialog.BitBtn3->click();
    WorkbookFolderDialog::SetChooser({});

    const WorkbookReader workbook = WorkbookReader::Open(QDir(folder.path()).filePath("Depenses_Charges_Dates.xlsx"));
    EXPECT_EQ(workbook.cell(0, 1, 1),
              QVariant("Dépenses régroupées par charge, puis par date période du 01/10/2011 au 30/11/2011"));
    EXPECT_EQ(workbook.usedRange(0).text(), "A1:E9");
    double sum = 0;
    for (int row = 5; row <= 9; ++row) {
        EXPECT_EQ(workbook.cell(0, row, 1).typeId(), QMetaType::QString) << row;
        EXPECT_EQ(workbook.cell(0, row, 3).typeId(), QMetaType::QDate) << row;
        EXPECT_EQ(workbook.cell(0, row, 5).typeId(), QMetaType::Double) << row;
        sum += workbook.cell(0, row, 5).toDouble();
    }
    EXPECT_DOUBLE_EQ(sum, 50500.0);
    EXPECT_EQ(workbook.cell(0, 5, 3), QVariant(QDate(2011, 10, 3)));
}

} // namespace
