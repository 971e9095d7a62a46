/*
 * Builds the one-row-per-value expense report. Each row shows its detail field, its amount
 * mtant_total as a whole CFA amount, and its share of the period total. A framed summary gives
 * that total. The rows must carry champDetail, mtant_total and total. TitreQRLabel is set by the
 * caller before preview.
 */
#include "expenses/impr_depenseresumeU.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "expenses/ExpenseReportTexts.h"
#include "platform/report/ReportContext.h"

Timpr_depenseresume::Timpr_depenseresume(const QString& annee, const RapportsDepenses::Organisation& organisation,
                                         const SqlResult& rows)
{
    QuickRep1.setCaption(QStringLiteral("Dépenses"));
    QuickRep1.setPrintIfEmpty(true);
    ReportBand& title = AddListTitleBand(QuickRep1, QString());
    TitreQRLabel = title.findItem(QStringLiteral("TitreQRLabel"));
    AddNamedColumnTitles(QuickRep1,
                         {{organisation.titreDetail, 100}, {QStringLiteral("Montant de la dépense"), 60},
                          {QStringLiteral("Taux"), 30}},
                         {QStringLiteral("QRLabelColonne1"), QStringLiteral("QRLabelColonne2"),
                          QStringLiteral("QRLabelColonne3")});

    ReportBand& detail = QuickRep1.addDetail(6.0, ReportDataSource::FromResult(rows)).setName(QStringLiteral("DetailBand1"));
    detail.addField({0, 0, 100, 6}, organisation.champDetail).setName(QStringLiteral("QRDBText1"));
    detail.addExpression({100, 0, 60, 6},
                         [](const ReportContext& context) {
                             return WholeAmountCfa(context.value(QStringLiteral("mtant_total")));
                         })
        .setName(QStringLiteral("QRExpr8"))
        .setAlignment(Qt::AlignRight);
    // The rate of each row is mtant_total over total: for 30000 out of 120000 this calls
    // PercentText(30000, 120000).
    detail.addExpression({160, 0, 30, 6},
                         [](const ReportContext& context) {
                             return PercentText(context.value(QStringLiteral("mtant_total")).toDouble(),
                                                context.value(QStringLiteral("total")).toDouble());
                         })
        .setName(QStringLiteral("QRExpr1"))
        .setAlignment(Qt::AlignRight);

    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 10).bold();
    ReportBand& summary = QuickRep1.addSummary(8.0).setName(QStringLiteral("SummaryBand1")).setFrame(ReportFrameTop);
    // Fixed when the report is built. With no rows it is 0, and setPrintIfEmpty still prints the
    // report, with that 0 total.
    const double total = rows.isEmpty() ? 0.0 : rows.value(QStringLiteral("total")).toDouble();
    summary.addLabel({40, 1, 60, 6}, QStringLiteral("Total des dépenses :")).setFont(bold);
    summary.addLabel({100, 1, 60, 6}, WholeAmountCfa(total)).setName(QStringLiteral("QRExpr10")).setAlignment(Qt::AlignRight).setFont(bold);
    // The header is filled with the given year just before printing.
    QuickRep1.setBeforePrint([this, annee] { InitReportHeader(QuickRep1, annee); });
}
