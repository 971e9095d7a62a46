#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"

#include <QString>

// The reductions granted, one line each (student, class, fee, amount,
// reason), with their total.
class TFormEtatBilanReductionDetaille {
public:
    TFormEtatBilanReductionDetaille(const QString& annee, const ReportDataSource& rows);
    TFormEtatBilanReductionDetaille(const TFormEtatBilanReductionDetaille&) = delete;
    TFormEtatBilanReductionDetaille& operator=(const TFormEtatBilanReductionDetaille&) = delete;

    Report QuickRep1;
    ReportItem* QRLabelTitre;
};
