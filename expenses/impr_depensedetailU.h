#pragma once

#include "expenses/RapportsDepenses.h"
#include "platform/report/Report.h"

#include <QString>

// The grouped layout of the expense reports: one group per charge, date,
// category or expense, its lines, its total and its share of the period.
class Timpr_depensedetail {
public:
    Timpr_depensedetail(const QString& annee, const RapportsDepenses::Organisation& organisation,
                        const SqlResult& rows);
    Timpr_depensedetail(const Timpr_depensedetail&) = delete;
    Timpr_depensedetail& operator=(const Timpr_depensedetail&) = delete;

    Report QuickRep1;
    ReportItem* TitreQRLabel = nullptr;
    ReportItem* QRMemo1 = nullptr; // the period total in words, when the organisation prints it
};
