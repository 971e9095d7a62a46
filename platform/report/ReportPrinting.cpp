#include "platform/report/ReportPrinting.h"
#include "platform/report/ReportRenderer.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

QString& currentPrinter()
{
    static QString name;
    return name;
}

void useCurrentPrinter(QPrinter& printer)
{
    if (!currentPrinter().isEmpty())
        printer.setPrinterName(currentPrinter());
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

void ReportPrinting::Print(const ReportDocument& document, const QString& printerName)
{
    if (document.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (printerName.isEmpty())
        useCurrentPrinter(printer);
    else
        printer.setPrinterName(printerName);
    ReportRenderer::PrintDocument(document, printer);
}

bool ReportPrinting::PrintWithDialog(const ReportDocument& document, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    useCurrentPrinter(printer);
    if (!document.isEmpty())
        printer.setPageLayout(ReportRenderer::PageLayoutOf(document.pages.first()));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    if (document.pageCount() > 1)
        dialog.setMinMax(1, document.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer.outputFormat() == QPrinter::NativeFormat)
        SetCurrentPrinter(printer.printerName());
    ReportDocument chosen = document;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        chosen.pages = document.pages.mid(printer.fromPage() - 1,
                                          printer.toPage() - printer.fromPage() + 1);
    }
    ReportRenderer::PrintDocument(chosen, printer);
    return true;
}
