#pragma once

#include "platform/report/ReportDocument.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>

class QBoxLayout;
class QLabel;
class QScrollArea;
class ReportPrintable;

// Print preview of a report: one page at a time, page navigation, zoom (fit
// to the width, whole page, steps), "Imprimer" through the print dialog and
// "Enregistrer en PDF". Opens fitted to the page width; its tool bar takes
// two rows where the screen is too narrow for one. A long document shows
// its first page as soon as it is laid out and the page count follows the
// others; printing and saving wait for the last one.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Fit { Width, WholePage, None };

    // Of a document already prepared.
    explicit ReportPreview(ReportDocument document, QWidget* parent = nullptr);
    // Empty until prepareFrom fills it.
    explicit ReportPreview(const QString& caption, QWidget* parent = nullptr);
    // Gives the memory of the pages back to the system.
    ~ReportPreview() override;

    // Shows the window maximised on the screen of `opener` (the primary
    // screen without one), within that screen's free area.
    void showMaximizedFor(const QWidget* opener);

    // Prepares the report into this window, showing each page as it comes
    // while the window answers the user. Closed before the end, the
    // preparation stops: false. What the report raises is raised.
    bool prepareFrom(ReportPrintable& report);
    // Whether pages are still being laid out.
    bool isPreparing() const { return m_preparing; }

    const ReportDocument& document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    // Current page, from 0.
    int currentPage() const { return m_page; }
    // Screen scale: 1.0 shows the page at its real size.
    double zoom() const { return m_zoom; }
    Fit fit() const { return m_fit; }
    // The current page as shown.
    const QImage& pageImage() const { return m_image; }

    // Writes the PDF file; shows the error message when it cannot. False when
    // it cannot or the user cancelled a long one.
    bool savePdfTo(const QString& path);

    // Where "Enregistrer en PDF" proposes to save a document of that caption:
    // the user's documents folder (the program runs from its resources
    // folder, no place for the user's files), a name without the characters
    // a file name may not hold.
    static QString SuggestedPdfPath(const QString& caption);

public Q_SLOTS:
    void showPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void fitToWidth();
    void fitToPage();
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void printDocument();
    void savePdf();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showCaption();
    // A group of the tool bar's buttons, kept on one row.
    QBoxLayout* addToolGroup(const QString& name);
    void addTool(QBoxLayout* group, const char* name, const QString& caption, const QString& tip,
                 void (ReportPreview::*action)());
    void pageAdded(const ReportPage& page);
    void showPageLabel();
    void enableOutput();
    void refresh();
    double fittedZoom() const;

    ReportDocument m_document;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
    bool m_preparing = false;
    QElapsedTimer m_sinceAnswered;
    QImage m_image;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QWidget* m_toolBar = nullptr;
};
