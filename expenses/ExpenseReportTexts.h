#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Report;
class ReportBand;

// Texts and bands the expense reports and statements share. Amounts go
// through the report layer's masks, so they print as a French-language
// workstation writes them (50 000).

// "#,##0" followed by " F cfa".
QString WholeAmountCfa(const QVariant& amount);
// "#,##0.00" followed by the currency given (" F cfa", " F CFA").
QString AmountWithCurrency(double amount, const QString& currency);
// part * 100 / total as "00.00" followed by "%"; 0 when the total is 0.
QString PercentText(double part, double total);

// The framed column titles of a report, each label named as given.
ReportBand& AddNamedColumnTitles(Report& report, const QList<QPair<QString, double>>& titles,
                                 const QStringList& names);
