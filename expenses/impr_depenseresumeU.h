#pragma once

#include "expenses/RapportsDepenses.h"
#include "platform/report/Report.h"

#include <QString>

// The summary layout of the expense reports: one row per date, charge,
// category or month with its amount and its share of the period.
class Timpr_depenseresume {
public:
    Timpr_depenseresume(const QString& annee, const RapportsDepenses::Organisation& organisation,
                        const SqlResult& rows);
    Timpr_depenseresume(const Timpr_depenseresume&) = delete;
    Timpr_depenseresume& operator=(const Timpr_depenseresume&) = delete;

    Report QuickRep1;
    ReportItem* TitreQRLabel = nullptr;
};
