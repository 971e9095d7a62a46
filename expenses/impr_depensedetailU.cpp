/*
 * Builds the grouped expense report from the rows of one organisation. It has a title band, three
 * column titles and one detail line per row. Each value of champGroupe gets a group header and a
 * footer with the group total and its share of the period total. A summary gives the period total
 * and a word-wrapped memo. The organisation supplies the titles and field names, and the rows must
 * carry mtant and total. TitreQRLabel and QRMemo1 point into the bands and are filled by the
 * caller before preview.
 */
#include "expenses/impr_depensedetailU.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "expenses/ExpenseReportTexts.h"
#include "platform/report/ReportContext.h"

namespace {

// Reads the footer's hidden running sum QRExpr1, or 0 when that item is absent, so the visible
// total and the percentage both come from one sum.
double groupSum(const ReportContext& context)
{
    const ReportTotal* sum = context.report().findTotal(QStringLiteral("QRExpr1"));
    return sum ? sum->value().toDouble() : 0.0;
}

} // namespace

Timpr_depensedetail::Timpr_depensedetail(const QString& annee, const RapportsDepenses::Organisation& organisation,
                                         const SqlResult& rows)
{
    QuickRep1.setCaption(QStringLiteral("Dépenses"));
    QuickRep1.setPrintIfEmpty(true);
    ReportBand& title = AddListTitleBand(QuickRep1, QString());
    TitreQRLabel = title.findItem(QStringLiteral("TitreQRLabel"));
    AddNamedColumnTitles(QuickRep1,
                         {{organisation.titreCritere, 70}, {organisation.titreDetail, 70}, {QStringLiteral("Montant"), 50}},
                         {QStringLiteral("QRLabelColonne1"), QStringLiteral("QRLabelColonne2"),
                          QStringLiteral("QRLabelColonne3")});

    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 10).bold();
    ReportBand& detail = QuickRep1.addDetail(6.0, ReportDataSource::FromResult(rows)).setName(QStringLiteral("DetailBand1"));
    detail.addField({70, 0, 70, 6}, organisation.champDetail).setName(QStringLiteral("DataQRDBText"));
    detail.addExpression({140, 0, 50, 6},
                         [](const ReportContext& context) { return WholeAmountCfa(context.value(QStringLiteral("mtant"))); })
        .setName(QStringLiteral("QRExpr7"))
        .setAlignment(Qt::AlignRight);

    ReportBand& group = QuickRep1.addGroupHeader(7.0, organisation.champGroupe).setName(QStringLiteral("QRGroup2"));
    group.addField({0, 0.5, 140, 6}, organisation.champCritere).setName(QStringLiteral("CritereQRExpr")).setFont(bold);

    ReportBand& footer = QuickRep1.addGroupFooter(group, 7.0).setName(QStringLiteral("QRBand2")).setFrame(ReportFrameTop);
    footer.addLabel({70, 0.5, 20, 6}, QStringLiteral("Total :")).setFont(bold);
    // The raw sum stays hidden at the same place. QRExprTotalGroupe shows it as a whole CFA
    // amount.
    footer.addSum({90, 0.5, 50, 6}, QStringLiteral("mtant")).setName(QStringLiteral("QRExpr1")).setVisible(false);
    footer.addExpression({90, 0.5, 50, 6}, [](const ReportContext& context) { return WholeAmountCfa(groupSum(context)); })
        .setName(QStringLiteral("QRExprTotalGroupe"))
        .setAlignment(Qt::AlignRight)
        .setFont(bold);
    footer.addLabel({140, 0.5, 28, 6}, QStringLiteral("Pourcentage :"));
    footer.addExpression({168, 0.5, 22, 6},
                         [](const ReportContext& context) {
                             // Share of the group in the period: for a group of 25000 out of a
                             // total of 100000 this calls PercentText(25000, 100000).
                             return PercentText(groupSum(context), context.value(QStringLiteral("total")).toDouble());
                         })
        .setName(QStringLiteral("QRExpr2"))
        .setAlignment(Qt::AlignRight);

    ReportBand& summary = QuickRep1.addSummary(20.0).setName(QStringLiteral("SummaryBand1"));
    // The period total is fixed when the report is built, not summed while printing. With no rows
    // it is 0.
    const double total = rows.isEmpty() ? 0.0 : rows.value(QStringLiteral("total")).toDouble();
    summary.addLabel({70, 1, 50, 6}, QStringLiteral("Total dépenses :")).setFont(bold);
    summary.addLabel({120, 1, 70, 6}, WholeAmountCfa(total)).setName(QStringLiteral("QRExpr10")).setAlignment(Qt::AlignRight).setFont(bold);
    // Left empty here; Tidepense fills it with the total in words when the organisation asks for
    // it.
    QRMemo1 = &summary.addLabel({0, 8, 190, 11}, QString()).setName(QStringLiteral("QRMemo1")).setWordWrap();
    QuickRep1.addPageFooter(6.0).setName(QStringLiteral("PageFooterBand1"));
    // The header is filled with the given year just before printing.
    QuickRep1.setBeforePrint([this, annee] { InitReportHeader(QuickRep1, annee); });
}
