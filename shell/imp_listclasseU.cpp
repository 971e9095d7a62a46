/*
 * Lays out the printed class list: a titled report with four columns headed N°, Code, Libellé and
 * Niveau, filled from each row's code, lib and niveau.
 */
#include "shell/imp_listclasseU.h"
#include "data/ReportHeaders.h"

Timp_listclasse::Timp_listclasse(const QString& annee, const ReportDataSource& rows)
{
    QuickRep1.setCaption(QStringLiteral("Liste des classes"));
    AddListTitleBand(QuickRep1, QStringLiteral("Liste des classes"));
    Build(QuickRep1, rows,
          {{QStringLiteral("N°"), 12}, {QStringLiteral("Code"), 25}, {QStringLiteral("Libellé"), 43},
           {QStringLiteral("Niveau"), 30}},
          {QStringLiteral("code"), QStringLiteral("lib"), QStringLiteral("niveau")}, {});
    // Runs before each print, so each printing starts from reset totals and the header of the
    // given year.
    QuickRep1.setBeforePrint([this, annee] {
        ResetTotals();
        InitReportHeader(QuickRep1, annee);
    });
}
