// Long documents: the preview shows the first page while the others are laid
// out, and a PDF or a print of many pages shows its progress and may be
// cancelled without leaving a file behind.
#include "platform/report/Report.h"
#include "platform/report/ReportCancelled.h"
#include "platform/report/ReportContext.h"
#include "platform/report/ReportOutputProgress.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/WorkProgress.h"
#include "support/ShownPreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One name a row, the page footer printing "page/count"; the hook runs as
// each row is laid out, with its number.
std::unique_ptr<Report> longList(int rows, std::function<void(int row)> onRow = {})
{
    auto report = std::make_unique<Report>();
    report->setCaption("Journal des versements");
    QList<QVariantMap> data;
    for (int i = 1; i <= rows; ++i)
        data.append({{"nom", QStringLiteral("ELEVE %1").arg(i)}});
    ReportBand& detail = report->addDetail(6, ReportDataSource::FromRows(data));
    detail.addField({0, 0, 100, 6}, "nom");
    if (onRow)
        detail.setBeforePrint([onRow](ReportContext& context) { onRow(context.detailNumber()); });
    report->addPageFooter(6)
        .addSystemData({150, 0, 40, 6}, ReportSystemData::PageNumberOfCount)
        .setName("PageFooterCount");
    return report;
}

QString footerShown(const ReportPreview& preview, int page)
{
    const ReportPrintedItem* item = preview.document().pages.at(page).item("PageFooterCount");
    return item ? item->text : QString();
}

struct ProgressSeen {
    QStringList labels;
    int steps = 0;
};

// Rows a page of longList holds.
int rowsPerPage()
{
    const ReportDocument document = longList(200)->prepare();
    return int(document.pages.first().bandsNamed("DetailBand1").size());
}

class ReportLongDocumentTest : public ::testing::Test {
protected:
    void TearDown() override { WorkProgress::SetObserver({}); }

    // What the observer saw, kept beside the test.
    std::shared_ptr<ProgressSeen> watch(const QString& cancelled = {})
    {
        auto seen = std::make_shared<ProgressSeen>();
        WorkProgress::SetObserver([seen, cancelled](const QString& label, int, int) {
            if (!seen->labels.contains(label))
                seen->labels.append(label);
            ++seen->steps;
            return label != cancelled;
        });
        return seen;
    }
};

TEST_F(ReportLongDocumentTest, ThePreviewShowsItsFirstPageWhileTheOthersAreLaidOut)
{
    const int perPage = rowsPerPage();
    ASSERT_GT(perPage, 10);
    const int pages = 10;
    const int lookedAt = perPage * 7 + 1;  // on page 8
    bool looked = false;
    auto report = longList(perPage * pages, [&](int row) {
        if (row != lookedAt || looked)
            return;
        // The window already shows page 1 while page 8 is laid out.
        looked = true;
        ReportPreview* preview = ShownPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isPreparing());
        EXPECT_FALSE(preview->pageImage().isNull());
        EXPECT_EQ(preview->currentPage(), 0);
        EXPECT_GE(preview->pageCount(), 1);
        EXPECT_LE(preview->pageCount(), 7);
        EXPECT_TRUE(preview->findChild<QLabel*>("LabelPage")->text().startsWith("Page 1 / "));
        EXPECT_TRUE(preview->findChild<QLabel*>("LabelPage")->text().contains("mise en page en cours"));
        // Nothing is printed or saved before the last page.
        EXPECT_FALSE(preview->findChild<QPushButton*>("ButtonPrint")->isEnabled());
        EXPECT_FALSE(preview->findChild<QPushButton*>("ButtonSavePdf")->isEnabled());
        // The user may already move among the pages laid out.
        preview->lastPage();
        EXPECT_EQ(preview->currentPage(), preview->pageCount() - 1);
        preview->firstPage();
    });
    const QPointer<ReportPreview> preview = report->showPreview();
    ASSERT_TRUE(looked);
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->isPreparing());
    EXPECT_EQ(preview->pageCount(), 10);
    EXPECT_EQ(preview->findChild<QLabel*>("LabelPage")->text(), "Page 1 / 10");
    EXPECT_EQ(footerShown(*preview, 0), "1/10");  // the count, known at last
    EXPECT_EQ(footerShown(*preview, 9), "10/10");
    EXPECT_TRUE(preview->findChild<QPushButton*>("ButtonPrint")->isEnabled());
    EXPECT_TRUE(preview->findChild<QPushButton*>("ButtonSavePdf")->isEnabled());
    EXPECT_EQ(preview->document().texts(), report->prepare().texts());
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(preview);
}

TEST_F(ReportLongDocumentTest, ClosingThePreviewBeforeTheLastPageStopsTheLayout)
{
    const int perPage = rowsPerPage();
    int lastRow = 0;
    auto report = longList(2000, [&](int row) {
        lastRow = row;
        if (row == 100) {
            ReportPreview* preview = ShownPreview();
            ASSERT_NE(preview, nullptr);
            EXPECT_TRUE(preview->isModal());
            QTest::keyClick(preview, Qt::Key_Escape);  // closed as a user does
        }
    });
    report->preview();  // returns, the modal window closed
    EXPECT_LT(lastRow, 100 + 2 * perPage) << "the layout went on after the window closed";
    EXPECT_EQ(ShownPreview(), nullptr);

    // Non-modal: the window frees itself once the layout has stopped.
    lastRow = 0;
    const QPointer<ReportPreview> window = [&] {
        auto closer = longList(2000, [&](int row) {
            lastRow = row;
            if (row == 100)
                ShownPreview()->close();
        });
        return closer->showPreview();
    }();
    EXPECT_LT(lastRow, 100 + 2 * perPage);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);

    // Its opener closed meanwhile: the window, which belongs to nobody else,
    // stops the layout and frees itself once it has stopped, never under it.
    lastRow = 0;
    auto opener = std::make_unique<QWidget>();
    const QPointer<ReportPreview> orphan = [&] {
        auto closer = longList(2000, [&](int row) {
            lastRow = row;
            if (row == 100)
                opener.reset();
        });
        return closer->showPreview(opener.get());
    }();
    EXPECT_LT(lastRow, 100 + 2 * perPage);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(orphan);
}

TEST_F(ReportLongDocumentTest, ALongPdfShowsItsProgressAndACancelLeavesNoFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("journal.pdf");

    // Short documents go out without a progress window.
    auto seen = watch();
    const int perPage = rowsPerPage();
    EXPECT_TRUE(longList(perPage * (ReportOutputProgress::LongDocumentPages - 2))->savePdf(path));
    EXPECT_EQ(seen->steps, 0);
    ASSERT_TRUE(QFile::remove(path));

    // A long one shows both stages and is written whole.
    auto report = longList(perPage * (ReportOutputProgress::LongDocumentPages + 5));
    seen = watch();
    EXPECT_TRUE(report->savePdf(path));
    EXPECT_EQ(seen->labels, QStringList({"Préparation des pages du document...", "Enregistrement du document PDF..."}));
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    ASSERT_TRUE(QFile::remove(path));

    // Cancelled at either stage: nothing in the folder, not even a part.
    for (const QString stage : {"Préparation des pages du document...", "Enregistrement du document PDF..."}) {
        SCOPED_TRACE(stage.toStdString());
        seen = watch(stage);
        EXPECT_FALSE(report->savePdf(path));
        EXPECT_TRUE(seen->labels.contains(stage));
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    // So does the preview's "Enregistrer en PDF", on its document already laid out.
    ReportPreview preview(report->prepare());
    seen = watch("Enregistrement du document PDF...");
    EXPECT_FALSE(preview.savePdfTo(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ReportLongDocumentTest, APrintIntoAFileStoppedHalfWayLeavesNoFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("impression.pdf");
    const ReportDocument document = longList(rowsPerPage() * (ReportOutputProgress::LongDocumentPages + 5))->prepare();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);

    EXPECT_THROW(ReportRenderer::PrintDocument(document, printer, [](int done, int) { return done < 3; }),
                 ReportCancelled);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

} // namespace
