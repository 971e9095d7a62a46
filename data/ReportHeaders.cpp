/*
 * Fills the bilingual heading of printed reports and documents: the national titles, the
 * school-year lines, and the school's names, mottoes, address line and logo. InitReportHeader
 * finds labels by name in a Report, taking the titles from year parameters and the school's
 * identity from the configuration table. InitDocumentsHeader fills items the caller passes, taking
 * the French name from configuration and the rest from year parameters. Items that are missing are
 * skipped in both.
 */
#include "data/ReportHeaders.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/UnitParametres.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageDialogs.h"

#include <exception>

namespace {

// One national title line: the report label's name, the year parameter read for it, and the text
// used when that parameter is unset.
struct HeaderLine {
    const char* label;
    const char* key;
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

const QString logoName = QStringLiteral("LogoQRImage");

QString frenchYear(const QString& annee) { return QStringLiteral("Année scolaire: ") + annee; }
QString englishYear(const QString& annee) { return QStringLiteral("Academic year: ") + annee; }

// The English line after its post-box words ("PO Box " or "P.O. Box ").
QString englishAddress(const QString& boxWords, const QString& box, const QString& phone, const QString& city)
{
    return boxWords + box + QStringLiteral(" Phone ") + phone + QLatin1Char(' ') + city;
}

// Keys are ASCII literals here, read as Latin-1; the default is empty unless one is given.
QString parameter(const QString& annee, const char* key, const QString& defaultValue = {})
{
    return TParametre::GetParamValueText(annee, QString::fromLatin1(key), defaultValue);
}

// Skips items the caller did not pass.
void setText(ReportItem* item, const QString& text)
{
    if (item)
        item->setText(text);
}

} // namespace

QString FrenchAddressLine(const QString& box, const QString& phone, const QString& city)
{
    // Example: box "12", phone "34" and city "X" give "B.P. 12 Tél. 34 X".
    return QStringLiteral("B.P. ") + box + QStringLiteral(" Tél. ") + phone + QLatin1Char(' ') + city;
}

void SetQRLabelCaptionByName(Report& form, const QString& labelName, const QString& caption)
{
    // A label the report lacks is skipped; a failure while setting it is shown and swallowed, so
    // the following labels are still filled.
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
    for (const HeaderLine& line : nationalLines) {
        // Default texts are UTF-8 literals, while labels and keys are Latin-1.
        SetQRLabelCaptionByName(form, QString::fromLatin1(line.label),
                                parameter(anneeScolaire, line.key, QString::fromUtf8(line.defaultValue)));
    }

    const SqlResult identity = KVDataModule->Year().run(QStringLiteral(
        "SELECT logo, nom_fr, nom_en, devise_fr, devise_en, boite_postale, ville, telephone FROM configuration"));
    // With no configuration row, every identity label gets empty text rather than keeping its
    // design text.
    const bool found = !identity.isEmpty();
    const auto column = [&](const char* name) { return found ? identity.text(QString::fromLatin1(name)) : QString(); };
    const auto set = [&](const char* label, const QString& text) {
        SetQRLabelCaptionByName(form, QString::fromLatin1(label), text);
    };
    set("QRLabelNomEtablissementFrancais", column("nom_fr"));
    set("QRLabelNomEtablissementAnglais", column("nom_en"));
    set("QRLabelDeviseFrancais", column("devise_fr"));
    set("QRLabelDeviseAnglais", column("devise_en"));
    set("QRLabelBoitePostaleTelephoneVilleFrancais",
        found ? FrenchAddressLine(column("boite_postale"), column("telephone"), column("ville")) : QString());
    set("QRLabelBoitePostaleTelephoneVilleAnglais",
        found ? englishAddress(QStringLiteral("PO Box "), column("boite_postale"), column("telephone"),
                               column("ville"))
              : QString());
    set("QRLabelAnneeScolaireFrancais", frenchYear(anneeScolaire));
    set("QRLabelAnneeScolaireAnglais", englishYear(anneeScolaire));
    // The logo comes from configuration's logo column, and an empty blob is passed when no row was
    // found.
    if (ReportItem* logo = form.findItem(logoName)) {
        const QByteArray picture = found ? identity.value(QStringLiteral("logo")).toByteArray() : QByteArray();
        logo->setImage(TParametre::ImageFromBlob(picture));
    }
}

void InitDocumentsHeader(bool honourLogoSwitch, ReportItem* logoImage, ReportItem* nameFrLabel,
                         ReportItem* nameEnLabel, ReportItem* mottoFrLabel, ReportItem* mottoEnLabel,
                         ReportItem* addressFrLabel, ReportItem* addressEnLabel, ReportItem* yearFrLabel,
                         ReportItem* yearEnLabel, const QString& anneeScolaire)
{
    if (nameFrLabel) {
        // Read only when the label exists; with no configuration row the label keeps its text.
        const SqlResult identity = KVDataModule->Year().run(QStringLiteral("SELECT nom_fr\nFROM configuration"));
        if (!identity.isEmpty())
            nameFrLabel->setText(identity.text(QStringLiteral("nom_fr")));
    }
    if (nameEnLabel)
        nameEnLabel->setText(parameter(anneeScolaire, "ORVANE_SCHOOL_NAME_EN"));
    if (mottoFrLabel)
        mottoFrLabel->setText(parameter(anneeScolaire, "ORVANE_SCHOOL_DEVISE_FR"));
    if (mottoEnLabel)
        mottoEnLabel->setText(parameter(anneeScolaire, "ORVANE_SCHOOL_DEVISE_EN"));
    if (addressFrLabel || addressEnLabel) {
        // These parameters are read only when at least one address label is present.
        const QString box = parameter(anneeScolaire, "ORVANE_SCHOOL_POBOX");
        const QString phone = parameter(anneeScolaire, "ORVANE_SCHOOL_PHONE_NUMBER");
        const QString city = parameter(anneeScolaire, "ORVANE_SCHOOL_CITY");
        setText(addressFrLabel, FrenchAddressLine(box, phone, city));
        // The English line starts with "P.O. Box " here and with "PO Box " in InitReportHeader.
        setText(addressEnLabel, englishAddress(QStringLiteral("P.O. Box "), box, phone, city));
    }
    setText(yearFrLabel, frenchYear(anneeScolaire));
    setText(yearEnLabel, englishYear(anneeScolaire));
    if (!logoImage)
        return;
    // Hidden only when the switch is honoured and the parameter is exactly "0"; an unset parameter
    // counts as "1", so the logo shows.
    if (honourLogoSwitch && parameter(anneeScolaire, "REPORT_DISPLAY_LOGO_ON_REPORT", QStringLiteral("1")) == "0") {
        logoImage->setVisible(false);
        return;
    }
    // Set visible explicitly, so an item hidden by an earlier call shows again when the switch
    // allows it.
    logoImage->setVisible(true);
    logoImage->setImage(TParametre::GetParamValueBlob(anneeScolaire, QStringLiteral("ORVANE_LOGO_ETABLISSEMENT")));
}
