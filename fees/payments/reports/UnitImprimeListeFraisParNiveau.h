#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"

#include <QString>

// The fees of one level: each fee with its amount, then its instalments with
// their amounts and due dates, and what the level's instalments come to.
class TFormImprimeListeFraisParNiveau {
public:
    TFormImprimeListeFraisParNiveau(const QString& annee, const ReportDataSource& rows);
    TFormImprimeListeFraisParNiveau(const TFormImprimeListeFraisParNiveau&) = delete;
    TFormImprimeListeFraisParNiveau& operator=(const TFormImprimeListeFraisParNiveau&) = delete;

    // ordre_niveau, niveau, libelle, montant, tranche, date_limite_payement,
    // ordre, id_frais of the level's fees and instalments.
    static SqlResult LoadRows(const QString& codeNiveau);

    Report QuickRep1;
};
