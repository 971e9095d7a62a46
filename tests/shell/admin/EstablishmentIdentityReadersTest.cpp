/*
 * Checks that what the identity form saves is what other readers see. The readers are the school
 * certificate's report page, the documents header filled by InitDocumentsHeader, and the named
 * parameters in parametres into which the save copies the row. SetUp leaves a minimal
 * configuration row, six stale parameters holding 'ancien' and one student. saveIdentity drives
 * the form once, and each test then reads back. The last test makes one parameter insert fail
 * through a trigger and expects the whole save undone.
 */
#include "data/ui/ReportHeaders.h"
#include "platform/report/Report.h"
#include "shell/admin/AdministrationFixture.h"
#include "shell/admin/IdentityParameters.h"
#include "shell/admin/ParametresEtablissementU.h"
#include "students/lists/CertificatDeScolariteU.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// What the identity form saves is what the papers then print: the certificate
// and the receipts' header read the same row the form writes.
class EstablishmentIdentityReadersTest : public AdministrationFixture {
protected:
    void SetUp() override
    {
        AdministrationFixture::SetUp();
        // The saves read the account's rights as stored.
        grantRights("admin", {"PARAM_GLOBAUX"});
        // As the first-run wizard leaves it, with old identity parameters that
        // an earlier installation may still hold.
        year("INSERT INTO configuration (nom_fr, devise_fr, localisation, telephone) "
             "VALUES ('LYCEE DE NORDVILLE', 'Savoir', 'Nordville', '222')");
        // Stale parameters that already exist must be overwritten by the copy, while missing ones
        // are created by it.
        for (const char* stale : {"ORVANE_SCHOOL_NAME_EN", "ORVANE_SCHOOL_POBOX", "ORVANE_SCHOOL_CITY",
                                  "ORVANE_SCHOOL_LOCATION", "ORVANE_CHIEF_NAME", "ORVANE_CHIEF_QUALITY"})
            addParameter(stale, "ancien", "CH");
        // The student the certificate prints, in class 6A.
        year("INSERT INTO personne (mat, nom, pnom) VALUES ('11A001', 'MBARGA', 'Alain')");
        year("INSERT INTO eleve (mat, sexe, dnais, lnais, mere, idclasse) "
             "VALUES ('11A001', 'M', '2000-05-06', 'Douala', 'ABENA Marie', '6A')");
    }

    // Types the whole identity in the form and saves it.
    void saveIdentity()
    {
        // The 300-byte red BMP; its red top-left pixel lets each reader prove it got this logo.
        const QString logo = bitmapFile("logo.bmp", 300); // a red picture
        driver.then([&logo](QDialog* dialog) {
            auto* form = static_cast<TParametresEtablissementF*>(dialog);
            form->ChoosePictureFile = [&logo] { return logo; };
            form->ButtonChargerLogo->click();
            form->EditNomEtablissementAnglais->setText("NORDVILLE HIGH SCHOOL");
            form->EditDeviseFrancias->setText("Travail");
            form->EditDeviseAnglais->setText("Work");
            form->EditBoitePostale->setText("125");
            form->EditTelephone->setText("233 44 55 66");
            form->EditVille->setText("Nordville");
            form->EditLocalisation->setText("Quartier Haoussa");
            form->EditAdresse->setText("Rue 1");
            form->ComboBoxCiviliteResponsableEtablissement->setCurrentText("Mme");
            form->EditResponsableEtablissement->setText("NGO BIYONG Rose");
            form->ComboBoxPrefixeQualiteResponsableEtablissement->setCurrentText("La");
            form->ComboBoxQualiteResponsableEtablissement->setCurrentText("Directrice");
            form->ComboBoxPrefixeRegion->setCurrentText("de l'");
            form->EditRegionFr->setText("Ouest");
            form->ComboBoxPrefixeDepartement->setCurrentText("de la");
            form->EditDepartementFr->setText("Mifi");
            form->JvValidateEditAgeMin->setText("5");
            form->JvValidateEditAgeMax->setText("90");
            form->ButtonEnregistrer->click();
            EXPECT_FALSE(form->isVisible());
        });
        runCommand("ParametresGlobauxMenuItem");
        // Any message means the save was refused, and the readers below would then see the old
        // row.
        ASSERT_TRUE(messages.isEmpty()) << messageTexts().join('\n').toStdString();
    }

    // Returns the named item's printed text, or '<absent>' when the page has no such item, so a
    // missing label fails the comparison instead of dereferencing null.
    static QString text(const ReportPage& page, const char* name)
    {
        const ReportPrintedItem* item = page.item(QLatin1String(name));
        return item ? item->text : QStringLiteral("<absent>");
    }
};

TEST_F(EstablishmentIdentityReadersTest, CertificateShowsWhatTheIdentityFormSaved)
{
    saveIdentity();
    // The certificate reads the fixture's year, marked active.
    StudentSession session;
    session.Annee = Year;
    session.AnneeActive = true;
    TCertificatDeScolariteF certificate(session);
    ASSERT_TRUE(certificate.PrintCertificatDeScolarite("11A001")) << messageTexts().join('\n').toStdString();
    const ReportDocument document = certificate.QuickRepCertificatDeScolarite.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    const ReportPage& page = document.pages.first();
    // Labels join several columns. Civility is joined with the name, and quality with the French
    // name. The prefix keeps a space after it even after an apostrophe. The box, phone and city
    // share one line, and 'Fait à' uses the location, not the city.
    const QList<std::pair<const char*, QString>> expected = {
        {"QRLabelNomResponsable", "Mme NGO BIYONG Rose"},
        {"QRLabelQualiteDuResponsableEtEtablissement", "Directrice du LYCEE DE NORDVILLE"},
        {"QRLabelDelegationRegionale", "Délégation Régionale de l' Ouest"},
        {"QRLabelDelegationDepartementale", "Délégation Départementale de la Mifi"},
        {"QRLabelNomEtablissementFrancais", "LYCEE DE NORDVILLE"},
        {"QRLabelBoitePostaleTelephoneVilleFrancais", "B.P. 125 Tél. 233 44 55 66 Nordville"},
        {"QRLabelFaitVIlle", "Fait à Quartier Haoussa, le " + QDate::currentDate().toString("dd/MM/yyyy")},
        {"QRLabelQualiteResponsable", "La Directrice"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(text(page, name), value) << name;
    const ReportPrintedItem* logo = page.item("QRImageLogoEtablissement");
    ASSERT_TRUE(logo && !logo->image.isNull());
    EXPECT_EQ(logo->image.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(EstablishmentIdentityReadersTest, ReceiptHeaderShowsWhatTheIdentityFormSaved)
{
    saveIdentity();
    Report receipt;
    ReportBand& band = receipt.addTitle(40);
    QList<ReportItem*> labels;
    // Six labels stacked 4 units apart plus an image box. InitDocumentsHeader fills them in the
    // order: French name, English name, both mottos, then both contact lines.
    for (int i = 0; i < 6; ++i)
        labels.append(&band.addLabel({0, i * 4.0, 80, 4}, QString()));
    ReportItem& logo = band.addImage({90, 0, 20, 20});
    InitDocumentsHeader(false, &logo, labels[0], labels[1], labels[2], labels[3], labels[4], labels[5], nullptr,
                        nullptr, Year);
    QStringList shown;
    for (const ReportItem* label : labels)
        shown.append(label->text());
    // The English contact line reuses the same box, phone and city behind 'P.O. Box' and 'Phone'.
    EXPECT_EQ(shown, QStringList({"LYCEE DE NORDVILLE", "NORDVILLE HIGH SCHOOL", "Travail", "Work",
                                  "B.P. 125 Tél. 233 44 55 66 Nordville",
                                  "P.O. Box 125 Phone 233 44 55 66 Nordville"}));
    EXPECT_EQ(logo.image().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(EstablishmentIdentityReadersTest, TheIdentityFormCopiesTheRowIntoTheParametersOtherProgramsRead)
{
    saveIdentity();
    const QHash<QString, QString> expected = {
        {"ORVANE_SCHOOL_NAME_EN", "NORDVILLE HIGH SCHOOL"},
        {"ORVANE_SCHOOL_DEVISE_FR", "Travail"},
        {"ORVANE_SCHOOL_DEVISE_EN", "Work"},
        {"ORVANE_SCHOOL_POBOX", "125"},
        {"ORVANE_SCHOOL_PHONE_NUMBER", "233 44 55 66"},
        {"ORVANE_SCHOOL_CITY", "Nordville"},
        {"ORVANE_SCHOOL_LOCATION", "Quartier Haoussa"},
        {"ORVANE_SCHOOL_REGION_PREFIX", "de l'"},
        {"ORVANE_SCHOOL_REGION_FR", "Ouest"},
        {"ORVANE_SCHOOL_DIVISION_PREFIX", "de la"},
        {"ORVANE_CHIEF_CIVILITY", "Mme"},
        {"ORVANE_CHIEF_NAME", "NGO BIYONG Rose"},
        {"ORVANE_CHIEF_QUALITY", "Directrice"},
        {"ORVANE_CHIEF_QUALITY_PREFIX", "La"},
    };
    // Parameters of type IM are skipped here and the two picture parameters are compared by their
    // blobs below. A key absent from expected compares with '<non attendu>' and fails.
    for (const IdentityParameters::Parameter& parameter : IdentityParameters::All()) {
        if (parameter.type == "IM")
            continue;
        EXPECT_EQ(parameterValue(parameter.key), expected.value(parameter.key, "<non attendu>"))
            << parameter.key.toStdString();
    }
    // Those the year did not have yet are made, with their kind and description.
    EXPECT_EQ(year("SELECT CONCAT_WS('|', type_param, description, display) AS t FROM parametres "
                   "WHERE nom = 'ORVANE_SCHOOL_DEVISE_FR'")
                  .text("t"),
              "CH|Devise de l'établissement en français|1");
    // The pictures are the row's own bytes.
    const SqlResult row = year("SELECT logo, signature_responsable FROM configuration");
    const QByteArray logo = year("SELECT valeur_blob FROM parametres WHERE nom = 'ORVANE_LOGO_ETABLISSEMENT'")
                                .value("valeur_blob")
                                .toByteArray();
    EXPECT_EQ(logo, row.value("logo").toByteArray());
    EXPECT_EQ(QImage::fromData(logo).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(year("SELECT valeur_blob FROM parametres WHERE nom = 'ORVANE_SIGNATURE_RESPONSABLE'")
                  .value("valeur_blob")
                  .toByteArray(),
              row.value("signature_responsable").toByteArray());
}

TEST_F(EstablishmentIdentityReadersTest, AFailedCopyLeavesTheRowAndTheParametersAsTheyWere)
{
    // The last parameter copied fails: everything before it goes back too.
    year("CREATE TRIGGER panne_parametre BEFORE INSERT ON parametres FOR EACH ROW "
         "IF NEW.nom = 'ORVANE_SIGNATURE_RESPONSABLE' THEN "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disque plein'; END IF");
    // The guard drops the trigger even when an ASSERT returns from the test early.
    const auto dropTrigger = qScopeGuard([this] { year("DROP TRIGGER IF EXISTS panne_parametre"); });
    driver.then([](QDialog* dialog) {
        auto* form = static_cast<TParametresEtablissementF*>(dialog);
        form->EditNomEtablissementAnglais->setText("NORDVILLE HIGH SCHOOL");
        form->EditAdresse->setText("Rue 1");
        form->EditVille->setText("Nordville");
        form->EditDeviseAnglais->setText("Work");
        form->ButtonEnregistrer->click();
        // The failed save keeps the form open; closing it ends the modal dialog so that runCommand
        // returns.
        EXPECT_TRUE(form->isVisible());
        form->close();
    });
    runCommand("ParametresGlobauxMenuItem");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("Une erreur est survenue. Opération annulée.\r\n"));
    EXPECT_TRUE(messages[0].text.contains("disque plein"));
    // nom_en and ville were NULL after SetUp, so '|' shows the row update was undone. The stale
    // English name keeps 'ancien', and the English motto parameter, never present before, is
    // absent again.
    EXPECT_EQ(year("SELECT CONCAT(COALESCE(nom_en, ''), '|', COALESCE(ville, '')) AS t FROM configuration").text("t"),
              "|");
    EXPECT_EQ(parameterValue("ORVANE_SCHOOL_NAME_EN"), "ancien");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM parametres WHERE nom = 'ORVANE_SCHOOL_DEVISE_EN'").text("n"), "0");
}

} // namespace
