#pragma once

#include "fees/accounts/MoneyCents.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

// The in/out statement: every day of a period on which money came in (fee
// payments) or went out (expenses), with the day's balance and the totals.
// The opener fills the lists with ChargerPeriode, then previews QuickRep1.
class TFormBilanEntreesSorties {
public:
    explicit TFormBilanEntreesSorties(const QString& annee);
    TFormBilanEntreesSorties(const TFormBilanEntreesSorties&) = delete;
    TFormBilanEntreesSorties& operator=(const TFormBilanEntreesSorties&) = delete;

    Cents totalEntrees = 0;
    Cents totalSOrties = 0;
    bool ignorer_eleve_suspendu_exclu = false;
    int indexDate = 0;
    int NBDate = 0;
    QStringList ListeDate;              // the days with a movement, dd/MM/yyyy, in date order
    QHash<QString, Cents> ListeEntrees; // the day's receipts, by that text
    QHash<QString, Cents> ListeSorties; // the day's expenses

    // Reads the daily totals of the period from debut to fin (both included),
    // once for the whole period, and keeps the days with a movement; returns
    // how many.
    int ChargerPeriode(const QDate& debut, const QDate& fin);

    Report QuickRep1;
    ReportItem* TitreQRLabel = nullptr;
    ReportItem* QRLabelDataDate = nullptr;
    ReportItem* QRLabelDataEntree = nullptr;
    ReportItem* QRLabelDataSorties = nullptr;
    ReportItem* QRLabelDataSolde = nullptr;
    ReportItem* QRLabelTotalEntrees = nullptr;
    ReportItem* QRLabelTotalSorties = nullptr;
    ReportItem* QRLabelTotalSolde = nullptr;

private:
    bool nextRow();
};
