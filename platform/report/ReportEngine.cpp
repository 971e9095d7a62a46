#include "platform/report/ReportEngine.h"
#include "platform/report/Report.h"

#include <utility>

ReportEngine::ReportEngine(Report& report, PageReady pageReady)
    : m_report(report),
      m_pageReady(std::move(pageReady)),
      m_layout(report.font(), report.thousandsSeparator(), report.decimalSeparator())
{
}

ReportEngine::Placement ReportEngine::flowPlacement(const ReportBand& band)
{
    return band.spansColumns() ? Placement::Spanning : Placement::Column;
}

ReportContext ReportEngine::contextFor(ReportBand* band, const BandRecord& data, Placement placement) const
{
    ReportContext context(m_report, band, m_now);
    context.setRecords(data.record, m_master);
    context.setDetailNumber(data.detailNumber);
    context.setPosition(m_flow->pageNumber(), m_flow->column(), m_flow->columnCount(),
                        m_flow->remaining(placement));
    return context;
}

// Moves on to the next column or page when the band would not fit where the
// flow stands, unless nothing has been printed there yet (a band taller than a
// whole column prints where it is).
void ReportEngine::makeRoom(double height, Placement placement)
{
    if (m_flow->fits(height, placement))
        return;
    if (placement == Placement::Spanning) {
        if (m_flow->pageHasContent())
            m_flow->newPage();
    } else if (m_flow->columnHasContent()) {
        m_flow->nextColumn();
    }
}

namespace {

double designedHeight(const ReportBand* band)
{
    return band && band->isEnabled() ? band->height() : 0.0;
}

} // namespace

double ReportEngine::headingsWithFirstRow(int fromLevel) const
{
    double height = designedHeight(m_report.detail());
    for (int level = fromLevel; level < m_groups.size(); ++level)
        height += designedHeight(m_groups[level]);
    return height;
}

double ReportEngine::firstRowHeight(Placement placement) const
{
    const double columnHeader = placement == Placement::Across ? designedHeight(m_report.columnHeader()) : 0.0;
    return headingsWithFirstRow(0) + columnHeader;
}

// What a column leaves a band of the flow on a page after the first: the
// page's and the column's headers, and the group headers printed again, at
// their designed heights.
double ReportEngine::emptyColumnRoom() const
{
    const ReportPageSetup& page = m_report.page();
    double room = page.sizeMm().height() - page.margins.top() - page.margins.bottom()
                  - designedHeight(m_report.pageFooter()) - designedHeight(m_report.columnHeader());
    if (m_report.pageHeader())
        room -= designedHeight(m_report.pageHeader());
    for (const ReportBand* group : m_groups) {
        if (group->reprintOnNewPage())
            room -= designedHeight(group);
    }
    return room;
}

// A band grows no taller than a page can hold: one of the flow no taller than
// an empty column, where it then moves whole; a heading at the top of a page
// no lower than leaves room for the page's first row; a page footer not at
// all, its room being kept on every page.
double ReportEngine::roomFor(const ReportBand& band, Placement placement, bool flowing) const
{
    if (placement == Placement::Bottom)
        return band.height();
    if (flowing)
        return m_emptyColumnRoom;
    return m_flow->remaining(placement) - firstRowHeight(placement);
}

bool ReportEngine::printBand(ReportBand& band, const BandRecord& data, Placement placement, bool flowing,
                             bool countsAsContent, const std::function<void()>& beforeLayout)
{
    // A band left out still takes its turn: its record is counted and its
    // group's totals start again.
    if (!band.isEnabled()) {
        if (beforeLayout)
            beforeLayout();
        resetTotalsOf(band);
        return false;
    }
    if (flowing) {
        if (band.forceNewPage() && m_flow->pageHasContent())
            m_flow->newPage();
        else if (band.forceNewColumn() && m_flow->columnHasContent())
            m_flow->nextColumn();
        makeRoom(band.height(), placement);
    }
    if (beforeLayout)
        beforeLayout();
    ReportContext context = contextFor(&band, data, placement);
    context.setBandRoom(roomFor(band, placement, flowing));
    if (band.beforePrint()) {
        band.beforePrint()(context);
        if (!context.printBand()) {
            resetTotalsOf(band);
            return false;
        }
    }
    ReportBandLayout::LaidOutBand laid = m_layout.layOut(band, context);
    if (flowing)
        makeRoom(laid.height, placement);
    m_flow->place(band, std::move(laid), placement, countsAsContent);
    if (band.afterPrint())
        band.afterPrint()(context);
    resetTotalsOf(band);
    if (placement != Placement::Bottom) {
        for (ReportBand* child : band.children())
            printBand(*child, data, placement, flowing, countsAsContent);
    }
    return true;
}

void ReportEngine::resetTotalsOf(const ReportBand& band)
{
    for (ReportTotal* total : band.totals()) {
        if (total->resetsAfterPrint())
            total->reset();
    }
}

void ReportEngine::feedTotals(const ReportBand* band, const ReportRecord& record)
{
    const bool mainDetail = band == m_report.detail();
    for (ReportTotal* total : m_totals) {
        if (total->source() == band || (mainDetail && !total->source()))
            total->add(record);
    }
}

// ---- page events

void ReportEngine::onPageStarted()
{
    // The page before is whole once its footer is printed and this one begins.
    if (m_pageReady && m_flow->pageNumber() > 1)
        m_pageReady(m_flow->pages()[m_flow->pageNumber() - 2]);
    const BandRecord current{m_master, m_detailNumber};
    if (m_report.pageStart()) {
        ReportContext context = contextFor(nullptr, current, Placement::Across);
        m_report.pageStart()(context);
    }
    const bool firstPage = m_flow->pageNumber() == 1;
    if (ReportBand* header = m_report.pageHeader(); header && (!firstPage || m_report.pageHeaderOnFirstPage()))
        printBand(*header, current, Placement::Across, false, false);
    if (ReportBand* title = m_report.title(); title && firstPage)
        printBand(*title, current, Placement::Across, false, false);
}

void ReportEngine::onColumnStarted()
{
    const BandRecord current{m_master, m_detailNumber};
    if (ReportBand* header = m_report.columnHeader())
        printBand(*header, current, Placement::Column, false, false);
    for (int level = 0; level < m_groups.size(); ++level) {
        ReportBand* group = m_groups[level];
        if (m_groupOpen[level] && group->reprintOnNewPage())
            printBand(*group, current, Placement::Column, false, false);
    }
}

void ReportEngine::onPageEnding()
{
    if (ReportBand* footer = m_report.pageFooter())
        printBand(*footer, {m_master, m_detailNumber}, Placement::Bottom, false, false);
}

// ---- records and groups

int ReportEngine::changedGroupLevel(const ReportRecord& record)
{
    QList<QVariant> keys;
    for (ReportBand* group : m_groups)
        keys.append(group->groupKey() ? group->groupKey()(record) : QVariant());
    int level = 0;
    if (m_groupKeys.size() == keys.size()) {
        while (level < keys.size() && keys[level] == m_groupKeys[level])
            ++level;
    }
    m_groupKeys = keys;
    return level;
}

void ReportEngine::openGroups(int fromLevel, const ReportRecord& record)
{
    // A group's heading never stays alone at the foot of a column: it moves
    // on with the first row under it.
    if (fromLevel < m_groups.size())
        makeRoom(headingsWithFirstRow(fromLevel), flowPlacement(*m_groups[fromLevel]));
    for (int level = fromLevel; level < m_groups.size(); ++level) {
        ReportBand* group = m_groups[level];
        printBand(*group, {record, m_detailNumber}, flowPlacement(*group), true, true);
        m_groupOpen[level] = true;
    }
}

void ReportEngine::closeGroups(int fromLevel, const ReportRecord& record)
{
    for (int level = int(m_groups.size()) - 1; level >= fromLevel; --level) {
        m_groupOpen[level] = false;
        if (ReportBand* footer = m_groups[level]->footer())
            printBand(*footer, {record, m_detailNumber}, flowPlacement(*footer), true, true);
    }
}

void ReportEngine::printSubDetail(ReportBand& subDetail, const ReportRecord& master)
{
    const ReportDataSource& source = subDetail.dataSource();
    source.reset(master);
    ReportRecord record;
    int number = 0;
    while (source.next(record)) {
        printBand(subDetail, {record, ++number}, flowPlacement(subDetail), true, true,
                  [&] { feedTotals(&subDetail, record); });
    }
}

void ReportEngine::printMasterRecord(const ReportRecord& record, bool fed)
{
    const auto feed = [&] {
        if (fed)
            feedTotals(m_report.detail(), record);
    };
    if (ReportBand* detail = m_report.detail())
        printBand(*detail, {record, m_detailNumber}, flowPlacement(*detail), true, true, feed);
    for (ReportBand* subDetail : m_report.subDetails()) {
        if (subDetail->isEnabled())
            printSubDetail(*subDetail, record);
    }
}

// Walks the records of the main detail from the first one, already read.
void ReportEngine::printRecords(const ReportDataSource& source, ReportRecord record)
{
    ReportRecord previous;
    bool first = true;
    do {
        ++m_recordsRead;
        const int level = changedGroupLevel(record);
        if (!first)
            closeGroups(level, previous);
        m_master = record;
        ++m_detailNumber;
        openGroups(first ? 0 : level, record);
        printMasterRecord(record, true);
        previous = record;
        first = false;
    } while (source.next(record));
    closeGroups(0, previous);
}

void ReportEngine::finishPages(QList<ReportPage>& pages) const
{
    if (pages.isEmpty())
        return;
    if (ReportBand* footer = m_report.pageFooter(); footer && !m_report.pageFooterOnLastPage()) {
        ReportPage& last = pages.last();
        last.items.removeIf([footer](const ReportPrintedItem& item) { return item.band == footer->name(); });
        last.bands.removeIf([](const ReportPrintedBand& band) { return band.kind == ReportBandKind::PageFooter; });
    }
    const QString count = QString::number(pages.size());
    for (ReportPage& page : pages)
        page.fillPageCount(count);
}

ReportDocument ReportEngine::run()
{
    m_now = m_report.printDateTime().isValid() ? m_report.printDateTime() : QDateTime::currentDateTime();
    m_totals = m_report.totals();
    for (ReportTotal* total : m_totals)
        total->reset();
    if (m_report.beforePrint())
        m_report.beforePrint()();
    m_groups = m_report.groupHeaders();
    m_groupOpen = QList<bool>(m_groups.size(), false);
    m_emptyColumnRoom = emptyColumnRoom();
    m_recordsRead = 0;

    ReportDocument document;
    document.caption = m_report.caption();
    ReportBand* detail = m_report.detail();
    const ReportDataSource source = detail ? detail->dataSource() : ReportDataSource();
    ReportRecord first;
    bool hasRecord = false;
    if (source.isSet()) {
        source.reset();
        hasRecord = source.next(first);
        if (!hasRecord && !m_report.printIfEmpty())
            return document;
        m_master = first;   // what the title and headers see
    }

    ReportBand* footer = m_report.pageFooter();
    const double footerHeight = footer && footer->isEnabled() ? footer->height() : 0.0;
    m_flow = std::make_unique<ReportPageFlow>(
        m_report.page(), footerHeight,
        ReportPageFlow::Listener{[this] { onPageStarted(); }, [this] { onColumnStarted(); },
                                 [this] { onPageEnding(); }});
    m_flow->startFirstPage();
    if (hasRecord) {
        printRecords(source, first);
    } else if (!source.isSet()) {
        m_detailNumber = 1;   // a report without data prints its detail once
        printMasterRecord(m_master, false);
    }
    if (ReportBand* summary = m_report.summary())
        printBand(*summary, {m_master, m_detailNumber}, flowPlacement(*summary), true, true);
    m_flow->finish();

    // Moved, not shared: marking the page count below would otherwise copy
    // every item of every page.
    document.pages = std::move(m_flow->pages());
    document.detailRecords = m_recordsRead;
    finishPages(document.pages);
    return document;
}
