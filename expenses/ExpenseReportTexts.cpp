/*
 * Formats amounts and percentages through ReportMask, and adds column-title bands whose labels
 * carry given names, for the expense reports.
 */
#include "expenses/ExpenseReportTexts.h"
#include "data/ui/ListReportLayout.h"
#include "platform/report/Report.h"
#include "platform/report/ReportMask.h"

#include <QStringList>

QString WholeAmountCfa(const QVariant& amount)
{
    return ReportMask::FormatNumber(amount.toDouble(), QStringLiteral("#,##0")) + QStringLiteral(" F cfa");
}

QString AmountWithCurrency(double amount, const QString& currency)
{
    return ReportMask::FormatNumber(amount, QStringLiteral("#,##0.00")) + currency;
}

QString PercentText(double part, double total)
{
    // A total of 0 gives 0% instead of a division by zero; e.g. 250 of 1000 gives 25.00%.
    const double percent = total == 0.0 ? 0.0 : part * 100.0 / total;
    return ReportMask::FormatNumber(percent, QStringLiteral("00.00")) + QStringLiteral("%");
}

ReportBand& AddNamedColumnTitles(Report& report, const QList<QPair<QString, double>>& titles,
                                 const QStringList& names)
{
    QList<ListColumn> columns;
    for (const auto& title : titles)
        columns.append({title.first, title.second});
    ReportBand& band = AddColumnTitles(report, columns);
    const QList<ReportItem*> items = band.items();
    // Names go to the band's items in order; extra names, or items beyond the names, are left as
    // they are.
    for (int i = 0; i < names.size() && i < items.size(); ++i)
        items[i]->setName(names[i]);
    return band;
}
