#include "shell/PrinterChoice.h"
#include "platform/report/ReportPrinting.h"

#include <QPrintDialog>
#include <QPrinter>

void ChoosePrinter(QWidget* parent)
{
    QPrinter printer;
    if (!ReportPrinting::CurrentPrinter().isEmpty())
        printer.setPrinterName(ReportPrinting::CurrentPrinter());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted && printer.outputFormat() == QPrinter::NativeFormat)
        ReportPrinting::SetCurrentPrinter(printer.printerName());
}
