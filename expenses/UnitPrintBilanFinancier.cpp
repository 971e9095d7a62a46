/*
 * Builds the financial balance report and feeds it a month of days at a time. Before each run,
 * start resets the totals and the day cursor. The detail band then calls nextRow, which asks
 * BilanFinancier::Jours for the next window of days whenever the current one runs out, prints one
 * day per call and adds to the totals that the summary prints. CompteurDate moves to the day after
 * each printed day, so the next window starts there.
 */
#include "expenses/UnitPrintBilanFinancier.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "expenses/ExpenseReportTexts.h"
#include "platform/report/ReportContext.h"

#include <algorithm>

namespace {

const QString printedCurrency = QStringLiteral(" F cfa");

} // namespace

TFormPrintBilanFinancier::TFormPrintBilanFinancier(const QString& annee)
{
    QuickRep1.setCaption(QStringLiteral("Bilan financier"));
    // The report still prints when no row is produced, showing totals of zero.
    QuickRep1.setPrintIfEmpty(true);
    ReportBand& title = AddListTitleBand(QuickRep1, QString());
    // AddListTitleBand creates the title label under the name TitreQRLabel; it is renamed here.
    QRLabelTitre = title.findItem(QStringLiteral("TitreQRLabel"));
    QRLabelTitre->setName(QStringLiteral("QRLabelTitre"));
    AddColumnTitles(QuickRep1, {{QStringLiteral("Date"), 50}, {QStringLiteral("Entrées"), 70},
                                {QStringLiteral("Sorties"), 70}});

    ReportBand& detail = QuickRep1.addDetail(6.0, ReportDataSource::FromCallback([this] { return nextRow(); }))
                             .setName(QStringLiteral("DetailBand1"));
    QRLabelDate = &detail.addLabel({0, 0, 50, 6}, QString()).setName(QStringLiteral("QRLabelDate"));
    QRLabelEntrees = &detail.addLabel({50, 0, 70, 6}, QString()).setName(QStringLiteral("QRLabelEntrees"))
                          .setAlignment(Qt::AlignRight);
    QRLabelSorties = &detail.addLabel({120, 0, 70, 6}, QString()).setName(QStringLiteral("QRLabelSorties"))
                          .setAlignment(Qt::AlignRight);

    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 10).bold();
    ReportBand& summary = QuickRep1.addSummary(7.0).setName(QStringLiteral("SummaryBand1")).setFrame(ReportFrameTop);
    summary.addLabel({0, 0.5, 50, 6}, QStringLiteral("Total")).setFont(bold);
    QRLabelTotalEntrees = &summary.addLabel({50, 0.5, 70, 6}, QString()).setName(QStringLiteral("QRLabelTotalEntrees"))
                               .setAlignment(Qt::AlignRight).setFont(bold);
    QRLabelTotalSorties = &summary.addLabel({120, 0.5, 70, 6}, QString()).setName(QStringLiteral("QRLabelTotalSorties"))
                               .setAlignment(Qt::AlignRight).setFont(bold);
    summary.setBeforePrint([this](ReportContext&) {
        QRLabelTotalEntrees->setText(AmountWithCurrency(FromCents(total_entrees), printedCurrency));
        QRLabelTotalSorties->setText(AmountWithCurrency(FromCents(total_sorties), printedCurrency));
    });
    AddPrintedOnFooter(QuickRep1);
    // Runs before each run of the report, so a second run starts again from dateDebut with zero
    // totals.
    QuickRep1.setBeforePrint([this, annee] { start(annee); });
}

void TFormPrintBilanFinancier::start(const QString& annee)
{
    InitReportHeader(QuickRep1, annee);
    nb_jours = int(dateDebut.daysTo(dateFin));
    CompteurDate = dateDebut;
    compteur_jour = 0;
    total_entrees = 0;
    total_sorties = 0;
    // An empty list with m_suivant at 0 makes the first nextRow call fetch the first window.
    m_jours.clear();
    m_suivant = 0;
}

bool TFormPrintBilanFinancier::nextRow()
{
    // The days are read a month at a time, as the pages ask for them: the
    // first page shows once its month is summed, not the whole period.
    if (m_suivant >= m_jours.size()) {
        // An invalid date, or a cursor past dateFin, ends the rows.
        if (!CompteurDate.isValid() || !dateFin.isValid() || CompteurDate > dateFin)
            return false;
        // The window runs up to the day before the same date next month, capped at dateFin, e.g.
        // from 15 Jan with dateFin 10 Mar it covers 15 Jan to 14 Feb.
        const QDate finDuMois = std::min(dateFin, CompteurDate.addMonths(1).addDays(-1));
        m_jours = BilanFinancier::Jours(CompteurDate, finDuMois, ListeFrais, ListeCategorieCharge,
                                        exclureEleveSuspendu);
        m_suivant = 0;
        // An empty window returns false, which ends the rows.
        if (m_jours.isEmpty())
            return false;
    }
    const BilanFinancier::Jour& jour = m_jours[m_suivant++];
    QRLabelDate->setText(jour.date.toString(QStringLiteral("dd/MM/yyyy")));
    QRLabelEntrees->setText(AmountWithCurrency(FromCents(jour.entrees), printedCurrency));
    QRLabelSorties->setText(AmountWithCurrency(FromCents(jour.sorties), printedCurrency));
    total_entrees += jour.entrees;
    total_sorties += jour.sorties;
    // The cursor follows the last printed day, not the end of the window, e.g. if a window ends on
    // 14 Feb and its last day is 12 Feb, the next window starts on 13 Feb.
    CompteurDate = jour.date.addDays(1);
    ++compteur_jour;
    return true;
}
