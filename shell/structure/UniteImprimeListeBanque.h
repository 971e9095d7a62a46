#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"

#include <QString>

// The list of the valid banks with their account numbers.
class TFormImprimeListeBanque {
public:
    // rows: nom and numero_compte.
    TFormImprimeListeBanque(const QString& annee, const ReportDataSource& rows);

    Report QuickRep1;
};
