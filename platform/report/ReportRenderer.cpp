/*
 * Draws prepared pages for every kind of output, and all of them go through PaintPage. paintPages
 * draws onto a device that is already begun: before each page after the first it switches the
 * device to that page's own layout, and after each page it tells the progress, raising
 * ReportCancelled when the progress returns false. WritePdf and PrintDocument set the first page's
 * layout before the painter begins and hold a FreedMemoryKept while they run. They write files
 * through StagedFiles::SaveBy into the name it passes in. RenderPage draws a single page into an
 * image.
 */
#include "platform/report/ReportRenderer.h"
#include "platform/files/StagedFiles.h"
#include "platform/report/FreedMemoryKept.h"
#include "platform/report/ReportCancelled.h"
#include "platform/report/ReportPagePainter.h"
#include "platform/report/ReportUnits.h"
#include "platform/sql/AppError.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopeGuard>

#include <cmath>

namespace {

// Every page on a device already begun, each page in its own size and orientation.
void paintPages(QPainter& painter, QPagedPaintDevice& device, const ReportDocument& document,
                const ReportRenderer::Progress& progress)
{
    for (int i = 0; i < document.pageCount(); ++i) {
        // The first page's layout is set by the caller before begin. Each later page gets its own
        // layout before newPage so that the new page takes that size and orientation.
        if (i > 0) {
            device.setPageLayout(ReportRenderer::PageLayoutOf(document.pages[i]));
            device.newPage();
        }
        ReportRenderer::PaintPage(painter, document.pages[i]);
        // The count passed is the number of pages done: after the third page it is (3, total). A
        // progress that is not set never cancels.
        if (progress && !progress(i + 1, document.pageCount()))
            throw ReportCancelled();
    }
}

} // namespace

void ReportRenderer::PaintPage(QPainter& painter, const ReportPage& page)
{
    ReportPagePainter(painter).paint(page);
}

QImage ReportRenderer::RenderPage(const ReportPage& page, int dotsPerInch)
{
    // The page size in millimetres is turned into a whole number of pixels at the requested
    // resolution, rounded to the nearest pixel.
    const QSize size(int(std::lround(ReportUnits::DotsFromMm(page.sizeMm.width(), dotsPerInch))),
                     int(std::lround(ReportUnits::DotsFromMm(page.sizeMm.height(), dotsPerInch))));
    QImage image(size, QImage::Format_RGB32);
    // A resolution of 96 dpi gives 96 / 0.0254 ≈ 3779.5, stored as 3780. The image then reports
    // its resolution to the painter, so fonts sized in points scale with it.
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A newly created RGB32 image holds undefined pixels, so it is made white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page);
    return image;
}

QPageLayout ReportRenderer::PageLayoutOf(const ReportPage& page)
{
    const QSizeF size = page.sizeMm;
    // QPageSize takes the paper upright, so a wider page is swapped and marked Landscape. For
    // example, 297×210 becomes 210×297 paper in Landscape. A square page stays Portrait.
    const bool landscape = size.width() > size.height();
    const QPageSize paper(landscape ? size.transposed() : size, QPageSize::Millimeter);
    // With zero margins, the page's millimetre coordinates start at the paper's corner.
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

void ReportRenderer::WritePdf(const ReportDocument& document, const QString& path, const Progress& progress)
{
    const FreedMemoryKept kept;
    StagedFiles::SaveBy(path, [&](const QString& name) {
        QPdfWriter writer(name);
        // The PDF writer is set to 1200 dots per inch, and the pages are painted at that scale.
        writer.setResolution(1200);
        writer.setTitle(document.caption);
        writer.setCreator(QCoreApplication::applicationName());
        // This must come before begin: paintPages changes the layout only for pages after the
        // first.
        if (!document.isEmpty())
            writer.setPageLayout(PageLayoutOf(document.pages.first()));
        QPainter painter;
        // Errors name the path the caller gave, not the staged name the file is written under.
        if (!painter.begin(&writer))
            throw AppError(QStringLiteral("Impossible d'écrire le fichier PDF %1.").arg(path));
        paintPages(painter, writer, document, progress);
        if (!painter.end())
            throw AppError(QStringLiteral("Impossible d'écrire le fichier PDF %1.").arg(path));
    });
}

void ReportRenderer::PrintDocument(const ReportDocument& document, QPrinter& printer, const Progress& progress)
{
    // An empty document prints nothing and raises no error.
    if (document.isEmpty())
        return;
    const FreedMemoryKept kept;
    // With full page on, painting starts at the paper's corner rather than at the printable area,
    // matching the zero-margin layouts.
    printer.setFullPage(true);
    printer.setDocName(document.caption);
    printer.setPageLayout(PageLayoutOf(document.pages.first()));
    const auto print = [&] {
        QPainter painter;
        if (!painter.begin(&printer))
            throw AppError(printer.printerName().isEmpty()
                               ? QStringLiteral("Impossible d'imprimer : aucune imprimante n'est installée sur ce poste.")
                               : QStringLiteral("Impossible d'imprimer sur %1.").arg(printer.printerName()));
        try {
            paintPages(painter, printer, document, progress);
        } catch (const ReportCancelled&) {
            printer.abort();   // the pages already sent are not printed
            // After abort, the painter is still ended before the cancellation is raised again.
            painter.end();
            throw;
        }
        painter.end();
    };
    // Printed into a file (the print dialog offers it), the pages are a file
    // written like every other one.
    const QString file = printer.outputFileName();
    // A real printer, or a PDF output with no file name, is printed to directly.
    if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
        print();
        return;
    }
    // Whether the print succeeds or throws, the printer gets back the file name the user chose in
    // place of the staged one.
    const auto restore = qScopeGuard([&] { printer.setOutputFileName(file); });
    StagedFiles::SaveBy(file, [&](const QString& name) {
        // The printer writes into the staged name for the length of this print.
        printer.setOutputFileName(name);
        print();
    });
}
