/*
 * Builds the charge list report: a bold 14-point title, two column titles and one line per row of
 * the given source, with nom_charge and nom_categorie side by side. The header is filled with the
 * year just before printing.
 */
#include "expenses/impr_listchargeU.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"

Timpr_listcharge::Timpr_listcharge(const QString& annee, const ReportDataSource& rows)
{
    ReportBand& title = AddListTitleBand(QuickRep1, QString());
    TitreQRLabel = title.findItem(QStringLiteral("TitreQRLabel"));
    TitreQRLabel->setFont(ReportFont(QStringLiteral("Arial"), 14).bold());
    AddColumnTitles(QuickRep1, {{QStringLiteral("Charge"), 110}, {QStringLiteral("Catégorie"), 80}});
    ReportBand& detail = QuickRep1.addDetail(6.0, rows).setName(QStringLiteral("QRBand1"));
    detail.addField({0, 0, 110, 6}, QStringLiteral("nom_charge")).setName(QStringLiteral("QRDBText1"));
    detail.addField({110, 0, 80, 6}, QStringLiteral("nom_categorie")).setName(QStringLiteral("QRDBText2"));
    QuickRep1.setBeforePrint([this, annee] { InitReportHeader(QuickRep1, annee); });
}
