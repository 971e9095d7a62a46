#pragma once

#include "fees/payments/reports/ClassSummaryLayout.h"
#include "platform/report/Report.h"

#include <QString>

// The summary payment journal as printed: per class what was paid and by how
// many students, with the sums of each level, each section and the school.
class TFormJournalVersementResume {
public:
    TFormJournalVersementResume(const QString& annee, const ReportDataSource& rows);
    TFormJournalVersementResume(const TFormJournalVersementResume&) = delete;
    TFormJournalVersementResume& operator=(const TFormJournalVersementResume&) = delete;

    Report QuickRep1;
    ClassSummaryLayout Layout;
    ReportItem* QRLabelTitre;
};
