/*
 * Builds the printed fee list from instalment rows. A group header opens at each new ID_FRAIS
 * value and prints the fee's label and amount. Each detail line prints one instalment's order,
 * amount and due date. Every amount goes through one mask and carries the currency suffix, and the
 * page header is filled from the year just before printing.
 */
#include "fees/setup/UniteImprimeListeFrais.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "forms/ApplicationTitle.h"
#include "platform/report/ReportContext.h"
#include "platform/report/ReportMask.h"

namespace {

const QString amountMask = QStringLiteral("#,##0.00");

// Both the fee's amount and each instalment's amount are formatted here, so the two always print
// alike.
QString amount(const QVariant& value)
{
    return ReportMask::Format(value.toDouble(), amountMask) + QStringLiteral(" F CFA");
}

} // namespace

TFormImprimeListeFrais::TFormImprimeListeFrais(const QString& annee, const ReportDataSource& rows)
{
    QuickRep1.setCaption(QStringLiteral("Liste des frais"));
    AddListTitleBand(QuickRep1, QStringLiteral("Liste des frais"));
    AddColumnTitles(QuickRep1, {{QStringLiteral("Frais/Montant/Tranches"), 130},
                                {QStringLiteral("Date limite de payement"), 60}});

    ReportBand& detail = QuickRep1.addDetail(6.0, rows).setName(QStringLiteral("QRBand1"));
    // Grouping relies on one fee's rows arriving together; rows of one fee split apart would print
    // its header twice.
    ReportBand& fee = QuickRep1.addGroupHeader(7.0, QStringLiteral("ID_FRAIS")).setName(QStringLiteral("QRGroup1"));
    fee.addExpression({0, 0.5, 190, 6},
                      [](const ReportContext& context) {
                          return context.text(QStringLiteral("libelle")) + QStringLiteral(" -- ")
                                 + amount(context.value(QStringLiteral("montant")));
                      })
        .setName(QStringLiteral("QRExprFrais"))
        .setFont(ReportFont(QStringLiteral("Arial"), 10).bold());
    // The detail line is indented under the fee's header, with the due date in the column to its
    // right.
    detail.addExpression({10, 0, 120, 6},
                         [](const ReportContext& context) {
                             return QStringLiteral("Tranche ") + context.text(QStringLiteral("ordre"))
                                    + QStringLiteral(": ") + amount(context.value(QStringLiteral("tranche")));
                         })
        .setName(QStringLiteral("QRExprTranche"));
    detail.addField({130, 0, 60, 6}, QStringLiteral("date_limite_payement"), QStringLiteral("dd/mm/yyyy"))
        .setName(QStringLiteral("QRDBText1"))
        .setAlignment(Qt::AlignCenter);

    AddPrintedOnFooter(QuickRep1, ListFooterText());
    // The year is captured by value and the header is filled at print time.
    QuickRep1.setBeforePrint([this, annee] { InitReportHeader(QuickRep1, annee); });
}
