#include "students/cards/CarteScolaireStandardU.h"

#include "data/entities/UniteCEleve.h"
#include "platform/report/ReportContext.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>

namespace {

const QString arialNarrow = QStringLiteral("Arial Narrow");
const QString timesNewRoman = QStringLiteral("Times New Roman");
const QColor skyBlue(166, 202, 240);
// Three quarters white: the logo shows as a watermark.
const QColor logoVeil(255, 255, 255, 192);

// The national flag of the header: green, red and yellow bands, a yellow star
// in the middle.
QImage nationalFlag()
{
    QImage flag(300, 200, QImage::Format_RGB32);
    QPainter painter(&flag);
    painter.fillRect(0, 0, 100, 200, QColor(0, 122, 94));
    painter.fillRect(100, 0, 100, 200, QColor(206, 17, 38));
    painter.fillRect(200, 0, 100, 200, QColor(252, 209, 22));
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 38.0 : 15.0;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(150 + radius * std::cos(angle), 100 + radius * std::sin(angle));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(252, 209, 22));
    painter.drawPolygon(star);
    return flag;
}

// The card's texts are never set smaller than this, however long.
constexpr double smallestCardFont = 4.5;

struct CardText {
    const char* name;
    QRectF rect;
    ReportFont font;
    Qt::Alignment alignment;
};

} // namespace

TCarteScolaireStandard::TCarteScolaireStandard()
{
    QuickRep1.setCaption(QStringLiteral("Cartes d'identité scolaires"));
    QuickRep1.page().paper = ReportPaper::A4;
    QuickRep1.page().orientation = ReportOrientation::Portrait;
    QuickRep1.page().margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.page().columns = 2;
    QuickRep1.page().columnSpacing = 20;
    QuickRep1.setPrintIfEmpty(true);
    buildCard();
    QuickRep1.setBeforePrint([this] { QuickRep1BeforePrint(); });
}

void TCarteScolaireStandard::buildCard()
{
    DetailBand1 = &QuickRep1.addDetail(55.0, ReportDataSource::FromCallback([this] { return QuickRep1NeedData(); }));
    DetailBand1->setFrame(ReportFrameAll);
    DetailBand1->setBeforePrint([this](ReportContext&) { DetailBand1BeforePrint(); });
    ReportBand& card = *DetailBand1;

    const ReportFont header(arialNarrow, 6);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const ReportFont value = ReportFont(timesNewRoman, 8).bold();

    // The logo lies under the identity text: it is drawn first, then veiled
    // in white, so that a dark or colourful logo leaves the date and place of
    // birth printed over it readable.
    const QRectF logo(56.9, 20.9, 26.5, 26.5);
    card.addImage(logo).setName(QStringLiteral("QRImageLogo"));
    card.addRectangle(logo)
        .setName(QStringLiteral("QRShapeLogoVeil"))
        .setFill(logoVeil)
        .setColor(Qt::transparent);
    card.addImage({34.4, 0.8, 19.3, 4.0}, nationalFlag()).setName(QStringLiteral("QRImage1"));
    const CardText texts[] = {
        {"QRLabelTitre1FR", {2.1, 0.3, 42.6, 4.0}, header, left},
        {"QRLabelTitre2FR", {2.4, 2.6, 42.6, 4.0}, header, left},
        // Up to the English block: the ministry's name is longer than the others.
        {"QRLabelTitre3FR", {2.1, 5.0, 46.3, 4.0}, header, left},
        {"QRLabelTitre1EN", {48.4, 0.3, 34.9, 4.0}, header, right},
        {"QRLabelTitre2EN", {48.4, 2.6, 34.9, 4.0}, header, right},
        {"QRLabelTitre3EN", {48.4, 5.0, 34.9, 4.0}, header, right},
        {"QRLabelSchoolName", {2.4, 8.2, 81.0, 3.2}, ReportFont(QStringLiteral("Arial"), 7).bold(), centre},
        {"QRLabelSIC", {2.4, 11.9, 80.4, 4.8}, ReportFont(QStringLiteral("Arial"), 8).bold(), centre},
        {"QRLabelSchoolYear", {26.2, 15.1, 56.6, 4.8}, ReportFont(QStringLiteral("Arial"), 8).bold(), centre},
        {"QRLabelNom", {43.1, 19.1, 40.2, 4.8}, ReportFont(timesNewRoman, 9).bold(), left},
        {"QRLabelPreNom", {43.4, 23.0, 40.0, 5.0}, value, left},
        {"QRLabelMatricule", {43.1, 27.0, 26.2, 4.8}, value, left},
        {"QRLabelClasse", {43.1, 31.0, 22.0, 4.8}, value, left},
        {"QRLabelDnais", {49.2, 34.9, 20.6, 4.8}, value, left},
        {"QRLabelLnais", {49.2, 38.9, 20.4, 4.8}, value, left},
        {"QRLabelSexe", {49.2, 42.9, 19.3, 4.8}, value, left},
        {"QRLabelParentAndContact", {49.2, 46.8, 33.6, 6.6}, ReportFont(timesNewRoman, 6).bold(),
         Qt::AlignLeft | Qt::AlignTop},
        {"QRLabelLeResponsable", {2.1, 40.0, 23.5, 4.0}, value, left},
        {"QRLabelNomResponsable", {2.1, 50.3, 36.2, 4.0}, value, left},
    };
    // A long name or place of birth is set smaller rather than cut at the box's edge.
    for (const CardText& text : texts)
        card.addLabel(text.rect, QString())
            .setName(QLatin1String(text.name))
            .setFont(text.font)
            .setAlignment(text.alignment)
            .setShrinkToFit(smallestCardFont);
    item("QRLabelSchoolName").setBackground(skyBlue).setWordWrap(false);
    item("QRLabelParentAndContact").setWordWrap(true);

    // Each caption reaches the value beside it: narrower, the longest ones
    // ("Prénoms/G. Name", "Né(e) Le/Born On") did not fit in the card's font.
    struct Caption {
        QString text;
        QPointF at;
        double valueLeft;
    };
    const Caption captions[] = {
        {QStringLiteral("Nom/Name"), {26.5, 19.1}, 43.1},         {QStringLiteral("Prénoms/G. Name"), {26.7, 23.0}, 43.4},
        {QStringLiteral("Mat./R. Number"), {26.7, 27.0}, 43.1},   {QStringLiteral("Classe/Class"), {26.7, 31.0}, 43.1},
        {QStringLiteral("Né(e) Le/Born On"), {32.5, 34.9}, 49.2}, {QStringLiteral("A/At"), {32.5, 38.9}, 49.2},
        {QStringLiteral("Sexe/Sex"), {32.5, 42.9}, 49.2},         {QStringLiteral("Parents"), {32.5, 46.8}, 49.2},
    };
    for (const Caption& caption : captions)
        card.addLabel({caption.at.x(), caption.at.y(), caption.valueLeft - caption.at.x(), 3.7}, caption.text)
            .setFont(header);

    card.addImage({2.1, 16.1, 23.5, 23.8}).setName(QStringLiteral("PhotoQRImage"));
    card.addImage({2.1, 43.9, 23.5, 5.3}).setName(QStringLiteral("SignatureQRImage"));
    // The stamp lies over the signature area.
    card.addImage({16.4, 36.2, 15.9, 14.6}).setName(QStringLiteral("QRImageSchoolStamp"));
}

ReportItem& TCarteScolaireStandard::item(const char* name) const
{
    return *DetailBand1->findItem(QLatin1String(name));
}

void TCarteScolaireStandard::QuickRep1BeforePrint()
{
    eleve_count = 0;
}

bool TCarteScolaireStandard::QuickRep1NeedData()
{
    if (eleve_count >= ListeDesEleves.size())
        return false;
    fillCard(*ListeDesEleves[eleve_count]);
    ++eleve_count;
    return true;
}

void TCarteScolaireStandard::fillCard(const TCEleve& eleve)
{
    item("QRLabelMatricule").setText(eleve.GetMatricule());
    item("QRLabelNom").setText(eleve.GetNom());
    item("QRLabelPreNom").setText(eleve.GetPrenom());
    item("QRLabelClasse").setText(eleve.GetClasse());
    item("QRLabelSexe").setText(eleve.GetSexe());
    item("QRLabelDnais").setText(eleve.GetDateNaissance().toString(QStringLiteral("dd/MM/yyyy")));
    item("QRLabelLnais").setText(eleve.GetLieuNaissance());
    parenttxt.clear();
    for (const QString& part : {eleve.GetPere(), eleve.GetMere(), eleve.GetTelephone()}) {
        if (part.isEmpty())
            continue;
        if (!parenttxt.isEmpty())
            parenttxt += QLatin1Char('/');
        parenttxt += part;
    }
    item("QRLabelParentAndContact").setText(parenttxt);
    const QImage* photo = eleve.GetPhoto();
    if (photo && !photo->isNull())
        item("PhotoQRImage").setImage(*photo);
    else
        item("PhotoQRImage").clearImage();
}

void TCarteScolaireStandard::DetailBand1BeforePrint()
{
    item("QRLabelLeResponsable").setText(QualiteResponsable);
    item("QRLabelNomResponsable").setText(NomResponsable);
    item("SignatureQRImage").setImage(SignatureTmpQRImage.image());
    item("QRImageLogo").setImage(QRImageLogoTmp.image());
    item("QRShapeLogoVeil").setVisible(!QRImageLogoTmp.image().isNull());
    item("QRImageSchoolStamp").setImage(QRImageSchoolStampTmp.image());
    item("QRLabelSchoolName").setText(SchoolName).setBackground(skyBlue);
    item("QRLabelSIC").setText(SIDCardText);
    item("QRLabelTitre1FR").setText(titre1FR);
    item("QRLabelTitre2FR").setText(titre2FR);
    item("QRLabelTitre3FR").setText(titre3FR);
    item("QRLabelTitre1EN").setText(titre1EN);
    item("QRLabelTitre2EN").setText(titre2EN);
    item("QRLabelTitre3EN").setText(titre3EN);
    item("QRLabelSchoolYear").setText(SchoolYear);
}
