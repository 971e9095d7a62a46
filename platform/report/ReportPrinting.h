#pragma once

#include "platform/report/ReportDocument.h"

#include <QString>

class QWidget;

// Printing prepared reports, and the workstation's current printer: the one
// last chosen in the print dialog, which later direct prints go to (the
// system's default printer until one is chosen).
class ReportPrinting {
public:
    static QString CurrentPrinter();
    static void SetCurrentPrinter(const QString& printerName);

    // A long document shows its progress while it is printed or written
    // (ReportOutputProgress): each returns false when the user cancelled.

    // Straight to a printer named by the caller, else to the current one.
    static bool Print(const ReportDocument& document, const QString& printerName = {});
    // Through the print dialog; false when the user cancels.
    static bool PrintWithDialog(const ReportDocument& document, QWidget* parent = nullptr);
    // Raises AppError when the file cannot be written; cancelled, no file is
    // put in place.
    static bool SavePdf(const ReportDocument& document, const QString& path, QWidget* parent = nullptr);
};
