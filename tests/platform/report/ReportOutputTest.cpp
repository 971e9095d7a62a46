// Putting prepared reports out: pictures, PDF files, printers, the preview,
// and two reports on one sheet.
#include "platform/report/Report.h"
#include "platform/report/ReportComposite.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/ReportTextLayout.h"
#include "platform/sql/AppError.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Builds a list with a title, one detail row per generated record and a page footer. Row i has the
// name "BANQUE i" and the amount i × 1000.5, so row 3 prints 3 001,50 F CFA. setPrintIfEmpty lets
// a list of zero rows still print its page.
std::unique_ptr<Report> listReport(int rows)
{
    auto report = std::make_unique<Report>();
    report->setCaption("Liste des banques");
    report->setPrintIfEmpty(true);
    report->addTitle(15).addLabel({0, 0, 190, 10}, "Liste des banques")
        .setFont(ReportFont("Arial", 14).bold()).setAlignment(Qt::AlignHCenter);
    QList<QVariantMap> data;
    for (int i = 1; i <= rows; ++i)
        data.append({{"nom", QStringLiteral("BANQUE %1").arg(i)}, {"montant", i * 1000.5}});
    ReportBand& detail = report->addDetail(6, ReportDataSource::FromRows(data));
    detail.addSystemData({0, 0, 15, 6}, ReportSystemData::DetailNumber).setFrame(ReportFrameAll);
    detail.addField({15, 0, 100, 6}, "nom").setFrame(ReportFrameAll);
    detail.addField({115, 0, 75, 6}, "montant", "#,##0.00 F CFA").setAlignment(Qt::AlignRight).setFrame(ReportFrameAll);
    report->addPageFooter(6).setFrame(ReportFrameTop)
        .addSystemData({0, 0, 190, 6}, ReportSystemData::PageNumber, "Page ").setAlignment(Qt::AlignRight);
    return report;
}

// A receipt on A5 landscape, as printed twice on one A4 sheet.
std::unique_ptr<Report> receipt(const QString& number)
{
    auto report = std::make_unique<Report>();
    report->page().paper = ReportPaper::A5;
    report->page().orientation = ReportOrientation::Landscape;
    ReportBand& title = report->addTitle(20);
    // Named so that tests can find each receipt's title among the printed items.
    title.addLabel({0, 0, 190, 8}, "RECU DE VERSEMENT N° " + number).setName("QRLabelTitre");
    title.addEllipse({160, 0, 30, 15});
    report->addDetail(10).addLabel({0, 0, 100, 10}, "Montant du versement :");
    return report;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that won't open gives an empty array, so the checks that follow fail instead of the
    // test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int pdfPageCount(const QByteArray& pdf)
{
    // Counts the page objects of a PDF: "/Type /Page" followed by any character except 's', so the
    // "/Type /Pages" node of the page tree is not counted.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

bool hasDarkPixel(const QImage& image, const QRect& area)
{
    // The bounds are inclusive, as QRect's right() and bottom() are the last pixels inside it. A
    // pixel whose grey level is under 128 counts as ink.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

TEST(ReportOutputTest, PdfFileIsAValidDocumentWithEveryPage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("liste.pdf");
    // With 80 rows of 6 mm under the title, the list needs two pages, as the assertion below
    // requires.
    auto report = listReport(80);
    const int pages = report->prepare().pageCount();
    ASSERT_EQ(pages, 2);
    report->savePdf(path);

    const QByteArray pdf = readFile(path);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_GT(pdf.size(), 2000);
    EXPECT_EQ(pdfPageCount(pdf), pages);

    // A folder that does not exist cannot take the file, and savePdf reports that as AppError.
    EXPECT_THROW(report->savePdf(folder.filePath("absent/liste.pdf")), AppError);
}

TEST(ReportOutputTest, RenderedPageShowsTextAndRulesWhereThePagesSayTheyAre)
{
    auto report = listReport(3);
    // The label is 8 mm wide and 60 mm tall, so rotated by 90° its text runs upright along the
    // tall side.
    report->addSummary(80).addLabel({140, 10, 8, 60}, "TOTAL GENERAL").setRotation(90).setName("Vertical");
    const ReportDocument document = report->prepare();
    const ReportPage& page = document.pages[0];
    const QImage image = ReportRenderer::RenderPage(page, 100);
    // A4 is 210 mm wide: 210 × 100 / 25.4 = 826.8, rounded to 827 dots at 100 dpi.
    EXPECT_EQ(image.width(), qRound(210 * 100 / 25.4));
    // Turns millimetres into dots at 100 dpi and shrinks the rectangle by one dot on each side, so
    // that the anti-aliased edges of neighbouring ink don't count.
    const auto dots = [](const QRectF& mm) {
        return QRectF(mm.x() * 100 / 25.4, mm.y() * 100 / 25.4, mm.width() * 100 / 25.4, mm.height() * 100 / 25.4)
            .toAlignedRect().adjusted(1, 1, -1, -1);
    };
    const ReportPrintedItem title = page.items[0];
    EXPECT_TRUE(hasDarkPixel(image, dots(title.rect)));
    EXPECT_FALSE(hasDarkPixel(image, dots(QRectF(20, 150, 120, 50))));  // below the rows
    const QRectF turned = page.item("Vertical")->rect;
    EXPECT_TRUE(hasDarkPixel(image, dots(turned)));             // the text turned upright
    // Ten millimetres to the right of the turned text there is no ink. That shows the text was
    // drawn upright inside its own narrow box rather than across.
    EXPECT_FALSE(hasDarkPixel(image, dots(turned.translated(10, 0))));
}

// A small text measured to fit its box was drawn wider on screen (the font
// rounded to whole pixels) and cut at the box's edge: drawn at any resolution
// it ends where the layout measured it, as on paper.
TEST(ReportOutputTest, SmallTextsKeepTheirMeasuredWidthAtEveryScreenResolution)
{
    ReportPage page;
    page.sizeMm = QSizeF(100, 20);
    ReportPrintedItem line;
    line.kind = ReportItemKind::Label;
    line.text = QStringLiteral("MINISTRY OF SECONDARY EDUCATION");
    line.style.font = ReportFont(QStringLiteral("Arial Narrow"), 6);
    line.style.padding = 0;
    line.rect = QRectF(5, 5, 90, 5);  // room to spare: nothing is cut
    page.items.append(line);
    // The right edge of the text, in millimetres, as the layout measures it.
    const double measuredRight = 5 + ReportTextLayout::WidthMm(line.text, line.style);
    for (const int dpi : {60, 72, 90, 96, 110, 125, 150, 175, 200}) {
        const QImage image = ReportRenderer::RenderPage(page, dpi);
        int inkRight = -1;
        // Columns are scanned from left to right, so inkRight ends at the rightmost column holding
        // a pixel darker than grey 160, or stays -1 on a blank image.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 160)
                    inkRight = x;
        // Converts the dot count back to millimetres. For example, at 96 dpi one millimetre is
        // 3.78 dots, so ink ending at column 377 reaches 378 / 3.78 = 100 mm. Up to 0.15 mm past
        // the measured edge is accepted.
        EXPECT_LE((inkRight + 1) / (dpi / 25.4), measuredRight + 0.15) << dpi << " dpi";
    }
}

// Whether some pixel of the area is near a colour (anti-aliased edges blend).
bool hasPixelNear(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A difference of up to 59 in each of red, green and blue still counts as the colour.
            if (qAbs(pixel.red() - colour.red()) < 60 && qAbs(pixel.green() - colour.green()) < 60
                && qAbs(pixel.blue() - colour.blue()) < 60)
                return true;
        }
    }
    return false;
}

// Bold Arial 20 inside a 1-unit frame, framed on all sides unless told otherwise.
ReportPrintedItem printedText(const QRectF& rect, const QString& text, ReportFrames frame = ReportFrameAll)
{
    ReportPrintedItem item;
    item.kind = ReportItemKind::Label;
    item.rect = rect;
    item.text = text;
    item.style.font = ReportFont("Arial", 20).bold();
    item.style.frame = frame;
    item.style.frameWidth = 1.0;
    return item;
}

TEST(ReportOutputTest, ItemsKeepTheirOwnColoursAndTheirOrderWhateverTheFramesAroundThem)
{
    // At 100 dots per inch a millimetre is about 4 dots.
    const auto dots = [](const QRectF& mm) {
        return QRectF(mm.x() * 100 / 25.4, mm.y() * 100 / 25.4, mm.width() * 100 / 25.4, mm.height() * 100 / 25.4)
            .toAlignedRect();
    };
    ReportPage page;
    page.sizeMm = QSizeF(210, 297);
    // Four 40 mm cells side by side, at 10, 50, 90 and 130 mm. The first two are framed and share
    // the edge at 50 mm.
    page.items.append(printedText({10, 10, 40, 15}, "NOIR"));
    ReportPrintedItem red = printedText({50, 10, 40, 15}, "ROUGE");
    red.style.color = Qt::red;
    page.items.append(red);
    page.items.append(printedText({90, 10, 40, 15}, "BLEU", ReportFrameNone));
    page.items.last().style.color = Qt::blue;
    ReportPrintedItem yellow = printedText({130, 10, 40, 15}, QString(), ReportFrameNone);
    yellow.style.background = Qt::yellow;
    page.items.append(yellow);
    // A white box laid over a text hides it; a text laid over the box shows.
    page.items.append(printedText({10, 40, 60, 15}, "CACHE", ReportFrameNone));
    ReportPrintedItem box;
    box.kind = ReportItemKind::Shape;
    box.rect = QRectF(5, 35, 150, 50);
    box.style.fill = Qt::white;
    box.style.color = Qt::green;
    page.items.append(box);
    page.items.append(printedText({80, 60, 60, 15}, "DESSUS", ReportFrameNone));

    const QImage image = ReportRenderer::RenderPage(page, 100);
    // Six dots (about 1.5 mm) are trimmed from each side, so that frames and neighbouring cells
    // stay out of the sampled area.
    EXPECT_TRUE(hasPixelNear(image, dots(page.items[1].rect).adjusted(6, 6, -6, -6), Qt::red));
    // The black text has no red in it: the red item's colour does not carry over to the item drawn
    // before it.
    EXPECT_FALSE(hasPixelNear(image, dots(page.items[0].rect).adjusted(6, 6, -6, -6), Qt::red));
    EXPECT_TRUE(hasDarkPixel(image, dots(page.items[0].rect).adjusted(6, 6, -6, -6)));
    EXPECT_TRUE(hasPixelNear(image, dots(page.items[2].rect).adjusted(6, 6, -6, -6), Qt::blue));
    // The edge the two framed cells share, and the outer edges, are drawn.
    for (const double x : {10.0, 50.0, 90.0})
        EXPECT_TRUE(hasDarkPixel(image, dots(QRectF(x - 0.3, 15, 0.6, 5)))) << x;
    // The yellow cell has no text and no frame, so only its background can put yellow there.
    EXPECT_TRUE(hasPixelNear(image, dots(yellow.rect).adjusted(4, 4, -4, -4), Qt::yellow));
    // No ink shows where CACHE lies under the white box.
    EXPECT_FALSE(hasDarkPixel(image, dots(page.items[4].rect).adjusted(2, 2, -2, -2)));
    EXPECT_TRUE(hasDarkPixel(image, dots(page.items[6].rect).adjusted(2, 2, -2, -2)));
    // The box's outline takes its colour: the strip sampled here lies on its left edge at 5 mm.
    EXPECT_TRUE(hasPixelNear(image, dots(QRectF(5, 50, 1, 10)), Qt::green));
}

TEST(ReportOutputTest, TwoA5ReceiptsShareOneA4SheetTopThenBottom)
{
    auto first = receipt("00001/12");
    // Two identical receipts are still printed as two, one on each half of the sheet.
    auto second = receipt("00001/12");
    auto third = receipt("00002/12");
    ReportComposite composite;
    composite.add(*first);
    composite.add(*second);
    ReportDocument sheets = composite.prepare();
    ASSERT_EQ(sheets.pageCount(), 1);
    EXPECT_EQ(sheets.pages[0].sizeMm, QSizeF(210, 297));
    const QList<ReportPrintedItem> titles = sheets.itemsNamed("QRLabelTitre");
    ASSERT_EQ(titles.size(), 2);
    // Both titles sit 10 mm from the top and left of their half. The second half starts 148 mm
    // down, the height of an A5 sheet laid landscape.
    EXPECT_DOUBLE_EQ(titles[0].rect.top(), 10.0);
    EXPECT_DOUBLE_EQ(titles[1].rect.top(), 148.0 + 10.0);
    EXPECT_DOUBLE_EQ(titles[1].rect.left(), 10.0);

    // A third receipt needs a second sheet: three A5 halves make two A4 sheets.
    composite.add(*third);
    sheets = composite.prepare();
    ASSERT_EQ(sheets.pageCount(), 2);
    EXPECT_EQ(sheets.pages[1].texts().first(), "RECU DE VERSEMENT N° 00002/12");

    QTemporaryDir folder;
    composite.savePdf(folder.filePath("recus.pdf"));
    EXPECT_EQ(pdfPageCount(readFile(folder.filePath("recus.pdf"))), 2);
}

TEST(ReportOutputTest, PreviewNavigatesZoomsAndSavesThePages)
{
    // 80 rows give the two pages checked just below.
    ReportPreview preview(listReport(80)->prepare());
    preview.resize(1000, 800);
    preview.show();
    EXPECT_EQ(preview.pageCount(), 2);
    EXPECT_EQ(preview.fit(), ReportPreview::Fit::Width);
    auto* label = preview.findChild<QLabel*>("LabelPage");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Page 1 / 2");
    preview.nextPage();
    // The second call, made on the last page, leaves it there instead of wrapping round or going
    // past the end.
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(label->text(), "Page 2 / 2");
    preview.firstPage();
    EXPECT_EQ(preview.currentPage(), 0);

    const int fittedWidth = preview.pageImage().width();
    const int viewWidth = preview.findChild<QScrollArea*>("PageScrollArea")->viewport()->width();
    EXPECT_LE(fittedWidth, viewWidth);
    // Fitting the width leaves the page no wider than the viewport, and less than 60 pixels
    // narrower than it.
    EXPECT_GT(fittedWidth, viewWidth - 60);
    preview.setZoom(0.5);
    EXPECT_EQ(preview.fit(), ReportPreview::Fit::None);
    // At half zoom A4 is 210 / 25.4 × 96 × 0.5 ≈ 397 pixels wide, taking 96 pixels per inch for a
    // full-size page.
    EXPECT_NEAR(preview.pageImage().width(), 210 / 25.4 * 96 * 0.5, 2);
    preview.fitToPage();
    // Fitting the whole page brings its height under the 800-pixel window.
    EXPECT_LT(preview.pageImage().height(), 800);

    QTemporaryDir folder;
    EXPECT_TRUE(preview.savePdfTo(folder.filePath("apercu.pdf")));
    EXPECT_EQ(pdfPageCount(readFile(folder.filePath("apercu.pdf"))), 2);
}

TEST(ReportOutputTest, ModalAndNonModalPreviewsOpenMaximisedOnTheFirstPage)
{
    auto report = listReport(5);
    // The QPointer becomes null once the window is deleted, which is how the test sees it freed.
    const QPointer<ReportPreview> window = report->showPreview();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->windowTitle(), "Liste des banques");
    window->close();
    // close() with WA_DeleteOnClose queues a deferred deletion; sending those events now carries
    // it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window); // nobody else holds it: it freed itself

    // Closed as a user does, or with the window it was opened from: freed
    // once, whichever comes first.
    const std::vector<std::pair<const char*, std::function<void(ReportPreview&, std::unique_ptr<QWidget>&)>>>
        endings{
            {"Escape", [](ReportPreview& shown, auto&) { QTest::keyClick(&shown, Qt::Key_Escape); }},
            {"Fermer",
             [](ReportPreview& shown, auto&) {
                 QTest::mouseClick(shown.findChild<QPushButton*>("ButtonClose"), Qt::LeftButton);
             }},
            {"opener closed first", [](ReportPreview&, auto& opener) { opener.reset(); }},
        };
    for (const auto& [how, end] : endings) {
        SCOPED_TRACE(how);
        // The opener is held by a unique_ptr, so the "opener closed first" case can destroy it
        // while the preview is shown.
        auto opener = std::make_unique<QWidget>();
        const QPointer<ReportPreview> shown = report->showPreview(opener.get());
        ASSERT_TRUE(shown);
        // Each ending must free the preview exactly once, whether the preview closes itself or
        // goes with its opener.
        end(*shown, opener);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(shown);
    }

    bool seen = false;
    // preview() runs its own event loop until the window closes, so this zero-delay timer fires
    // inside that loop. Pressing Escape there ends the loop; without it, preview() would not
    // return.
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        // Five rows fit on one page.
        seen = modal && modal->isMaximized() && modal->pageCount() == 1;
        if (modal)
            QTest::keyClick(modal, Qt::Key_Escape); // closed as a user does
    });
    report->preview();
    EXPECT_TRUE(seen);
}

TEST(ReportOutputTest, PrintingGoesToTheChosenPrinterAndRemembersIt)
{
    EXPECT_TRUE(ReportPrinting::CurrentPrinter().isEmpty());
    ReportPrinting::SetCurrentPrinter("Caisse-HP");
    EXPECT_EQ(ReportPrinting::CurrentPrinter(), "Caisse-HP");
    // Sets the remembered printer back to none, so that later tests start from an empty current
    // printer.
    ReportPrinting::SetCurrentPrinter({});

    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    // A printer with PdfFormat output writes the printed pages into the named file, which the test
    // then reads.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("imprime.pdf"));
    ReportRenderer::PrintDocument(receipt("00003/12")->prepare(), printer);
    const QByteArray pdf = readFile(folder.filePath("imprime.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    // The receipt's A5 landscape page switches the printer to landscape.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

// A printer that refuses the document is named; with none installed, the
// message says so rather than naming nobody.
TEST(ReportOutputTest, APrintThatCannotStartSaysWhichPrinterRefusedIt)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat); // no printer, and no file named either
    try {
        ReportRenderer::PrintDocument(receipt("00003/12")->prepare(), printer);
        // Only reached if PrintDocument returned without throwing.
        ADD_FAILURE() << "printed";
    } catch (const AppError& error) {
        // With no printer installed, the message says so instead of naming a printer.
        EXPECT_EQ(error.message(), "Impossible d'imprimer : aucune imprimante n'est installée sur ce poste.");
    }
}

} // namespace

namespace {

// The program runs from its resources folder: a PDF is proposed in the
// user's documents, under a name a file may hold.
TEST(ReportOutputTest, PdfIsProposedInTheUsersDocumentsUnderACleanName)
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the documents folder is unknown or missing, the home folder is expected instead.
    if (documents.isEmpty() || !QDir(documents).exists())
        documents = QDir::homePath();
    // '/', ':' and '*' each become '_', so "00001/12" becomes "00001_12" and ": A*B" becomes "_
    // A_B". Accented letters and blanks are kept.
    EXPECT_EQ(ReportPreview::SuggestedPdfPath("Reçu 00001/12: A*B"), QDir(documents).filePath("Reçu 00001_12_ A_B.pdf"));
    // An empty name falls back to "document.pdf".
    EXPECT_EQ(ReportPreview::SuggestedPdfPath(""), QDir(documents).filePath("document.pdf"));
}

} // namespace
