#include "data/ui/ReportHeaders.h"
#include "platform/report/Report.h"
#include "shell/admin/AdministrationFixture.h"
#include "shell/admin/ParametresEtablissementU.h"
#include "students/lists/CertificatDeScolariteU.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace {

// What the identity form saves is what the papers then print: the certificate
// and the receipts' header read the same row the form writes.
class EstablishmentIdentityReadersTest : public AdministrationFixture {
protected:
    void SetUp() override
    {
        AdministrationFixture::SetUp();
        // As the first-run wizard leaves it, with old identity parameters that
        // an earlier installation may still hold.
        year("INSERT INTO configuration (nom_fr, devise_fr, localisation, telephone) "
             "VALUES ('LYCEE DE NORDVILLE', 'Savoir', 'Nordville', '222')");
        for (const char* stale : {"ORVANE_SCHOOL_NAME_EN", "ORVANE_SCHOOL_POBOX", "ORVANE_SCHOOL_CITY",
                                  "ORVANE_SCHOOL_LOCATION", "ORVANE_CHIEF_NAME", "ORVANE_CHIEF_QUALITY"})
            addParameter(stale, "ancien", "CH");
        year("INSERT INTO personne (mat, nom, pnom) VALUES ('11A001', 'MBARGA', 'Alain')");
        year("INSERT INTO eleve (mat, sexe, dnais, lnais, mere, idclasse) "
             "VALUES ('11A001', 'M', '2000-05-06', 'Douala', 'ABENA Marie', '6A')");
    }

    // Types the whole identity in the form and saves it.
    void saveIdentity()
    {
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
        ASSERT_TRUE(messages.isEmpty()) << messageTexts().join('\n').toStdString();
    }

    static QString text(const ReportPage& page, const char* name)
    {
        const ReportPrintedItem* item = page.item(QLatin1String(name));
        return item ? item->text : QStringLiteral("<absent>");
    }
};

TEST_F(EstablishmentIdentityReadersTest, CertificateShowsWhatTheIdentityFormSaved)
{
    saveIdentity();
    StudentSession session;
    session.Annee = Year;
    session.AnneeActive = true;
    TCertificatDeScolariteF certificate(session);
    ASSERT_TRUE(certificate.PrintCertificatDeScolarite("11A001")) << messageTexts().join('\n').toStdString();
    const ReportDocument document = certificate.QuickRepCertificatDeScolarite.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    const ReportPage& page = document.pages.first();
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
    for (int i = 0; i < 6; ++i)
        labels.append(&band.addLabel({0, i * 4.0, 80, 4}, QString()));
    ReportItem& logo = band.addImage({90, 0, 20, 20});
    InitDocumentsHeader(false, &logo, labels[0], labels[1], labels[2], labels[3], labels[4], labels[5], nullptr,
                        nullptr, Year);
    QStringList shown;
    for (const ReportItem* label : labels)
        shown.append(label->text());
    EXPECT_EQ(shown, QStringList({"LYCEE DE NORDVILLE", "NORDVILLE HIGH SCHOOL", "Travail", "Work",
                                  "B.P. 125 Tél. 233 44 55 66 Nordville",
                                  "P.O. Box 125 Phone 233 44 55 66 Nordville"}));
    EXPECT_EQ(logo.image().pixelColor(0, 0), QColor(Qt::red));
}

} // namespace
