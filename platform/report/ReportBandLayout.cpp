#include "platform/report/ReportBandLayout.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportContext.h"
#include "platform/report/ReportMask.h"
#include "platform/report/ReportTextLayout.h"

#include <utility>

const QString ReportBandLayout::PageCountMark = QStringLiteral("\uE000#\uE001");

ReportBandLayout::ReportBandLayout(ReportFont defaultFont, QChar thousands, QChar decimal)
    : m_defaultFont(std::move(defaultFont)), m_thousands(thousands), m_decimal(decimal)
{
}

QString ReportBandLayout::systemText(const ReportItem& item, const ReportContext& context) const
{
    const QString& mask = item.mask();
    const QDateTime& now = context.printDateTime();
    switch (item.systemData()) {
    case ReportSystemData::DetailNumber:
        return QString::number(context.detailNumber());
    case ReportSystemData::PageNumber:
        return QString::number(context.pageNumber());
    case ReportSystemData::PageCount:
        return PageCountMark;
    case ReportSystemData::PageNumberOfCount:
        return QString::number(context.pageNumber()) + QLatin1Char('/') + PageCountMark;
    case ReportSystemData::Date:
        return ReportMask::FormatDateTime(now, mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mask);
    case ReportSystemData::Time:
        return ReportMask::FormatDateTime(now, mask.isEmpty() ? QStringLiteral("hh:nn") : mask);
    case ReportSystemData::DateTime:
        return ReportMask::FormatDateTime(now, mask.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn") : mask);
    }
    return {};
}

QString ReportBandLayout::textOf(const ReportItem& item, const ReportContext& context) const
{
    switch (item.kind()) {
    case ReportItemKind::Label:
        return item.text();
    case ReportItemKind::Field:
        return ReportMask::Format(context.value(item.field()), item.mask(), m_thousands, m_decimal);
    case ReportItemKind::Expression:
        return item.expression()
            ? ReportMask::Format(item.expression()(context), item.mask(), m_thousands, m_decimal)
            : QString();
    case ReportItemKind::SystemData:
        return item.prefix() + systemText(item, context);
    case ReportItemKind::Image:
    case ReportItemKind::Shape:
        break;
    }
    return {};
}

ReportPrintedItem ReportBandLayout::printed(const ReportItem& item, const QString& band) const
{
    ReportPrintedItem out;
    out.name = item.name();
    out.band = band;
    out.kind = item.kind();
    out.text = item.isText() ? item.text() : QString();
    out.rect = item.rect();
    out.style = item.style();
    out.style.font = item.font().value_or(m_defaultFont);
    out.image = item.image();
    return out;
}

bool ReportBandLayout::fits(const QString& text, const ReportItemStyle& style, const QRectF& rect) const
{
    constexpr double tolerance = 1e-6;
    if (!style.wordWrap)
        return ReportTextLayout::WidthMm(text, style) <= rect.width() + tolerance;
    // Wrapped, a word wider than the box would still run over its edge.
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        if (ReportTextLayout::WidthMm(word, style) > rect.width() + tolerance)
            return false;
    return m_measure.heightMm(text, style, rect.width()) <= rect.height() + tolerance;
}

void ReportBandLayout::shrinkToFit(ReportPrintedItem& out, double smallestPointSize) const
{
    // The largest size, from the item's own down to the smallest, at which the
    // text fits: on one line, or wrapped when the box is tall enough for more.
    constexpr double step = 0.5;
    const ReportFont own = out.style.font;
    ReportItemStyle tried = out.style;
    for (double size = own.pointSize(); size >= smallestPointSize - 1e-9; size -= step) {
        tried.font = own.sized(size);
        tried.wordWrap = out.style.wordWrap;
        if (fits(out.text, tried, out.rect)) {
            out.style = tried;
            return;
        }
        tried.wordWrap = true;
        if (fits(out.text, tried, out.rect)) {
            out.style = tried;
            return;
        }
    }
    // Too long even so: the smallest size, as the item wraps it or not.
    out.style.font = tried.font;
}

ReportBandLayout::LaidOutBand ReportBandLayout::layOut(ReportBand& band, ReportContext& context) const
{
    LaidOutBand laid;
    laid.items.reserve(band.items().size());
    QList<int> stretched;
    double growth = 0.0;
    for (ReportItem* item : band.items()) {
        if (item->isText())
            item->setText(textOf(*item, context));
        if (item->beforePrint())
            item->beforePrint()(*item, context);
        if (!item->isVisible())
            continue;
        ReportPrintedItem out = printed(*item, band.name());
        if (item->shrinkToFit() > 0 && !out.text.isEmpty())
            shrinkToFit(out, item->shrinkToFit());
        if (item->autoStretch()) {
            const double needed = m_measure.heightMm(out.text, out.style, out.rect.width());
            if (needed > out.rect.height()) {
                growth = qMax(growth, needed - out.rect.height());
                out.rect.setHeight(needed);
            }
            stretched.append(int(laid.items.size()));
        }
        laid.items.append(std::move(out));
    }
    if (band.stretchCellsTogether() && !stretched.isEmpty()) {
        double bottom = 0.0;
        for (int index : stretched)
            bottom = qMax(bottom, laid.items[index].rect.bottom());
        for (int index : stretched)
            laid.items[index].rect.setBottom(bottom);
    }
    laid.height = band.height() + growth;
    return laid;
}
