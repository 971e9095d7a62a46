#pragma once

#include "shell/HeadCountList.h"
#include "platform/Report.h"
#include "platform/ReportDataSource.h"

#include <QString>

// The class list: every class with its level, head count and students en
// règle, each split by sex, and the school totals.
class Timp_listclasse : public THeadCountList {
public:
    // rows: one per class with code, lib, niveau and the six counts.
    Timp_listclasse(const QString& annee, const ReportDataSource& rows);

    Report QuickRep1;
};
