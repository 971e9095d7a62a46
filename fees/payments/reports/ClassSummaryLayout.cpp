/*
 * Lays out a per-class summary on a Report: a title band, a section group header with the section
 * name and column titles, and a zero-height level group header. Below them come one detail line
 * per class and a footer per level and per section that totals each column. All columns share a
 * 190 mm line, and the class column takes whatever width the value columns leave. addSums places
 * the totals under their columns in any band; both the footers and addSummaryLine use it, and
 * callers use addSummaryLine to close the report with a grand total.
 */
#include "fees/payments/reports/ClassSummaryLayout.h"

#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "forms/ApplicationTitle.h"
#include "platform/report/ReportContext.h"

namespace {

// This height serves every band, so lines, titles and totals stay aligned.
constexpr double rowHeight = 5.5;
const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

ReportFont bold()
{
    return ReportFont(QStringLiteral("Arial"), 8).bold();
}

} // namespace

ClassSummaryLayout::ClassSummaryLayout(Report& report, const QString& annee, const ReportDataSource& rows,
                                       const ReportRecordValue& classe, const QList<ClassSummaryColumn>& columns,
                                       const QString& levelPrefix, const QString& sectionPrefix)
    : m_report(report), m_columns(columns)
{
    report.setFont(ReportFont(QStringLiteral("Arial"), 8));
    report.setPrintIfEmpty(true);
    ReportBand& titleBand = AddListTitleBand(report, QString());
    // The title label is kept in title so the caller can set its text after construction.
    title = titleBand.findItem(QStringLiteral("TitreQRLabel"));
    title->setWordWrap().setAutoStretch();
    double others = 0;
    for (const ClassSummaryColumn& column : columns)
        others += column.width;
    // For example, columns of 30 and 40 mm leave 190 - 70 = 120 mm for the class.
    m_classWidth = 190.0 - others;

    // Sections: their name, then the column titles.
    ReportBand& section = report.addGroupHeader(2 * rowHeight + 3, QStringLiteral("code_section"))
                              .setName(QStringLiteral("QRGroupSection"));
    section.addExpression({0, 1, 190, rowHeight},
                          [](const ReportContext& c) {
                              return c.text(QStringLiteral("code_section")) + QStringLiteral(" -- ")
                                     + c.text(QStringLiteral("Libelle_section"));
                          })
        .setName(QStringLiteral("QRExprSection"))
        .setFont(ReportFont(QStringLiteral("Arial"), 10).bold());
    QList<ListColumn> titles{{QStringLiteral("Classe"), m_classWidth}};
    for (const ClassSummaryColumn& column : columns)
        titles.append({column.title, column.width});
    AddColumnTitleLabels(section, rowHeight + 2, titles, rowHeight);
    // With height 0 this header prints nothing; it only groups on code_niveau so the level footer
    // below can total per level.
    ReportBand& level = report.addGroupHeader(0, QStringLiteral("code_niveau")).setName(QStringLiteral("QRGroupNiveau"));

    ReportBand& detail = report.addDetail(rowHeight, rows).setName(QStringLiteral("DetailBand1"));
    // The caller's classe function decides how the class cell is worded.
    detail.addExpression({0, 0, m_classWidth, rowHeight}, [classe](const ReportContext& c) { return classe(c.record()); })
        .setName(QStringLiteral("QRExprClasse"))
        .setFrame(ReportFrameAll);
    // left advances by each width, so each cell starts where the previous one ended; addSums
    // repeats the same walk to put each total under its column.
    double left = m_classWidth;
    for (const ClassSummaryColumn& column : columns) {
        // The value is copied to a local so the lambda captures the function itself and not the
        // loop variable.
        const ReportRecordValue value = column.value;
        detail.addExpression({left, 0, column.width, rowHeight},
                             [value](const ReportContext& c) { return value(c.record()); }, column.mask)
            .setName(column.name)
            .setFrame(ReportFrameAll)
            .setAlignment(right);
        left += column.width;
    }

    // Each footer shows the prefix and the group's name field, then the column sums named with
    // suffix; for example, a column named QRExprMontant gets QRExprMontantNiveau and
    // QRExprMontantSection.
    const auto footer = [&](ReportBand& header, const QString& prefix, const QString& field, const QString& suffix) {
        ReportBand& band = report.addGroupFooter(header, rowHeight + 1).setName(QStringLiteral("QRBandFooter") + suffix);
        band.addExpression({0, 0.5, m_classWidth, rowHeight},
                           [prefix, field](const ReportContext& c) { return prefix + c.text(field); })
            .setName(QStringLiteral("QRExprTotal") + suffix)
            .setFont(bold());
        addSums(band, suffix, 0.5);
    };
    footer(level, levelPrefix, QStringLiteral("nom_niveau"), QStringLiteral("Niveau"));
    footer(section, sectionPrefix, QStringLiteral("Libelle_section"), QStringLiteral("Section"));

    AddPrintedOnFooter(report, ListFooterText());
    // The header is filled just before printing, for the year captured here.
    report.setBeforePrint([&report, annee] { InitReportHeader(report, annee); });
}

void ClassSummaryLayout::addSums(ReportBand& band, const QString& suffix, double top)
{
    double left = m_classWidth;
    for (const ClassSummaryColumn& column : m_columns) {
        // The sum uses the same value function and mask as the detail line, so the totals add up
        // exactly what the lines show.
        band.addSum({left, top, column.width, rowHeight}, column.value, column.mask)
            .setName(column.name + suffix)
            .setFont(bold())
            .setAlignment(right);
        left += column.width;
    }
}

void ClassSummaryLayout::addSummaryLine(const QString& label)
{
    // Each call adds another summary band, whose sums carry the suffix Total.
    ReportBand& summary = m_report.addSummary(rowHeight + 3).setName(QStringLiteral("SummaryBand1"));
    summary.addLabel({0, 2, m_classWidth, rowHeight}, label).setName(QStringLiteral("QRLabelTotal")).setFont(bold());
    addSums(summary, QStringLiteral("Total"), 2);
}
