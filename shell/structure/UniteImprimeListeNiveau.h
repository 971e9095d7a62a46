#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"
#include "shell/structure/HeadCountList.h"

#include <QString>

// The level list: every level with its number of classes, head count and
// students en règle, each split by sex, and the school totals.
class TFormImprimeListeNiveau : public THeadCountList {
public:
    // rows: one per level with code, nom, nombre_de_classe and the six counts.
    TFormImprimeListeNiveau(const QString& annee, const ReportDataSource& rows);

    Report QuickRep1;
};
