#pragma once

#include "fees/payments/reports/ClassSummaryLayout.h"
#include "platform/report/Report.h"

#include <QString>

// The summary payment balance as printed: per class the number of students
// and what the ticked fees come to, their reductions, what was paid and what
// is still owed, with the sums of each level, each section and the school.
class TFormimp_billant_versement_resume {
public:
    TFormimp_billant_versement_resume(const QString& annee, const ReportDataSource& rows);
    TFormimp_billant_versement_resume(const TFormimp_billant_versement_resume&) = delete;
    TFormimp_billant_versement_resume& operator=(const TFormimp_billant_versement_resume&) = delete;

    Report QuickRep1;
    ClassSummaryLayout Layout;
    ReportItem* QRLabel1;  // the title, two lines

private:
    void buildSummary();
};
