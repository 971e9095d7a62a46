/*
 * Builds the printed list of the duplicate search and feeds it one line at a time. The constructor
 * sizes the columns from the lines, then lays out the A4 page, the bilingual title lines, the
 * column titles, the detail row and the footer, in that order. Before each printing,
 * QuickRep1BeforePrint sets Ligne back to 1 and fills the establishment header. QuickRep1NeedData
 * then puts one line into the seven detail labels per call, advancing Ligne until the lines run
 * out.
 */
#include "students/bulk/ImprimeListeDoublonsU.h"

#include "data/EstablishmentRecord.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "platform/report/ReportTextLayout.h"

#include <algorithm>

namespace {

// The layout's columns were drawn on a 725-pixel row; here they share 190 mm.
constexpr double pixel = 190.0 / 725.0;
constexpr double rowHeight = 5.0;

// The design widths add up to 725, so the columns together take exactly 190 mm. For example, "N°"
// gets 35 × 190 / 725 ≈ 9.17 mm and the name column 300 × 190 / 725 ≈ 78.6 mm.
const QList<ListColumn> designColumns = {
    {QStringLiteral("N°"), 35 * pixel},        {QStringLiteral("Mat."), 49 * pixel},
    {QStringLiteral("Nom(s) et Prénom(s)"), 300 * pixel}, {QStringLiteral("Né(e) le"), 77 * pixel},
    {QStringLiteral("A"), 100 * pixel},        {QStringLiteral("Sexe"), 40 * pixel},
    {QStringLiteral("Classe"), 70 * pixel},    {QStringLiteral("En règle"), 54 * pixel},
};
// Column 0 is the report's own row number, so the matricule, which is value(0) of each line, sits
// in column 1 and the name in column 2.
constexpr int matriculeColumn = 1;
constexpr int nameColumn = 2;
// Room kept beyond the widest matricule, so that no rounding of a screen or
// printer resolution cuts its last character.
constexpr double matriculeSlack = 1.0;

const ReportFont listFont(QStringLiteral("Arial"), 8);

// The layout's matricule column was drawn for shorter matricules than the
// ones schools make ("26E01699"): it takes the width of the list's widest
// one, and the name column gives up the difference.
QList<ListColumn> columnsFor(const QList<QStringList>& lignes)
{
    ReportItemStyle style;
    style.font = listFont;
    double widest = 0;
    for (const QStringList& ligne : lignes)
        widest = std::max(widest, ReportTextLayout::WidthMm(ligne.value(0), style));
    QList<ListColumn> columns = designColumns;
    // The width moves from the name column to the matricule column, so the total stays 190 mm. For
    // example, with a widest matricule of 15 mm, extra = 15 + 1 − 12.84 ≈ 3.16 mm: the matricule
    // column becomes 16 mm and the name column about 75.5 mm. When every matricule fits, and also
    // for an empty list, extra is 0 and the design widths stay.
    const double extra = std::max(0.0, widest + matriculeSlack - columns[matriculeColumn].width);
    columns[matriculeColumn].width += extra;
    columns[nameColumn].width -= extra;
    return columns;
}

// Each pair is a French line and its English counterpart. Pair n goes to the labels
// QRLabelTitre<n+1>FR and QRLabelTitre<n+1>EN; the constructor's loop runs over exactly these
// three pairs.
const char* const nationalLines[][2] = {
    {"REPUBLIQUE DU CAMEROUN", "REPUBLIC OF CAMEROON"},
    {"Paix-Travail-Patrie", "Peace-Work-Fatherland"},
    {"MINISTERE DES ENSEIGNEMENTS SECONDAIRES", "MINISTRY OF SECONDARY EDUCATION"},
};

} // namespace

// m_columns is computed in the initializer list, so the column titles and the detail cells built
// below get the same widths and line up.
TFormImprimeListeDoublons::TFormImprimeListeDoublons(const QList<QStringList>& lignes, const QString& annee)
    : m_lignes(lignes), m_annee(annee), m_columns(columnsFor(lignes))
{
    QuickRep1.setCaption(QStringLiteral("Liste des doublons"));
    QuickRep1.page().paper = ReportPaper::A4;
    QuickRep1.page().orientation = ReportOrientation::Portrait;
    QuickRep1.page().margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setFont(listFont);
    // With an empty list the page still prints its header, titles and footer.
    QuickRep1.setPrintIfEmpty(true);
    AddListTitleBand(QuickRep1, QStringLiteral("Liste des doublons"));
    for (int line = 0; line < 3; ++line) {
        QuickRep1.findItem(QStringLiteral("QRLabelTitre%1FR").arg(line + 1))->setText(QLatin1String(nationalLines[line][0]));
        QuickRep1.findItem(QStringLiteral("QRLabelTitre%1EN").arg(line + 1))->setText(QLatin1String(nationalLines[line][1]));
    }
    AddColumnTitles(QuickRep1, m_columns);
    buildDetail();
    AddPrintedOnFooter(QuickRep1, QStringLiteral("Recherche des doublons"));
    QuickRep1.setBeforePrint([this] { QuickRep1BeforePrint(); });
}

void TFormImprimeListeDoublons::buildDetail()
{
    // The report asks the callback for each detail row; every true it returns prints one more row.
    ReportBand& detail
        = QuickRep1.addDetail(rowHeight, ReportDataSource::FromCallback([this] { return QuickRep1NeedData(); }));
    double left = 0;
    // The number is the report's own detail count, so rows are numbered 1, 2, 3 in the order
    // NeedData supplies them.
    detail.addSystemData({left, 0, m_columns[0].width, rowHeight}, ReportSystemData::DetailNumber)
        .setName(QStringLiteral("QRSysDataNumero"))
        .setFrame(ReportFrameAll)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    left += m_columns[0].width;
    // names[i] and items[i] describe the same label, which is placed in column i + 1. The stored
    // pointers are what QuickRep1NeedData writes into.
    const char* names[] = {"QRLabelMatricule", "QRLabelNomPrenom", "QRLabelDateNaissance", "QRLabelLieuNaissance",
                           "QRLabelSexe",      "QRLabelClasse",    "QRLabelEnRegle"};
    ReportItem** items[] = {&QRLabelMatricule, &QRLabelNomPrenom, &QRLabelDateNaissance, &QRLabelLieuNaissance,
                            &QRLabelSexe,      &QRLabelClasse,    &QRLabelEnRegle};
    for (int i = 0; i < 7; ++i) {
        const double width = m_columns[i + 1].width;
        *items[i] = &detail.addLabel({left, 0, width, rowHeight}, QString())
                         .setName(QLatin1String(names[i]))
                         .setFrame(ReportFrameAll);
        left += width;
    }
}

// Ligne returns to 1 at every printing, so a report printed again starts over from the first line.
void TFormImprimeListeDoublons::QuickRep1BeforePrint()
{
    Ligne = 1;
    const EstablishmentRecord identity = EstablishmentRecord::Read();
    // Without the establishment's row, the logo and the name, motto and address labels keep
    // whatever the title band gave them.
    if (identity.found) {
        QuickRep1.findItem(QStringLiteral("LogoQRImage"))->setImage(identity.logo);
        SetQRLabelCaptionByName(QuickRep1, QStringLiteral("QRLabelNomEtablissementFrancais"), identity.nomFr);
        SetQRLabelCaptionByName(QuickRep1, QStringLiteral("QRLabelNomEtablissementAnglais"), identity.nomEn);
        SetQRLabelCaptionByName(QuickRep1, QStringLiteral("QRLabelDeviseFrancais"), identity.deviseFr);
        SetQRLabelCaptionByName(QuickRep1, QStringLiteral("QRLabelDeviseAnglais"), identity.deviseEn);
        SetQRLabelCaptionByName(QuickRep1, QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais"),
                                FrenchAddressLine(identity.boitePostale, identity.telephone, identity.ville));
        SetQRLabelCaptionByName(QuickRep1, QStringLiteral("QRLabelBoitePostaleTelephoneVilleAnglais"),
                                QStringLiteral("PO Box ") + identity.boitePostale + QStringLiteral(" Phone ")
                                    + identity.telephone + QLatin1Char(' ') + identity.ville);
    }
    // The year is known without the establishment's row.
    SetQRLabelCaptionByName(QuickRep1, QStringLiteral("QRLabelAnneeScolaireFrancais"),
                            QStringLiteral("Année scolaire: ") + m_annee);
    SetQRLabelCaptionByName(QuickRep1, QStringLiteral("QRLabelAnneeScolaireAnglais"),
                            QStringLiteral("Academic year: ") + m_annee);
}

bool TFormImprimeListeDoublons::QuickRep1NeedData()
{
    // Ligne counts from 1. With two lines, calls with Ligne 1 and 2 print rows, and Ligne 3
    // returns false and ends the detail. With no lines, the first call returns false.
    if (Ligne > m_lignes.size())
        return false;
    const QStringList& line = m_lignes[Ligne - 1];
    ReportItem* items[] = {QRLabelMatricule, QRLabelNomPrenom, QRLabelDateNaissance, QRLabelLieuNaissance,
                           QRLabelSexe,      QRLabelClasse,    QRLabelEnRegle};
    // value(i) gives an empty cell for a line shorter than seven fields. Column 7, the amount
    // paid, is never printed.
    for (int i = 0; i < 7; ++i)
        items[i]->setText(line.value(i));
    ++Ligne;
    return true;
}
