/*
 * Builds and fills the access card report. The constructor lays out one framed detail band, which
 * the report engine prints once per student, two cards across an A4 page. Before printing,
 * QuickRep1BeforePrint resets eleve_count. Each call to QuickRep1NeedData then fills the band's
 * items for the next student, and the first call after the last student returns false.
 * DetailBand1BeforePrint sets the school's fields on the band. Items are found by the names given
 * in buildCard, so every name used in fillCard or DetailBand1BeforePrint must match one made
 * there.
 */
#include "students/cards/UnitCarteAcce.h"

#include "data/entities/UniteCEleve.h"
#include "fees/payments/engine/BalanceQueries.h"
#include "platform/report/ReportContext.h"

namespace {

const QString arial = QStringLiteral("Arial");

} // namespace

TFormCarteAcce::TFormCarteAcce()
{
    QuickRep1.setCaption(QStringLiteral("Cartes d'accès"));
    QuickRep1.page().paper = ReportPaper::A4;
    QuickRep1.page().orientation = ReportOrientation::Portrait;
    QuickRep1.page().margins = QMarginsF(10, 10, 10, 10);
    // Two columns with no spacing: A4's 210 mm less 20 mm of margins leaves 190 mm, or 95 mm per
    // card. The labels, reaching at most 93 mm, fit within that width.
    QuickRep1.page().columns = 2;
    QuickRep1.page().columnSpacing = 0;
    // An empty student list still produces a report.
    QuickRep1.setPrintIfEmpty(true);
    buildCard();
    QuickRep1.setBeforePrint([this] { QuickRep1BeforePrint(); });
}

void TFormCarteAcce::buildCard()
{
    // The band is 132.3 mm high. Its data comes from QuickRep1NeedData, so the band repeats as
    // long as that call returns true.
    DetailBand1 = &QuickRep1.addDetail(132.3, ReportDataSource::FromCallback([this] { return QuickRep1NeedData(); }));
    DetailBand1->setFrame(ReportFrameAll);
    DetailBand1->setBeforePrint([this](ReportContext&) { DetailBand1BeforePrint(); });
    ReportBand& card = *DetailBand1;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;

    // The logo item starts empty; DetailBand1BeforePrint copies the logo into it.
    card.addImage({3, 3, 20, 20}).setName(QStringLiteral("QRImageLogo"));
    // A long text is set smaller, down to 4.5 pt, rather than cut at the box's edge.
    const auto line = [&](const QString& name, const QRectF& rect, const ReportFont& font, Qt::Alignment alignment) {
        card.addLabel(rect, QString()).setName(name).setFont(font).setAlignment(alignment).setShrinkToFit(4.5);
    };
    // Each name of the school has three lines of the smallest size.
    line("QRLabelSchoolNameFR", {25, 2, 67, 5.6}, ReportFont(arial, 8).bold(), centre);
    line("QRLabelSchoolNameEN", {25, 7.6, 67, 5.6}, ReportFont(arial, 8).bold(), centre);
    line("QRLabelBoitePostale", {25, 13.2, 67, 4}, ReportFont(arial, 7), centre);
    line("QRLabelTelephone", {25, 17.2, 67, 4}, ReportFont(arial, 7), centre);
    card.addLabel({3, 25, 89, 6}, QStringLiteral("CARTE D'ACCES/ACCESS CARD"))
        .setName(QStringLiteral("QRLabelTitre"))
        .setFont(ReportFont(arial, 11).bold())
        .setAlignment(centre);
    line("QRLabelSchoolYear", {3, 31, 89, 5}, ReportFont(arial, 9).bold(), centre);
    card.addImage({3, 38, 28, 32}).setName(QStringLiteral("PhotoQRImage"));

    // The names and the place of birth have five lines of the smallest size:
    // a hundred characters each, as their columns hold.
    struct IdentityLine {
        QString caption;
        const char* name;
        double height;
    };
    // Short rows are 4.6 mm and tall rows twice that. The seven lines take 4×4.6 + 3×9.2 = 46 mm
    // from top 38, so the loop leaves top at 84.
    constexpr double row = 4.6;
    constexpr double tallRow = 9.2;
    const IdentityLine identity[] = {
        {QStringLiteral("Matricule/ID number"), "QRLabelMatricule", row},
        {QStringLiteral("Nom(s)/Name(s)"), "QRLabelNom", tallRow},
        {QStringLiteral("Prénom(s)/Surname(s)"), "QRLabelPreNom", tallRow},
        {QStringLiteral("Classe/Class"), "QRLabelClasse", row},
        {QStringLiteral("Né(e) Le/Born On"), "QRLabelDnais", row},
        {QStringLiteral("A/At"), "QRLabelLNaissance", tallRow},
        {QStringLiteral("Contact/Contact"), "QRLabelContact", row},
    };
    double top = 38;
    for (const IdentityLine& identityLine : identity) {
        // The caption spans 33 to 55 mm and the value 55 to 93 mm, both at the same top and
        // height.
        card.addLabel({33, top, 22, identityLine.height}, identityLine.caption)
            .setFont(ReportFont(arial, 6))
            .setAlignment(left);
        line(QLatin1String(identityLine.name), {55, top, 38, identityLine.height}, ReportFont(arial, 7).bold(), left);
        top += identityLine.height;
    }
    // Fee line k starts at 85 + (k−1)×5.8 mm. The eighth starts at 125.6 mm and ends at 131.1 mm,
    // inside the band's 132.3 mm.
    for (int k = 1; k <= LignesFrais; ++k)
        line(QStringLiteral("QRLabelFrais%1").arg(k), {3, top + 1 + (k - 1) * 5.8, 89, 5.5},
             ReportFont(arial, 7), left);
}

ReportItem& TFormCarteAcce::item(const QString& name) const
{
    // The name must be one that buildCard created; the lookup's result is dereferenced without a
    // check.
    return *DetailBand1->findItem(name);
}

void TFormCarteAcce::QuickRep1BeforePrint()
{
    // Resetting the cursor makes every print or preview pass start again from the first student.
    eleve_count = 0;
}

bool TFormCarteAcce::QuickRep1NeedData()
{
    // Returns false once eleve_count reaches the list's size, so an empty list gives no card.
    if (eleve_count >= ListeDesEleves.size())
        return false;
    fillCard(*ListeDesEleves[eleve_count]);
    ++eleve_count;
    return true;
}

void TFormCarteAcce::fillCard(const TCEleve& eleve)
{
    item(QStringLiteral("QRLabelNom")).setText(eleve.GetNom());
    item(QStringLiteral("QRLabelPreNom")).setText(eleve.GetPrenom());
    item(QStringLiteral("QRLabelDnais")).setText(eleve.GetDateNaissance().toString(QStringLiteral("dd/MM/yyyy")));
    item(QStringLiteral("QRLabelLNaissance")).setText(eleve.GetLieuNaissance());
    item(QStringLiteral("QRLabelClasse")).setText(eleve.GetClasse());
    item(QStringLiteral("QRLabelMatricule")).setText(eleve.GetMatricule());
    item(QStringLiteral("QRLabelContact")).setText(eleve.GetTelephone());
    const QImage* photo = eleve.GetPhoto();
    // Every card shares the same items, so a student without a photo has the previous card's photo
    // cleared.
    if (photo && !photo->isNull())
        item(QStringLiteral("PhotoQRImage")).setImage(*photo);
    else
        item(QStringLiteral("PhotoQRImage")).clearImage();
    // A student with no entry gets an empty list, and all eight fee lines are then blanked.
    LFrais = ListeDesFrais.value(eleve.GetMatricule());
    for (int k = 1; k <= LignesFrais; ++k) {
        QString text;
        // Lines past the student's fees are set to empty text, so a card keeps none of the
        // previous card's lines. Fees beyond the eighth are not printed.
        if (k <= LFrais.size()) {
            const TCFrais& frais = LFrais[k - 1];
            // Each line reads its due date from the database and shows it in brackets after the
            // fee's label.
            text = frais.GetLibelle() + QStringLiteral(" (") + getDateLimiteFrais(frais.GetId()) + QLatin1Char(')');
        }
        item(QStringLiteral("QRLabelFrais%1").arg(k)).setText(text);
    }
}

void TFormCarteAcce::DetailBand1BeforePrint()
{
    item(QStringLiteral("QRLabelSchoolNameFR")).setText(NomEtablissementFR);
    item(QStringLiteral("QRLabelSchoolNameEN")).setText(NomEtablissementEN);
    item(QStringLiteral("QRLabelBoitePostale"))
        .setText(QStringLiteral("B.P/PO Box ") + BoitePostale + QLatin1Char(' ') + Localisation);
    item(QStringLiteral("QRLabelTelephone")).setText(QStringLiteral("Tel. ") + Telephone);
    item(QStringLiteral("QRLabelSchoolYear")).setText(AnneeScolaire);
    // The logo is copied from QRImageLogoTmp, which the caller loads before previewing.
    item(QStringLiteral("QRImageLogo")).setImage(QRImageLogoTmp.image());
}
