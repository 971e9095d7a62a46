// What reports print, read through their prepared pages.
#include "platform/report/Report.h"
#include "platform/report/ReportContext.h"
#include "support/QtPrinters.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Rows are named "ELEVE 1" to "ELEVE count". Every third index is "M" and the rest "F", so 3 rows
// give F, F, M, which is the two girls counted in SummaryOnANewPageOrRightAfterTheRows.
QList<QVariantMap> numberedRows(int count)
{
    QList<QVariantMap> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{"nom", QStringLiteral("ELEVE %1").arg(i)}, {"sexe", i % 3 == 0 ? "M" : "F"}});
    return rows;
}

// The list of rows of a payment balance: sections, levels inside them, classes.
QList<QVariantMap> balanceRows()
{
    // The rows come ordered by section, then level, so each group break is a change between
    // consecutive rows: S1/6e holds 1000 and 2500.5, S1/5e holds 300, and S2/Form 1 holds 700 and
    // 0.
    auto row = [](QString section, QString level, QString classe, double amount) {
        return QVariantMap{{"code_section", section}, {"nom_niveau", level}, {"code_classe", classe},
                           {"total_verse", amount}};
    };
    return {row("S1", "6e", "6A", 1000), row("S1", "6e", "6B", 2500.5), row("S1", "5e", "5A", 300),
            row("S2", "Form 1", "F1A", 700), row("S2", "Form 1", "F1B", 0)};
}

// Gives the column index of every printing of the band on the page, in printing order. Two-column
// tests compare it to runs of 0s and 1s.
QList<int> columnsOf(const ReportPage& page, const QString& band)
{
    QList<int> columns;
    for (const ReportPrintedBand& printed : page.bandsNamed(band))
        columns.append(printed.column);
    return columns;
}

TEST(ReportLayoutTest, NestedGroupsPrintTheirHeadersFootersAndSums)
{
    Report report;
    report.setPrintDateTime(QDateTime(QDate(2012, 1, 9), QTime(8, 30)));
    ReportBand& section = report.addGroupHeader(6, "code_section");
    section.addExpression({0, 0, 100, 6}, [](const ReportContext& c) { return "Section " + c.text("code_section"); });
    // Height 0: the level header shows nothing, yet it still opens and closes its group and
    // appears in the printing order below.
    ReportBand& level = report.addGroupHeader(0, "nom_niveau");
    ReportBand& detail = report.addDetail(5, ReportDataSource::FromRows(balanceRows()));
    detail.addField({0, 0, 40, 5}, "code_classe");
    detail.addField({40, 0, 40, 5}, "total_verse", "#,0.00");
    // This footer is tied to the level group, so it sums and counts only that level's rows: 6e
    // gives 1000 + 2500.5 = 3 500,50 from 2 rows.
    ReportBand& levelFooter = report.addGroupFooter(level, 5);
    levelFooter.addExpression({0, 0, 40, 5}, [](const ReportContext& c) { return "Synthèse Niveau " + c.text("nom_niveau"); });
    levelFooter.addSum({40, 0, 40, 5}, "total_verse", "#,0.00");
    levelFooter.addCount({80, 0, 20, 5});
    ReportBand& sectionFooter = report.addGroupFooter(section, 5);
    sectionFooter.addSum({40, 0, 40, 5}, "total_verse", "#,0.00");
    ReportBand& summary = report.addSummary(5);
    summary.addSum({40, 0, 40, 5}, "total_verse", "#,0.00");
    // The predicate leaves out F1B, whose amount is 0, so the count is 4 while the sum of all five
    // rows is 4 500,50.
    summary.addCount({80, 0, 20, 5}, [](const ReportRecord& r) { return r.value("total_verse").toDouble() > 0; });

    for (int run = 0; run < 2; ++run) {  // a second preparation starts the totals again
        const ReportDocument document = report.prepare();
        ASSERT_EQ(document.pageCount(), 1);
        EXPECT_EQ(document.textsOfBand(section.name()), QStringList({"Section S1", "Section S2"}));
        EXPECT_EQ(document.textsOfBand(levelFooter.name()),
                  QStringList({"Synthèse Niveau 6e", "3 500,50", "2", "Synthèse Niveau 5e", "300,00", "1",
                               "Synthèse Niveau Form 1", "700,00", "2"}));
        EXPECT_EQ(document.textsOfBand(sectionFooter.name()), QStringList({"3 800,50", "700,00"}));
        EXPECT_EQ(document.textsOfBand(summary.name()), QStringList({"4 500,50", "4"}));
    }

    // Printing order: a level's footer closes before its section's footer.
    QStringList order;
    // Kept whole: a loop over a part of the temporary would read freed pages.
    const ReportDocument printed = report.prepare();
    for (const ReportPrintedBand& band : printed.pages[0].bands)
        order.append(band.name);
    // Band 6 is the 5A detail, which the second check skips. After it, the 5e level footer, the S1
    // section footer, then the S2 section and Form 1 level headers and the F1A detail follow.
    EXPECT_EQ(order.mid(0, 6), QStringList({section.name(), level.name(), detail.name(), detail.name(),
                                            levelFooter.name(), level.name()}));
    EXPECT_EQ(order.mid(7, 5), QStringList({levelFooter.name(), sectionFooter.name(), section.name(),
                                            level.name(), detail.name()}));
}

TEST(ReportLayoutTest, TwoColumnsFillColumnByColumnThenPageByPage)
{
    Report report;
    report.page().margins = QMarginsF(10, 10, 10, 10);
    // With 10 mm margins, each column is (210 - 20) / 2 = 95 mm wide, and the second column begins
    // at 10 + 95 = 105 mm.
    report.page().columns = 2;
    ReportBand& title = report.addTitle(20);
    title.addLabel({0, 0, 190, 10}, "Liste des élèves").setName("QRLabel1");
    ReportBand& header = report.addColumnHeader(5);
    header.addLabel({0, 0, 10, 5}, "N°");
    ReportBand& detail = report.addDetail(10, ReportDataSource::FromRows(numberedRows(60)));
    detail.addSystemData({0, 0, 10, 10}, ReportSystemData::DetailNumber);
    detail.addField({10, 0, 80, 10}, "nom");
    report.addPageFooter(7).addSystemData({0, 0, 50, 7}, ReportSystemData::PageNumber);

    const ReportDocument document = report.prepare();
    // Page 1: columns start under the title at 30 mm, rows under the column
    // header at 35 mm and stop above the footer at 280 mm: 24 rows a column.
    // Page 2 has no title: rows from 15 mm, 26 a column.
    ASSERT_EQ(document.pageCount(), 2);
    const ReportPage& first = document.pages[0];
    EXPECT_EQ(columnsOf(first, detail.name()), QList<int>(24, 0) + QList<int>(24, 1));
    // The column header prints once at the top of each column, not once a page.
    EXPECT_EQ(columnsOf(first, header.name()), QList<int>({0, 1}));
    EXPECT_EQ(first.textsOfBand(title.name()), QStringList({"Liste des élèves"}));
    const QStringList rows = first.textsOfBand(detail.name());
    EXPECT_EQ(rows[0], "1");
    // Each detail printing adds two texts, its number and its name, so text 48 is the number on
    // the 25th band.
    EXPECT_EQ(rows[24 * 2], "25");  // first row of the second column
    const ReportPrintedBand secondColumn = first.bandsNamed(detail.name())[24];
    EXPECT_DOUBLE_EQ(secondColumn.rect.left(), 105.0);
    EXPECT_DOUBLE_EQ(secondColumn.rect.top(), 35.0);
    EXPECT_DOUBLE_EQ(secondColumn.rect.width(), 95.0);

    const ReportPage& second = document.pages[1];
    EXPECT_TRUE(second.textsOfBand(title.name()).isEmpty());
    // 60 rows less the 48 on page 1 leave 12, all in column 0 of page 2, starting at row 49.
    EXPECT_EQ(columnsOf(second, detail.name()), QList<int>(12, 0));
    EXPECT_EQ(second.textsOfBand(detail.name()).first(), "49");
    EXPECT_DOUBLE_EQ(second.bandsNamed(detail.name())[0].rect.top(), 15.0);
}

TEST(ReportLayoutTest, CardsFromACallbackFillTheLeftColumnFirst)
{
    // Identity cards: 85 x 55 mm, two columns 20 mm apart, five rows a page.
    Report report;
    report.page().columns = 2;
    // Each card is (190 - 20) / 2 = 85 mm wide, so the second column starts at 10 + 85 + 20 = 115
    // mm.
    report.page().columnSpacing = 20;
    QStringList students;
    for (int i = 1; i <= 11; ++i)
        students.append(QStringLiteral("Eleve %1").arg(i));
    int next = 0;
    // Without this reset, the second preparation in the loop below would find the callback
    // exhausted and print no card.
    report.setBeforePrint([&] { next = 0; });
    ReportBand& card = report.addDetail(55, ReportDataSource::FromCallback([&]() {
        if (next >= students.size())
            return false;
        // The callback fills the named label before each card is laid out, so each card records
        // that student's name. It returns false once all 11 are used, which ends the data.
        report.findItem("QRLabelNom")->setText(students[next++]);
        return true;
    }));
    card.setFrame(ReportFrameAll);
    card.addLabel({43.1, 19.1, 40.2, 4.8}, "").setName("QRLabelNom");

    for (int run = 0; run < 2; ++run) {
        const ReportDocument document = report.prepare();
        ASSERT_EQ(document.pageCount(), 2);
        EXPECT_EQ(columnsOf(document.pages[0], card.name()), QList<int>({0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
        // Card 5 is the first of column 1. That it holds "Eleve 6" shows the left column takes
        // five cards before the right one starts.
        EXPECT_EQ(document.pages[0].textsOfBand(card.name())[5], "Eleve 6");
        EXPECT_EQ(document.pages[1].textsOfBand(card.name()), QStringList({"Eleve 11"}));
        EXPECT_DOUBLE_EQ(document.pages[0].bandsNamed(card.name())[5].rect.left(), 115.0);
    }
}

TEST(ReportLayoutTest, PageNumbersCountsAndHeaderFooterOptions)
{
    Report report;
    report.page().paper = ReportPaper::A5;
    report.addPageHeader(10).addLabel({0, 0, 50, 10}, "En-tête");
    ReportBand& detail = report.addDetail(50, ReportDataSource::FromRows(numberedRows(9)));
    detail.addField({0, 0, 50, 10}, "nom");
    ReportBand& footer = report.addPageFooter(10);
    footer.addSystemData({0, 0, 50, 10}, ReportSystemData::PageNumberOfCount, "Page ");
    footer.addSystemData({50, 0, 50, 10}, ReportSystemData::DateTime, "Imprimé le ");
    report.setPrintDateTime(QDateTime(QDate(2012, 1, 9), QTime(8, 5)));

    // A5: 210 mm high, 190 between margins, 20 for header and footer: 3 rows a page.
    ReportDocument document = report.prepare();
    ASSERT_EQ(document.pageCount(), 3);
    EXPECT_EQ(document.textsOfBand(footer.name()),
              QStringList({"Page 1/3", "Imprimé le 09/01/2012 08:05", "Page 2/3", "Imprimé le 09/01/2012 08:05",
                           "Page 3/3", "Imprimé le 09/01/2012 08:05"}));
    // The footer sits 10 mm above the 200 mm bottom margin line: 210 - 10 - 10 = 190.
    EXPECT_DOUBLE_EQ(document.pages[0].bandsNamed(footer.name())[0].rect.top(), 190.0);
    // PageHeaderBand1 is the name addPageHeader gave the header. It prints on each of the 3 pages.
    EXPECT_EQ(document.bandCount("PageHeaderBand1"), 3);

    report.setPageHeaderOnFirstPage(false);
    report.setPageFooterOnLastPage(false);
    document = report.prepare();
    EXPECT_EQ(document.pages[0].textsOfBand("PageHeaderBand1"), QStringList());
    EXPECT_EQ(document.pages[1].textsOfBand("PageHeaderBand1"), QStringList({"En-tête"}));
    EXPECT_TRUE(document.pages.last().textsOfBand(footer.name()).isEmpty());
    // The page count stays 3, because losing the first header still leaves only three 50 mm rows
    // on page 1, and the remaining footers keep showing "/3".
    EXPECT_EQ(document.pages[1].textsOfBand(footer.name()).first(), "Page 2/3");
}

TEST(ReportLayoutTest, GroupHeadersRepeatOnNewPagesAndPageFootersSumTheirPage)
{
    Report report;
    report.page().paper = ReportPaper::A5;
    QList<QVariantMap> rows;
    for (int i = 0; i < 12; ++i)
        rows.append({{"section", "S1"}, {"montant", 100}});
    // Every row shares section S1, so this header prints at the start and is only printed again by
    // the new-page option.
    ReportBand& group = report.addGroupHeader(10, "section").setReprintOnNewPage();
    group.addField({0, 0, 50, 10}, "section");
    report.addDetail(20, ReportDataSource::FromRows(rows)).addField({0, 0, 50, 20}, "montant");
    ReportBand& footer = report.addPageFooter(10);
    footer.addSum({0, 0, 50, 10}, "montant", "#,##0.00");

    // 190 mm between the margins less the footer: the header and 8 rows on page 1.
    const ReportDocument document = report.prepare();
    ASSERT_EQ(document.pageCount(), 2);
    EXPECT_EQ(document.pages[1].bands.first().name, group.name());
    EXPECT_EQ(document.bandCount(group.name()), 2);
    // Page 1 holds the header plus 8 rows of 20 mm (10 + 160 = 170 of the 180 mm). A ninth row
    // would need 190. Each page footer sums only its own page: 8 × 100 and then 4 × 100.
    EXPECT_EQ(document.textsOfBand(footer.name()), QStringList({"800,00", "400,00"}));
}

TEST(ReportLayoutTest, ASummarySpanningTheColumnsPrintsBelowTheLongestOne)
{
    Report report;
    report.page().columns = 2;
    report.addDetail(10, ReportDataSource::FromRows(numberedRows(30))).addField({0, 0, 50, 10}, "nom");
    ReportBand& summary = report.addSummary(5);
    summary.addLabel({0, 0, 50, 5}, "Fin");

    // 27 rows fill the first column (10 to 280 mm), 3 go to the second.
    ReportPrintedBand placed = report.prepare().pages[0].bandsNamed(summary.name())[0];
    // Without spanning, the summary follows the shorter second column: its 3 rows run from 10 to
    // 40 mm, and it takes that column's 95 mm width at 105 mm.
    EXPECT_EQ(placed.rect, QRectF(105, 40, 95, 5));

    summary.setSpansColumns();
    placed = report.prepare().pages[0].bandsNamed(summary.name())[0];
    // Spanning, it starts below the longer column at 280 mm and takes the full 190 mm width from
    // the left margin.
    EXPECT_EQ(placed.rect, QRectF(10, 280, 190, 5));
}

TEST(ReportLayoutTest, HooksForcePageBreaksToLimitRowsPerPage)
{
    // At most three rows a page: the counter restarts on each page and the
    // detail asks for a new page once it is spent.
    Report report;
    ReportBand& detail = report.addDetail(5, ReportDataSource::FromRows(numberedRows(7)));
    detail.addField({0, 0, 50, 5}, "nom");
    int linesLeft = 0;
    // Each new page restores the budget of three rows and clears the forced break. Without the
    // clearing, the first row of every page would force yet another page.
    report.setPageStart([&](ReportContext&) {
        linesLeft = 3;
        detail.setForceNewPage(false);
    });
    detail.setAfterPrint([&](ReportContext&) {
        // After the third row on a page, the counter reaches 0 and the next detail breaks the
        // page, so 7 rows split 3, 3 and 1 over 3 pages.
        if (--linesLeft < 1)
            detail.setForceNewPage(true);
    });
    const ReportDocument document = report.prepare();
    ASSERT_EQ(document.pageCount(), 3);
    EXPECT_EQ(document.pages[0].textsOfBand(detail.name()), QStringList({"ELEVE 1", "ELEVE 2", "ELEVE 3"}));
    EXPECT_EQ(document.pages[2].textsOfBand(detail.name()), QStringList({"ELEVE 7"}));
}

TEST(ReportLayoutTest, SummaryOnANewPageOrRightAfterTheRows)
{
    Report report;
    report.addTitle(10).addLabel({0, 0, 50, 10}, "Titre");
    report.addDetail(5, ReportDataSource::FromRows(numberedRows(3))).addField({0, 0, 50, 5}, "nom");
    ReportBand& summary = report.addSummary(21.2);
    summary.addExpression({0, 0, 100, 6}, [](const ReportContext& c) {
        return QStringLiteral("Effectif : %1  Soit %2 Fille(s)").arg(c.total("effectif").toInt()).arg(c.total("filles").toInt());
    });
    // The totals are declared after the expression that reads them. They are only read at print
    // time: 3 rows in all, 2 of them "F".
    report.addTotal("effectif", ReportAggregate::Count);
    report.addTotal("filles", ReportAggregate::Count, [](const ReportRecord& r) { return r.text("sexe") == "F"; });

    ReportDocument document = report.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.textsOfBand(summary.name()), QStringList({"Effectif : 3  Soit 2 Fille(s)"}));
    // The title ends at 10 + 10 = 20 mm and three 5 mm rows end at 35 mm, so the summary follows
    // the rows directly.
    EXPECT_DOUBLE_EQ(document.pages[0].bandsNamed(summary.name())[0].rect.top(), 35.0);

    summary.setForceNewPage(true);
    document = report.prepare();
    ASSERT_EQ(document.pageCount(), 2);
    EXPECT_TRUE(document.pages[0].textsOfBand(summary.name()).isEmpty());
    EXPECT_EQ(document.pages[1].textsOfBand(summary.name()), QStringList({"Effectif : 3  Soit 2 Fille(s)"}));
}

TEST(ReportLayoutTest, EmptyDataGivesNoPageUnlessPrintedEvenWhenEmpty)
{
    Report report;
    report.addTitle(10).addLabel({0, 0, 50, 10}, "Liste des banques");
    ReportBand& detail = report.addDetail(5, ReportDataSource::FromRows({}));
    detail.addField({0, 0, 50, 5}, "nom");
    ReportBand& summary = report.addSummary(5);
    summary.addCount({0, 0, 50, 5}).setName("Effectif");
    report.addPageFooter(5).addSystemData({0, 0, 50, 5}, ReportSystemData::PageNumber);

    // With no rows, the title, summary and page footer are not enough to produce a page.
    EXPECT_EQ(report.prepare().pageCount(), 0);

    report.setPrintIfEmpty(true);
    summary.setForceNewPage();  // the title alone does not start a page of its own
    const ReportDocument document = report.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    // Texts come in printing order: the title, the summary count of zero rows, then the page
    // number.
    EXPECT_EQ(document.texts(), QStringList({"Liste des banques", "0", "1"}));
    EXPECT_EQ(document.bandCount(detail.name()), 0);
}

TEST(ReportLayoutTest, HooksHideSkipAndMoveItems)
{
    Report report;
    report.page().columns = 2;
    ReportBand& detail = report.addDetail(5, ReportDataSource::FromRows(balanceRows()));
    detail.addField({0, 0, 20, 5}, "code_classe");
    detail.addField({20, 0, 30, 5}, "total_verse", "#,0.00").setName("Montant").setBeforePrint(
        [](ReportItem& item, ReportContext& c) { item.setVisible(c.value("total_verse").toDouble() != 0); });
    // Skipping the whole 5A band drops both of its texts, so 4 of the 5 rows print and only 3
    // amounts are shown.
    detail.setBeforePrint([](ReportContext& c) { c.setPrintBand(c.text("code_classe") != "5A"); });
    ReportBand& summary = report.addSummary(10);
    ReportItem& place = summary.addLabel({60, 0, 30, 5}, "Fait à Nordville").setName("QRLabelLocalisation");
    // The summary lands in column 0, so the label moves to 5 mm within a column that starts at the
    // 10 mm margin.
    summary.setBeforePrint([&](ReportContext& c) { place.setLeft(c.column() == 0 ? 5 : 60); });

    const ReportDocument document = report.prepare();
    EXPECT_EQ(document.textsOfBand(detail.name()),
              QStringList({"6A", "1 000,00", "6B", "2 500,50", "F1A", "700,00", "F1B"}));
    EXPECT_EQ(document.itemsNamed("Montant").size(), 3);
    EXPECT_DOUBLE_EQ(document.itemsNamed("QRLabelLocalisation")[0].rect.left(), 15.0);  // margin + 5
}

TEST(ReportLayoutTest, StretchingCellsGrowTheirBandTogether)
{
    Report report;
    const QString longText = QStringLiteral("Modification de la banque ").repeated(8);
    ReportBand& detail = report.addDetail(5, ReportDataSource::FromRows({{{"libelle", longText}, {"date", "01/02/2012"}}}));
    detail.setStretchCellsTogether();
    detail.addField({0, 0, 30, 5}, "date").setAutoStretch().setFrame(ReportFrameAll).setName("Date");
    detail.addField({30, 0, 40, 5}, "libelle").setAutoStretch().setFrame(ReportFrameAll).setName("Libelle");
    // A fixed label is not stretched, so it keeps its 5 mm while the band grows around it.
    detail.addLabel({70, 0, 10, 5}, "x").setName("Fixe");

    const ReportPage page = report.prepare().pages[0];
    const double height = page.bandsNamed(detail.name())[0].rect.height();
    // Eight repeats of the text wrap over many lines in a 40 mm cell. The date cell is given the
    // same height because the cells stretch together.
    EXPECT_GT(height, 15.0);
    EXPECT_DOUBLE_EQ(page.item("Libelle")->rect.height(), height);
    EXPECT_DOUBLE_EQ(page.item("Date")->rect.height(), height);
    EXPECT_DOUBLE_EQ(page.item("Fixe")->rect.height(), 5.0);
}

TEST(ReportLayoutTest, SubDetailChildBandsAndTheirOwnNumbering)
{
    Report report;
    ReportBand& master = report.addDetail(6, ReportDataSource::FromRows({{{"numero", "00001/12"}}, {{"numero", "00002/12"}}}));
    master.addField({0, 0, 40, 6}, "numero");
    // The child band prints right after each master row, before that row's sub-detail lines.
    master.addChild(4).addLabel({0, 0, 40, 4}, "Frais");
    const QMap<QString, QList<QVariantMap>> lines{
        {"00001/12", {{{"libelle", "Inscription"}, {"montant", 10000}}, {{"libelle", "Tranche 1"}, {"montant", 25000}}}},
        {"00002/12", {{{"libelle", "Tranche 2"}, {"montant", 30000}}}}};
    // Sub-detail rows are fetched per master record through its numero. A master with no entry in
    // the map gets an empty list.
    ReportBand& sub = report.addSubDetail(5, ReportDataSource::FromMasterRows(
        [&](const ReportRecord& receipt) { return lines.value(receipt.text("numero")); }));
    // The sub-detail numbering restarts for each master row: 1, 2 for the first receipt, then 1
    // for the second.
    sub.addSystemData({0, 0, 10, 5}, ReportSystemData::DetailNumber);
    sub.addField({10, 0, 40, 5}, "libelle");
    sub.addExpression({50, 0, 40, 5}, [](const ReportContext& c) { return c.masterRecord().text("numero"); });
    ReportBand& summary = report.addSummary(5);
    // The sum draws on the sub-detail rows: 10000 + 25000 + 30000 = 65 000 with the "#,##0"
    // format.
    summary.totalOf(summary.addSum({0, 0, 40, 5}, "montant", "#,##0"))->setSource(sub);

    const ReportDocument document = report.prepare();
    QStringList order;
    for (const ReportPrintedBand& band : document.pages[0].bands)
        order.append(band.name);
    EXPECT_EQ(order, QStringList({"DetailBand1", "DetailBand1Child1", "SubDetailBand1", "SubDetailBand1",
                                  "DetailBand1", "DetailBand1Child1", "SubDetailBand1", "SummaryBand1"}));
    EXPECT_EQ(document.textsOfBand(sub.name()),
              QStringList({"1", "Inscription", "00001/12", "2", "Tranche 1", "00001/12", "1", "Tranche 2", "00002/12"}));
    EXPECT_EQ(document.textsOfBand(summary.name()), QStringList({"65 000"}));
}

TEST(ReportLayoutTest, NamedItemsAreFoundWithoutRegardToCase)
{
    Report report;
    report.addTitle(10).addLabel({0, 0, 50, 5}, "").setName("QRLabelTitre1FR");
    ReportBand& summary = report.addSummary(5);
    summary.addSum({0, 0, 50, 5}, "montant").setName("QRExprTotal");
    // Lookup ignores case. An unknown name gives nullptr rather than failing.
    ASSERT_NE(report.findItem("qrlabeltitre1fr"), nullptr);
    report.findItem("QRLABELTITRE1FR")->setText("REPUBLIQUE DU CAMEROUN");
    EXPECT_EQ(report.findItem("LogoQRImage"), nullptr);
    EXPECT_EQ(report.findBand("titleband1"), report.title());
    // The total found by the sum item's name is the very object that totalOf returns for that
    // item.
    EXPECT_EQ(report.findTotal("QRExprTotal"), summary.totalOf(*summary.findItem("QRExprTotal")));
    // Text set through findItem before prepare is what the title prints.
    EXPECT_EQ(report.prepare().texts().first(), "REPUBLIQUE DU CAMEROUN");
}


// A group's heading printed at the foot of a page, its first row on the next:
// it now moves on with that row, and a group printed again at the top of the
// next page names it there.
TEST(ReportLayoutTest, AGroupHeadingNeverStaysAloneAtThePagesFoot)
{
    // There are 12 groups of a 9 mm heading and five 7 mm rows, 44 mm each. Four groups fill 176
    // of the 190 mm on A5. A fifth heading would end at 185 mm, but its first row would need 192,
    // so the heading moves to the next page with that row.
    QList<QVariantMap> rows;
    for (int group = 1; group <= 12; ++group)
        for (int line = 1; line <= 5; ++line)
            rows.append({{"groupe", group}, {"ligne", line}});
    Report report;
    report.page().paper = ReportPaper::A5;
    report.addGroupHeader(9, "groupe").setName("Entete").setReprintOnNewPage()
        .addField({0, 0, 100, 9}, "groupe").setName("Groupe");
    report.addDetail(7, ReportDataSource::FromRows(rows)).setName("Ligne").addField({0, 0, 100, 7}, "ligne");
    const ReportDocument document = report.prepare();

    ASSERT_GE(document.pageCount(), 3);
    for (const ReportPage& page : document.pages) {
        ASSERT_FALSE(page.bands.isEmpty());
        EXPECT_EQ(page.bands.last().name, "Ligne");   // never a heading last
        // Each page opens with a heading, either a group's own first heading or the one printed
        // again on the new page.
        EXPECT_EQ(page.bands.first().name, "Entete");  // every page names its group
    }
    EXPECT_EQ(document.bandCount("Ligne"), 60);
}

} // namespace
