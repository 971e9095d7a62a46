/*
 * Builds the printed class list through the shared head-count Build, with four titles, the code,
 * lib and niveau fields and an empty footer text.
 */
#include "shell/structure/imp_listclasseU.h"

Timp_listclasse::Timp_listclasse(const QString& annee, const ReportDataSource& rows)
{
    Build(QuickRep1, annee, QStringLiteral("Liste des classes"), rows,
          {{QStringLiteral("N°"), 12}, {QStringLiteral("Code"), 25}, {QStringLiteral("Libellé"), 43},
           {QStringLiteral("Niveau"), 30}},
          {QStringLiteral("code"), QStringLiteral("lib"), QStringLiteral("niveau")}, {});
}
