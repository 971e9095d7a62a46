#pragma once

#include <QList>
#include <QString>

class Report;
class ReportBand;

// The parts every printed list of the main window shares: the bilingual title
// band that InitReportHeader fills (national lines, establishment, motto,
// address, school year, logo) with the list's title under it, a row of
// framed column titles, and the footer with the printing date and the page.
// Reports are A4 portrait, 10 mm margins: 190 mm between them.

struct ListColumn {
    QString title;
    double width; // millimetres
};

// Returns the title band; the title label is named TitreQRLabel and takes a
// second line when its text needs one.
ReportBand& AddListTitleBand(Report& report, const QString& title);

// The bilingual header lines and the logo at the top of a band of the
// caller's; returns the height they take (millimetres).
double AddListHeader(ReportBand& band);

ReportBand& AddColumnTitles(Report& report, const QList<ListColumn>& columns);

// The framed, shaded column titles side by side from the left edge, at `top`.
void AddColumnTitleLabels(ReportBand& band, double top, const QList<ListColumn>& columns, double height);

// "Imprimé le " with the date and time on the left, the fixed text (when
// given) in the middle, the page number on the right.
ReportBand& AddPrintedOnFooter(Report& report, const QString& fixedText = {});
