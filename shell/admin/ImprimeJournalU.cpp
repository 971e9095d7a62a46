#include "shell/admin/ImprimeJournalU.h"
#include "data/text/NameScripts.h"
#include "data/ui/ReportHeaders.h"
#include "platform/report/ReportUnits.h"

namespace {

using ReportUnits::MmFromPixels;

// The layout is drawn in screen pixels at 100 %: 1047 of them between the
// margins of a landscape A4 sheet.
QRectF pixels(double left, double top, double width, double height)
{
    return {MmFromPixels(left), MmFromPixels(top), MmFromPixels(width), MmFromPixels(height)};
}

const ReportFont textFont(QStringLiteral("Arial"), 8);

struct Column {
    const char* title;
    const char* name;   // of the detail cell
    const char* field;  // empty for the row number
    double left;
    double width;
};

// Each as wide as its usual texts on one line ("Gestion des elements de
// base", "SECRETARIAT-192.168.1.20"), the label taking the rest.
const Column columns[] = {
    {"No", "QRSysDataNumero", "", 0, 40},
    {"Date & Heure", "QRDBTextDateHeure", "date_heure", 40, 95},
    {"Utilisateur", "QRDBTextUtilisateur", "utilisateur", 135, 90},
    {"Domaine", "QRDBTextDomaine", "domaine", 225, 165},
    {"Opération", "QRDBTextOperation", "operation", 390, 90},
    {"Poste", "QRDBTextPoste", "poste", 480, 150},
    {"Intitulé", "QRDBTextLibelle", "libelle", 630, 417},
};
constexpr double bodyWidth = 1047;

struct HeaderLine {
    const char* french;   // fixed text, or the name of a label filled later
    const char* english;
    bool fixed;
    bool bold;
    int lines;            // of height: the establishment's name may take two
};

// Top to bottom; the French block on the left, the English one on the right.
const HeaderLine headerLines[] = {
    {"REPUBLIQUE DU CAMEROUN", "REPUBLIC OF CAMEROON", true, true, 1},
    {"Paix-Travail-Patrie", "Peace-Work-Fatherland", true, false, 1},
    {"MINISTERE DES ENSEIGNEMENTS SECONDAIRES", "MINISTRY OF SECONDARY EDUCATION", true, true, 1},
    {"QRLabelNomEtablissementFrancais", "QRLabelNomEtablissementAnglais", false, true, 2},
    {"QRLabelDeviseFrancais", "QRLabelDeviseAnglais", false, false, 1},
    {"QRLabelBoitePostaleTelephoneVilleFrancais", "QRLabelBoitePostaleTelephoneVilleAnglais", false, false, 1},
    {"QRLabelAnneeScolaireFrancais", "QRLabelAnneeScolaireAnglais", false, true, 1},
};
constexpr double blockWidth = 360;
constexpr double lineHeight = 15;
// Below the header's eight lines: the title, the period and the column titles.
constexpr double titleTop = 125;

void addHeaderLine(ReportBand& band, double left, double top, const char* text, const HeaderLine& line)
{
    ReportItem& label = band.addLabel(pixels(left, top, blockWidth, line.lines * lineHeight),
                                      line.fixed ? QString::fromUtf8(text) : QString());
    if (!line.fixed)
        label.setName(QString::fromLatin1(text));
    label.setFont(line.bold ? textFont.bold() : textFont).setAlignment(Qt::AlignCenter);
}

ReportItem* item(Report& report, const char* name)
{
    return report.findItem(QString::fromLatin1(name));
}

} // namespace

TImprimeJournal::TImprimeJournal(const ReportDataSource& rows)
{
    QuickRep1.setCaption(QStringLiteral("Journal des opérations"));
    QuickRep1.page().orientation = ReportOrientation::Landscape;
    QuickRep1.page().margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setFont(textFont);
    QuickRep1.setPrintIfEmpty(true);
    addTitleBand();
    addDetailBand(rows);
    addPageFooter();
    SetTitre(QString(), QString());
}

void TImprimeJournal::addTitleBand()
{
    ReportBand& band = QuickRep1.addTitle(MmFromPixels(titleTop + 90)).setName(QStringLiteral("TitleBand1"));
    band.setFrame(ReportFrameBottom);
    double top = 0;
    for (const HeaderLine& line : headerLines) {
        addHeaderLine(band, 0, top, line.french, line);
        addHeaderLine(band, bodyWidth - blockWidth, top, line.english, line);
        top += line.lines * lineHeight;
    }
    band.addImage(pixels((bodyWidth - 100) / 2, 2, 100, 100))
        .setName(QStringLiteral("LogoQRImage"))
        .setImageScaling(ReportImageScaling::KeepAspect);
    band.addLabel(pixels(0, titleTop, bodyWidth, 24), QString())
        .setName(QStringLiteral("QRLabelTitre"))
        .setFont(ReportFont(QStringLiteral("Arial"), 13).bold().underlined())
        .setAlignment(Qt::AlignCenter);
    band.addLabel(pixels(0, titleTop + 26, bodyWidth, 18), QString())
        .setName(QStringLiteral("QRLabelPeriode"))
        .setFont(ReportFont(QStringLiteral("Arial"), 10).bold())
        .setAlignment(Qt::AlignCenter);
    for (const Column& column : columns) {
        band.addLabel(pixels(column.left, titleTop + 66, column.width, 24), QString::fromUtf8(column.title))
            .setFont(textFont.bold())
            .setAlignment(Qt::AlignCenter)
            .setFrame(ReportFrameTop | ReportFrameBottom);
    }
}

void TImprimeJournal::addDetailBand(const ReportDataSource& rows)
{
    ReportBand& band = QuickRep1.addDetail(MmFromPixels(20), rows).setName(QStringLiteral("DetailBand1"));
    band.setFrame(ReportFrameBottom);
    // A long text takes as many lines as it needs (a payment's row names
    // the student, his class, the amount and the receipt); the other cells
    // of its row grow with it so that the row stays even between its rules.
    band.setStretchCellsTogether();
    for (const Column& column : columns) {
        const QRectF rect = pixels(column.left, 2, column.width, 16);
        const QString field = QString::fromLatin1(column.field);
        ReportItem& cell = field.isEmpty() ? band.addSystemData(rect, ReportSystemData::DetailNumber)
                                           : band.addField(rect, field);
        cell.setName(QString::fromLatin1(column.name)).setAutoStretch().setWordWrap();
        cell.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    QuickRep1.findItem(QStringLiteral("QRSysDataNumero"))->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QuickRep1.findItem(QStringLiteral("QRDBTextDateHeure"))->setMask(QStringLiteral("dd/mm/yyyy hh:nn"));
    // The account as no other can read: a look-alike login prints its codes.
    QuickRep1.findItem(QStringLiteral("QRDBTextUtilisateur"))->setBeforePrint([](ReportItem& cell, ReportContext&) {
        cell.setText(NameScripts::ShownCode(cell.text()));
    });
}

void TImprimeJournal::addPageFooter()
{
    ReportBand& band = QuickRep1.addPageFooter(MmFromPixels(24)).setName(QStringLiteral("PageFooterBand1"));
    band.setFrame(ReportFrameTop);
    band.addSystemData(pixels(0, 4, 400, 18), ReportSystemData::DateTime, QStringLiteral("Imprimé le "))
        .setName(QStringLiteral("QRSysDataImprimeLe"));
    band.addSystemData(pixels(bodyWidth - 200, 4, 200, 18), ReportSystemData::PageNumber, QStringLiteral("Page "))
        .setName(QStringLiteral("QRSysDataPage"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TImprimeJournal::SetTitre(const QString& nom, const QString& login)
{
    QString titre = QStringLiteral("JOURNAL DES OPÉRATIONS");
    if (!login.isEmpty())
        titre = QStringLiteral("JOURNAL DES OPÉRATIONS DE L'UTILISATEUR ") + nom + QStringLiteral(" - ")
                + NameScripts::ShownCode(login);
    item(QuickRep1, "QRLabelTitre")->setText(titre);
}

void TImprimeJournal::SetPeriode(const QDate& debut, const QDate& fin)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    item(QuickRep1, "QRLabelPeriode")
        ->setText(QStringLiteral("PÉRIODE DU ") + debut.toString(format) + QStringLiteral(" AU ")
                  + fin.toString(format));
}

void TImprimeJournal::InitHeader(const QString& anneeScolaire)
{
    Report& r = QuickRep1;
    InitDocumentsHeader(true, item(r, "LogoQRImage"), item(r, "QRLabelNomEtablissementFrancais"),
                        item(r, "QRLabelNomEtablissementAnglais"), item(r, "QRLabelDeviseFrancais"),
                        item(r, "QRLabelDeviseAnglais"), item(r, "QRLabelBoitePostaleTelephoneVilleFrancais"),
                        item(r, "QRLabelBoitePostaleTelephoneVilleAnglais"), item(r, "QRLabelAnneeScolaireFrancais"),
                        item(r, "QRLabelAnneeScolaireAnglais"), anneeScolaire);
}
