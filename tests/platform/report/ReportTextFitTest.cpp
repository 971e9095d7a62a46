// Every printed text keeps to its box: smaller, then wrapped, then cut.
#include "platform/report/Report.h"
#include "platform/report/ReportTextFit.h"
#include "platform/report/ReportTextMeasure.h"
#include "support/PrintedTextFit.h"

#include <QSet>

#include <gtest/gtest.h>

#include <utility>

namespace {

const QString longName = QStringLiteral("NGUEMA-ABESSOLO-MBARGA-ONDOUA-ESSOMBA-ATANGANA-NKOULOU-EBOGO-MVONDO-OWONA");

struct FitCase {
    const char* name;
    QString text;
    QRectF box;
    double ownSize;
    // What a reader finds: the whole text or its beginning cut with "…",
    // on one line or more, and the size it is set in.
    bool whole;
    bool wrapped;
    double smallest;   // the size is at least this
    double largest;    // and at most this
    bool broken = false;   // a word broken inside it
};

// Words without a blank or hyphen to break at, wider than a list's columns
// even at the floor.
const QString phone = QStringLiteral("+237699001122");
const QString surname41 = QStringLiteral("MBARGANGUEMAABESSOLOONDOUAESSOMBAATANGANA");

TEST(ReportTextFitTest, TextsShrinkToTheFloorThenWrapThenAreCutOnlyPastBoth)
{
    const FitCase cases[] = {
        {"short", "MBARGA", {0, 0, 40, 5}, 9, true, false, 9, 9},
        {"a little long: smaller on one line", "MBARGA NGUEMA ONDOUA", {0, 0, 40, 5}, 9, true, false, 6, 8.5},
        // Hyphens are where a name without blanks breaks.
        {"hyphenated, box of three lines", longName, {0, 0, 60, 9}, 9, true, true, 6, 8.5},
        {"too long for any size", longName + longName, {0, 0, 40, 4}, 9, false, false, 6, 6},
        {"too long, box of two lines", longName.repeated(3), {0, 0, 40, 6}, 9, false, true, 6, 6, true},
        {"already under the floor", QString(longName).left(40), {0, 0, 20, 3}, 5, false, false, 5, 5},
        // Smaller to the floor first, then broken inside the word, whole.
        {"one word wider than the box", surname41, {0, 0, 48, 9}, 7, true, true, 6, 7, true},
        {"a word and words after it", surname41 + QStringLiteral(" Jean Pierre"), {0, 0, 48, 9}, 7, true, true, 6, 7, true},
        {"a phone in a box of two lines", phone, {0, 0, 14, 6}, 7, true, true, 6, 7, true},
        {"a phone in a box of one line", phone, {0, 0, 14, 3}, 7, false, false, 6, 6},
    };
    Report report;
    ReportBand& band = report.addTitle(20);
    for (const FitCase& fit : cases)
        band.addLabel(fit.box, fit.text).setName(fit.name).setFont(ReportFont("Arial", fit.ownSize).bold());
    const ReportPage page = report.prepare().pages.value(0);

    EXPECT_EQ(TextsOutOfTheirBoxes(page), QStringList());
    for (const FitCase& fit : cases) {
        SCOPED_TRACE(fit.name);
        const ReportPrintedItem* item = page.item(fit.name);
        ASSERT_NE(item, nullptr);
        if (fit.whole) {
            EXPECT_EQ(item->text, fit.text);
        } else {
            ASSERT_TRUE(item->text.endsWith(QChar(0x2026))) << item->text.toStdString();
            EXPECT_TRUE(fit.text.startsWith(item->text.chopped(1))) << item->text.toStdString();
            EXPECT_GT(item->text.size(), 5);
        }
        EXPECT_EQ(item->style.wordWrap, fit.wrapped);
        EXPECT_EQ(item->style.breakWords, fit.broken);
        EXPECT_GE(item->style.font.pointSize(), fit.smallest);
        EXPECT_LE(item->style.font.pointSize(), fit.largest);
    }
}

// A stretching cell grows with its text by whole lines up to its limit; past
// it the text is fitted to that height, and the other cells of the row follow.
TEST(ReportTextFitTest, AStretchingCellStopsAtItsLimitOfLines)
{
    const QString label = QStringLiteral("Suppression des élèves : ") + QStringLiteral("12K0XX, ").repeated(60);
    Report report;
    report.setFont(ReportFont("Arial", 8));
    ReportBand& detail = report.addDetail(5, ReportDataSource::FromRows(
        {{{"libelle", "Ajout"}}, {{"libelle", "Ajout de l'élève 12K001 en sixième"}},
         {{"libelle", label}}}));
    detail.setStretchCellsTogether();
    detail.addField({0, 0, 40, 5}, "libelle").setName("Libelle").setAutoStretch().setMaxLines(2);
    detail.addLabel({40, 0, 10, 5}, "x").setName("Fixe").setAutoStretch();

    const ReportPage page = report.prepare().pages.value(0);
    const QList<ReportPrintedBand> rows = page.bandsNamed(detail.name());
    ASSERT_EQ(rows.size(), 3);
    const double oneLine = rows[0].rect.height();
    EXPECT_DOUBLE_EQ(oneLine, 5.0);
    EXPECT_GT(rows[1].rect.height(), oneLine);
    EXPECT_LT(rows[1].rect.height(), 2 * oneLine);
    EXPECT_DOUBLE_EQ(rows[2].rect.height(), rows[1].rect.height());
    const QList<ReportPrintedItem> labels = page.itemsNamed("Libelle");
    EXPECT_EQ(labels[1].text, "Ajout de l'élève 12K001 en sixième");
    EXPECT_TRUE(labels[2].text.endsWith(QChar(0x2026)));
    EXPECT_GE(labels[2].style.font.pointSize(), ReportTextFit::ReadableFloor);
    EXPECT_DOUBLE_EQ(page.itemsNamed("Fixe")[2].rect.height(), rows[2].rect.height());
    EXPECT_EQ(TextsOutOfTheirBoxes(page), QStringList());
}

// A row of stretching cells where a word is wider than its column even at
// the floor (a phone without blanks, a surname of 41 letters) grew its boxes
// to the whole page: the row printed empty and its texts ran over the rows
// below and the footer. The word is now broken inside it, and the row takes
// the lines its texts need.
TEST(ReportTextFitTest, AWordWiderThanItsStretchingCellIsBrokenAndTheRowKeepsToItsLines)
{
    QList<QVariantMap> rows;
    for (int i = 1; i <= 60; ++i)
        rows.append({{"mat", QStringLiteral("11A%1").arg(i, 3, 10, QLatin1Char('0'))},
                     {"nom", i % 2 ? surname41 : QStringLiteral("ONDOUA")},
                     {"tel", i % 3 ? phone : QStringLiteral("699")}});
    Report report;
    report.setFont(ReportFont("Arial", 7));
    ReportBand& detail = report.addDetail(5, ReportDataSource::FromRows(rows)).setName("Lignes");
    detail.setStretchCellsTogether();
    double left = 0;
    for (const auto& [field, width] : {std::pair{"mat", 18.0}, {"nom", 48.0}, {"tel", 16.0}}) {
        detail.addField({left, 0, width, 5}, field).setName(field).setFrame(ReportFrameAll).setWordWrap().setAutoStretch();
        left += width;
    }
    report.addPageFooter(6).setName("Pied").addSystemData({0, 0, 190, 6}, ReportSystemData::PageNumber);
    const ReportDocument document = report.prepare();

    EXPECT_EQ(document.bandCount("Lignes"), 60);
    QStringList mats;
    for (const ReportPage& page : document.pages) {
        EXPECT_EQ(TextsOutOfTheirBoxes(page), QStringList());
        const double footerTop = page.bandsNamed("Pied").value(0).rect.top();
        for (const ReportPrintedItem& item : page.items) {
            if (!item.isText() || item.band != "Lignes")
                continue;
            const QRectF row = page.bands[item.bandIndex].rect;
            EXPECT_LE(row.height(), 3 * 5.0) << item.text.toStdString();
            EXPECT_LE(row.bottom(), footerTop + 1e-6);
            EXPECT_TRUE(row.contains(item.rect.adjusted(1e-6, 1e-6, -1e-6, -1e-6))) << item.text.toStdString();
            EXPECT_FALSE(item.text.endsWith(QChar(0x2026))) << item.text.toStdString();
            EXPECT_GE(item.style.font.pointSize(), ReportTextFit::ReadableFloor);
            if (item.name == "mat")
                mats.append(item.text);
        }
    }
    EXPECT_EQ(mats.size(), 60);
    EXPECT_EQ(QSet<QString>(mats.cbegin(), mats.cend()).size(), 60);
}

// The fit gives the most a box holds, whatever the text's length: the largest
// size at which it fits (half a point larger does not), the longest beginning
// that fits with its ellipsis (one more character does not).
TEST(ReportTextFitTest, AFittedTextIsTheLargestAndLongestThatHolds)
{
    const QString words = QStringLiteral("Versement des frais de scolarité du premier trimestre, ");
    ReportTextMeasure measure;
    const ReportTextFit fit(measure);
    const ReportFont own("Arial", 10);
    for (const QRectF box : {QRectF(0, 0, 30, 5), QRectF(0, 0, 45, 9), QRectF(0, 0, 70, 14)}) {
        for (int length = 10; length <= 400; length += 13) {
            ReportPrintedItem item;
            item.kind = ReportItemKind::Label;
            item.rect = box;
            item.text = (words.repeated(8) + longName).left(length);
            item.style.font = own;
            const QString text = item.text;
            SCOPED_TRACE(QStringLiteral("%1 in %2 mm").arg(length).arg(box.width()).toStdString());
            fit.apply(item, ReportTextFit::ReadableFloor);

            ReportItemStyle larger = item.style;
            larger.font = item.style.font.sized(item.style.font.pointSize() + 0.5);
            if (item.text == text) {
                EXPECT_TRUE(fit.fits(text, item.style, box));
                if (item.style.font.pointSize() < own.pointSize() && !item.style.wordWrap) {
                    EXPECT_FALSE(fit.fits(text, larger, box));
                }
                ReportItemStyle oneLineAtTheFloor = item.style;
                oneLineAtTheFloor.wordWrap = false;
                oneLineAtTheFloor.font = own.sized(ReportTextFit::ReadableFloor);
                if (item.style.wordWrap) {
                    EXPECT_FALSE(fit.fits(text, oneLineAtTheFloor, box));
                }
                continue;
            }
            EXPECT_DOUBLE_EQ(item.style.font.pointSize(), ReportTextFit::ReadableFloor);
            EXPECT_FALSE(fit.fits(text, item.style, box));
            qsizetype kept = text.size();
            while (kept > 0 && text.left(kept).trimmed() + QChar(0x2026) != item.text)
                --kept;
            ASSERT_GT(kept, 0) << item.text.toStdString();
            EXPECT_TRUE(fit.fits(item.text, item.style, box));
            EXPECT_FALSE(fit.fits(text.left(kept + 1).trimmed() + QChar(0x2026), item.style, box));
        }
    }
}


// A title built from a list of names grew at its own size down the page, over
// the footer and off the sheet, and pushed the first row off the page too:
// its rows were read but one was not printed where a reader sees it. A
// stretching text now grows no further than the page leaves it (keeping
// room for the first row) and is set smaller past that.
TEST(ReportTextFitTest, AStretchingTitleKeepsToThePageAndLeavesRoomForTheRows)
{
    const QString names = QStringLiteral("Frais de scolarité du premier trimestre-") .repeated(180);
    QList<QVariantMap> rows;
    for (int i = 1; i <= 80; ++i)
        rows.append({{"nom", QStringLiteral("ELEVE %1").arg(i)}});
    Report report;
    report.setFont(ReportFont("Arial", 8));
    report.addTitle(10).addLabel({0, 0, 190, 10}, names).setName("Titre").setFont(ReportFont("Arial", 14).bold())
        .setWordWrap().setAutoStretch();
    report.addColumnHeader(6).addLabel({0, 0, 190, 6}, "Nom");
    report.addDetail(5, ReportDataSource::FromRows(rows)).setName("Lignes").addField({0, 0, 190, 5}, "nom");
    report.addPageFooter(6).addSystemData({0, 0, 190, 6}, ReportSystemData::PageNumber);
    const ReportDocument document = report.prepare();

    ASSERT_GE(document.pageCount(), 2);
    const ReportPage& first = document.pages[0];
    const ReportPrintedItem* title = first.item("Titre");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, names);
    EXPECT_LT(title->style.font.pointSize(), 14);
    EXPECT_GE(title->style.font.pointSize(), ReportTextFit::ReadableFloor);
    EXPECT_EQ(TextsOutOfTheirBoxes(first), QStringList());
    const QList<ReportPrintedBand> firstRows = first.bandsNamed("Lignes");
    ASSERT_FALSE(firstRows.isEmpty());
    EXPECT_LE(firstRows.last().rect.bottom(), first.bandsNamed(report.pageFooter()->name()).value(0).rect.top() + 1e-6);
    EXPECT_EQ(document.detailRecords, 80);
    EXPECT_EQ(document.bandCount("Lignes"), 80);
}

} // namespace
