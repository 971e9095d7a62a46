/*
 * Builds the printed bank list: a title band, three column titles, and a detail band per row with
 * the printed row number, nom and numero_compte. It ends with a printed-on footer, and the header
 * is filled with the year just before printing.
 */
#include "shell/structure/UniteImprimeListeBanque.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"

TFormImprimeListeBanque::TFormImprimeListeBanque(const QString& annee, const ReportDataSource& rows)
{
    QuickRep1.setCaption(QStringLiteral("Liste des banques"));
    QuickRep1.setFont(ReportFont::FromPixels(QStringLiteral("Arial"), 13));
    // A school with no bank still gets its titled, empty list.
    QuickRep1.setPrintIfEmpty(true);
    AddListTitleBand(QuickRep1, QStringLiteral("Liste des banques"));
    // The second title reads "Non" on the printed list.
    AddColumnTitles(QuickRep1, {{QStringLiteral("N°"), 15}, {QStringLiteral("Non"), 95},
                                {QStringLiteral("Numéro de compte"), 80}});
    const ReportFont rowFont = ReportFont::FromPixels(QStringLiteral("Palatino Linotype"), 13);
    ReportBand& detail = QuickRep1.addDetail(6.0, rows).setName(QStringLiteral("QRBand1"));
    // The cells sit at x 0, 15 and 110 with widths 15, 95 and 80, matching the column titles'
    // widths, 190 in all.
    detail.addSystemData({0, 0, 15, 6}, ReportSystemData::DetailNumber)
        .setFont(rowFont)
        .setAlignment(Qt::AlignCenter)
        .setFrame(ReportFrameAll);
    detail.addField({15, 0, 95, 6}, QStringLiteral("nom"))
        .setName(QStringLiteral("QRDBText1"))
        .setFont(rowFont)
        .setFrame(ReportFrameAll);
    detail.addField({110, 0, 80, 6}, QStringLiteral("numero_compte"))
        .setName(QStringLiteral("QRDBText2"))
        .setFont(rowFont)
        .setFrame(ReportFrameAll);
    AddPrintedOnFooter(QuickRep1);
    // annee is captured by value, so the header still has the year when printing happens after the
    // constructor returns.
    QuickRep1.setBeforePrint([this, annee] { InitReportHeader(QuickRep1, annee); });
}
