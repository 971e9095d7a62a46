/*
 * Lays out the detailed reductions report: a title band whose label is exposed through
 * QRLabelTitre, column titles taken from one shared grid, one framed row per reduction and a
 * summary band with the sum of the reduction amounts. The rows come in through the constructor,
 * while the report header with the year is filled just before each print rather than at
 * construction.
 */
#include "fees/payments/reports/UnitEtatBilanReductionDetaille.h"

#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "fees/payments/reports/ReportColumnGrid.h"
#include "forms/ApplicationTitle.h"
#include "platform/report/ReportContext.h"

namespace {

// Height of every detail row; the detail cells are cut from the grid at this height so the frames
// of adjacent columns line up.
constexpr double rowHeight = 5.5;
const QString amountMask = QStringLiteral("#,0.00");

// Indices into grid in the same order as its entries, from Numero = 0 to Motif = 6; the detail and
// summary bands place their items by these names.
enum Column { Numero, Matricule, Noms, Classe, Frais, Reduction, Motif };
// The widths add up to 190 (10+22+50+18+30+24+36).
const ReportColumnGrid grid({{QStringLiteral("N°"), 10},
                             {QStringLiteral("Matricule"), 22},
                             {QStringLiteral("Noms et Prénoms"), 50},
                             {QStringLiteral("Classe"), 18},
                             {QStringLiteral("Frais"), 30},
                             {QStringLiteral("Réduction"), 24},
                             {QStringLiteral("Motif"), 36}});

} // namespace

TFormEtatBilanReductionDetaille::TFormEtatBilanReductionDetaille(const QString& annee, const ReportDataSource& rows)
{
    QuickRep1.setCaption(QStringLiteral("Bilan des réductions"));
    QuickRep1.setFont(ReportFont(QStringLiteral("Arial"), 8));
    // The title band is built with an empty text; its label is then found by name so the caller
    // can set the title later through QRLabelTitre.
    ReportBand& title = AddListTitleBand(QuickRep1, QString());
    QRLabelTitre = title.findItem(QStringLiteral("TitreQRLabel"));
    QRLabelTitre->setName(QStringLiteral("QRLabelTitre"));
    AddColumnTitles(QuickRep1, grid.columns());

    ReportBand& detail = QuickRep1.addDetail(rowHeight, rows).setName(QStringLiteral("DetailBand1"));
    // Every detail cell spans its column's width from top 0 at the row height.
    const auto cell = [](int column) { return grid.cell(column, 0, rowHeight); };
    detail.addSystemData(cell(Numero), ReportSystemData::DetailNumber)
        .setName(QStringLiteral("QRSysDataNumero")).setFrame(ReportFrameAll).setAlignment(Qt::AlignCenter);
    detail.addField(cell(Matricule), QStringLiteral("mat")).setName(QStringLiteral("QRDBTextMat")).setFrame(ReportFrameAll);
    // The name column joins nom and pnom with a single space.
    detail.addExpression(cell(Noms),
                         [](const ReportContext& c) {
                             return c.text(QStringLiteral("nom")) + QLatin1Char(' ') + c.text(QStringLiteral("pnom"));
                         })
        .setName(QStringLiteral("QRExprNom")).setFrame(ReportFrameAll);
    detail.addField(cell(Classe), QStringLiteral("code_classe")).setName(QStringLiteral("QRDBTextClasse")).setFrame(ReportFrameAll);
    detail.addField(cell(Frais), QStringLiteral("libelle_frais")).setName(QStringLiteral("QRDBTextFrais")).setFrame(ReportFrameAll);
    detail.addField(cell(Reduction), QStringLiteral("montant_reduction"), amountMask)
        .setName(QStringLiteral("QRDBTextReduction")).setFrame(ReportFrameAll).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detail.addField(cell(Motif), QStringLiteral("motif_reduction")).setName(QStringLiteral("QRDBTextMotif")).setFrame(ReportFrameAll);

    ReportBand& summary = QuickRep1.addSummary(8).setName(QStringLiteral("SummaryBand1"));
    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 9).bold();
    // The label spans the Classe and Frais columns so that the total lands in the Réduction
    // column, under the amounts it adds up.
    summary.addLabel(grid.span(Classe, Frais, 1, 6), QStringLiteral("Total Réduction :")).setFont(bold);
    summary.addSum(grid.cell(Reduction, 1, 6), QStringLiteral("montant_reduction"), amountMask)
        .setName(QStringLiteral("QRExprTotal"))
        .setFont(bold)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    AddPrintedOnFooter(QuickRep1, ListFooterText());
    // annee is captured by value, so the hook stays valid after the constructor returns and the
    // header is filled at each print.
    QuickRep1.setBeforePrint([this, annee] { InitReportHeader(QuickRep1, annee); });
}
