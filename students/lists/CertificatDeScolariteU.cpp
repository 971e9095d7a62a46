/*
 * Builds the school certificate as a report of title, detail and footer bands, then fills it for
 * one student. The constructor lays out every item once and registers flowSentences to run before
 * each print, so the sentences are placed from the texts PrintCertificatDeScolarite has set.
 * PrintCertificatDeScolarite runs three steps in order (the student's own fields, the year whose
 * establishment record applies, then the establishment's fields) and stops at the first refusal.
 * m_sentences holds each sentence as a list of items, fixed wording mixed with filled fields, laid
 * out left to right on one line.
 */
#include "students/lists/CertificatDeScolariteU.h"

#include "data/CVFonctions.h"
#include "data/EstablishmentRecord.h"
#include "data/KVDataModuleU.h"
#include "data/ui/ReportHeaders.h"
#include "platform/report/ReportUnits.h"
#include "platform/ui/MessageDialogs.h"
#include "students/record/StudentFormParts.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImage>

#include <cmath>
#include <exception>

namespace {

// A4 portrait with 10 mm margins: 190 mm between them.
constexpr double bodyWidth = 190.0;
// Where most sentences start; flowSentences begins each sentence at the left its first piece was
// given here.
constexpr double sentenceLeft = 10.0;
constexpr double lineHeight = 7.0;
// The head's name, from its line down to the line under it.
constexpr double nameLinesHeight = 9.0;
// Blank left between two pieces of a sentence.
constexpr double pieceGap = 1.0;

const QString serif = QStringLiteral("Times New Roman");
const ReportFont bodyFont(serif, 12);
const ReportFont certificateHeaderFont(QStringLiteral("Arial"), 8);
const QString dashes = QStringLiteral("----------");
const QString dateFormat = QStringLiteral("dd/MM/yyyy");

// One student by matricule. The left join keeps a student with no photos row, whose photo then
// reads as null.
const QString studentSql = QStringLiteral("SELECT nom, pnom, sexe, pere, mere, lnais, dnais, idclasse, PP.photo FROM eleve E\n"
                                          "INNER JOIN personne P ON P.mat = E.mat\n"
                                          "LEFT JOIN photos PP ON PP.matricule = E.mat\n"
                                          "WHERE E.mat = ?");

// Width in millimetres that a text takes in a font. Screens round font sizes
// to whole pixels, so the widest of the usual resolutions is taken: a piece
// measured that way is never clipped in the preview, on paper or in a PDF.
double textWidthMm(const QString& text, const ReportFont& font)
{
    double widest = 0;
    // Densities tried, from screen to print resolutions.
    for (const int dotsPerInch : {72, 96, 100, 120, 150, 300, 600, 1200}) {
        QImage device(1, 1, QImage::Format_ARGB32);
        // QImage takes its resolution in dots per metre: 96 dpi gives 96 / 0.0254 = 3779.5,
        // rounded to 3780.
        const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
        const QFontMetricsF metrics(font.toQFont(), &device);
        // Pixels of advance over the density give inches, converted to millimetres: 96 px at 96
        // dpi is one inch.
        widest = qMax(widest, metrics.horizontalAdvance(text) * ReportUnits::MillimetresPerInch / dotsPerInch);
    }
    return widest;
}

} // namespace

TCertificatDeScolariteF::TCertificatDeScolariteF(const StudentSession& session) : m_session(session)
{
    QuickRepCertificatDeScolarite.setCaption(QStringLiteral("Certificat de scolarité"));
    QuickRepCertificatDeScolarite.page().paper = ReportPaper::A4;
    QuickRepCertificatDeScolarite.page().orientation = ReportOrientation::Portrait;
    QuickRepCertificatDeScolarite.page().margins = QMarginsF(10, 10, 10, 10);
    QuickRepCertificatDeScolarite.setFont(bodyFont);
    QuickRepCertificatDeScolarite.setPrintIfEmpty(true);
    buildTitle();
    buildDetail();
    buildFooter();
    // Positions depend on the texts filled in later, and every text is still empty here, so the
    // flow runs before each print.
    QuickRepCertificatDeScolarite.setBeforePrint([this] { flowSentences(); });
}

void TCertificatDeScolariteF::buildTitle()
{
    // 42 mm high: the left column's last line, at 35, ends at 39.5.
    ReportBand& title = QuickRepCertificatDeScolarite.addTitle(42.0);
    constexpr double sideWidth = 80.0;
    constexpr double logoSize = 30.0;
    const Qt::Alignment centred = Qt::AlignCenter;
    // Every header line is an 80 mm wide, 4.5 mm high, centred label. The left column stacks them
    // at 4.5 mm steps, with a dashed rule between the named lines.
    const auto line = [&](double left, double top, const QString& text, const ReportFont& font) -> ReportItem& {
        return title.addLabel({left, top, sideWidth, 4.5}, text).setFont(font).setAlignment(centred);
    };

    // The ministry and the establishment, one above the other, on the left.
    line(0, 0, QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"), certificateHeaderFont.bold());
    line(0, 4.5, dashes, certificateHeaderFont);
    QRLabelDelegationRegionale = &line(0, 9, QString(), certificateHeaderFont).setName(QStringLiteral("QRLabelDelegationRegionale"));
    line(0, 13.5, dashes, certificateHeaderFont);
    QRLabelDelegationDepartementale =
        &line(0, 18, QString(), certificateHeaderFont).setName(QStringLiteral("QRLabelDelegationDepartementale"));
    line(0, 22.5, dashes, certificateHeaderFont);
    // The establishment's name wraps over 8 mm, so the address line goes at 35 rather than 31.5.
    QRLabelNomEtablissementFrancais = &line(0, 27, QString(), certificateHeaderFont.bold())
                                           .setName(QStringLiteral("QRLabelNomEtablissementFrancais"))
                                           .setWordWrap()
                                           .setHeight(8.0);
    QRLabelBoitePostaleTelephoneVilleFrancais =
        &line(0, 35, QString(), certificateHeaderFont).setName(QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais"));

    // (190 - 30) / 2 = 80, so the logo fills the 30 mm between the left column (0 to 80) and the
    // right one (110 to 190).
    QRImageLogoEtablissement = &title.addImage({(bodyWidth - logoSize) / 2.0, 2.0, logoSize, logoSize})
                                    .setName(QStringLiteral("QRImageLogoEtablissement"))
                                    .setImageScaling(ReportImageScaling::KeepAspect);

    // The republic on the right.
    const double right = bodyWidth - sideWidth;
    // right is 190 - 80 = 110, so this column ends on the right margin.
    line(right, 0, QStringLiteral("REPUBLIQUE DU CAMEROUN"), certificateHeaderFont.bold());
    line(right, 4.5, QStringLiteral("Paix-Travail-Patrie"), certificateHeaderFont.italic());
    line(right, 9, dashes, certificateHeaderFont);
}

void TCertificatDeScolariteF::buildDetail()
{
    // 196 mm, so the page holds 42 + 196 + 7 = 245 of the 277 mm between the top and bottom
    // margins.
    ReportBand& detail = QuickRepCertificatDeScolarite.addDetail(196.0);
    const ReportFont strong = bodyFont.bold();
    // named gives an empty label for the fill steps. fixed and piece only set a starting
    // rectangle, and those in a sentence get their left and width from flowSentences.
    const auto named = [&](const char* name, const QRectF& rect, const ReportFont& font) {
        return &detail.addLabel(rect, QString()).setName(QLatin1String(name)).setFont(font);
    };
    const auto fixed = [&](double top, const QString& text) {
        return &detail.addLabel({sentenceLeft, top, 60, lineHeight}, text).setFont(bodyFont);
    };
    const auto piece = [&](const char* name, double top, const ReportFont& font) {
        return named(name, {sentenceLeft, top, 40, lineHeight}, font);
    };

    // 32 × 38 mm at 158, ending on the right margin at 190.
    QRImagePhotoEleve = &detail.addImage({158, 0, 32, 38})
                             .setName(QStringLiteral("QRImagePhotoEleve"))
                             .setImageScaling(ReportImageScaling::KeepAspect);
    TitreQRLabel = named("TitreQRLabel", {25, 10, 130, 11}, ReportFont(serif, 18).bold().underlined());
    TitreQRLabel->setAlignment(Qt::AlignCenter);

    // The head's name may take two lines down to the line below it.
    QRLabelNomResponsable = piece("QRLabelNomResponsable", 46, strong);
    const Qt::Alignment fromTop = Qt::AlignLeft | Qt::AlignTop;
    QRLabelNomResponsable->setHeight(nameLinesHeight).setAlignment(fromTop);
    // Same 9 mm height and top alignment as the name, so both start on the same line when the name
    // takes two.
    ReportItem* undersigned = fixed(46, QStringLiteral("Je soussigné "));
    undersigned->setHeight(nameLinesHeight).setAlignment(fromTop);
    // Each append is one sentence in reading order: its first piece fixes where the line starts,
    // and its last stretches to the margin.
    m_sentences.append(QList<ReportItem*>{undersigned, QRLabelNomResponsable});

    // Outside any sentence: spans the whole body width and stays centred.
    QRLabelQualiteDuResponsableEtEtablissement =
        named("QRLabelQualiteDuResponsableEtEtablissement", {0, 55, bodyWidth, lineHeight}, strong);
    QRLabelQualiteDuResponsableEtEtablissement->setAlignment(Qt::AlignCenter);

    fixed(67, QStringLiteral("Certifie que :"));

    const ReportFont studentFont = ReportFont(serif, 15).bold();
    // A long name takes two lines, or three set smaller, before the birth line.
    QRLabelCivilite = named("QRLabelCivilite", {25, 78, 20, 13}, studentFont);
    // Civility and name form a sentence that starts at 25 mm, so the name follows the civility's
    // text instead of its 20 mm box.
    QRLabelNomEleve = named("QRLabelNomEleve", {45, 78, 140, 13}, studentFont);
    QRLabelCivilite->setAlignment(fromTop);
    QRLabelNomEleve->setAlignment(fromTop);
    m_sentences.append(QList<ReportItem*>{QRLabelCivilite, QRLabelNomEleve});

    QRLabelDateDeNaissanceEleve = piece("QRLabelDateDeNaissanceEleve", 92, strong);
    QRLabelLieuDeNaissanceEleve = piece("QRLabelLieuDeNaissanceEleve", 92, strong);
    // The "A" piece has no blank of its own, so pieceGap alone separates it from the date and from
    // the place.
    m_sentences.append(QList<ReportItem*>{fixed(92, QStringLiteral("Né(e) le ")), QRLabelDateDeNaissanceEleve,
                        fixed(92, QStringLiteral("A")), QRLabelLieuDeNaissanceEleve});

    QRLabelNomDuPere = piece("QRLabelNomDuPere", 102, strong);
    m_sentences.append(QList<ReportItem*>{fixed(102, QStringLiteral("Noms et Prénoms du père : ")), QRLabelNomDuPere});
    QRLabelNomDeLaMere = piece("QRLabelNomDeLaMere", 112, strong);
    m_sentences.append(QList<ReportItem*>{fixed(112, QStringLiteral("Noms et Prénoms de la mère  :")), QRLabelNomDeLaMere});

    QRLabel10 = piece("QRLabel10", 124, bodyFont);
    QRLabelClasseEleve = piece("QRLabelClasseEleve", 124, strong);
    // The sentence ends on fixed wording, so "pour le compte de" gets the rest of the line up to
    // the margin.
    m_sentences.append(QList<ReportItem*>{QRLabel10, QRLabelClasseEleve, fixed(124, QStringLiteral("pour le compte de"))});
    QRLabelAnneeScolaireFrancais = piece("QRLabelAnneeScolaireFrancais", 133, strong);
    QRLabelMatriculeEleve = piece("QRLabelMatriculeEleve", 133, strong);
    // ", sous le matricule " opens on a comma, so it is pulled back against the year. It ends on a
    // blank, so the matricule follows with no gap added.
    m_sentences.append(QList<ReportItem*>{fixed(133, QStringLiteral("l'année scolaire")), QRLabelAnneeScolaireFrancais,
                        fixed(133, QStringLiteral(", sous le matricule ")), QRLabelMatriculeEleve});

    // Closing sentence outside the flow: fixed text across the body that wraps within its 12 mm.
    detail
        .addLabel({sentenceLeft, 146, bodyWidth - sentenceLeft, 12},
                  QStringLiteral("En foi de quoi le présent certificat de scolarité lui est délivré, pour servir et "
                                 "valoir ce que de droit."))
        .setFont(bodyFont)
        .setWordWrap()
        .setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The signatory's place, at the bottom right, above the room left for the signature.
    QRLabelFaitVIlle = named("QRLabelFaitVIlle", {80, 166, 110, lineHeight}, bodyFont);
    QRLabelFaitVIlle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both signature lines run from 80 to 190 and are right-aligned, so they end on the margin.
    QRLabelQualiteResponsable = named("QRLabelQualiteResponsable", {80, 175, 110, lineHeight}, strong);
    QRLabelQualiteResponsable->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TCertificatDeScolariteF::buildFooter()
{
    // 7 mm high, ruled along its top edge.
    ReportBand& footer = QuickRepCertificatDeScolarite.addPageFooter(7.0).setFrame(ReportFrameTop);
    QRLabelPiedDePage = &footer.addLabel({0, 1, bodyWidth, 5}, QString())
                             .setName(QStringLiteral("QRLabelPiedDePage"))
                             .setFont(ReportFont(QStringLiteral("Arial"), 7).italic())
                             .setAlignment(Qt::AlignCenter);
}

void TCertificatDeScolariteF::flowSentences()
{
    for (const QList<ReportItem*>& sentence : m_sentences) {
        // Starts where buildDetail put the first piece: 10 mm for most sentences, 25 for civility
        // and name.
        double left = sentence.first()->rect().left();
        for (ReportItem* piece : sentence) {
            // A comma piece moves back by both paddings and the gap. The previous box ends 0.3 +
            // padding past its text, so the comma's text starts 0.3 mm after the previous text
            // ends.
            const double padding = piece->style().padding;
            // A piece opening on a comma hugs the word before it.
            if (piece != sentence.first() && piece->text().startsWith(QLatin1Char(',')))
                left -= 2 * padding + pieceGap;
            // Measured text plus a padding on each side and 0.3 mm to spare, in the item's own
            // font or the body font when it has none set.
            const double width = textWidthMm(piece->text(), piece->font().value_or(bodyFont)) + 2 * padding + 0.3;
            // Example with padding p: "Je soussigné " at 10 gets width t + 2p + 0.3 and ends on a
            // blank, so the head's name starts at 10 + t + 2p + 0.3 and reaches to 190.
            piece->setLeft(left);
            // The last piece takes whatever room the line has left, up to the
            // margin: a longer name is set smaller or wrapped within it.
            piece->setWidth(piece == sentence.last() ? bodyWidth - left : width);
            // A piece ending on a blank brings its own spacing.
            left += width + (piece->text().endsWith(QLatin1Char(' ')) ? 0.0 : pieceGap);
        }
    }
}

bool TCertificatDeScolariteF::PrintCertificatDeScolarite(const QString& Matricule)
{
    // A std::exception from any step is caught, its text shown and false returned. true only means
    // the items are filled; nothing has printed yet.
    try {
        if (!fillStudent(Matricule))
            return false;
        QString referenceYear;
        if (!findReferenceYear(referenceYear))
            return false;
        fillEstablishment(referenceYear);
        return true;
    } catch (const std::exception& error) {
        MessageDialogs::Error(QStringLiteral("Une erreur est survenue, Opération annulée.") + ErrorText(error));
    }
    return false;
}

bool TCertificatDeScolariteF::fillStudent(const QString& Matricule)
{
    // The shared data set is closed right after the query; only the returned SqlResult is read
    // below.
    SqlDataSet& dataSet = KVDataModule->ClientDataSetDonnees1;
    const SqlResult student = dataSet.open(studentSql, QVariantList{Matricule});
    dataSet.close();
    // No such student: every field reads as empty, and the checks below refuse.
    const auto text = [&](const char* column) { return student.text(QString::fromLatin1(column)); };
    // A null or unreadable dnais gives an invalid QDate, which the age check and the date text
    // then receive.
    const QDate dnais = student.value(QStringLiteral("dnais")).toDate();

    QString messages;
    QString ageMessage;
    // The age bounds hold for a student enrolled now; measured from today, a
    // former student of a past year would be "too old" for his own attestation.
    if (m_session.AnneeActive && !CheckStudentAge(ageMessage, dnais))
        messages += QStringLiteral("- Age invalide - ") + ageMessage;
    // Every problem found is gathered and shown in one dialog; each message after the age one
    // starts on a new line.
    if (text("lnais").isEmpty())
        messages += QStringLiteral("\r\n- Veuillez saisir le lieu de naissance de cet élève");
    // The parents' message rests on the mother's name alone: an empty father's name does not
    // refuse.
    if (text("mere").isEmpty())
        messages += QStringLiteral("\r\n- Veuillez saisir les noms des parents de cet élève");
    if (!messages.isEmpty()) {
        MessageDialogs::Error(messages);
        return false;
    }

    // Any sexe other than M, empty included, gives Mlle. The trailing blank means flowSentences
    // adds no gap before the name.
    QRLabelCivilite->setText(text("sexe") == QStringLiteral("M") ? QStringLiteral("M ") : QStringLiteral("Mlle "));
    QRLabelNomEleve->setText(text("nom") + QLatin1Char(' ') + text("pnom"));
    QRLabelNomDuPere->setText(text("pere"));
    QRLabelNomDeLaMere->setText(text("mere"));
    // Present tense for the active year, past for an archived one, as the title set in
    // fillEstablishment.
    QRLabel10->setText(m_session.AnneeActive
                           ? QStringLiteral("Est élève, inscrit(e) dans mon établissement en classe de ")
                           : QStringLiteral("A été élève, inscrit(e) dans mon établissement en classe de "));
    // The class code as stored in the student's idclasse.
    QRLabelClasseEleve->setText(text("idclasse"));
    QRLabelMatriculeEleve->setText(Matricule);
    QRLabelDateDeNaissanceEleve->setText(dnais.toString(dateFormat));
    QRLabelLieuDeNaissanceEleve->setText(text("lnais"));

    const QVariant photo = student.value(QStringLiteral("photo"));
    // A missing photo, or data that does not load as an image, falls back to the session's Photo.
    if (photo.isNull() || !QRImagePhotoEleve->setImageData(photo.toByteArray()))
        QRImagePhotoEleve->setImage(m_session.Photo.toImage());
    return true;
}

bool TCertificatDeScolariteF::findReferenceYear(QString& referenceYear)
{
    // An archived year's paper is delivered today, in the name of the school as
    // the active year knows it.
    if (m_session.AnneeActive) {
        referenceYear = m_session.Annee;
        return true;
    }
    // Asks the central database for the years flagged active = '1'.
    const SqlResult active = KVDataModule->Central().run(
        QStringLiteral("SELECT code, active FROM annee_scolaire\nWHERE active = ?"), QVariantList{QStringLiteral("1")});
    // Zero or several rows both refuse with the same message.
    if (active.size() != 1) {
        MessageDialogs::Error(QStringLiteral("Aucune année acive n'a été trouvée."));
        return false;
    }
    referenceYear = active.text(QStringLiteral("code"));
    return true;
}

void TCertificatDeScolariteF::fillEstablishment(const QString& referenceYear)
{
    // The establishment as recorded for the reference year: the active year's, even on an archived
    // year's attestation.
    const EstablishmentRecord identity = EstablishmentRecord::Read(referenceYear);
    const QString& quality = identity.qualiteResponsable;
    QRLabelNomResponsable->setText(identity.civiliteResponsable + QLatin1Char(' ') + identity.nomResponsable);
    QRLabelQualiteDuResponsableEtEtablissement->setText(quality + QStringLiteral(" du ") + identity.nomFr);
    QRLabelDelegationRegionale->setText(QStringLiteral("Délégation Régionale ") + identity.prefixeRegion
                                        + QLatin1Char(' ') + identity.region);
    QRLabelDelegationDepartementale->setText(QStringLiteral("Délégation Départementale ")
                                             + identity.prefixeDepartement + QLatin1Char(' ') + identity.departement);
    QRLabelNomEtablissementFrancais->setText(identity.nomFr);
    QRLabelBoitePostaleTelephoneVilleFrancais->setText(
        FrenchAddressLine(identity.boitePostale, identity.telephone, identity.ville));
    // The student's own year from the session, not the reference year, so an archived attestation
    // names the year he was enrolled.
    QRLabelAnneeScolaireFrancais->setText(m_session.Annee);
    // Dated the day the certificate is filled, as dd/MM/yyyy, at the establishment's localisation.
    QRLabelFaitVIlle->setText(QStringLiteral("Fait à ") + identity.localisation + QStringLiteral(", le ")
                              + QDate::currentDate().toString(dateFormat));
    QRLabelQualiteResponsable->setText(EstablishmentRecord::QualityWithPrefix(identity.prefixeQualiteResponsable, quality));
    // Certificate for the active year, attestation for an archived one.
    TitreQRLabel->setText(m_session.AnneeActive ? QStringLiteral("CERTIFICAT DE SCOLARITE")
                                                : QStringLiteral("ATTESTATION DE SCOLARITE"));

    // A school that has stored no logo gets the product's.
    QRImageLogoEtablissement->setImage(identity.logo.isNull() ? m_session.ImageLogoModule.toImage()
                                                              : identity.logo);
}
