#pragma once

#include "fees/accounts/MoneyCents.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"

#include <QString>

#include <functional>

// The receipts of a period, one line each, with their total in figures and in
// French words under the list. The last column shows the cashier (journal)
// or the bank deposit reference (listing by bank).
class Timp_listvers_date {
public:
    // rows: numero, mat, nom, pnom, classe, montant, date and the last
    // column's field.
    Timp_listvers_date(const QString& annee, const ReportDataSource& rows, bool listingBanque);
    Timp_listvers_date(const Timp_listvers_date&) = delete;
    Timp_listvers_date& operator=(const Timp_listvers_date&) = delete;

    // The total under the list, in figures and in words, taken when the
    // summary prints: a journal read as it is laid out knows it only then.
    void TotalWhenSummaryPrints(std::function<Cents()> total);

    Report QuickRep1;
    ReportItem* QRLabelTitre;
    ReportItem* QRLabelUserBanq;
    ReportItem* QRLabel9;   // the total in figures
    ReportItem* QRLabel10;  // the total in words
};
