#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"

#include <QString>

// The charges list: every charge with its category.
class Timpr_listcharge {
public:
    // rows: nom_charge and nom_categorie.
    Timpr_listcharge(const QString& annee, const ReportDataSource& rows);

    Report QuickRep1;
    ReportItem* TitreQRLabel = nullptr;
};
