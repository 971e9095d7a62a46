#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"

#include <QString>

// The fee list: each fee with its amount, then its instalments with their
// amounts and due dates.
class TFormImprimeListeFrais {
public:
    // rows: one per instalment (libelle, montant, tranche, date_limite_payement,
    // ordre, id_frais), those of one fee together.
    TFormImprimeListeFrais(const QString& annee, const ReportDataSource& rows);

    Report QuickRep1;
};
