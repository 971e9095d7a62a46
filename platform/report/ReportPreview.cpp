/*
 * A dialog that shows a ReportDocument one page at a time, rendered to an image at a zoom, with
 * tools to change page, fit or zoom, print and save as PDF. prepareFrom fills the document page by
 * page through pageAdded, which keeps the window answering and throws ReportCancelled once the
 * window is hidden. The output tools stay disabled until the document is complete. refresh is
 * where the page is redrawn: it renders the current page at the zoom that the fit mode gives and
 * updates the page label, and resizes of the scroll area call it again while a fit mode is active.
 */
#include "platform/report/ReportPreview.h"
#include "platform/report/FreedMemory.h"
#include "platform/report/ReportCancelled.h"
#include "platform/report/ReportPrintable.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/ReportUnits.h"
#include "platform/report/WrappingRowLayout.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <utility>

namespace {

// At zoom 1 a page is shown at this many dots per inch, multiplied by the device pixel ratio in
// refresh.
constexpr double screenDpi = 96.0;
constexpr double minimumZoom = 0.1;
constexpr double maximumZoom = 5.0;
// zoomIn multiplies the zoom by this step and zoomOut divides by it, for example 1 → 1.25 →
// 1.5625, kept within 0.1–5.
constexpr double zoomStep = 1.25;

} // namespace

ReportPreview::ReportPreview(ReportDocument document, QWidget* parent)
    : QDialog(parent), m_document(std::move(document))
{
    build();
}

ReportPreview::ReportPreview(const QString& caption, QWidget* parent) : QDialog(parent)
{
    m_document.caption = caption;
    build();
}

ReportPreview::~ReportPreview()
{
    // The document, the image and the label's pixmap are dropped before ReturnFreedMemory runs.
    m_document = ReportDocument();
    m_image = QImage();
    m_view->clear();
    ReturnFreedMemory();
}

void ReportPreview::build()
{
    setObjectName(QStringLiteral("ReportPreview"));
    showCaption();
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(900, 700);

    // Three groups that wrap as wholes on a narrow screen (two rows rather
    // than buttons cut or a window wider than the screen); "Fermer" keeps to
    // the right edge.
    m_toolBar = new QWidget(this);
    // The layout is installed on m_toolBar, so addToolGroup reaches it through
    // m_toolBar->layout().
    auto* tools = new WrappingRowLayout(m_toolBar);
    tools->setContentsMargins(4, 4, 4, 4);
    tools->setSpacing(16);

    QBoxLayout* pages = addToolGroup(QStringLiteral("PageTools"));
    addTool(pages, "ButtonFirstPage", QStringLiteral("|<"), QStringLiteral("Première page"), &ReportPreview::firstPage);
    addTool(pages, "ButtonPreviousPage", QStringLiteral("<"), QStringLiteral("Page précédente"),
            &ReportPreview::previousPage);
    m_pageLabel = new QLabel(m_toolBar);
    m_pageLabel->setObjectName(QStringLiteral("LabelPage"));
    pages->addWidget(m_pageLabel);
    addTool(pages, "ButtonNextPage", QStringLiteral(">"), QStringLiteral("Page suivante"), &ReportPreview::nextPage);
    addTool(pages, "ButtonLastPage", QStringLiteral(">|"), QStringLiteral("Dernière page"), &ReportPreview::lastPage);

    QBoxLayout* zoom = addToolGroup(QStringLiteral("ZoomTools"));
    addTool(zoom, "ButtonFitWidth", QStringLiteral("Largeur de page"),
            QStringLiteral("Ajuster à la largeur de la page"), &ReportPreview::fitToWidth);
    addTool(zoom, "ButtonFitPage", QStringLiteral("Page entière"), QStringLiteral("Afficher la page entière"),
            &ReportPreview::fitToPage);
    addTool(zoom, "ButtonZoomOut", QStringLiteral("-"), QStringLiteral("Réduire"), &ReportPreview::zoomOut);
    addTool(zoom, "ButtonZoomIn", QStringLiteral("+"), QStringLiteral("Agrandir"), &ReportPreview::zoomIn);

    QBoxLayout* output = addToolGroup(QStringLiteral("OutputTools"));
    addTool(output, "ButtonPrint", QStringLiteral("Imprimer"), QStringLiteral("Imprimer"),
            &ReportPreview::printDocument);
    addTool(output, "ButtonSavePdf", QStringLiteral("Enregistrer en PDF"), QStringLiteral("Enregistrer en PDF"),
            &ReportPreview::savePdf);
    addTool(output, "ButtonClose", QStringLiteral("Fermer"), QStringLiteral("Fermer"), &ReportPreview::reject);

    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("PageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PageScrollArea"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    // Resizes of the scroll area reach eventFilter, which fits the page again while a fit mode is
    // active.
    m_scroll->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_scroll, 1);

    new QShortcut(QKeySequence(Qt::Key_PageDown), this, this, &ReportPreview::nextPage);
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, this, &ReportPreview::previousPage);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), this, this, &ReportPreview::firstPage);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), this, this, &ReportPreview::lastPage);

    // Output stays disabled until a whole document is there; refresh shows the first page or the
    // empty message.
    enableOutput();
    refresh();
}

// Without a window manager to maximise it, or with one that keeps its normal
// size, the window is the screen's free area already: its frame never runs
// off the screen nor hides the tool bar's right end.
void ReportPreview::showMaximizedFor(const QWidget* opener)
{
    QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    // The screen is set on the window itself: set before it exists, the
    // window would be made, and maximised, on the primary screen.
    winId();   // the frame's size is known once the window exists too
    setScreen(screen);
    // The free area minus the frame margins, so the frame itself fits inside it.
    setGeometry(screen->availableGeometry().marginsRemoved(windowHandle()->frameMargins()));
    showMaximized();
}

void ReportPreview::enableOutput()
{
    // A document still being prepared cannot be printed or saved, even with some pages already
    // shown.
    const bool whole = !m_document.isEmpty() && !m_preparing;
    for (const char* name : {"ButtonPrint", "ButtonSavePdf"})
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(whole);
}

bool ReportPreview::prepareFrom(ReportPrintable& report)
{
    const QString caption = m_document.caption;
    // The caption survives the reset and is used when the prepared document brings none of its
    // own.
    m_document = ReportDocument();
    m_document.caption = caption;
    m_preparing = true;
    enableOutput();
    refresh();
    // Closed while preparing, the window only hides: it is freed (when it
    // frees itself) once the preparation has stopped, never under it.
    const bool freesItself = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    bool finished = false;
    try {
        // The callback appends each page as it is made; the document returned then replaces those
        // pages in m_document.
        ReportDocument document = report.prepareInPages([this](const ReportPage& page) { pageAdded(page); });
        if (document.caption.isEmpty())
            document.caption = caption;
        m_document = std::move(document);
        finished = true;
    } catch (const ReportCancelled&) {
    } catch (...) {
        // Any other error puts the flag and the attribute back before passing the error on.
        m_preparing = false;
        setAttribute(Qt::WA_DeleteOnClose, freesItself);
        throw;
    }
    m_preparing = false;
    setAttribute(Qt::WA_DeleteOnClose, freesItself);
    // Cancelled, or closed during preparation: the pages made so far stay in m_document without a
    // refresh, and a window that frees itself is deleted once control returns to the event loop.
    if (!finished || !isVisible()) {
        if (freesItself)
            deleteLater();
        return false;
    }
    // The page shown during preparation stays if the final document has it; otherwise the last
    // page, or 0 when the document is empty.
    m_page = qBound(0, m_page, qMax(0, m_document.pageCount() - 1));
    showCaption();   // a composite's may come from the reports it holds
    enableOutput();
    refresh();
    return true;
}

void ReportPreview::showCaption()
{
    setWindowTitle(m_document.caption.isEmpty() ? QStringLiteral("Aperçu avant impression")
                                                : m_document.caption);
}

// The first page is shown at once; afterwards the window answers the user a
// few times a second, each time more than a page would take to lay out.
void ReportPreview::pageAdded(const ReportPage& page)
{
    m_document.pages.append(page);
    // The first page is shown in full; later pages only update the label, at most once per 100 ms.
    if (m_document.pageCount() == 1 || !m_sinceAnswered.isValid() || m_sinceAnswered.elapsed() >= 100) {
        if (m_document.pageCount() == 1)
            refresh();
        else
            showPageLabel();
        // Lets the user browse, resize or close the window; a close only hides it during
        // preparation, and the check below turns that into ReportCancelled.
        QCoreApplication::processEvents();
        m_sinceAnswered.start();
    }
    if (!isVisible())
        throw ReportCancelled();
}

QBoxLayout* ReportPreview::addToolGroup(const QString& name)
{
    auto* group = new QWidget(m_toolBar);
    group->setObjectName(name);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolBar->layout()->addWidget(group);
    return layout;
}

// A sign ("<", "+") needs no push button's width: a tool button a little
// wider than high.
void ReportPreview::addTool(QBoxLayout* group, const char* name, const QString& caption, const QString& tip,
                            void (ReportPreview::*action)())
{
    QAbstractButton* button = nullptr;
    // Captions of at most two characters, such as "|<" or "+", become tool buttons at least as
    // wide as their hinted height plus 8 pixels.
    if (caption.size() <= 2) {
        button = new QToolButton(m_toolBar);
        button->setText(caption);
        button->setMinimumWidth(button->sizeHint().height() + 8);
    } else {
        auto* push = new QPushButton(caption, m_toolBar);
        // With autoDefault off, Enter does not press a focused push button such as "Imprimer".
        push->setAutoDefault(false);
        button = push;
    }
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    group->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, action);
}

double ReportPreview::fittedZoom() const
{
    if (m_document.isEmpty())
        return 1.0;
    // The fit follows the page shown, since each page carries its own size.
    const QSizeF page = m_document.pages[m_page].sizeMm;
    const double pageWidth = ReportUnits::DotsFromMm(page.width(), screenDpi);
    const double pageHeight = ReportUnits::DotsFromMm(page.height(), screenDpi);
    // The scroll area's own size, scroll bars or not, so that showing the
    // page does not change the zoom it was shown at.
    const QSize area = m_scroll->contentsRect().size();
    // The 24 px margin leaves room around the page, and the width also leaves room for a vertical
    // scroll bar.
    const double margin = 24.0;
    const double scrollBar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // For example, a 210 mm page is about 794 px at 96 dpi; in an 860 px wide area with a 16 px
    // bar, (860 − 24 − 16) / 794 ≈ 1.03.
    const double byWidth = (area.width() - margin - scrollBar) / pageWidth;
    if (m_fit == Fit::Width)
        return byWidth;
    // The whole page takes the smaller of the width and height ratios.
    return qMin(byWidth, (area.height() - margin) / pageHeight);
}

void ReportPreview::showPageLabel()
{
    const int count = m_document.pageCount();
    // An empty document shows page 0 of 0.
    const QString text = QStringLiteral("Page %1 / %2").arg(count == 0 ? 0 : m_page + 1).arg(count);
    m_pageLabel->setText(m_preparing ? text + QStringLiteral(" (mise en page en cours...)") : text);
}

void ReportPreview::refresh()
{
    showPageLabel();
    if (m_document.isEmpty()) {
        m_image = QImage();
        m_view->setText(m_preparing ? QStringLiteral("Mise en page en cours...")
                                    : QStringLiteral("Aucune page à afficher."));
        m_view->adjustSize();
        return;
    }
    // In a fit mode the zoom is worked out again from the current area and page on every refresh;
    // a manual zoom keeps m_zoom.
    if (m_fit != Fit::None)
        m_zoom = qBound(minimumZoom, fittedZoom(), maximumZoom);
    // For example, zoom 1.25 on a screen with ratio 2 renders at 96 × 1.25 × 2 = 240 dpi, and the
    // pixmap's ratio shows it at 1.25 times logical size; the value never goes below 10 dpi.
    const int dpi = qMax(10, int(std::lround(screenDpi * m_zoom * devicePixelRatioF())));
    // A copy, so the placeholder page count never reaches the stored page.
    ReportPage page = m_document.pages[m_page];
    if (m_preparing)
        page.fillPageCount(QStringLiteral("..."));   // not known before the last page
    m_image = ReportRenderer::RenderPage(page, dpi);
    QPixmap pixmap = QPixmap::fromImage(m_image);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_view->setPixmap(pixmap);
    m_view->adjustSize();
}

void ReportPreview::showPage(int page)
{
    if (m_document.isEmpty())
        return;
    // Requests out of range, such as previousPage on the first page, are clamped to the ends.
    m_page = qBound(0, page, m_document.pageCount() - 1);
    refresh();
    // A newly shown page starts scrolled to its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::firstPage() { showPage(0); }
void ReportPreview::previousPage() { showPage(m_page - 1); }
void ReportPreview::nextPage() { showPage(m_page + 1); }
void ReportPreview::lastPage() { showPage(m_document.pageCount() - 1); }

void ReportPreview::fitToWidth()
{
    m_fit = Fit::Width;
    refresh();
}

void ReportPreview::fitToPage()
{
    m_fit = Fit::WholePage;
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    // A manual zoom leaves the fit mode, so resizing no longer changes the zoom.
    m_fit = Fit::None;
    m_zoom = qBound(minimumZoom, zoom, maximumZoom);
    refresh();
}

void ReportPreview::zoomIn() { setZoom(m_zoom * zoomStep); }
void ReportPreview::zoomOut() { setZoom(m_zoom / zoomStep); }

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Only a fit mode depends on the area's size, so with a manual zoom a resize renders nothing.
    if (watched == m_scroll && event->type() == QEvent::Resize && m_fit != Fit::None)
        refresh();
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::printDocument()
{
    try {
        ReportPrinting::PrintWithDialog(m_document, this);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

bool ReportPreview::savePdfTo(const QString& path)
{
    try {
        // The result is passed on, while an AppError shows a message and counts as not saved.
        return ReportPrinting::SavePdf(m_document, path, this);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
        return false;
    }
}

QString ReportPreview::SuggestedPdfPath(const QString& caption)
{
    QString name = caption.isEmpty() ? QStringLiteral("document") : caption;
    // Characters that common file systems reject in names become underscores; for example, "Ventes
    // 1/2" gives "Ventes 1_2.pdf".
    for (QChar forbidden : QStringLiteral("/\\:*?\"<>|"))
        name.replace(forbidden, QLatin1Char('_'));
    // A documents folder that does not exist would send the dialog back to
    // the working directory: the home folder then.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void ReportPreview::savePdf()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer en PDF"),
                                                SuggestedPdfPath(m_document.caption),
                                                QStringLiteral("Document PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // A name typed without the extension gets ".pdf" added.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    savePdfTo(path);
}

#include "moc_ReportPreview.cpp"
