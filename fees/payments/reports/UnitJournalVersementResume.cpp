/*
 * Prints the summary payment journal by handing the shared class-summary layout this report's
 * parts: a class label built as code -- name, a paid column formatted as an amount, a head-count
 * column, and the texts of the level and section totals. The constructor then names the layout's
 * title label and adds the line with the school total.
 */
#include "fees/payments/reports/UnitJournalVersementResume.h"

#include "platform/report/ReportRecord.h"

TFormJournalVersementResume::TFormJournalVersementResume(const QString& annee, const ReportDataSource& rows)
    : Layout(QuickRep1, annee, rows,
             [](const ReportRecord& r) { return r.text(QStringLiteral("code_classe")) + QStringLiteral(" -- ") + r.text(QStringLiteral("nom_classe")); },
             {{QStringLiteral("Versé"), 50, ReportField(QStringLiteral("TOTAL_VERSE")), QStringLiteral("#,0.00"),
               QStringLiteral("QRDBTextVerse")},
              {QStringLiteral("Effectif"), 30, ReportField(QStringLiteral("effectif")), QString(),
               QStringLiteral("QRDBTextEffectif")}},
             QStringLiteral("Total des versements niveau "), QStringLiteral("Total des versements section "))
{
    QuickRep1.setCaption(QStringLiteral("Journal résumé des versements"));
    QRLabelTitre = Layout.title;
    QRLabelTitre->setName(QStringLiteral("QRLabelTitre"));
    Layout.addSummaryLine(QStringLiteral("Total des Versement :"));
}
