#pragma once

#include <functional>

class QWidget;
class ReportPrintable;

// How forms preview a printed document and send one straight to the printer.
// By default a document opens in the modal print preview or goes to the
// current printer; tests put their own hands in place, which read the
// prepared pages, and return.

void PreviewModal(ReportPrintable& report, QWidget* parent);
void PrintDirect(ReportPrintable& report);

using PreviewHandler = std::function<void(ReportPrintable& report)>;
// An empty handler restores the default.
void SetPreviewHandler(PreviewHandler handler);
void SetPrintHandler(PreviewHandler handler);
