#pragma once

#include "platform/report/ReportDocument.h"

#include <QPointer>
#include <QString>

class QWidget;
class ReportPreview;

// Something that prepares into pages (a report, a composite of reports) and
// the ways to put those pages out. Each output prepares afresh, so hooks and
// running totals start again from the beginning every time.
class ReportPrintable {
public:
    virtual ~ReportPrintable() = default;

    virtual ReportDocument prepare() = 0;

    // Window title of the preview, title of the PDF.
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    // Modal preview, maximised and fitted to the page width; returns when the
    // user closes it.
    void preview(QWidget* parent = nullptr);
    // Non-modal preview. The window is its own owner and frees itself when
    // closed: the caller only watches it, through a pointer that clears then.
    QPointer<ReportPreview> showPreview(QWidget* parent = nullptr);
    // Straight to the current printer (see ReportPrinting).
    void print();
    // Through the print dialog; the printer chosen becomes the current one.
    bool printWithDialog(QWidget* parent = nullptr);
    // Raises AppError when the file cannot be written.
    void savePdf(const QString& path);

private:
    ReportDocument prepared();

    QString m_caption;
};
