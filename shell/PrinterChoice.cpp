#include "shell/PrinterChoice.h"
#include "platform/report/ReportPrinting.h"
#include "platform/ui/ModalForms.h"

#include <QPrintDialog>
#include <QPrinter>

void ChoosePrinter(QWidget* parent)
{
    QPrinter printer;
    if (!ReportPrinting::CurrentPrinter().isEmpty())
        printer.setPrinterName(ReportPrinting::CurrentPrinter());
    QPrintDialog dialog(&printer, parent);
    // Shown like every other modal form, so that it can be answered without a screen.
    if (ShowModal(dialog) == QDialog::Accepted && printer.outputFormat() == QPrinter::NativeFormat)
        ReportPrinting::SetCurrentPrinter(printer.printerName());
}
