#pragma once

#include <functional>

class QDialog;
class QWidget;
class ReportPrintable;

// How the school-structure commands show a form modally and preview a printed
// list. By default a form runs its own event loop and a list opens in the
// modal print preview; tests put their own hands in place, which act on the
// form or read the prepared pages, and return.

int ShowModal(QDialog& form);
void PreviewModal(ReportPrintable& report, QWidget* parent);

using ModalFormHandler = std::function<int(QDialog& form)>;
using PreviewHandler = std::function<void(ReportPrintable& report)>;
// An empty handler restores the default.
void SetModalFormHandler(ModalFormHandler handler);
void SetPreviewHandler(PreviewHandler handler);
