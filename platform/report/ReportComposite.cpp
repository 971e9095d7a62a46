/*
 * Prepares each added report in turn and lays its pages onto sheets of the composite's paper size,
 * placing them left to right and then top to bottom. Each page's band and item rectangles are
 * moved to its place's origin, and item band indexes are shifted past the bands already on the
 * sheet. The composite's own caption is kept when it has one; otherwise the first non-empty
 * caption of a prepared report is used.
 */
#include "platform/report/ReportComposite.h"

#include <cmath>

namespace {

// Millimetres of slack, so a page slightly larger than its share of the sheet still counts as
// fitting: a 210.3 mm wide page on a 210 mm sheet gives floor(210.5 / 210.3) = 1 across.
constexpr double sheetTolerance = 0.5;

// How many pages of a size fit across and down a sheet (at least one).
QSize placesOn(const QSizeF& sheet, const QSizeF& page)
{
    // For an A4 portrait sheet (210 x 297) and A5 landscape pages (210 x 148): across =
    // floor(210.5 / 210) = 1 and down = floor(297.5 / 148) = 2, so there are two places.
    const int across = int(std::floor((sheet.width() + sheetTolerance) / page.width()));
    const int down = int(std::floor((sheet.height() + sheetTolerance) / page.height()));
    return QSize(qMax(1, across), qMax(1, down));
}

} // namespace

ReportComposite::ReportComposite(ReportPaper paper, ReportOrientation orientation)
    : m_sheet(ReportPageSetup::PaperSizeMm(paper, orientation))
{
}

void ReportComposite::add(ReportPrintable& report)
{
    m_reports.append(&report);
}

ReportDocument ReportComposite::prepare()
{
    ReportDocument composite;
    composite.caption = caption();
    int place = 0;
    for (ReportPrintable* report : m_reports) {
        const ReportDocument document = report->prepare();
        if (composite.caption.isEmpty())
            composite.caption = document.caption;
        for (const ReportPage& page : document.pages) {
            const QSize places = placesOn(m_sheet, page.sizeMm);
            // The places are worked out again for each page's own size. A new sheet starts for the
            // very first page, or once `place` reaches the number of places for this page.
            if (composite.pages.isEmpty() || place >= places.width() * places.height()) {
                ReportPage sheet;
                sheet.sizeMm = m_sheet;
                composite.pages.append(sheet);
                place = 0;
            }
            // With one place across and a 148 mm tall page, place 1 gives an origin of (0, 148),
            // the lower half of the sheet.
            const QPointF origin((place % places.width()) * page.sizeMm.width(),
                                 (place / places.width()) * page.sizeMm.height());
            ReportPage& sheet = composite.pages.last();
            // Items point at bands by index within their own page. Offsetting that index by the
            // bands already on the sheet keeps it pointing at the same band; a negative index
            // means no band and is left as it is.
            const int firstBand = int(sheet.bands.size());
            for (ReportPrintedBand band : page.bands) {
                band.rect.translate(origin);
                band.body.translate(origin);
                sheet.bands.append(band);
            }
            for (ReportPrintedItem item : page.items) {
                item.rect.translate(origin);
                if (item.bandIndex >= 0)
                    item.bandIndex += firstBand;
                sheet.items.append(item);
            }
            ++place;
        }
    }
    return composite;
}
