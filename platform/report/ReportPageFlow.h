#pragma once

#include "platform/report/ReportBandLayout.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportPageSetup.h"

#include <QList>

#include <functional>

class ReportBand;

// Places laid-out bands on pages: page headers and titles across the top,
// the column flow below them (column after column, then a new page), page
// footers at the bottom. It tells its owner when a page or a column starts
// and when a page ends, so that the owner prints the bands that belong there.
class ReportPageFlow {
public:
    enum class Placement {
        Across,      // page header, title: across the page, at the top
        Column,      // the column flow
        Spanning,    // a column-flow band printed across all columns
        Bottom       // page footer
    };

    struct Listener {
        std::function<void()> pageStarted;
        std::function<void()> columnStarted;
        std::function<void()> pageEnding;
    };

    ReportPageFlow(const ReportPageSetup& setup, double footerHeight, Listener listener);

    void startFirstPage();
    void newPage();
    // Next column, or the first column of a new page after the last one.
    void nextColumn();
    void finish();

    double widthFor(Placement placement) const;
    bool fits(double height, Placement placement) const;
    double remaining(Placement placement) const;
    // Whether the page or the column holds printed content besides headers.
    bool pageHasContent() const { return m_pageContent; }
    bool columnHasContent() const { return m_columnContent; }

    // Puts a laid-out band at the current place; headers do not count as content.
    void place(const ReportBand& band, ReportBandLayout::LaidOutBand&& laid, Placement placement,
               bool countsAsContent);

    int pageNumber() const { return int(m_pages.size()); }
    int column() const { return m_column; }
    int columnCount() const { return m_setup.columns; }
    QList<ReportPage>& pages() { return m_pages; }

private:
    double topFor(Placement placement) const;
    double leftFor(Placement placement) const;
    void addBandFrame(ReportPage& page, const ReportBand& band, const QRectF& rect);

    ReportPageSetup m_setup;
    double m_footerHeight;
    Listener m_listener;
    QList<ReportPage> m_pages;
    double m_y = 0.0;           // next free place in the current column
    double m_columnTop = 0.0;   // where columns start on this page
    double m_lowest = 0.0;      // lowest point any column reached on this page
    int m_column = 0;
    bool m_pageContent = false;
    bool m_columnContent = false;
    bool m_ending = false;
};
