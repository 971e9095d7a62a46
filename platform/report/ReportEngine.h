#pragma once

#include "platform/report/ReportBandLayout.h"
#include "platform/report/ReportContext.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPageFlow.h"
#include "platform/report/ReportRecord.h"

#include <QDateTime>
#include <QList>
#include <QVariant>

#include <functional>
#include <memory>

class Report;
class ReportBand;
class ReportTotal;

// Prepares a report into pages: walks its records, opens and closes groups,
// feeds the running totals, prints sub-details, child bands and the summary,
// and lets the page flow place every band.
class ReportEngine {
public:
    // Told each page but the last as soon as it is whole (the page count's
    // mark still unfilled); what it raises stops the preparation.
    using PageReady = std::function<void(const ReportPage& page)>;

    explicit ReportEngine(Report& report, PageReady pageReady = {});

    ReportDocument run();

private:
    using Placement = ReportPageFlow::Placement;

    struct BandRecord {
        ReportRecord record;
        int detailNumber = 0;
    };

    // beforeLayout runs once the band's place is settled and before its hooks
    // (a detail record joins the running totals there, so that a page total
    // never counts a row that moves on to the next page).
    bool printBand(ReportBand& band, const BandRecord& data, Placement placement, bool flowing,
                   bool countsAsContent, const std::function<void()>& beforeLayout = {});
    void makeRoom(double height, Placement placement);
    // The tallest the band may grow where it prints (see bandRoom in run()).
    double roomFor(const ReportBand& band, Placement placement, bool flowing) const;
    // Designed heights of what follows a page's headings before its first
    // row: the column header (for a band across the page), the group
    // headers and the detail.
    double firstRowHeight(Placement placement) const;
    // Designed heights of the group headers from this level down and of the
    // detail row under them.
    double headingsWithFirstRow(int fromLevel) const;
    double emptyColumnRoom() const;
    ReportContext contextFor(ReportBand* band, const BandRecord& data, Placement placement) const;
    static Placement flowPlacement(const ReportBand& band);

    void onPageStarted();
    void onColumnStarted();
    void onPageEnding();

    void printRecords(const ReportDataSource& source, ReportRecord record);
    // fed: the record joins the running totals (not for a report without data).
    void printMasterRecord(const ReportRecord& record, bool fed);
    void printSubDetail(ReportBand& subDetail, const ReportRecord& master);
    int changedGroupLevel(const ReportRecord& record);
    void openGroups(int fromLevel, const ReportRecord& record);
    void closeGroups(int fromLevel, const ReportRecord& record);
    void feedTotals(const ReportBand* band, const ReportRecord& record);
    void resetTotalsOf(const ReportBand& band);
    void finishPages(QList<ReportPage>& pages) const;

    Report& m_report;
    PageReady m_pageReady;
    ReportBandLayout m_layout;
    std::unique_ptr<ReportPageFlow> m_flow;
    QDateTime m_now;
    ReportRecord m_master;
    int m_detailNumber = 0;
    QList<ReportBand*> m_groups;
    QList<bool> m_groupOpen;
    QList<QVariant> m_groupKeys;
    QList<ReportTotal*> m_totals;
    double m_emptyColumnRoom = 0.0;
    int m_recordsRead = 0;
};
