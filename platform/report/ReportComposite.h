#pragma once

#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPrintable.h"

#include <QList>

// Several reports printed on the same sheets: each prepared page takes the
// next free place of the sheet, so two A5 landscape receipts share one A4
// portrait sheet (top half, then bottom half), and a new sheet starts when
// the places are used up.
class ReportComposite : public ReportPrintable {
public:
    explicit ReportComposite(ReportPaper paper = ReportPaper::A4,
                             ReportOrientation orientation = ReportOrientation::Portrait);

    // The report is prepared each time the composite is; it must outlive it.
    void add(ReportPrintable& report);
    void clear() { m_reports.clear(); }

    ReportDocument prepare() override;

private:
    QSizeF m_sheet;
    QList<ReportPrintable*> m_reports;
};
