/*
 * Builds the printed level list through the shared head-count Build, with four column titles, the
 * code, nom and nombre_de_classe fields, and the list footer text.
 */
#include "shell/structure/UniteImprimeListeNiveau.h"
#include "forms/ApplicationTitle.h"

TFormImprimeListeNiveau::TFormImprimeListeNiveau(const QString& annee, const ReportDataSource& rows)
{
    Build(QuickRep1, annee, QStringLiteral("Liste des niveaux"), rows,
          {{QStringLiteral("N°"), 12}, {QStringLiteral("Code"), 25}, {QStringLiteral("Nom"), 48},
           {QStringLiteral("NB Classe"), 25}},
          {QStringLiteral("code"), QStringLiteral("nom"), QStringLiteral("nombre_de_classe")},
          ListFooterText());
}
