#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"

#include <QList>
#include <QString>

// The shape of the per-class summaries (summary journal, summary balance):
// one line per class, grouped by level inside sections, each group closed by
// a line of sums, under the bilingual header and a title. Rows carry
// code_section, Libelle_section, code_niveau, nom_niveau and the columns'
// fields.
struct ClassSummaryColumn {
    QString title;
    double width;             // millimetres
    ReportRecordValue value;  // what the line shows and the groups add up
    QString mask;             // "#,0.00" for amounts, empty for counts
    QString name;             // the line's item; its sums are name + "Niveau", "Section", "Total"
};

class ClassSummaryLayout {
public:
    // The first column shows the class; the others are summed in the group
    // footers, which begin with levelPrefix + nom_niveau and sectionPrefix +
    // Libelle_section.
    ClassSummaryLayout(Report& report, const QString& annee, const ReportDataSource& rows,
                       const ReportRecordValue& classe, const QList<ClassSummaryColumn>& columns,
                       const QString& levelPrefix, const QString& sectionPrefix);

    ReportItem* title;  // QRLabelTitre / QRLabel1, set by the caller

    // A summary line: the label over the first column, then the sums of the columns.
    void addSummaryLine(const QString& label);

private:
    void addSums(ReportBand& band, const QString& suffix, double top);

    Report& m_report;
    QList<ClassSummaryColumn> m_columns;
    double m_classWidth = 50;
};
