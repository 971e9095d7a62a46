/*
 * Fills the named header labels and the logo of printed documents. InitReportHeader works on a
 * whole report: it fetches the six national lines as parameters in one read and finds each label
 * by name through SetQRLabelCaptionByName. InitDocumentsHeader takes the labels directly, each of
 * which may be null, and can hide the logo through a parameter. Both take the establishment's
 * names, mottos, address and logo from EstablishmentRecord.
 */
#include "data/ui/ReportHeaders.h"
#include "data/CVFonctions.h"
#include "data/EstablishmentRecord.h"
#include "data/UnitParametres.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageDialogs.h"

#include <exception>

namespace {

struct HeaderLine {
    // The name of the report label, as AddListHeader names it.
    const char* label;
    // The parameter key that holds the line's text.
    const char* key;
    // The text printed when the parameter is absent.
    const char* defaultValue;
};

const HeaderLine nationalLines[] = {
    {"QRLabelTitre1FR", "ORVANE_HEADER_TILTE_1_FR", "REPUBLIQUE DU CAMEROUN"},
    {"QRLabelTitre2FR", "ORVANE_HEADER_TILTE_2_FR", "Paix-Travail-Patrie"},
    {"QRLabelTitre3FR", "ORVANE_HEADER_TILTE_3_FR", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES"},
    {"QRLabelTitre1EN", "ORVANE_HEADER_TILTE_1_EN", "REPUBLIC OF CAMEROON"},
    {"QRLabelTitre2EN", "ORVANE_HEADER_TILTE_2_EN", "Peace-Work-Fatherland"},
    {"QRLabelTitre3EN", "ORVANE_HEADER_TILTE_3_EN", "MINISTRY OF SECONDARY EDUCATION"},
};

// Matches the image name given in AddListHeader.
const QString logoName = QStringLiteral("LogoQRImage");

QString frenchYear(const QString& annee) { return QStringLiteral("Année scolaire: ") + annee; }
QString englishYear(const QString& annee) { return QStringLiteral("Academic year: ") + annee; }

// The English line after its post-box words ("PO Box " or "P.O. Box ").
QString englishAddress(const QString& boxWords, const QString& box, const QString& phone, const QString& city)
{
    return boxWords + box + QStringLiteral(" Phone ") + phone + QLatin1Char(' ') + city;
}

// Reads the text parameter for the year, falling back to defaultValue when it is absent.
QString parameter(const QString& annee, const char* key, const QString& defaultValue = {})
{
    return TParametre::GetParamValueText(annee, QString::fromLatin1(key), defaultValue);
}

// Lets InitDocumentsHeader pass labels that a document lacks: a null label is skipped.
void setText(ReportItem* item, const QString& text)
{
    if (item)
        item->setText(text);
}

} // namespace

// With box "123", phone "555" and city "Yaoundé", this gives "B.P. 123 Tél. 555 Yaoundé".
QString FrenchAddressLine(const QString& box, const QString& phone, const QString& city)
{
    return QStringLiteral("B.P. ") + box + QStringLiteral(" Tél. ") + phone + QLatin1Char(' ') + city;
}

// A report without the label is skipped silently. A std::exception from the lookup or the set is
// reported to the user with a sound and a dialog, not passed to the caller.
void SetQRLabelCaptionByName(Report& form, const QString& labelName, const QString& caption)
{
    try {
        if (ReportItem* item = form.findItem(labelName))
            item->setText(caption);
    } catch (const std::exception& error) {
        PlayFailureSound();
        MessageDialogs::Error(QStringLiteral("Une erreur est survenue. Opération annulée.\n")
                              + QString::fromUtf8(error.what()));
    }
}

void InitReportHeader(Report& form, const QString& anneeScolaire)
{
    // Every document prints this band: its lines come in one read, not one per line.
    QHash<QString, QString> defaults;
    for (const HeaderLine& line : nationalLines)
        defaults.insert(QString::fromLatin1(line.key), QString::fromUtf8(line.defaultValue));
    // The defaults map gives the fallback text for each key in the same request.
    const QHash<QString, QString> titles = TParametre::GetParamValueTexts(anneeScolaire, defaults);
    for (const HeaderLine& line : nationalLines)
        SetQRLabelCaptionByName(form, QString::fromLatin1(line.label), titles.value(QString::fromLatin1(line.key)));

    // Read is called here without the school year, unlike in InitDocumentsHeader.
    const EstablishmentRecord identity = EstablishmentRecord::Read();
    const auto set = [&](const char* label, const QString& text) {
        SetQRLabelCaptionByName(form, QString::fromLatin1(label), text);
    };
    set("QRLabelNomEtablissementFrancais", identity.nomFr);
    set("QRLabelNomEtablissementAnglais", identity.nomEn);
    set("QRLabelDeviseFrancais", identity.deviseFr);
    set("QRLabelDeviseAnglais", identity.deviseEn);
    // A year without its row prints no address words either.
    set("QRLabelBoitePostaleTelephoneVilleFrancais",
        identity.found ? FrenchAddressLine(identity.boitePostale, identity.telephone, identity.ville) : QString());
    set("QRLabelBoitePostaleTelephoneVilleAnglais",
        identity.found
            ? englishAddress(QStringLiteral("PO Box "), identity.boitePostale, identity.telephone, identity.ville)
            : QString());
    set("QRLabelAnneeScolaireFrancais", frenchYear(anneeScolaire));
    set("QRLabelAnneeScolaireAnglais", englishYear(anneeScolaire));
    // A report without a logo item keeps none. No parameter decides whether the logo shows here.
    if (ReportItem* logo = form.findItem(logoName))
        logo->setImage(identity.logo);
}

// Each label pointer may be null and is then skipped. The logo parameter is read only when a logo
// item is given and honourLogoSwitch is set.
void InitDocumentsHeader(bool honourLogoSwitch, ReportItem* logoImage, ReportItem* nameFrLabel,
                         ReportItem* nameEnLabel, ReportItem* mottoFrLabel, ReportItem* mottoEnLabel,
                         ReportItem* addressFrLabel, ReportItem* addressEnLabel, ReportItem* yearFrLabel,
                         ReportItem* yearEnLabel, const QString& anneeScolaire)
{
    const EstablishmentRecord identity = EstablishmentRecord::Read(anneeScolaire);
    // The French name is set only when the record was found. The other texts are set whatever the
    // result.
    if (nameFrLabel && identity.found)
        nameFrLabel->setText(identity.nomFr);
    setText(nameEnLabel, identity.nomEn);
    setText(mottoFrLabel, identity.deviseFr);
    setText(mottoEnLabel, identity.deviseEn);
    setText(addressFrLabel, FrenchAddressLine(identity.boitePostale, identity.telephone, identity.ville));
    setText(addressEnLabel,
            englishAddress(QStringLiteral("P.O. Box "), identity.boitePostale, identity.telephone, identity.ville));
    setText(yearFrLabel, frenchYear(anneeScolaire));
    setText(yearEnLabel, englishYear(anneeScolaire));
    // Without a logo item, the display parameter is not read at all.
    if (!logoImage)
        return;
    // The default "1" shows the logo when the parameter is missing. Only the exact text "0" hides
    // it.
    if (honourLogoSwitch && parameter(anneeScolaire, "REPORT_DISPLAY_LOGO_ON_REPORT", QStringLiteral("1")) == "0") {
        logoImage->setVisible(false);
        return;
    }
    // Made visible again, so an item hidden by an earlier call with the switch off shows once
    // more.
    logoImage->setVisible(true);
    logoImage->setImage(identity.logo);
}
