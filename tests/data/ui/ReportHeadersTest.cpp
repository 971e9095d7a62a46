/*
 * Tests for filling report headers from the school's configuration row and from header parameters.
 * InitReportHeader finds items by name in a report, runs just before printing, and reads every
 * header line in one statement and the establishment in one more. InitDocumentsHeader fills items
 * passed as pointers and skips any null one. It can hide the logo according to a parameter, and it
 * reads only a valid year code. SetQRLabelCaptionByName changes an item found by name.
 */
#include "data/DataTestSupport.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "platform/report/Report.h"
#include "platform/sql/AppError.h"
#include "platform/sql/StatementsSent.h"
#include "platform/ui/MessageDialogs.h"
#include "support/DatabaseTest.h"
#include "support/PrintedTextFit.h"

#include <QImage>

#include <memory>

namespace {

// The fourteen item names InitReportHeader looks for, besides the logo image.
const QStringList headerLabels = {
    "QRLabelTitre1FR", "QRLabelTitre2FR", "QRLabelTitre3FR", "QRLabelTitre1EN", "QRLabelTitre2EN", "QRLabelTitre3EN",
    "QRLabelNomEtablissementFrancais", "QRLabelNomEtablissementAnglais", "QRLabelDeviseFrancais",
    "QRLabelDeviseAnglais", "QRLabelBoitePostaleTelephoneVilleFrancais",
    "QRLabelBoitePostaleTelephoneVilleAnglais", "QRLabelAnneeScolaireFrancais", "QRLabelAnneeScolaireAnglais"};

// Creates reports in memory, stores parameters and the configuration row in the current year, and
// reads back what each named item printed.
class ReportHeadersTest : public DatabaseTest {
protected:
    // A list report whose title band carries the named header items, filled
    // before each preparation as the list reports do.
    std::unique_ptr<Report> listWithHeader(const QStringList& labels, bool withLogo = true)
    {
        auto report = std::make_unique<Report>();
        ReportBand& title = report->addTitle(60);
        for (int i = 0; i < labels.size(); ++i)
            title.addLabel({0, i * 4.0, 90, 4}, "design").setName(labels[i]);
        if (withLogo)
            title.addImage({95, 0, 20, 20}).setName("LogoQRImage");
        Report* shown = report.get();
        // The callback keeps a plain pointer to the report, which stays valid as long as the
        // returned unique_ptr owns the report.
        report->setBeforePrint([shown] { InitReportHeader(*shown, Year); });
        return report;
    }

    QString printed(const ReportDocument& document, const QString& name)
    {
        const QList<ReportPrintedItem> items = document.itemsNamed(name);
        // "<absent>" tells a missing item apart from an item that printed an empty text.
        return items.isEmpty() ? QStringLiteral("<absent>") : items.first().text;
    }

    // Each named item prints its text.
    void expectPrinted(const ReportDocument& document, const QList<std::pair<QString, QString>>& texts)
    {
        for (const auto& [name, text] : texts)
            EXPECT_EQ(printed(document, name), text) << name.toStdString();
    }

    void setParameter(const QString& name, const QString& value)
    {
        year("INSERT INTO parametres (nom, valeur_text, type_param) VALUES (?, ?, 'CH')", {name, value});
    }

    void setIdentity()
    {
        // The logo is an 8 by 8 red bitmap, so a test can check a pixel of the printed picture.
        year("INSERT INTO configuration (nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, ville, logo) "
             "VALUES ('LYCEE DE NORDVILLE', 'NORDVILLE HIGH SCHOOL', 'Travail-Succès', 'Work-Success', '123', "
             "'4567', 'Nordville', ?)",
             {bmpBytes(8, 8, Qt::red)});
    }
};

TEST_F(ReportHeadersTest, DefaultNationalLinesAndAnEmptiedParameter)
{
    // A parameter stored with an empty text prints empty instead of falling back to its default.
    setParameter("ORVANE_HEADER_TILTE_2_FR", "");
    // A stored parameter replaces the default, and lines with no parameter print their defaults.
    setParameter("ORVANE_HEADER_TILTE_3_EN", "MINISTRY OF EDUCATION");
    auto report = listWithHeader(headerLabels);
    const ReportDocument document = report->prepare();
    expectPrinted(document, {
        {"QRLabelTitre1FR", "REPUBLIQUE DU CAMEROUN"},
        {"QRLabelTitre2FR", ""},
        {"QRLabelTitre3FR", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES"},
        {"QRLabelTitre1EN", "REPUBLIC OF CAMEROON"},
        {"QRLabelTitre2EN", "Peace-Work-Fatherland"},
        {"QRLabelTitre3EN", "MINISTRY OF EDUCATION"},
    });
}

// Every document prints this band, so its reads are paid on every first page:
// all its lines in one statement, the establishment in one more, and each line
// still read as a single key would be (stored case ignored, a picture's text
// empty, a NULL text empty, an absent key its default).
TEST_F(ReportHeadersTest, TheHeadingSendsOneStatementForItsLinesAndOneForTheEstablishment)
{
    setIdentity();
    // A lowercase key still matches, a picture-type row gives an empty text, a NULL text gives "",
    // a NULL type is still read as text, and the key without a language suffix fills no line.
    year("INSERT INTO parametres (nom, valeur_text, type_param) VALUES "
         "('orvane_header_tilte_1_fr', 'REPUBLIQUE', 'CH'), "
         "('ORVANE_HEADER_TILTE_2_FR', 'texte caché', 'IM'), "
         "('ORVANE_HEADER_TILTE_3_FR', NULL, 'CH'), "
         "('ORVANE_HEADER_TILTE_2_EN', 'Peace', NULL), "
         "('ORVANE_HEADER_TILTE_3', 'pas une ligne', 'CH')");
    auto report = listWithHeader(headerLabels);
    const qint64 before = StatementsSent();
    InitReportHeader(*report, Year);
    // Exactly two statements are sent: one for every header line and one for the establishment
    // row.
    EXPECT_EQ(StatementsSent() - before, 2);

    // The callback is removed so that preparing does not fill the header again, and the items
    // print what the direct call wrote.
    report->setBeforePrint({});
    const ReportDocument document = report->prepare();
    expectPrinted(document, {
        {"QRLabelTitre1FR", "REPUBLIQUE"},
        {"QRLabelTitre2FR", ""},
        {"QRLabelTitre3FR", ""},
        {"QRLabelTitre1EN", "REPUBLIC OF CAMEROON"},
        {"QRLabelTitre2EN", "Peace"},
        {"QRLabelTitre3EN", "MINISTRY OF SECONDARY EDUCATION"},
        {"QRLabelNomEtablissementFrancais", "LYCEE DE NORDVILLE"},
        {"QRLabelBoitePostaleTelephoneVilleAnglais", "PO Box 123 Phone 4567 Nordville"},
    });
}

TEST_F(ReportHeadersTest, EstablishmentLinesLogoAndYearComeFromConfiguration)
{
    setIdentity();
    auto report = listWithHeader(headerLabels);
    const ReportDocument document = report->prepare();
    // The French address is built as "B.P. <box> Tél. <phone> <city>" and the English one as "PO
    // Box <box> Phone <phone> <city>"; both year lines come from the year argument.
    expectPrinted(document, {
        {"QRLabelNomEtablissementFrancais", "LYCEE DE NORDVILLE"},
        {"QRLabelNomEtablissementAnglais", "NORDVILLE HIGH SCHOOL"},
        {"QRLabelDeviseFrancais", "Travail-Succès"},
        {"QRLabelDeviseAnglais", "Work-Success"},
        {"QRLabelBoitePostaleTelephoneVilleFrancais", "B.P. 123 Tél. 4567 Nordville"},
        {"QRLabelBoitePostaleTelephoneVilleAnglais", "PO Box 123 Phone 4567 Nordville"},
        {"QRLabelAnneeScolaireFrancais", "Année scolaire: 2011/2012"},
        {"QRLabelAnneeScolaireAnglais", "Academic year: 2011/2012"},
    });
    const QImage logo = document.itemsNamed("LogoQRImage").first().image;
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.pixelColor(4, 4), QColor(Qt::red));
}

TEST_F(ReportHeadersTest, WithoutConfigurationOnlyTheYearIsPrinted)
{
    auto report = listWithHeader(headerLabels);
    // A picture set before printing is replaced by a null image when no configuration row exists.
    report->findItem("LogoQRImage")->setImage(QImage(4, 4, QImage::Format_RGB32));
    const ReportDocument document = report->prepare();
    for (const char* label : {"QRLabelNomEtablissementFrancais", "QRLabelNomEtablissementAnglais",
                              "QRLabelDeviseFrancais", "QRLabelDeviseAnglais",
                              "QRLabelBoitePostaleTelephoneVilleFrancais", "QRLabelBoitePostaleTelephoneVilleAnglais"})
        EXPECT_EQ(printed(document, label), "") << label;
    EXPECT_EQ(printed(document, "QRLabelAnneeScolaireAnglais"), "Academic year: 2011/2012");
    EXPECT_TRUE(document.itemsNamed("LogoQRImage").first().image.isNull());
}

TEST_F(ReportHeadersTest, AReportWithoutSomeHeaderItemsPrintsWithoutError)
{
    setIdentity();
    QList<MessageRequest> messages;
    MessageDialogs::SetAnswerer([&](const MessageRequest& request) {
        messages.append(request);
        return MessageAnswer::Ok;
    });
    auto report = listWithHeader({"QRLabelTitre1FR", "QRLabelAnneeScolaireFrancais"}, false);
    const ReportDocument document = report->prepare();
    MessageDialogs::SetAnswerer({});
    // Only the two given items print in the title band, and no message is raised for the header
    // items the report lacks.
    EXPECT_EQ(document.textsOfBand("TitleBand1"), QStringList({"REPUBLIQUE DU CAMEROUN", "Année scolaire: 2011/2012"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ReportHeadersTest, DocumentsHeaderReadsTheEstablishmentRowAndHonoursTheLogoSwitch)
{
    // This row has no English motto, so that the item for it can be passed as null.
    year("INSERT INTO configuration (nom_fr, nom_en, devise_fr, boite_postale, telephone, ville, logo) "
         "VALUES ('LYCEE DE NORDVILLE', 'NORDVILLE HIGH', 'Savoir', '77', '222', 'Sudville', ?)",
         {bmpBytes(8, 8, Qt::blue)});
    // Identity parameters left by an older installation are not what the school typed.
    for (const char* stale : {"ORVANE_SCHOOL_NAME_EN", "ORVANE_SCHOOL_DEVISE_FR", "ORVANE_SCHOOL_POBOX",
                              "ORVANE_SCHOOL_PHONE_NUMBER", "ORVANE_SCHOOL_CITY"})
        setParameter(stale, "ancien");
    // A stored logo parameter is green while the configuration logo is blue, so the blue pixel
    // later shows which source was read.
    year("INSERT INTO parametres (nom, valeur_blob, type_param) VALUES ('ORVANE_LOGO_ETABLISSEMENT', ?, 'IM')",
         {bmpBytes(8, 8, Qt::green)});

    Report report;
    ReportBand& title = report.addTitle(40);
    const QStringList names = {"NomFr", "NomEn", "DeviseFr", "DeviseEn", "AdresseFr", "AdresseEn", "AnneeFr", "AnneeEn"};
    QList<ReportItem*> labels;
    for (const QString& name : names)
        labels.append(&title.addLabel({0, 0, 50, 4}, "design").setName(name));
    ReportItem& logo = title.addImage({60, 0, 20, 20});

    // The English motto is passed as null and keeps its design text, while the other items come
    // from the configuration row, not from the old parameters.
    InitDocumentsHeader(true, &logo, labels[0], labels[1], labels[2], nullptr, labels[4], labels[5], labels[6],
                        labels[7], Year);
    EXPECT_EQ(labels[0]->text(), "LYCEE DE NORDVILLE");
    EXPECT_EQ(labels[1]->text(), "NORDVILLE HIGH");
    EXPECT_EQ(labels[2]->text(), "Savoir");
    EXPECT_EQ(labels[3]->text(), "design");  // not given: left alone
    EXPECT_EQ(labels[4]->text(), "B.P. 77 Tél. 222 Sudville");
    // This function writes the English box as "P.O. Box", unlike the "PO Box" of the list header.
    EXPECT_EQ(labels[5]->text(), "P.O. Box 77 Phone 222 Sudville");
    EXPECT_EQ(labels[6]->text(), "Année scolaire: 2011/2012");
    EXPECT_EQ(labels[7]->text(), "Academic year: 2011/2012");
    EXPECT_TRUE(logo.isVisible());
    EXPECT_EQ(logo.image().pixelColor(1, 1), QColor(Qt::blue));

    struct Case {
        QString switchValue;  // empty: no parameter row
        bool honoured;
        bool shown;
    };
    // The logo is hidden only when the switch is honoured and the parameter is "0"; with the
    // switch not honoured, a value of "1", or no row at all, it stays visible.
    for (const Case& c : {Case{"0", true, false}, Case{"0", false, true}, Case{"1", true, true}, Case{"", true, true}}) {
        // The parameter row is deleted before each case so that the empty case really runs with no
        // row.
        year("DELETE FROM parametres WHERE nom = 'REPORT_DISPLAY_LOGO_ON_REPORT'");
        if (!c.switchValue.isEmpty())
            setParameter("REPORT_DISPLAY_LOGO_ON_REPORT", c.switchValue);
        InitDocumentsHeader(c.honoured, &logo, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, Year);
        EXPECT_EQ(logo.isVisible(), c.shown) << c.switchValue.toStdString() << c.honoured;
    }
}

TEST_F(ReportHeadersTest, DocumentsHeaderOfAYearReadsThatYearsRowAndOnlyForAYearCode)
{
    setIdentity();
    createOtherYear("2010/2011");
    year("INSERT INTO bd_2010_2011.configuration (nom_fr, nom_en, boite_postale, telephone, ville) "
         "VALUES ('CEG DE NORDVILLE', 'NORDVILLE SECONDARY', '9', '11', 'Nordville')");
    Report report;
    ReportBand& title = report.addTitle(20);
    ReportItem& nameFr = title.addLabel({0, 0, 50, 4}, "design");
    ReportItem& nameEn = title.addLabel({0, 4, 50, 4}, "design");
    ReportItem& address = title.addLabel({0, 8, 50, 4}, "design");
    ReportItem& logo = title.addImage({60, 0, 20, 20});
    // The year argument selects the bd_2010_2011 database, so the older row fills the items and
    // the logo stays null.
    InitDocumentsHeader(false, &logo, &nameFr, &nameEn, nullptr, nullptr, &address, nullptr, nullptr, nullptr,
                        "2010/2011");
    EXPECT_EQ(nameFr.text(), "CEG DE NORDVILLE");
    EXPECT_EQ(nameEn.text(), "NORDVILLE SECONDARY");
    EXPECT_EQ(address.text(), "B.P. 9 Tél. 11 Nordville");
    EXPECT_TRUE(logo.image().isNull()); // that year stored none

    // A text that is not a year code never reaches the server as a name.
    for (const QString& code : {QString("2011/2012`; DROP DATABASE bd_2011_2012; --"), QString(""),
                                QString("2011/2012\n")})
        EXPECT_THROW(InitDocumentsHeader(false, &logo, &nameFr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, code),
                     AppError)
            << code.toStdString();
    // After the refusals, the current year's configuration row still reads its original name.
    EXPECT_EQ(year("SELECT nom_fr FROM configuration").text("nom_fr"), "LYCEE DE NORDVILLE");
}

// Names of 88 and 93 characters were cut at both ends of their line: each
// name, at its column's full length, prints whole within its box, and the
// other lines at theirs stay within theirs.
TEST_F(ReportHeadersTest, NamesAtTheirColumnsFullLengthPrintWholeInTheListHeader)
{
    // Every configuration column is filled up to its full length.
    const FullLengthTexts full;
    year("INSERT INTO configuration (nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, ville) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         {full.schoolFr, full.schoolEn, FullLength("Travail Discipline Succès ", 100),
          FullLength("Work Discipline Success ", 100), FullLength("1234 ", 100), FullLength("699 ", 50),
          FullLength("Yaoundé ", 100)});
    Report report;
    AddListTitleBand(report, "LISTE DES ELEVES");
    report.setBeforePrint([&report] { InitReportHeader(report, Year); });
    const ReportDocument document = report.prepare();
    EXPECT_EQ(printed(document, "QRLabelNomEtablissementFrancais"), full.schoolFr);
    EXPECT_EQ(printed(document, "QRLabelNomEtablissementAnglais"), full.schoolEn);
    // No printed text on the first page lies outside its box.
    EXPECT_EQ(TextsOutOfTheirBoxes(document.pages.value(0)), QStringList());
}

TEST_F(ReportHeadersTest, SetCaptionByNameChangesOnlyAnExistingItem)
{
    Report report;
    report.addTitle(10).addLabel({0, 0, 50, 5}, "Liste des élèves inscrits en :").setName("QRLabel1");
    // The name "qrlabel1" still finds "QRLabel1", so names are matched without case; the second
    // call names no item and is ignored without an error.
    SetQRLabelCaptionByName(report, "qrlabel1", "Liste des élèves inscrits en : 6e A");
    SetQRLabelCaptionByName(report, "QRLabelAbsent", "rien");
    EXPECT_EQ(report.prepare().texts(), QStringList({"Liste des élèves inscrits en : 6e A"}));
}

} // namespace
