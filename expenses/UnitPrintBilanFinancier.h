#pragma once

#include "expenses/BilanFinancier.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>

// The periodic financial balance: one row per day of the period with the
// money received and spent, and the totals. The opener sets the fields, then
// previews QuickRep1; the rows are read each time the report is prepared, a
// month at a time.
class TFormPrintBilanFinancier {
public:
    explicit TFormPrintBilanFinancier(const QString& annee);
    TFormPrintBilanFinancier(const TFormPrintBilanFinancier&) = delete;
    TFormPrintBilanFinancier& operator=(const TFormPrintBilanFinancier&) = delete;

    bool exclureEleveSuspendu = false;
    QList<int> ListeFrais;            // the chosen fees; empty: every fee
    QList<int> ListeCategorieCharge;  // the chosen categories; empty: every category
    QDate dateDebut;
    QDate dateFin;
    QDate CompteurDate;               // the day of the next row
    int nb_jours = 0;
    int compteur_jour = 0;
    Cents total_entrees = 0;
    Cents total_sorties = 0;

    Report QuickRep1;
    ReportItem* QRLabelTitre = nullptr;
    ReportItem* QRLabelDate = nullptr;
    ReportItem* QRLabelEntrees = nullptr;
    ReportItem* QRLabelSorties = nullptr;
    ReportItem* QRLabelTotalEntrees = nullptr;
    ReportItem* QRLabelTotalSorties = nullptr;

private:
    void start(const QString& annee);
    bool nextRow();

    QList<BilanFinancier::Jour> m_jours;  // the month being printed
    qsizetype m_suivant = 0;              // its next day
};
