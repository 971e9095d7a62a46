/*
 * Routes modal forms, print previews and direct printing through three replaceable handlers kept
 * in function-local statics. Each entry point copies its handler, calls it when it is set, and
 * otherwise falls back to the dialog's own exec, the report's preview or its print.
 */
#include "platform/ModalForms.h"
#include "platform/ReportPrintable.h"

#include <QDialog>

namespace {

// Built on its first call, so a handler can be set without depending on the order in which globals
// of other files are constructed.
ModalFormHandler& formHandler()
{
    static ModalFormHandler handler;
    return handler;
}

PreviewHandler& previewHandler()
{
    static PreviewHandler handler;
    return handler;
}

// A slot apart from the preview one although of the same type, so a test can take over printing
// and leave previews alone, or the reverse.
PreviewHandler& printHandler()
{
    static PreviewHandler handler;
    return handler;
}

} // namespace

int ShowModal(QDialog& form)
{
    // A copy: the handler may show a nested form, which calls here again.
    const ModalFormHandler handler = formHandler();
    return handler ? handler(form) : form.exec();
}

void PreviewModal(ReportPrintable& report, QWidget* parent)
{
    // Copied for the same reason as in ShowModal, so a handler that changes the slot while it runs
    // is not destroyed under itself.
    const PreviewHandler handler = previewHandler();
    if (handler)
        handler(report);
    else
        report.preview(parent);
}

void PrintDirect(ReportPrintable& report)
{
    const PreviewHandler handler = printHandler();
    if (handler)
        handler(report);
    else
        report.print();
}

void SetModalFormHandler(ModalFormHandler handler)
{
    formHandler() = std::move(handler);
}

void SetPreviewHandler(PreviewHandler handler)
{
    previewHandler() = std::move(handler);
}

void SetPrintHandler(PreviewHandler handler)
{
    printHandler() = std::move(handler);
}
