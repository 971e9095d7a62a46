#include "platform/report/ReportPrintable.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/ReportRenderer.h"

ReportDocument ReportPrintable::prepared()
{
    ReportDocument document = prepare();
    if (document.caption.isEmpty())
        document.caption = m_caption;
    return document;
}

void ReportPrintable::preview(QWidget* parent)
{
    ReportPreview window(prepared(), parent);
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

QPointer<ReportPreview> ReportPrintable::showPreview(QWidget* parent)
{
    auto* window = new ReportPreview(prepared(), parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
    return window;
}

void ReportPrintable::print()
{
    ReportPrinting::Print(prepared());
}

bool ReportPrintable::printWithDialog(QWidget* parent)
{
    return ReportPrinting::PrintWithDialog(prepared(), parent);
}

void ReportPrintable::savePdf(const QString& path)
{
    ReportRenderer::WritePdf(prepared(), path);
}
