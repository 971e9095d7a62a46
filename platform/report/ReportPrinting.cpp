/*
 * Holds the workstation's current printer as a name kept for the program's lifetime, empty until
 * one is set. Print sends to the name the caller gives, or else to that current printer.
 * PrintWithDialog preselects the current printer and the first page's paper, remembers a real
 * printer the user chooses and keeps only the page range picked. Both print through
 * printShowingProgress, which wraps ReportRenderer::PrintDocument in a progress display and turns
 * a cancellation into false. SavePdf does the same around WritePdf, and any AppError passes
 * through to the caller.
 */
#include "platform/report/ReportPrinting.h"
#include "platform/report/ReportCancelled.h"
#include "platform/report/ReportOutputProgress.h"
#include "platform/report/ReportRenderer.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

QString& currentPrinter()
{
    // A function-local static is created on first use, so it needs no set-up order. An empty name
    // stands for the system's default printer.
    static QString name;
    return name;
}

void useCurrentPrinter(QPrinter& printer)
{
    // With no name set, QPrinter stays on its default printer.
    if (!currentPrinter().isEmpty())
        printer.setPrinterName(currentPrinter());
}

// False when the user cancelled the printing.
bool printShowingProgress(const ReportDocument& document, QPrinter& printer, QWidget* parent)
{
    ReportOutputProgress progress(parent);
    try {
        ReportRenderer::PrintDocument(document, printer,
                                      progress.output(QStringLiteral("Impression du document..."),
                                                      document.pageCount()));
        return true;
    } catch (const ReportCancelled&) {
        return false;
    }
}

} // namespace

QString ReportPrinting::CurrentPrinter()
{
    return currentPrinter();
}

void ReportPrinting::SetCurrentPrinter(const QString& printerName)
{
    currentPrinter() = printerName;
}

bool ReportPrinting::Print(const ReportDocument& document, const QString& printerName)
{
    // An empty document counts as printed and never touches a printer.
    if (document.isEmpty())
        return true;
    QPrinter printer(QPrinter::HighResolution);
    if (printerName.isEmpty())
        useCurrentPrinter(printer);
    else
        printer.setPrinterName(printerName);
    return printShowingProgress(document, printer, nullptr);
}

bool ReportPrinting::PrintWithDialog(const ReportDocument& document, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    useCurrentPrinter(printer);
    // Without pages the dialog keeps the printer's own page layout.
    if (!document.isEmpty())
        printer.setPageLayout(ReportRenderer::PageLayoutOf(document.pages.first()));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    // A range is offered only when there is more than one page to choose from.
    if (document.pageCount() > 1)
        dialog.setMinMax(1, document.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only a real printer becomes the current one. Printing to a PDF file leaves the current
    // printer unchanged.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        SetCurrentPrinter(printer.printerName());
    ReportDocument chosen = document;
    // fromPage is counted from 1, and 0 means no range was given. For example, pages 2 to 4 give
    // mid(1, 3), which is the pages at indexes 1, 2 and 3.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        chosen.pages = document.pages.mid(printer.fromPage() - 1,
                                          printer.toPage() - printer.fromPage() + 1);
    }
    // The copy holds only the chosen pages, so the progress counts those pages alone.
    return printShowingProgress(chosen, printer, parent);
}

bool ReportPrinting::SavePdf(const ReportDocument& document, const QString& path, QWidget* parent)
{
    // The progress display is shown over `parent`.
    ReportOutputProgress progress(parent);
    try {
        ReportRenderer::WritePdf(document, path,
                                 progress.output(QStringLiteral("Enregistrement du document PDF..."),
                                                 document.pageCount()));
        return true;
    } catch (const ReportCancelled&) {
        return false;
    }
}
