#include "platform/report/ReportBandLayout.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportContext.h"
#include "platform/report/ReportMask.h"

#include <QStringList>
#include <utility>

namespace {

// As the text fit's own: a text that fits measures a hair under its box.
constexpr double widthTolerance = 1e-6;

} // namespace

const QString ReportBandLayout::PageCountMark = QStringLiteral("\uE000#\uE001");

ReportBandLayout::ReportBandLayout(ReportFont defaultFont, QChar thousands, QChar decimal)
    : m_defaultFont(std::move(defaultFont)), m_fit(m_measure), m_thousands(thousands), m_decimal(decimal)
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

double ReportBandLayout::stretch(const ReportItem& item, ReportPrintedItem& out, double floor, double room) const
{
    const QSizeF size = m_measure.sizeMm(out.text, out.style, out.rect.width());
    double needed = size.height();
    const double designed = item.rect().height();
    // The item grows no further than its lines and than the room its band
    // has on a page; a longer text is fitted to that height like any other
    // text (set smaller, then cut only past the floor).
    double limit = qMax(designed, room);
    if (item.maxLines() > 0 && needed > designed) {
        const QString lines = QStringList(item.maxLines(), QStringLiteral("X")).join(QLatin1Char('\n'));
        limit = qMin(limit, qMax(designed, m_measure.heightMm(lines, out.style, out.rect.width())));
    }
    if (needed > limit) {
        out.rect.setHeight(limit);
        m_fit.apply(out, floor);
        needed = limit;
    } else if (size.width() > out.rect.width() - 2 * out.style.padding + widthTolerance) {
        // A word longer than the line (a telephone number, a long code) is
        // set smaller rather than run out of its box.
        out.rect.setHeight(limit);
        m_fit.apply(out, floor);
        needed = qMin(limit, m_measure.heightMm(out.text, out.style, out.rect.width()));
    }
    // A text that needs no more than its box keeps the box as designed (a
    // fit above may have tried it in all the room the band has).
    if (needed <= designed) {
        out.rect.setHeight(designed);
        return 0.0;
    }
    out.rect.setHeight(needed);
    return needed - designed;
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
        const double floor = item->shrinkToFit() > 0 ? item->shrinkToFit() : ReportTextFit::ReadableFloor;
        if (out.isText() && !out.text.isEmpty() && !item->autoStretch() && out.style.rotation == 0.0)
            m_fit.apply(out, floor);
        if (item->autoStretch()) {
            // Every other item keeps its place: the band grows by this one's growth.
            const double room = context.bandRoom() - band.height() + item->rect().height();
            growth = qMax(growth, stretch(*item, out, floor, room));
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
