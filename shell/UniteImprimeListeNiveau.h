#pragma once

#include "shell/HeadCountList.h"
#include "platform/Report.h"
#include "platform/ReportDataSource.h"

#include <QString>

// The level list: every level with its number of classes, head count and
// students en règle, each split by sex, and the school totals.
class TFormImprimeListeNiveau : public THeadCountList {
public:
    // rows: one per level with code, nom, nombre_de_classe and the six counts.
    TFormImprimeListeNiveau(const QString& annee, const ReportDataSource& rows);

    Report QuickRep1;
};
