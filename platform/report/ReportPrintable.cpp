/*
 * Puts a report out by preparing it afresh on each call. prepared() runs prepareInPages with a
 * page counter feeding a progress display, turns a ReportCancelled into an empty result and falls
 * back on m_caption when the document has no caption of its own. print, printWithDialog and
 * savePdf pass that document to ReportPrinting. preview and showPreview instead create a
 * ReportPreview without a parent, close it when the opener is destroyed, show it and let
 * prepareFrom lay the pages out into it.
 */
#include "platform/report/ReportPrintable.h"
#include "platform/report/ReportCancelled.h"
#include "platform/report/ReportOutputProgress.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/ReportRenderer.h"

namespace {

// The window it was opened from goes (a form closed, the user logged out):
// the preview goes with it, as a user's close would end it.
void closeWithOpener(ReportPreview& window, QWidget* opener)
{
    // With no opener nothing ties the window. The window is the connection's context, so the
    // connection ends when the window is destroyed first.
    if (opener)
        QObject::connect(opener, &QObject::destroyed, &window, &QWidget::close);
}

} // namespace

ReportDocument ReportPrintable::prepareInPages(const PageReady& ready)
{
    // Everything is prepared before `ready` hears of any page, so the pages are reported in order
    // after the fact, and an exception from `ready` arrives only then.
    ReportDocument document = prepare();
    if (ready) {
        for (const ReportPage& page : std::as_const(document.pages))
            ready(page);
    }
    return document;
}

std::optional<ReportDocument> ReportPrintable::prepared()
{
    ReportOutputProgress progress;
    int count = 0;
    try {
        // The counter goes up once per page, so the progress is told 1, 2, 3 and so on. A
        // ReportCancelled raised during preparation lands in the catch below.
        ReportDocument document = prepareInPages([&](const ReportPage&) { progress.pagePrepared(++count); });
        if (document.caption.isEmpty())
            document.caption = m_caption;
        return document;
    } catch (const ReportCancelled&) {
        return std::nullopt;
    }
}

void ReportPrintable::preview(QWidget* opener)
{
    // The window lives on the stack and has no parent, so it ends with this call.
    ReportPreview window(m_caption);
    closeWithOpener(window, opener);
    window.setWindowModality(Qt::ApplicationModal);
    window.showMaximizedFor(opener);
    // False means the user closed the window before the last page; exec would only reopen it.
    if (window.prepareFrom(*this))
        window.exec();
}

QPointer<ReportPreview> ReportPrintable::showPreview(QWidget* opener)
{
    auto* window = new ReportPreview(m_caption);
    closeWithOpener(*window, opener);
    // Once closed, the window deletes itself, and the QPointer returned to the caller reads null
    // from then on.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximizedFor(opener);
    try {
        window->prepareFrom(*this);
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}

bool ReportPrintable::print()
{
    // An empty optional (cancelled) short-circuits to false without printing.
    const std::optional<ReportDocument> document = prepared();
    return document && ReportPrinting::Print(*document);
}

bool ReportPrintable::printWithDialog(QWidget* parent)
{
    const std::optional<ReportDocument> document = prepared();
    return document && ReportPrinting::PrintWithDialog(*document, parent);
}

bool ReportPrintable::savePdf(const QString& path)
{
    const std::optional<ReportDocument> document = prepared();
    return document && ReportPrinting::SavePdf(*document, path);
}
