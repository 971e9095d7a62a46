/*
 * Lays out the printed list of levels, with code, name and class count under a title band. Before
 * each print it resets the totals and writes the report header for the given year.
 */
#include "shell/UniteImprimeListeNiveau.h"
#include "data/ReportHeaders.h"
#include "shell/ApplicationTitle.h"

TFormImprimeListeNiveau::TFormImprimeListeNiveau(const QString& annee, const ReportDataSource& rows)
{
    QuickRep1.setCaption(QStringLiteral("Liste des niveaux"));
    AddListTitleBand(QuickRep1, QStringLiteral("Liste des niveaux"));
    Build(QuickRep1, rows,
          {{QStringLiteral("N°"), 12}, {QStringLiteral("Code"), 25}, {QStringLiteral("Nom"), 48},
           {QStringLiteral("NB Classe"), 25}},
          {QStringLiteral("code"), QStringLiteral("nom"), QStringLiteral("nombre_de_classe")},
          ListFooterText());
    // annee is captured by value, so every print uses the year given at construction.
    QuickRep1.setBeforePrint([this, annee] {
        ResetTotals();
        InitReportHeader(QuickRep1, annee);
    });
}
