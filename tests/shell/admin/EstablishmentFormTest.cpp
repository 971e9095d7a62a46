/*
 * Tests the establishment identity settings in three layers. First come the pure checks of
 * EstablishmentSettings: the session format and the per-field messages. Then the identity form and
 * the receipts' title form are driven through their menu items. Each form test queues a callback
 * on driver that acts on the dialog while it is modal, then runCommand opens it, and afterwards
 * the test reads back the configuration or parametre_etat rows. Messages the forms show are
 * collected in messages and answered from answers, so warnings, errors and confirmations are
 * asserted by kind and text. Save is also called directly to test row creation and the refusal of
 * misleading text.
 */
#include "forms/ApplicationTitle.h"
#include "data/writes/SaveCall.h"
#include "platform/ui/BitmapFile.h"
#include "platform/ui/PictureBox.h"
#include "shell/admin/AdministrationFixture.h"
#include "shell/admin/EstablishmentSettings.h"
#include "shell/admin/ParametresEtablissementU.h"
#include "shell/admin/UniteParametreEtat.h"
#include "support/HostileFiles.h"
#include "support/SetupRightRefusals.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Menu item names passed to RunMenuCommand: the first opens the identity form, the second the
// receipts' title form.
const QString identityItem = "ParametresGlobauxMenuItem";
const QString reportItem = "Paramtredestats1";

TEST(EstablishmentSettingsTest, SessionIsTwoFollowingYears)
{
    // A session is valid only as two four-digit years where the second follows the first.
    // '2020/2020' and '2020/2022' fail on the step, '2020-2021' on the separator, and '20a0/2021'
    // and '2020/20211' on the digits; the empty text fails too.
    const QList<std::pair<QString, bool>> cases = {
        {"2020/2021", true}, {"2020/2020", false}, {"2020-2021", false}, {"2020/2022", false},
        {"20a0/2021", false}, {"2020/20211", false}, {"", false}, {"1999/2000", true},
    };
    for (const auto& [session, valid] : cases)
        EXPECT_EQ(EstablishmentSettings::CheckSession(session), valid) << session.toStdString();
}

TEST(EstablishmentSettingsTest, FailedChecksAreListedOnePerLine)
{
    // Every checked field is filled here, so CheckMessages returns an empty string; the texts are
    // keyed by column name and the session is passed apart.
    QHash<QString, QString> complete = {
        {"devise_fr", "Travail"}, {"devise_en", "Work"}, {"localisation", "Centre"},
        {"telephone", "222"},     {"adresse", "Rue 1"},   {"ville", "Douala"},
        {"age_min", "8"},         {"age_max", "30"},
    };
    EXPECT_EQ(EstablishmentSettings::CheckMessages(complete, "2011/2012"), "");

    QHash<QString, QString> texts = complete;
    // A text of only spaces counts as missing, like an empty one; the messages come in a fixed
    // order joined by CRLF, not in the order the fields were changed.
    texts["devise_en"] = " ";
    texts["adresse"] = "";
    texts["ville"] = "";
    EXPECT_EQ(EstablishmentSettings::CheckMessages(texts, "2011/2012"),
              "La dévise de l'établissement est obligatoire.\r\n"
              "L'adresse de l'établissement est obligatoire.\r\n"
              "La Ville est obligatoire.");
    texts = complete;
    texts["adresse"] = "  ";
    EXPECT_EQ(EstablishmentSettings::CheckMessages(texts, "2011/2012"),
              "L'adressee de l'établissement est obligatoire.");

    const QString ages = "Age minimal et/ou maximal incorrect. L'âge doit être supérieur à 0 et "
                         "l'âge maximal doit être strictement supérieur à l'âge minimal.";
    // Each pair breaks the age rule in its own way: equal ages, a zero minimum, an empty minimum,
    // and a minimum above the maximum. All four give the same single message.
    for (const auto& [minimum, maximum] :
         QList<std::pair<QString, QString>>{{"8", "8"}, {"0", "30"}, {"", "30"}, {"30", "8"}}) {
        texts = complete;
        texts["age_min"] = minimum;
        texts["age_max"] = maximum;
        EXPECT_EQ(EstablishmentSettings::CheckMessages(texts, "2011/2012"), ages)
            << minimum.toStdString() << "-" << maximum.toStdString();
    }
    // An empty session fails both the presence check and the format check, so both lines appear,
    // joined by CRLF.
    EXPECT_EQ(EstablishmentSettings::CheckMessages(complete, ""),
              "La session est obligatoire.\r\nSession incorrecte. Entrer une valeure au format "
              "YYYY/YYYY.");
}

class EstablishmentFormTest : public AdministrationFixture {
protected:
    void SetUp() override
    {
        AdministrationFixture::SetUp();
        // The saves read the account's rights as stored.
        grantRights("admin", {"PARAM_GLOBAUX"});
        // One configuration row for the year. Columns not listed, such as the ages, fax and
        // pictures, start as NULL, and for the NULL ages the form shows the defaults 8 and 30.
        year("INSERT INTO configuration (nom_fr, nom_en, devise_fr, devise_en, localisation, "
             "telephone, adresse, ville, civilite_responsable, nom_responsable, "
             "prefixe_qualite_responsable, qualite_responsable, prefixe_region, region, "
             "prefixe_departement, departement, code_etablissement, prefixe_arrondissement) "
             "VALUES ('Lycée de Test', 'Test High School', 'Travail', 'Work', 'Centre ville', "
             "'222 33 44', 'Rue 1', 'Douala', 'Mme', 'Ngo Marie', 'La', 'Proviseur', 'du', "
             "'Littoral', 'du', 'Wouri', 'LT001', 'de')");
    }

    static QLineEdit* edit(QDialog* form, const char* name) { return Child<QLineEdit>(form, name); }

    SqlResult configuration()
    {
        return year("SELECT * FROM configuration");
    }
};

TEST_F(EstablishmentFormTest, FormShowsTheConfigurationAndItsDefaults)
{
    // The callback runs while the form is modal. The French name is read-only, and the logo box
    // holds the placeholder picture rather than being empty.
    driver.then([](QDialog* dialog) {
        auto* form = static_cast<TParametresEtablissementF*>(dialog);
        EXPECT_EQ(form->windowTitle(),
                  ApplicationTitle() + " - Modification des paramètres globaux.");
        EXPECT_EQ(form->EditNomEtablissementFrancais->text(), "Lycée de Test");
        EXPECT_TRUE(form->EditNomEtablissementFrancais->isReadOnly());
        EXPECT_EQ(form->EditNomEtablissementAnglais->text(), "Test High School");
        EXPECT_EQ(form->EditDeviseFrancias->text(), "Travail");
        EXPECT_EQ(form->EditSession->text(), "2011/2012");
        EXPECT_EQ(form->ComboBoxCiviliteResponsableEtablissement->currentText(), "Mme");
        EXPECT_EQ(form->ComboBoxQualiteResponsableEtablissement->currentText(), "Proviseur");
        EXPECT_EQ(form->EditRegionFr->text(), "Littoral");
        EXPECT_EQ(form->EditCodeEtablissement->text(), "LT001");
        EXPECT_EQ(form->JvValidateEditAgeMin->text(), "8");
        EXPECT_EQ(form->JvValidateEditAgeMax->text(), "30");
        EXPECT_FALSE(form->ImageLogo->IsEmpty()); // the placeholder
        EXPECT_TRUE(form->ButtonEnregistrer->isEnabled());
        EXPECT_TRUE(form->ButtonChargerLogo->isEnabled());
    });
    runCommand(identityItem);
}

// The fixture's own connection plays another desk saving the identity while
// the form is open.
TEST_F(EstablishmentFormTest, ASaveOverAnotherDesksChangeIsRefusedThenKeepsBothChanges)
{
    // The form edits the city, then the fixture's connection changes the phone under it, so at the
    // first save the stored row no longer matches what the form loaded.
    driver.then([this](QDialog* dialog) {
        auto* form = static_cast<TParametresEtablissementF*>(dialog);
        form->EditVille->setText("Yaoundé");
        year("UPDATE configuration SET telephone = '699 00 00'");
        form->ButtonEnregistrer->click();

        // The first save is refused with a single warning and writes nothing. The form then shows
        // the other desk's phone but keeps the city being typed and the logo.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, MessageKind::Warning);
        EXPECT_TRUE(messages[0].text.startsWith("Un autre poste a modifié l'identité de l'établissement"));
        EXPECT_EQ(year("SELECT ville FROM configuration").text("ville"), "Douala");
        EXPECT_EQ(form->EditTelephone->text(), "699 00 00");
        EXPECT_EQ(form->EditVille->text(), "Yaoundé");
        EXPECT_FALSE(form->ImageLogo->IsEmpty());

        // The second save starts from the reloaded row, so it goes through silently, and both the
        // other desk's phone and the new city end up stored.
        messages.clear();
        form->ButtonEnregistrer->click();
        EXPECT_TRUE(messages.isEmpty());
    });
    runCommand(identityItem);
    const SqlResult stored = year("SELECT telephone, ville FROM configuration");
    EXPECT_EQ(stored.text("telephone"), "699 00 00");
    EXPECT_EQ(stored.text("ville"), "Yaoundé");
}

// The civility holds 20 characters: typing stops there, and the save stores
// what the field shows instead of the server refusing a longer value.
TEST_F(EstablishmentFormTest, ALongCivilityIsStoppedWhileTypingNotByTheServer)
{
    // Thirty characters are typed, so the 20-character limit of the combo's line edit drops the
    // last ten.
    const QString typed = QStringLiteral("Monsieur le Reverend Pere Jean");
    ASSERT_EQ(typed.size(), 30);
    driver.then([&](QDialog* dialog) {
        auto* form = static_cast<TParametresEtablissementF*>(dialog);
        QLineEdit* civility = form->ComboBoxCiviliteResponsableEtablissement->lineEdit();
        civility->clear();
        QTest::keyClicks(civility, typed);
        EXPECT_EQ(form->ComboBoxCiviliteResponsableEtablissement->currentText(), typed.left(20));
        form->ButtonEnregistrer->click();
        // The form closing after the click shows the save went through; no message is recorded,
        // and the stored civility equals the first 20 characters.
        EXPECT_FALSE(form->isVisible());
    });
    runCommand(identityItem);
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(configuration().text("civilite_responsable"), typed.left(20));
}

TEST_F(EstablishmentFormTest, AllFailedChecksShowInOneDialogAndNothingIsSaved)
{
    // Four faults at once. The checks run before any write, so one error dialog lists them all and
    // the form stays open.
    driver.then([this](QDialog* dialog) {
        auto* form = static_cast<TParametresEtablissementF*>(dialog);
        form->EditDeviseAnglais->clear();
        form->EditVille->setText("  ");
        form->EditAdresse->clear();
        // A maximum of 8 with the minimum still at its default 8 breaks the strictly-greater rule.
        form->JvValidateEditAgeMax->setText("8");
        form->ButtonEnregistrer->click();
        EXPECT_EQ(messageTexts(),
                  QStringList({"La dévise de l'établissement est obligatoire.\r\n"
                               "L'adresse de l'établissement est obligatoire.\r\n"
                               "La Ville est obligatoire.\r\n"
                               "Age minimal et/ou maximal incorrect. L'âge doit être supérieur à 0 "
                               "et l'âge maximal doit être strictement supérieur à l'âge minimal."}));
        EXPECT_EQ(messages.last().kind, MessageKind::Error);
        EXPECT_TRUE(form->isVisible());
    });
    runCommand(identityItem);
    // The row is unchanged after the refusal: devise_en keeps 'Work' and age_max stays NULL.
    EXPECT_EQ(configuration().text("devise_en"), "Work");
    EXPECT_TRUE(configuration().value("age_max").isNull());
}

TEST_F(EstablishmentFormTest, SaveWritesTrimmedTextsAgesAndBothPictures)
{
    // A 300-byte BMP that the form's file-chooser hook returns in place of a dialog.
    const QString logo = bitmapFile("logo.bmp", 300);
    driver.then([&](QDialog* dialog) {
        auto* form = static_cast<TParametresEtablissementF*>(dialog);
        form->ChoosePictureFile = [&logo] { return logo; };
        form->ButtonChargerLogo->click();
        // Surrounding spaces are trimmed on save, while the apostrophes in the fax and the region
        // prefix are stored as typed.
        form->EditDeviseFrancias->setText("  Discipline  ");
        form->EditFax->setText("l'unique");
        form->ComboBoxPrefixeRegion->setCurrentText("de l'");
        form->ComboBoxCiviliteResponsableEtablissement->setCurrentText("Dr");
        form->JvValidateEditAgeMin->setText("10");
        form->JvValidateEditAgeMax->setText("25");
        form->ButtonEnregistrer->click();
        EXPECT_FALSE(form->isVisible());
    });
    runCommand(identityItem);
    EXPECT_TRUE(messages.isEmpty());
    const SqlResult row = configuration();
    EXPECT_EQ(row.text("nom_fr"), "Lycée de Test");
    EXPECT_EQ(row.text("devise_fr"), "Discipline");
    EXPECT_EQ(row.text("fax"), "l'unique");
    EXPECT_EQ(row.text("prefixe_region"), "de l'");
    EXPECT_EQ(row.text("civilite_responsable"), "Dr");
    // A field never filled, like region_en, is stored as empty text, while prefixe_arrondissement
    // keeps its stored 'de'.
    EXPECT_EQ(row.text("region_en"), "");
    EXPECT_EQ(row.value("age_min").toInt(), 10);
    EXPECT_EQ(row.value("age_max").toInt(), 25);
    EXPECT_EQ(row.text("prefixe_arrondissement"), "de");
    QFile file(logo);
    file.open(QIODevice::ReadOnly);
    // The logo column holds the chosen file's exact bytes.
    EXPECT_EQ(row.value("logo").toByteArray(), file.readAll());
    // A signature never loaded is saved as the placeholder picture.
    EXPECT_EQ(row.value("signature_responsable").toByteArray(), PlaceholderLogoBytes());
    // Saving the identity adds no journal line.
    EXPECT_TRUE(journalLines().isEmpty());
}

TEST_F(EstablishmentFormTest, RefusedPicturesAreReplacedAndExplained)
{
    // Three files: one of exactly the size limit; one a byte over it, whose upper-case .BMP
    // extension passes the extension check; and a real BMP named .jpg, refused on its name alone.
    const QString exact = bitmapFile("exact.bmp", MaxBitmapFileSize);
    const QString tooLarge = bitmapFile("grand.BMP", MaxBitmapFileSize + 1);
    const QString jpeg = bitmapFile("photo.jpg", 100);
    driver.then([&](QDialog* dialog) {
        auto* form = static_cast<TParametresEtablissementF*>(dialog);
        QString chosen;
        form->ChoosePictureFile = [&chosen] { return chosen; };
        // The refused jpeg leaves the logo box empty, not holding the picture it had before.
        chosen = jpeg;
        form->ButtonChargerLogo->click();
        EXPECT_EQ(lastMessage(), "Format de l'image incorrect.\rVeuillez entrer une image ayant "
                                 "l'extension .bmp");
        EXPECT_EQ(messages.last().kind, MessageKind::Plain);
        EXPECT_TRUE(form->ImageLogo->IsEmpty());
        chosen = tooLarge;
        form->ButtonChargerLogo->click();
        EXPECT_EQ(lastMessage(), "La taille de l'image ne doit pas dépasser 512 Ko.");
        EXPECT_EQ(messages.last().kind, MessageKind::Warning);
        // For the signature the same size refusal comes as a plain message, and the placeholder is
        // put back instead of leaving an empty box.
        form->Button1->click(); // the signature: a plain message, the placeholder back
        EXPECT_EQ(messages.last().kind, MessageKind::Plain);
        EXPECT_EQ(form->ImageSignature->Bytes(), PlaceholderLogoBytes());
        chosen = exact;
        form->ButtonChargerLogo->click();
        // The file of exactly MaxBitmapFileSize is accepted: the count stays at the three earlier
        // refusals.
        EXPECT_EQ(messages.size(), 3);
        EXPECT_FALSE(form->ImageLogo->IsEmpty());

        // The single queued No declines the first deletion and keeps the picture. Once it is used,
        // the second confirmation is not refused, and the placeholder replaces the logo.
        answers = {MessageAnswer::No};
        form->ButtonSupprimerLogo->click();
        EXPECT_EQ(lastMessage(), "Confirmez-vous la suppression du logo?");
        EXPECT_NE(form->ImageLogo->Bytes(), PlaceholderLogoBytes());
        form->ButtonSupprimerLogo->click();
        EXPECT_EQ(form->ImageLogo->Bytes(), PlaceholderLogoBytes());
    });
    runCommand(identityItem);
    EXPECT_TRUE(configuration().value("logo").isNull()); // nothing written without "Enregistrer"
}

TEST_F(EstablishmentFormTest, ALogoThatIsADeviceCutShortOrTooLargeToDecodeIsRefusedSayingWhy)
{
    // Four unreadable logos: a link to the zero device, a valid BMP cut short by 10 bytes, a
    // run-length bitmap declaring 7000×7000 pixels, and plain text with a .bmp name.
    const QString zero = folder.filePath("logo.bmp");
    ASSERT_TRUE(linkToDevZero(zero));
    QFile whole(bitmapFile("entier.bmp", 0));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QString cut = folder.filePath("coupe.bmp");
    ASSERT_TRUE(writeFile(cut, whole.readAll().chopped(10)));
    const QString huge = folder.filePath("immense.bmp");
    ASSERT_TRUE(writeFile(huge, runLengthBitmap(7000, 7000)));
    const QString text = folder.filePath("texte.bmp");
    ASSERT_TRUE(writeFile(text, "Ceci est un texte."));
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {zero, notRegularRefusal(zero)},
        {cut, "L'image est incomplète : le fichier s'arrête avant la fin de l'image (fichier tronqué ou endommagé)."},
        {huge, "L'image fait 7000 × 7000 pixels : elle est trop grande pour être chargée (au plus 4096 × 4096 pixels)."},
        {text, "Le fichier n'est pas une image bitmap valide."},
    };
    driver.then([&](QDialog* dialog) {
        auto* form = static_cast<TParametresEtablissementF*>(dialog);
        QString chosen;
        form->ChoosePictureFile = [&chosen] { return chosen; };
        // Each case first loads the whole valid BMP, so the box is not empty. The refusal must
        // then empty it with exactly one message.
        for (const auto& c : cases) {
            chosen = whole.fileName();
            form->ButtonChargerLogo->click();
            ASSERT_FALSE(form->ImageLogo->IsEmpty());
            messages.clear();
            chosen = c.path;
            form->ButtonChargerLogo->click();
            EXPECT_EQ(messages.size(), 1) << c.path.toStdString();
            EXPECT_EQ(lastMessage(), c.message);
            EXPECT_TRUE(form->ImageLogo->IsEmpty()) << c.path.toStdString();
            // The signature, through the same reading.
            form->Button1->click();
            EXPECT_EQ(lastMessage(), c.message);
            EXPECT_EQ(form->ImageSignature->Bytes(), PlaceholderLogoBytes());
        }
    });
    runCommand(identityItem);
}

TEST_F(EstablishmentFormTest, YearNotActiveCannotSaveNorChangeTheLogo)
{
    // When the year is not active the form cannot save or change the logo, yet its signature
    // button stays enabled.
    accueil->AnneeActive = false;
    driver.then([](QDialog* dialog) {
        auto* form = static_cast<TParametresEtablissementF*>(dialog);
        EXPECT_FALSE(form->ButtonEnregistrer->isEnabled());
        EXPECT_FALSE(form->ButtonChargerLogo->isEnabled());
        EXPECT_FALSE(form->ButtonSupprimerLogo->isEnabled());
        EXPECT_TRUE(form->Button1->isEnabled());
    });
    runCommand(identityItem);
}

TEST_F(EstablishmentFormTest, ReceiptTitleIsSavedAndTheStoredFormatKept)
{
    // Rights are set both in the session and as stored, because the save reads the stored account
    // rights.
    accueil->Droits = {"PARAM_GLOBAUX"};
    accueil->Login = "admin";
    grantRights("admin", accueil->Droits);
    driver.then([this](QDialog* dialog) {
        auto* form = static_cast<TFormParametreEtat*>(dialog);
        EXPECT_EQ(form->windowTitle(), ApplicationTitle() + " -- Paramètres des états");
        EXPECT_EQ(form->EditTitreEtat->text(), "");
        // With no parametre_etat row yet, the title is empty and the bulletin format list has no
        // entries.
        EXPECT_EQ(form->ComboBoxFormatBulletin->count(), 0);
        // A title of only spaces is refused with a plain message. The trimmed title is then saved
        // while the form stays open.
        form->EditTitreEtat->setText("   ");
        form->BitBtn1->click();
        EXPECT_EQ(lastMessage(), "Veuillez saisir le titre des reçus");
        EXPECT_EQ(messages.last().kind, MessageKind::Plain);
        form->EditTitreEtat->setText("  Reçu de paiement ");
        form->BitBtn1->click();
        EXPECT_TRUE(form->isVisible());
    });
    runCommand(reportItem);
    SqlResult row = year("SELECT format_bulletin, titre_recu FROM parametre_etat");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.text("titre_recu"), "Reçu de paiement");
    // The first save creates the row, with a NULL bulletin format.
    EXPECT_TRUE(row.value("format_bulletin").isNull());

    // A format that another program stored survives a change of the title.
    year("UPDATE parametre_etat SET format_bulletin = 'BULLETIN_A4'");
    driver.then([](QDialog* dialog) {
        auto* form = static_cast<TFormParametreEtat*>(dialog);
        EXPECT_EQ(form->EditTitreEtat->text(), "Reçu de paiement");
        form->EditTitreEtat->setText("Quittance");
        form->BitBtn1->click();
    });
    runCommand(reportItem);
    row = year("SELECT format_bulletin, titre_recu FROM parametre_etat");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.text("titre_recu"), "Quittance");
    EXPECT_EQ(row.text("format_bulletin"), "BULLETIN_A4");
    // The blank-title refusal is the only message across both runs.
    EXPECT_EQ(messages.size(), 1);
}

// Any user could change the receipts' title from the Paramètres menu.
TEST_F(EstablishmentFormTest, ReceiptTitleChangesOnlyWithTheGlobalParametersRightInTheActiveYear)
{
    // The title every refusal case must leave untouched.
    year("INSERT INTO parametre_etat (titre_recu) VALUES ('Reçu')");
    // Each case pairs rights and the active-year flag with the refusal text expected.
    for (const SetupRightRefusal& c : SetupRightRefusals("PARAM_GLOBAUX")) {
        SCOPED_TRACE(c.refusal.toStdString());
        accueil->Droits = c.droits;
        accueil->AnneeActive = c.anneeActive;
        messages.clear();
        driver.then([](QDialog* dialog) {
            auto* form = static_cast<TFormParametreEtat*>(dialog);
            EXPECT_FALSE(form->BitBtn1->isEnabled());
            form->EditTitreEtat->setText("Quittance");
            form->BitBtn1Click(); // as if the button were left enabled
        });
        runCommand(reportItem);
        // The direct handler call gets past the disabled button, so the refusal comes from the
        // save itself, after the generic error line.
        EXPECT_EQ(messageTexts(), QStringList{"Une erreur est survenue.\r\n" + c.refusal});
    }
    EXPECT_EQ(year("SELECT titre_recu FROM parametre_etat").text("titre_recu"), "Reçu");
}

TEST_F(EstablishmentFormTest, SavingOnAYearWithoutItsRowCreatesTheRow)
{
    // With the year's row deleted, a Save given std::nullopt rather than a ReadAsStored() snapshot
    // inserts exactly one row.
    year("DELETE FROM configuration");
    QHash<QString, QString> texts;
    texts.insert("nom_en", "New School");
    texts.insert("age_min", "10");
    texts.insert("age_max", "20");
    grantRights("admin", {"PARAM_GLOBAUX"});
    EstablishmentSettings::Save("admin", texts, PlaceholderLogoBytes(), PlaceholderLogoBytes(), std::nullopt);
    const SqlResult rows = configuration();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text("nom_en"), "New School");
    EXPECT_EQ(rows.value("age_max").toInt(), 20);
}

// The identity heads every document: a text that would show as another (a
// right-to-left override turning "LOOHCS HGIH" about) is refused as any
// name is, naming the character, and nothing is stored.
TEST_F(EstablishmentFormTest, AnIdentityTextThatWouldShowAsAnotherIsRefused)
{
    grantRights("admin", {"PARAM_GLOBAUX"});
    const QString before = configuration().text("nom_en");
    QHash<QString, QString> texts;
    texts.insert("nom_en", QStringLiteral("Bilingual ") + QChar(0x202E) + QStringLiteral("LOOHCS HGIH"));
    texts.insert("age_min", "10");
    texts.insert("age_max", "20");
    QString refusal;
    try {
        EstablishmentSettings::Save("admin", texts, PlaceholderLogoBytes(), PlaceholderLogoBytes(),
                                    EstablishmentSettings::ReadAsStored());
    } catch (const AppError& error) {
        refusal = error.message();
    }
    // The refusal names the character as [U+202E], and nom_en keeps the value it had before the
    // call.
    EXPECT_TRUE(refusal.contains("[U+202E]")) << refusal.toStdString();
    EXPECT_EQ(configuration().text("nom_en"), before);
}

} // namespace
