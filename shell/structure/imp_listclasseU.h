#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"
#include "shell/structure/HeadCountList.h"

#include <QString>

// The class list: every class with its level, head count and students en
// règle, each split by sex, and the school totals.
class Timp_listclasse : public THeadCountList {
public:
    // rows: one per class with code, lib, niveau and the six counts.
    Timp_listclasse(const QString& annee, const ReportDataSource& rows);

    Report QuickRep1;
};
