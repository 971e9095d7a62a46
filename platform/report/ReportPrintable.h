#pragma once

#include "platform/report/ReportDocument.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class ReportPreview;

// Something that prepares into pages (a report, a composite of reports) and
// the ways to put those pages out. Each output prepares afresh, so hooks and
// running totals start again from the beginning every time.
class ReportPrintable {
public:
    using PageReady = std::function<void(const ReportPage& page)>;

    virtual ~ReportPrintable() = default;

    virtual ReportDocument prepare() = 0;
    // As prepare, telling each page as soon as it is laid out, so that a long
    // document shows its first page while the rest is prepared; a page that
    // prints the page count shows its mark until the end. What `ready` raises
    // stops the preparation. Here each page is told once all are prepared.
    virtual ReportDocument prepareInPages(const PageReady& ready);

    // Window title of the preview, title of the PDF.
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    // Modal preview, maximised on the opener's screen (the primary one
    // without) and fitted to the page width, showing the first page while
    // the others are prepared; returns when the user closes it (closed
    // before the last page, the preparation stops). Both previews
    // are windows of their own that close with their opener, never its
    // children: a parent would delete them too, even while their pages are
    // laid out.
    void preview(QWidget* opener = nullptr);
    // Non-modal preview, returned once its pages are prepared (null when the
    // user closed it before). The window is its own owner and frees itself
    // when closed: the caller only watches it, through a pointer that clears
    // then.
    QPointer<ReportPreview> showPreview(QWidget* opener = nullptr);
    // Straight to the current printer (see ReportPrinting). A long document
    // shows its progress: false when the user cancelled it.
    bool print();
    // Through the print dialog; the printer chosen becomes the current one.
    // False when the user cancels the dialog or the progress.
    bool printWithDialog(QWidget* parent = nullptr);
    // Raises AppError when the file cannot be written. A long document shows
    // its progress; cancelled, no file is written (false).
    bool savePdf(const QString& path);

private:
    // Null when the user cancelled the preparation.
    std::optional<ReportDocument> prepared();

    QString m_caption;
};
