#pragma once

// The banded report layer: every printed document of the program is a Report
// made of bands (title, headers, detail rows, groups, summary, footers) that
// hold items (labels, data fields, expressions, system data, images, shapes).
// Positions and sizes are millimetres; a band's items are placed from the
// band's upper left corner.
//
// A list report, declared in a few lines:
//
//   Report report;
//   report.setCaption("Liste des banques");
//   report.page().margins = QMarginsF(10, 10, 10, 10);      // A4 portrait by default
//   report.setFont(ReportFont("Arial", 10));
//   report.setPrintIfEmpty(true);
//
//   ReportBand& title = report.addTitle(40);                  // first page only
//   title.addLabel({0, 0, 80, 5}, "").setName("QRLabelTitre1FR");   // named: filled later
//   title.addImage({80, 0, 30, 30}).setName("LogoQRImage");
//   title.addLabel({0, 32, 190, 7}, "Liste des banques")
//       .setFont(ReportFont("Arial", 14).bold().underlined()).setAlignment(Qt::AlignHCenter);
//
//   ReportBand& columns = report.addColumnHeader(6);          // top of every column
//   columns.addLabel({0, 0, 15, 6}, "N°").setFrame(ReportFrameAll);
//   columns.addLabel({15, 0, 100, 6}, "Nom").setFrame(ReportFrameAll);
//   columns.addLabel({115, 0, 75, 6}, "Montant").setFrame(ReportFrameAll);
//
//   ReportBand& rows = report.addDetail(5, ReportDataSource::FromResult(result));
//   rows.addSystemData({0, 0, 15, 5}, ReportSystemData::DetailNumber).setFrame(ReportFrameAll);
//   rows.addField({15, 0, 100, 5}, "nom").setFrame(ReportFrameAll);
//   rows.addField({115, 0, 75, 5}, "montant", "#,##0.00 F CFA").setAlignment(Qt::AlignRight);
//
//   ReportBand& summary = report.addSummary(6);               // once, after the last row
//   summary.addLabel({85, 0, 30, 6}, "Total :");
//   summary.addSum({115, 0, 75, 6}, "montant", "#,##0.00 F CFA").setAlignment(Qt::AlignRight);
//
//   ReportBand& footer = report.addPageFooter(6).setFrame(ReportFrameTop);
//   footer.addSystemData({0, 0, 100, 6}, ReportSystemData::DateTime, "Imprimé le ");
//   footer.addSystemData({150, 0, 40, 6}, ReportSystemData::PageNumber, "Page ")
//       .setAlignment(Qt::AlignRight);
//
//   report.setBeforePrint([&] { InitReportHeader(report, year); });  // runs at each preparation
//   report.preview(this);        // or showPreview(this), print(), printWithDialog(this), savePdf(path)
//
// Groups: addGroupHeader(height, "code_section") then addGroupFooter(header, height); groups
// nest in the order they are declared. Hooks: setBeforePrint on the report, a band
// (ReportContext: record, page, column, totals, setPrintBand(false)) or an item (change its
// text, hide it, move it). Tests read what a report prints through prepare(): a
// ReportDocument whose pages list every printed item with its text, band and rectangle.

#include "platform/report/ReportBand.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPrintable.h"
#include "platform/report/ReportTotal.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class Report : public ReportPrintable {
public:
    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // ---- page and defaults
    ReportPageSetup& page() { return m_page; }
    const ReportPageSetup& page() const { return m_page; }
    void setPage(const ReportPageSetup& setup) { m_page = setup; }
    // Font of the items that have none of their own.
    const ReportFont& font() const { return m_font; }
    void setFont(const ReportFont& font) { m_font = font; }
    // Separators of masked numbers (fixed, never the workstation's).
    void setNumberSeparators(QChar thousands, QChar decimal);
    QChar thousandsSeparator() const { return m_thousands; }
    QChar decimalSeparator() const { return m_decimal; }
    // Without it a report whose data has no record gives no page at all.
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool print) { m_printIfEmpty = print; }
    bool pageHeaderOnFirstPage() const { return m_pageHeaderOnFirstPage; }
    void setPageHeaderOnFirstPage(bool print) { m_pageHeaderOnFirstPage = print; }
    bool pageFooterOnLastPage() const { return m_pageFooterOnLastPage; }
    void setPageFooterOnLastPage(bool print) { m_pageFooterOnLastPage = print; }
    // The moment printed by date and time items; the clock at each preparation
    // when not set.
    const QDateTime& printDateTime() const { return m_printDateTime; }
    void setPrintDateTime(const QDateTime& moment) { m_printDateTime = moment; }

    // ---- bands (one of each kind, except groups and sub-details)
    ReportBand& addTitle(double heightMm);
    ReportBand& addPageHeader(double heightMm);
    ReportBand& addColumnHeader(double heightMm);
    // Without a source the detail prints once (a one-page document).
    ReportBand& addDetail(double heightMm, const ReportDataSource& source = {});
    // Printed for each detail record, over its own records.
    ReportBand& addSubDetail(double heightMm, const ReportDataSource& source);
    ReportBand& addGroupHeader(double heightMm, const QString& field);
    ReportBand& addGroupHeader(double heightMm, ReportRecordValue key);
    ReportBand& addGroupFooter(ReportBand& groupHeader, double heightMm);
    ReportBand& addSummary(double heightMm);
    ReportBand& addPageFooter(double heightMm);

    ReportBand* title() const { return m_title.get(); }
    ReportBand* pageHeader() const { return m_pageHeader.get(); }
    ReportBand* columnHeader() const { return m_columnHeader.get(); }
    ReportBand* detail() const { return m_detail.get(); }
    QList<ReportBand*> subDetails() const;
    QList<ReportBand*> groupHeaders() const;
    ReportBand* summary() const { return m_summary.get(); }
    ReportBand* pageFooter() const { return m_pageFooter.get(); }
    // Every band, children included, in printing order.
    QList<ReportBand*> bands() const;

    // ---- running totals read by expressions through ReportContext::total()
    ReportTotal& addTotal(const QString& name, ReportAggregate aggregate, ReportRecordValue value = {});
    // A report total by its name, or the total behind a sum or count item by
    // the item's name; null when there is none.
    ReportTotal* findTotal(const QString& name) const;
    QList<ReportTotal*> totals() const;

    // ---- lookups (names compared without regard to case); null when absent
    ReportItem* findItem(const QString& name) const;
    ReportBand* findBand(const QString& name) const;

    // ---- hooks
    // Runs at the start of each preparation: reset counters, fill headers.
    const std::function<void()>& beforePrint() const { return m_beforePrint; }
    void setBeforePrint(std::function<void()> hook) { m_beforePrint = std::move(hook); }
    // Runs when each page starts, before its headers print.
    const ReportBand::Hook& pageStart() const { return m_pageStart; }
    void setPageStart(ReportBand::Hook hook) { m_pageStart = std::move(hook); }

    ReportDocument prepare() override;
    ReportDocument prepareInPages(const PageReady& ready) override;

private:
    ReportBand& single(std::unique_ptr<ReportBand>& slot, ReportBandKind kind, double height,
                       const QString& name);

    ReportPageSetup m_page;
    ReportFont m_font;
    QChar m_thousands;
    QChar m_decimal;
    bool m_printIfEmpty = false;
    bool m_pageHeaderOnFirstPage = true;
    bool m_pageFooterOnLastPage = true;
    QDateTime m_printDateTime;
    std::unique_ptr<ReportBand> m_title;
    std::unique_ptr<ReportBand> m_pageHeader;
    std::unique_ptr<ReportBand> m_columnHeader;
    std::unique_ptr<ReportBand> m_detail;
    std::vector<std::unique_ptr<ReportBand>> m_subDetails;
    std::vector<std::unique_ptr<ReportBand>> m_groupHeaders;
    std::vector<std::unique_ptr<ReportBand>> m_groupFooters;
    std::unique_ptr<ReportBand> m_summary;
    std::unique_ptr<ReportBand> m_pageFooter;
    std::vector<std::unique_ptr<ReportTotal>> m_totals;
    std::function<void()> m_beforePrint;
    ReportBand::Hook m_pageStart;
};
