/*
 * Lays out the printed summary payment balance. A ClassSummaryLayout built over QuickRep1 takes
 * the rows keyed by code_classe, prints the five columns below, and uses the two label prefixes
 * for its level and section sums. The constructor then sets the caption, takes the layout's title
 * item as QRLabel1 and adds the school-wide totals band.
 */
#include "fees/payments/reports/imp_billant_versement_resume.h"

#include "fees/accounts/MoneyCents.h"
#include "platform/report/ReportRecord.h"

namespace {

const QString amountMask = QStringLiteral("#,0.00");

// The reduction and what remains, in whole cents.
QVariant reductionOf(const ReportRecord& row)
{
    // Both derived amounts subtract in whole cents and convert back. For TOTAL 150.00 and
    // TOTAL_A_VERSE 120.00 the reduction is 15000 - 12000 = 3000 cents, so 30.00; with TOTAL_VERSE
    // 100.00 the remainder is 2000 cents, so 20.00.
    return FromCents(CentsOf(row.value(QStringLiteral("TOTAL"))) - CentsOf(row.value(QStringLiteral("TOTAL_A_VERSE"))));
}
QVariant resteOf(const ReportRecord& row)
{
    return FromCents(CentsOf(row.value(QStringLiteral("TOTAL_A_VERSE"))) - CentsOf(row.value(QStringLiteral("TOTAL_VERSE"))));
}

// Each entry gives the title, the width, how the value is read (a field or a function of the row),
// the mask and the item name.
QList<ClassSummaryColumn> columns()
{
    return {{QStringLiteral("Effectif"), 18, ReportField(QStringLiteral("effectif")), QString(), QStringLiteral("QRDBTextEffectif")},
            {QStringLiteral("A verser"), 30, ReportField(QStringLiteral("TOTAL")), amountMask, QStringLiteral("QRDBTextTotal")},
            {QStringLiteral("Réduction"), 30, reductionOf, amountMask, QStringLiteral("QRExprReduction")},
            {QStringLiteral("Versé"), 30, ReportField(QStringLiteral("TOTAL_VERSE")), amountMask, QStringLiteral("QRDBTextVerse")},
            {QStringLiteral("Reste"), 30, resteOf, amountMask, QStringLiteral("QRExprReste")}};
}

} // namespace

// Layout receives QuickRep1 by reference, so QuickRep1 must stay declared before Layout in the
// class, because members are built in declaration order.
TFormimp_billant_versement_resume::TFormimp_billant_versement_resume(const QString& annee, const ReportDataSource& rows)
    : Layout(QuickRep1, annee, rows, ReportField(QStringLiteral("code_classe")), columns(),
             QStringLiteral("Synthèse Niveau "), QStringLiteral("Synthèse Section "))
{
    QuickRep1.setCaption(QStringLiteral("Bilan résumé des versements"));
    QRLabel1 = Layout.title;
    QRLabel1->setName(QStringLiteral("QRLabel1"));
    buildSummary();
}

void TFormimp_billant_versement_resume::buildSummary()
{
    // The totals band holds two rows of pairs at tops 2 and 8. Each pair is a bold 40-wide label
    // and then a 50-wide sum, with the right-hand pair at 95.
    ReportBand& summary = QuickRep1.addSummary(15).setName(QStringLiteral("SummaryBand1"));
    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 9).bold();
    const auto line = [&](double left, double top, const QString& label, const QString& name, ReportRecordValue value) {
        summary.addLabel({left, top, 40, 6}, label).setFont(bold);
        summary.addSum({left + 40, top, 50, 6}, std::move(value), amountMask)
            .setName(name)
            .setFont(bold)
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    line(0, 2, QStringLiteral("Total A verser :"), QStringLiteral("QRExprTotalAVerser"), ReportField(QStringLiteral("TOTAL")));
    line(95, 2, QStringLiteral("Total Versement :"), QStringLiteral("QRExprTotalVerse"), ReportField(QStringLiteral("TOTAL_VERSE")));
    line(0, 8, QStringLiteral("Total Réduction :"), QStringLiteral("QRExprTotalReduction"), reductionOf);
    line(95, 8, QStringLiteral("Total Reste :"), QStringLiteral("QRExprTotalReste"), resteOf);
}
