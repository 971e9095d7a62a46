/*
 * Loads and prints the fees of one level with their instalments. LoadRows returns one row per
 * instalment, ordered by level, fee label, fee id and instalment order. The report's two group
 * headers break on ordre_niveau and then on id_frais, so they only group correctly on rows in that
 * order. The level footer sums the instalment amounts, and the header with the year is filled at
 * print time.
 */
#include "fees/payments/reports/UnitImprimeListeFraisParNiveau.h"

#include "data/KVDataModuleU.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "fees/accounts/MoneyCents.h"
#include "forms/FeeSetupTexts.h"
#include "forms/ApplicationTitle.h"
#include "platform/report/ReportContext.h"

namespace {

// Converts the value through cents before formatting it, then appends the currency.
QString amount(const QVariant& value)
{
    return FeeAmountText(CentsOf(value)) + QStringLiteral(" F CFA");
}

} // namespace

// The single placeholder is bound to codeNiveau, so only that level's rows come back. Because the
// join to tranche is an inner join, a fee without instalments produces no row and does not appear.
SqlResult TFormImprimeListeFraisParNiveau::LoadRows(const QString& codeNiveau)
{
    // Every link of the level counts, optional or mandatory, valid or cancelled.
    return KVDataModule->ClientDataSetDonnees1.open(
        QStringLiteral("SELECT N.ordre as ordre_niveau, N.nom AS niveau, F.libelle, F.montant, T.montant AS tranche, "
                       "T.date_limite_payement, T.ordre, T.id_frais\n"
                       "FROM frais F INNER JOIN tranche T ON F.id = T.id_frais\n"
                       "INNER JOIN frais_niveau FN ON F.id = FN.id_frais INNER JOIN NIVEAU N ON N.code = FN.code_niveau\n"
                       "WHERE N.code = ?\n"
                       "ORDER BY N.ordre ASC, F.libelle ASC, F.id ASC, T.ordre ASC"),
        {codeNiveau});
}

TFormImprimeListeFraisParNiveau::TFormImprimeListeFraisParNiveau(const QString& annee, const ReportDataSource& rows)
{
    QuickRep1.setCaption(QStringLiteral("Liste des frais à payer par niveau"));
    AddListTitleBand(QuickRep1, QStringLiteral("Liste des frais à payer par niveau"));

    // The detail band is created first; the group headers added after it print above its rows and
    // break on the values of those rows.
    ReportBand& detail = QuickRep1.addDetail(6.0, rows).setName(QStringLiteral("QRBand1"));
    // Every page names the level and the date's column.
    ReportBand& niveau = QuickRep1.addGroupHeader(8.0, QStringLiteral("ordre_niveau"))
                             .setName(QStringLiteral("QRGroupNiveau"))
                             .setReprintOnNewPage();
    // The level name and the date column's title share the 8-high header; the title starts at 130,
    // where the date field of the detail band also starts.
    niveau.addField({0, 1, 130, 7}, QStringLiteral("niveau"))
        .setName(QStringLiteral("QRDBTextNiveau"))
        .setFont(ReportFont(QStringLiteral("Arial"), 11).bold());
    niveau.addLabel({130, 1, 60, 7}, QStringLiteral("Date limite de payement"))
        .setFont(ReportFont(QStringLiteral("Arial"), 9).bold())
        .setAlignment(Qt::AlignCenter);
    // Two fees of one label stay apart: the group follows the fee itself.
    ReportBand& frais = QuickRep1.addGroupHeader(7.0, QStringLiteral("id_frais")).setName(QStringLiteral("QRGroupFrais"));
    // Printed once per fee: its label and the fee's own montant, not an instalment amount.
    frais.addExpression({0, 0.5, 190, 6},
                        [](const ReportContext& c) {
                            return c.text(QStringLiteral("libelle")) + QStringLiteral(" -- ")
                                   + amount(c.value(QStringLiteral("montant")));
                        })
        .setName(QStringLiteral("QRExprFrais"))
        .setFont(ReportFont(QStringLiteral("Arial"), 10).bold());
    // Instalment lines start at 10, which indents them under their fee header.
    detail.addExpression({10, 0, 120, 6},
                         [](const ReportContext& c) {
                             return QStringLiteral("Tranche ") + c.text(QStringLiteral("ordre")) + QStringLiteral(": ")
                                    + amount(c.value(QStringLiteral("tranche")));
                         })
        .setName(QStringLiteral("QRExprTranche"));
    detail.addField({130, 0, 60, 6}, QStringLiteral("date_limite_payement"), QStringLiteral("dd/mm/yyyy"))
        .setName(QStringLiteral("QRDBTextDate"))
        .setAlignment(Qt::AlignCenter);

    // The footer closes the level group, so the sum covers the tranche values of that level's
    // rows; a fee's own montant is never added. The currency is part of the mask here instead of
    // going through amount().
    ReportBand& footer = QuickRep1.addGroupFooter(niveau, 8.0).setName(QStringLiteral("QRBandFooterNiveau"));
    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 10).bold();
    footer.addLabel({0, 1, 40, 6}, QStringLiteral("Soit un total de : ")).setFont(bold);
    footer.addSum({40, 1, 90, 6}, QStringLiteral("tranche"), QStringLiteral("#,##0.00 F CFA"))
        .setName(QStringLiteral("QRExprTotal"))
        .setFont(bold);

    AddPrintedOnFooter(QuickRep1, ListFooterText());
    // annee is captured by value so the hook can fill the header at every print.
    QuickRep1.setBeforePrint([this, annee] { InitReportHeader(QuickRep1, annee); });
}
