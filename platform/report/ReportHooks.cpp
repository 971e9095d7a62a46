/*
 * Keeps one replaceable preview handler and one print handler, each a function-local static built
 * on first use. With an empty handler, each call falls back to the report's own preview or print.
 */
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"

namespace {

PreviewHandler& previewHandler()
{
    static PreviewHandler handler;
    return handler;
}

PreviewHandler& printHandler()
{
    static PreviewHandler handler;
    return handler;
}

} // namespace

void PreviewModal(ReportPrintable& report, QWidget* parent)
{
    // Copied, so a handler that replaces itself mid-call stays alive.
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

void SetPreviewHandler(PreviewHandler handler)
{
    previewHandler() = std::move(handler);
}

void SetPrintHandler(PreviewHandler handler)
{
    printHandler() = std::move(handler);
}
