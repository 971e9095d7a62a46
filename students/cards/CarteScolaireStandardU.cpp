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

// The identity block: rows of one line, and taller rows for the long texts.
constexpr double row = 4.0;
constexpr double tallRow = 7.5;
constexpr double nameTop = 19.1;
constexpr double numberTop = nameTop + 2 * tallRow;   // the matricule and the class
constexpr double birthTop = numberTop + row;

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
        // Three lines of the smallest size: both names of the school.
        {"QRLabelSchoolName", {2.4, 8.2, 81.0, 5.6}, ReportFont(QStringLiteral("Arial"), 7).bold(), centre},
        {"QRLabelSIC", {2.4, 13.6, 80.4, 3.0}, ReportFont(QStringLiteral("Arial"), 8).bold(), centre},
        {"QRLabelSchoolYear", {26.2, 16.4, 56.6, 3.0}, ReportFont(QStringLiteral("Arial"), 8).bold(), centre},
        // The names and the place of birth have four lines of the smallest
        // size: a hundred characters each, as their columns hold.
        {"QRLabelNom", {43.1, nameTop, 40.2, tallRow}, ReportFont(timesNewRoman, 9).bold(), left},
        {"QRLabelPreNom", {43.1, nameTop + tallRow, 40.2, tallRow}, value, left},
        {"QRLabelMatricule", {43.1, numberTop, 17.4, row}, value, left},
        {"QRLabelClasse", {70.5, numberTop, 12.8, row}, value, left},
        {"QRLabelDnais", {49.2, birthTop, 14.8, row}, value, left},
        {"QRLabelSexe", {72.6, birthTop, 10.7, row}, value, left},
        {"QRLabelLnais", {49.2, birthTop + row, 34.1, tallRow}, value, left},
        {"QRLabelParentAndContact", {49.2, birthTop + row + tallRow, 34.1, 4.9}, ReportFont(timesNewRoman, 6).bold(),
         Qt::AlignLeft | Qt::AlignTop},
        {"QRLabelLeResponsable", {2.1, 40.0, 23.5, 4.0}, value, left},
        {"QRLabelNomResponsable", {2.1, 50.3, 30.2, 4.0}, value, left},
    };
    // The card's texts may be set smaller than other papers': it is small.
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
    // Each stands level with its value's box.
    struct Caption {
        QString text;
        QPointF at;
        double valueLeft;
        double height;
    };
    const Caption captions[] = {
        {QStringLiteral("Nom/Name"), {26.5, nameTop}, 43.1, tallRow},
        {QStringLiteral("Prénoms/G. Name"), {26.7, nameTop + tallRow}, 43.1, tallRow},
        // Right of the stamp from here down.
        {QStringLiteral("Mat./R. Number"), {32.5, numberTop}, 43.1, row},
        {QStringLiteral("Classe/Class"), {60.5, numberTop}, 70.5, row},
        {QStringLiteral("Né(e) Le/Born On"), {32.5, birthTop}, 49.2, row},
        {QStringLiteral("Sexe/Sex"), {64.0, birthTop}, 72.6, row},
        {QStringLiteral("A/At"), {32.5, birthTop + row}, 49.2, tallRow},
        {QStringLiteral("Parents"), {32.5, birthTop + row + tallRow}, 49.2, 3.7},
    };
    for (const Caption& caption : captions)
        card.addLabel({caption.at.x(), caption.at.y(), caption.valueLeft - caption.at.x(), caption.height},
                      caption.text)
            .setFont(header)
            .setShrinkToFit(smallestCardFont);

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
