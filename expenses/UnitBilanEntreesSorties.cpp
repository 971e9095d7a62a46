/*
 * Builds the in/out statement report and feeds it from lists loaded in advance. ChargerPeriode
 * reads the period's daily receipts and expenses and keeps each day with a positive amount on
 * either side, stored as dd/MM/yyyy text that keys two hashes of cents. Before each run the report
 * resets the totals and the row index. The detail band then calls nextRow for each row, which
 * fills the four labels and adds to the totals, and the summary prints those totals.
 * ChargerPeriode must run before the preview, because nextRow reads only the lists.
 */
#include "expenses/UnitBilanEntreesSorties.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "expenses/ExpenseReportTexts.h"
#include "fees/payments/engine/DailyTotals.h"
#include "platform/report/ReportContext.h"

#include <algorithm>

namespace {

const QString currency = QStringLiteral(" F CFA");

// Turns cents back into a money value and formats it with the " F CFA" suffix, so every cell of
// this report shows the same currency text.
QString amount(Cents cents)
{
    return AmountWithCurrency(FromCents(cents), currency);
}

} // namespace

TFormBilanEntreesSorties::TFormBilanEntreesSorties(const QString& annee)
{
    QuickRep1.setCaption(QStringLiteral("Bilan des Entrées/Sorties Financières"));
    ReportBand& title = AddListTitleBand(QuickRep1, QString());
    TitreQRLabel = title.findItem(QStringLiteral("TitreQRLabel"));
    AddColumnTitles(QuickRep1, {{QStringLiteral("Date(s)"), 40}, {QStringLiteral("Entrées"), 50},
                                {QStringLiteral("Sorties"), 50}, {QStringLiteral("Solde"), 50}});

    // nextRow fills the labels for one row, and it returns false once indexDate reaches NBDate,
    // which ends the detail rows.
    ReportBand& detail = QuickRep1.addDetail(6.0, ReportDataSource::FromCallback([this] { return nextRow(); }))
                             .setName(QStringLiteral("DetailBand1"));
    // A row's amounts on the line of its date, within the row; the totals
    // half a millimetre under the summary's rule.
    const auto cell = [](ReportBand& band, double left, double width, const QString& name) {
        const double top = band.kind() == ReportBandKind::Detail ? 0.0 : 0.5;
        return &band.addLabel({left, top, width, 6}, QString()).setName(name).setAlignment(Qt::AlignRight);
    };
    QRLabelDataDate = &detail.addLabel({0, 0, 40, 6}, QString()).setName(QStringLiteral("QRLabelDataDate"));
    QRLabelDataEntree = cell(detail, 40, 50, QStringLiteral("QRLabelDataEntree"));
    QRLabelDataSorties = cell(detail, 90, 50, QStringLiteral("QRLabelDataSorties"));
    QRLabelDataSolde = cell(detail, 140, 50, QStringLiteral("QRLabelDataSolde"));

    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 10).bold();
    ReportBand& summary = QuickRep1.addSummary(7.0).setName(QStringLiteral("SummaryBand1")).setFrame(ReportFrameTop);
    summary.addLabel({0, 0.5, 40, 6}, QStringLiteral("TOTAL")).setFont(bold);
    QRLabelTotalEntrees = &cell(summary, 40, 50, QStringLiteral("QRLabelTotalEntrees"))->setFont(bold);
    QRLabelTotalSorties = &cell(summary, 90, 50, QStringLiteral("QRLabelTotalSorties"))->setFont(bold);
    QRLabelTotalSolde = &cell(summary, 140, 50, QStringLiteral("QRLabelTotalSolde"))->setFont(bold);
    // The summary's balance is worked out from the running totals, e.g. 1 500 F in and 400 F out
    // print a balance of 1 100 F.
    summary.setBeforePrint([this](ReportContext&) {
        QRLabelTotalEntrees->setText(amount(totalEntrees));
        QRLabelTotalSorties->setText(amount(totalSOrties));
        QRLabelTotalSolde->setText(amount(totalEntrees - totalSOrties));
    });
    AddPrintedOnFooter(QuickRep1);
    // Runs before each run of the report, so printing after a preview starts again from the first
    // day with zero totals, instead of adding to the earlier sums.
    QuickRep1.setBeforePrint([this, annee] {
        InitReportHeader(QuickRep1, annee);
        totalEntrees = 0;
        totalSOrties = 0;
        indexDate = 0;
    });
}

int TFormBilanEntreesSorties::ChargerPeriode(const QDate& debut, const QDate& fin)
{
    // Clearing first makes a second call replace the previous period instead of adding to it.
    ListeDate.clear();
    ListeEntrees.clear();
    ListeSorties.clear();
    // Two reads for the whole period; only the days holding money are visited.
    const QMap<QDate, double> received = TotalEntreesParJour(ignorer_eleve_suspendu_exclu, debut, fin);
    const QMap<QDate, double> spent = TotalSortiesParJour(debut, fin);
    // QMap keys come sorted, but putting the two lists together does not keep them in order, and a
    // day with both kinds of movement appears twice, so sort and unique leave each day once, in
    // date order.
    QList<QDate> days = received.keys() + spent.keys();
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    for (const QDate& day : std::as_const(days)) {
        // value() gives 0.0 for a missing day, so a day with only expenses gets zero receipts.
        const Cents entrees = ToCents(received.value(day));
        const Cents sorties = ToCents(spent.value(day));
        // A day is dropped only when both amounts are zero or less.
        if (entrees <= 0 && sorties <= 0)
            continue;
        // Each day occurs once, so its text is a unique key for both hashes.
        const QString text = day.toString(QStringLiteral("dd/MM/yyyy"));
        ListeDate.append(text);
        ListeEntrees.insert(text, entrees);
        ListeSorties.insert(text, sorties);
    }
    // NBDate is the bound that nextRow checks.
    NBDate = int(ListeDate.size());
    return NBDate;
}

bool TFormBilanEntreesSorties::nextRow()
{
    if (indexDate >= NBDate)
        return false;
    const QString day = ListeDate[indexDate];
    const Cents entrees = ListeEntrees.value(day);
    const Cents sorties = ListeSorties.value(day);
    QRLabelDataDate->setText(day);
    QRLabelDataEntree->setText(amount(entrees));
    QRLabelDataSorties->setText(amount(sorties));
    // The row balance can be negative, e.g. 500 F in and 2 000 F out give −1 500 F.
    QRLabelDataSolde->setText(amount(entrees - sorties));
    // The totals grow only as rows are printed, so the summary shows the sum of the rows shown.
    totalEntrees += entrees;
    totalSOrties += sorties;
    ++indexDate;
    return true;
}
