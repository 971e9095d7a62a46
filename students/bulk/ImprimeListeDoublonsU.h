#pragma once

#include "data/ui/ListReportLayout.h"
#include "platform/report/Report.h"

#include <QList>
#include <QString>
#include <QStringList>

// The printed list of the duplicate search: the students of its grid,
// numbered in grid order, with matricule, name, birth, sex, class and
// standing (not the amount paid), under the establishment's bilingual header.
// A4 portrait; printed even when the grid holds nobody.
class TFormImprimeListeDoublons {
public:
    // lignes: the grid's lines as the search shows them (columns 0 to 6 are
    // printed); annee: the school year chosen at login.
    TFormImprimeListeDoublons(const QList<QStringList>& lignes, const QString& annee);
    TFormImprimeListeDoublons(const TFormImprimeListeDoublons&) = delete;
    TFormImprimeListeDoublons& operator=(const TFormImprimeListeDoublons&) = delete;

    Report QuickRep1;
    int Ligne = 0; // the next line to print, from 1

    ReportItem* QRLabelMatricule;
    ReportItem* QRLabelNomPrenom;
    ReportItem* QRLabelDateNaissance;
    ReportItem* QRLabelLieuNaissance;
    ReportItem* QRLabelSexe;
    ReportItem* QRLabelClasse;
    ReportItem* QRLabelEnRegle;

private:
    void buildDetail();
    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();

    QList<QStringList> m_lignes;
    QString m_annee;
    QList<ListColumn> m_columns;
};
