#include "platform/report/ReportRenderer.h"
#include "platform/report/ReportTextLayout.h"
#include "platform/report/ReportUnits.h"
#include "platform/sql/AppError.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>

namespace {

QPen penOf(const QColor& color, double widthMm, double dotsPerMm)
{
    QPen pen(color);
    pen.setWidthF(qMax(1.0, widthMm * dotsPerMm));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void drawFrame(QPainter& painter, const QRectF& box, const ReportItemStyle& style, double dotsPerMm)
{
    if (!style.frame)
        return;
    painter.setPen(penOf(style.color, style.frameWidth, dotsPerMm));
    if (style.frame & ReportFrameTop)
        painter.drawLine(box.topLeft(), box.topRight());
    if (style.frame & ReportFrameBottom)
        painter.drawLine(box.bottomLeft(), box.bottomRight());
    if (style.frame & ReportFrameLeft)
        painter.drawLine(box.topLeft(), box.bottomLeft());
    if (style.frame & ReportFrameRight)
        painter.drawLine(box.topRight(), box.bottomRight());
}

void drawShape(QPainter& painter, const QRectF& box, const ReportItemStyle& style, double dotsPerMm)
{
    painter.setPen(penOf(style.color, style.penWidth, dotsPerMm));
    painter.setBrush(style.fill.isValid() ? QBrush(style.fill) : Qt::NoBrush);
    switch (style.shape) {
    case ReportShape::Rectangle:
        painter.drawRect(box);
        break;
    case ReportShape::Ellipse:
        painter.drawEllipse(box);
        break;
    case ReportShape::HorizontalLine:
        painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
        break;
    case ReportShape::VerticalLine:
        painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
        break;
    }
    painter.setBrush(Qt::NoBrush);
}

void drawImage(QPainter& painter, const QRectF& box, const QImage& image, ReportImageScaling scaling)
{
    if (image.isNull())
        return;
    if (scaling == ReportImageScaling::Stretch) {
        painter.drawImage(box, image);
        return;
    }
    QSizeF size = image.size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(box.center());
    painter.drawImage(target, image);
}

// Every page on a device already begun, each page in its own size and orientation.
void paintPages(QPainter& painter, QPagedPaintDevice& device, const ReportDocument& document)
{
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0) {
            device.setPageLayout(ReportRenderer::PageLayoutOf(document.pages[i]));
            device.newPage();
        }
        ReportRenderer::PaintPage(painter, document.pages[i]);
    }
}

} // namespace

void ReportRenderer::PaintPage(QPainter& painter, const ReportPage& page)
{
    const double dotsPerMm = painter.device()->logicalDpiY() / ReportUnits::MillimetresPerInch;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    for (const ReportPrintedItem& item : page.items) {
        const QRectF box(item.rect.x() * dotsPerMm, item.rect.y() * dotsPerMm,
                         item.rect.width() * dotsPerMm, item.rect.height() * dotsPerMm);
        switch (item.kind) {
        case ReportItemKind::Image:
            drawImage(painter, box, item.image, item.style.scaling);
            break;
        case ReportItemKind::Shape:
            drawShape(painter, box, item.style, dotsPerMm);
            break;
        default:
            if (item.style.background.isValid())
                painter.fillRect(box, item.style.background);
            ReportTextLayout::Draw(painter, box, item.text, item.style, dotsPerMm);
            drawFrame(painter, box, item.style, dotsPerMm);
            break;
        }
    }
    painter.restore();
}

QImage ReportRenderer::RenderPage(const ReportPage& page, int dotsPerInch)
{
    const QSize size(int(std::lround(ReportUnits::DotsFromMm(page.sizeMm.width(), dotsPerInch))),
                     int(std::lround(ReportUnits::DotsFromMm(page.sizeMm.height(), dotsPerInch))));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page);
    return image;
}

QPageLayout ReportRenderer::PageLayoutOf(const ReportPage& page)
{
    const QSizeF size = page.sizeMm;
    const bool landscape = size.width() > size.height();
    const QPageSize paper(landscape ? size.transposed() : size, QPageSize::Millimeter);
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

void ReportRenderer::WritePdf(const ReportDocument& document, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setTitle(document.caption);
    writer.setCreator(QCoreApplication::applicationName());
    if (!document.isEmpty())
        writer.setPageLayout(PageLayoutOf(document.pages.first()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw AppError(QStringLiteral("Impossible d'écrire le fichier PDF %1.").arg(path));
    paintPages(painter, writer, document);
    painter.end();
}

void ReportRenderer::PrintDocument(const ReportDocument& document, QPrinter& printer)
{
    if (document.isEmpty())
        return;
    printer.setFullPage(true);
    printer.setDocName(document.caption);
    printer.setPageLayout(PageLayoutOf(document.pages.first()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("Impossible d'imprimer sur %1.").arg(printer.printerName()));
    paintPages(painter, printer, document);
    painter.end();
}
