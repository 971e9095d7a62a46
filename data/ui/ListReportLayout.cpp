/*
 * Lays out the bands of a printed list in millimetres. The header has two columns of labels,
 * French on the left and English on the right, with the logo centred between them. The labels are
 * created empty and named, so InitReportHeader can find them by name and fill them. The title band
 * stacks the list title under that header. The column-title row and the footer are built the same
 * way from left to right.
 */
#include "data/ui/ListReportLayout.h"

#include "platform/report/Report.h"

namespace {

// 78 mm on each side leaves a 34 mm gap between the two columns, from 78 to 112. The 26 mm logo
// sits in it at (190 - 26) / 2 = 82, spanning 82 to 108.
constexpr double pageWidth = 190.0;
constexpr double sideWidth = 78.0;
// The lines take 1+1+1+2+1+1+1 = 8 units, so the header is 8 × 4.2 = 33.6 mm high.
constexpr double lineHeight = 4.2;
constexpr double logoSize = 26.0;
// The largest number of lines the title label may stretch to.
constexpr int titleLines = 20;

struct ListHeaderLine {
    const char* french;
    const char* english;
    bool bold;
    // Multiplies lineHeight, so a 2 gives the establishment's name a label 8.4 mm high.
    int lines;   // of height: the establishment's name may take two
};

// Top to bottom, French on the left and English on the right.
const ListHeaderLine headerLines[] = {
    {"QRLabelTitre1FR", "QRLabelTitre1EN", true, 1},
    {"QRLabelTitre2FR", "QRLabelTitre2EN", false, 1},
    {"QRLabelTitre3FR", "QRLabelTitre3EN", true, 1},
    {"QRLabelNomEtablissementFrancais", "QRLabelNomEtablissementAnglais", true, 2},
    {"QRLabelDeviseFrancais", "QRLabelDeviseAnglais", false, 1},
    {"QRLabelBoitePostaleTelephoneVilleFrancais", "QRLabelBoitePostaleTelephoneVilleAnglais", false, 1},
    {"QRLabelAnneeScolaireFrancais", "QRLabelAnneeScolaireAnglais", true, 1},
};

// The text is left empty: the label's name is what lets the header initialisation find it and fill
// it later.
void addHeaderLabel(ReportBand& band, double left, double top, const char* name, const ListHeaderLine& line)
{
    ReportFont font(QStringLiteral("Arial"), 7.5);
    band.addLabel({left, top, sideWidth, line.lines * lineHeight}, QString())
        .setName(QString::fromLatin1(name))
        .setFont(line.bold ? font.bold() : font)
        .setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

} // namespace

// Each pass places the French and English labels of one line at the same top, then moves down by
// that line's height. The logo is added last, 2 mm from the top, and is independent of the lines.
double AddListHeader(ReportBand& band)
{
    double top = 0.0;
    for (const ListHeaderLine& line : headerLines) {
        addHeaderLabel(band, 0.0, top, line.french, line);
        addHeaderLabel(band, pageWidth - sideWidth, top, line.english, line);
        top += line.lines * lineHeight;
    }
    band.addImage({(pageWidth - logoSize) / 2.0, 2.0, logoSize, logoSize})
        .setName(QStringLiteral("LogoQRImage"))
        .setImageScaling(ReportImageScaling::KeepAspect);
    // 33.6 mm for the lines as they stand.
    return top;
}

ReportBand& AddListTitleBand(Report& report, const QString& title)
{
    ReportBand& band = report.addTitle(0.0);
    // The title starts 5 mm below the header, at 33.6 + 5 = 38.6 mm.
    const double titleTop = AddListHeader(band) + 5.0;
    // That is 38.6 + 12 = 50.6 mm: the 8 mm title and a 4 mm margin. A stretching title grows
    // beyond it.
    band.setHeight(titleTop + 12.0);
    band.addLabel({0.0, titleTop, pageWidth, 8.0}, title)
        .setName(QStringLiteral("TitreQRLabel"))
        .setFont(ReportFont(QStringLiteral("Arial"), 14).bold().underlined())
        .setAlignment(Qt::AlignHCenter | Qt::AlignVCenter)
        .setWordWrap()
        // A title with a long period or class name takes two lines; one that
        // lists the fees chosen takes at most twenty and is set smaller past
        // them, so that the first page still holds rows.
        .setAutoStretch()
        .setMaxLines(titleLines);
    return band;
}

ReportBand& AddColumnTitles(Report& report, const QList<ListColumn>& columns)
{
    // A 7 mm band, with the labels filling its full height from its top.
    ReportBand& band = report.addColumnHeader(7.0);
    AddColumnTitleLabels(band, 0.0, columns, 7.0);
    return band;
}

void AddColumnTitleLabels(ReportBand& band, double top, const QList<ListColumn>& columns, double height)
{
    // The columns follow one another by their widths, and their total is not checked against the
    // 190 mm page.
    double left = 0.0;
    for (const ListColumn& column : columns) {
        band.addLabel({left, top, column.width, height}, column.title)
            .setFont(ReportFont(QStringLiteral("Arial"), 9).bold())
            .setAlignment(Qt::AlignCenter)
            .setBackground(QColor(225, 225, 225))
            .setFrame(ReportFrameAll);
        left += column.width;
    }
}

ReportBand& AddPrintedOnFooter(Report& report, const QString& fixedText)
{
    // A 6 mm band framed on top. Its three slots run 0 to 60, 60 to 150 and 150 to 190 mm, which
    // together fill the page width.
    ReportBand& band = report.addPageFooter(6.0).setFrame(ReportFrameTop);
    const ReportFont font(QStringLiteral("Arial"), 8);
    band.addSystemData({0.0, 1.0, 60.0, 5.0}, ReportSystemData::DateTime, QStringLiteral("Imprimé le "))
        .setFont(font);
    // With no fixed text the middle slot stays empty, and no label is added.
    if (!fixedText.isEmpty()) {
        band.addLabel({60.0, 1.0, 90.0, 5.0}, fixedText).setFont(font.italic()).setAlignment(Qt::AlignCenter);
    }
    band.addSystemData({150.0, 1.0, 40.0, 5.0}, ReportSystemData::PageNumber, QStringLiteral("Page "))
        .setFont(font)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return band;
}
