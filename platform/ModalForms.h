#pragma once

#include <functional>

class QDialog;
class QWidget;
class ReportPrintable;

// How forms show another form modally, preview a printed document and send
// one straight to the printer. By default a form runs its own event loop, a
// document opens in the modal print preview or goes to the current printer;
// tests put their own hands in place, which act on the form or read the
// prepared pages, and return.

int ShowModal(QDialog& form);
void PreviewModal(ReportPrintable& report, QWidget* parent);
void PrintDirect(ReportPrintable& report);

using ModalFormHandler = std::function<int(QDialog& form)>;
using PreviewHandler = std::function<void(ReportPrintable& report)>;
// An empty handler restores the default.
void SetModalFormHandler(ModalFormHandler handler);
void SetPreviewHandler(PreviewHandler handler);
void SetPrintHandler(PreviewHandler handler);
