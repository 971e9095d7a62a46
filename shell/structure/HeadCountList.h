#pragma once

#include "data/ui/ListReportLayout.h"

#include <QList>
#include <QString>

class Report;
class ReportDataSource;
class ReportItem;
class ReportRecord;

// What the class list and the level list print besides their own columns: a
// head-count cell and an en-règle cell per row ("30 Soit 12 G et 18 F"), and
// the school totals under the last row. The running totals belong to one
// preparation of the report: they start again from 0 each time it prepares.
class THeadCountList {
public:
    int Effectif = 0;
    int En_regle = 0;
    int Garcon = 0;
    int Fille = 0;
    int Garcon_en_regle = 0;
    int Fille_en_regle = 0;

    ReportItem* EffectifQRLabel = nullptr;
    ReportItem* EnRegleQRLabel = nullptr;
    ReportItem* EffectifTotalQRLabel = nullptr;
    ReportItem* EnRegleTotalQRLabel = nullptr;

    // A student whose sex is neither M nor F counts in the head count only.
    static QString RowText(const ReportRecord& record, const QString& total, const QString& boys,
                           const QString& girls);

protected:
    THeadCountList() = default;
    ~THeadCountList() = default;

    // Lays the list out: its caption and title band, the column titles, the
    // detail band (row number, the given fields, then the two count cells,
    // each 40 mm), the summary and the footer; before each preparation the
    // totals restart and the year's header is filled. The leading columns must
    // leave 80 mm of the 190 for the count cells.
    void Build(Report& report, const QString& annee, const QString& title, const ReportDataSource& rows,
               const QList<ListColumn>& leading, const QStringList& fields, const QString& footerText);

private:
    void ResetTotals();
    void addRow(const ReportRecord& record);
    void fillSummary();
};
