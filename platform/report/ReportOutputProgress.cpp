/*
 * Shows one WorkProgress window while a long document is prepared and then put out. pagePrepared
 * and output open it only from LongDocumentPages pages, and both go through step, which throttles
 * the window's callback. show keeps the window while the label is unchanged and replaces it when
 * the label changes.
 */
#include "platform/report/ReportOutputProgress.h"
#include "platform/report/ReportCancelled.h"
#include "platform/ui/WorkProgress.h"

#include <QApplication>

ReportOutputProgress::ReportOutputProgress(QWidget* parent)
    : m_parent(parent ? parent : QApplication::activeWindow())
{
}

ReportOutputProgress::~ReportOutputProgress() = default;

void ReportOutputProgress::show(const QString& label, int total)
{
    // pagePrepared calls this for every page; the same label keeps the window open instead of
    // rebuilding it.
    if (m_progress && m_label == label)
        return;
    m_progress.reset();
    m_label = label;
    m_progress = std::make_unique<WorkProgress>(label, total, m_parent);
    m_sinceStep.invalidate();
}

bool ReportOutputProgress::step(int done, int total)
{
    // Within 100 ms of the previous call only the cancel state is read; a step with done reaching
    // total always goes through to the window.
    if (m_sinceStep.isValid() && m_sinceStep.elapsed() < 100 && done < total)
        return !m_progress->cancelled();
    m_sinceStep.start();
    return m_progress->callback()(done, total);
}

void ReportOutputProgress::pagePrepared(int count)
{
    if (count < LongDocumentPages)
        return;
    show(QStringLiteral("Préparation des pages du document..."), 0);
    // The bar nears its end without reaching it while the total is unknown.
    if (!step(count, count + LongDocumentPages))
        throw ReportCancelled();
}

std::function<bool(int, int)> ReportOutputProgress::output(const QString& label, int pages)
{
    if (pages < LongDocumentPages)
        return {};
    show(label, pages);
    return [this](int done, int total) { return step(done, total); };
}
