/*
 * Tests the school certificate report built by TCertificatDeScolariteF for one student. The
 * fixture seeds the central year table, the year database's identity row, one student with both
 * parents, and a session logo. print() builds a fresh form, asks it to print a matricule and
 * prepares the quick report, returning its single page or nothing when printing is refused. The
 * tests then read printed items by name and compare their text, the first pixel of their image and
 * their rectangles. They cover certificates for the active year, attestations for an archived
 * year, refusal messages, prefix joining, fallback pictures and long names that must stay on the
 * sheet.
 */
#include "platform/report/ReportRenderer.h"
#include "students/lists/CertificatDeScolariteU.h"
#include "students/StudentFixture.h"
#include "support/PrintedTextFit.h"

#include <QDate>
#include <QFile>

#include <optional>
#include <tuple>

namespace {

class CertificatDeScolariteTest : public StudentFixture {
protected:
    // Code of a second year that the archived-year tests make the only active one; its database is
    // then addressed as bd_2012_2013.
    static inline const QString ActiveYear = QStringLiteral("2012/2013");

    void SetUp() override
    {
        // The base fixture runs first, so the year database, Year, YearDatabase and session exist
        // before the rows below are written into them.
        StudentFixture::SetUp();
        // Registers the fixture's year in the central table as active, so it is the one active
        // year unless a test changes the table.
        central("INSERT INTO annee_scolaire (code, active) VALUES (?, '1')", {Year});
        // Age bounds of 5 to 90 let the fixture student, born 06/05/2000, pass the age check in
        // any test that does not narrow them.
        establishment(YearDatabase, "LYCEE DE NORDVILLE", "Mifi");
        identity(YearDatabase, {{"civilite_responsable", "M."},
                                {"nom_responsable", "KAMGA Paul"},
                                {"qualite_responsable", "Proviseur"},
                                {"prefixe_qualite_responsable", "Le"},
                                {"prefixe_region", "de l'"},
                                {"region", "Ouest"},
                                {"prefixe_departement", "de la"},
                                {"boite_postale", "125"},
                                {"telephone", "233 44 55 66"},
                                {"ville", "Nordville"},
                                {"localisation", "Nordville"}});
        // One student, 11A001; the expected texts below show class 6A, birth place Douala and that
        // date of birth.
        addStudent({"11A001", "MBARGA", "Alain Serge"});
        // Both parents are filled so the parents check passes; a later test removes them one at a
        // time.
        year("UPDATE eleve SET pere = 'MBARGA Jean', mere = 'ABENA Marie' WHERE mat = '11A001'");
        // A plain yellow session logo, so a page that prints yellow shows the session logo stood
        // in for a missing year logo.
        session.ImageLogoModule = picture(Qt::yellow);
    }

    // The identity row of a year, with age bounds every fixture student passes.
    void establishment(const QString& database, const QString& nomFr, const QString& departement)
    {
        // The database name is put into the statement text while the values are bound. Every call
        // writes a new configuration row with bounds 5 and 90.
        year(QStringLiteral("INSERT INTO `%1`.configuration (nom_fr, departement, age_min, age_max) "
                            "VALUES (?, ?, 5, 90)")
                 .arg(database),
             {nomFr, departement});
    }

    // Columns of the year's identity row, as the identity form saves them.
    void identity(const QString& database, const QList<QPair<QString, QString>>& columns)
    {
        // One UPDATE per column, with the column name put into the statement. There is no WHERE,
        // so every configuration row of that database gets the value.
        for (const auto& [column, value] : columns)
            year(QStringLiteral("UPDATE `%1`.configuration SET `%2` = ?").arg(database, column), {value});
    }

    void logo(const QString& database, const QColor& color)
    {
        // The logo is a single-colour bitmap, so the first pixel of the printed image tells which
        // database's logo was used.
        year(QStringLiteral("UPDATE `%1`.configuration SET logo = ?").arg(database), {bitmapBytes(color)});
    }

    // Fills the certificate; the first page when it may be shown, else none.
    std::optional<ReportPage> print(const QString& mat = QStringLiteral("11A001"))
    {
        // A new form on each call; it is kept as a member so a test can change its labels after
        // printing and prepare the report again.
        certificate = std::make_unique<TCertificatDeScolariteF>(session);
        // A false result means the form refused the student; the reasons are left in the fixture's
        // messages, which each test inspects.
        if (!certificate->PrintCertificatDeScolarite(mat))
            return std::nullopt;
        const ReportDocument document = certificate->QuickRepCertificatDeScolarite.prepare();
        // A certificate is one page; a second page would mean some item overflowed.
        EXPECT_EQ(document.pageCount(), 1);
        return document.pages.value(0);
    }

    static QString text(const ReportPage& page, const char* name)
    {
        const ReportPrintedItem* item = page.item(QLatin1String(name));
        // A sentinel text makes a missing item fail its comparison with a readable value instead
        // of crashing.
        return item ? item->text : QStringLiteral("<absent>");
    }

    static QColor colourOf(const ReportPage& page, const char* name)
    {
        const ReportPrintedItem* item = page.item(QLatin1String(name));
        // An invalid QColor stands for both a missing item and an empty image, so neither can
        // match an expected colour.
        return item && !item->image.isNull() ? item->image.pixelColor(0, 0) : QColor();
    }

    // Set ORVANE_REPORT_SNAPSHOTS to a folder to look at the page.
    static void snapshot(const ReportPage& page, const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVANE_REPORT_SNAPSHOTS");
        // Rendering and saving happen only when the variable is set, so normal runs write no
        // image.
        if (!folder.isEmpty())
            ReportRenderer::RenderPage(page, 100).save(folder + QLatin1Char('/') + name);
    }

    std::unique_ptr<TCertificatDeScolariteF> certificate;
};

TEST_F(CertificatDeScolariteTest, ActiveYearCertifiesTheEnrolmentUnderTheYearsOwnIdentity)
{
    // A red photo and a blue year logo, so the page's colours prove which picture came from where.
    year("UPDATE photos SET photo = ? WHERE matricule = '11A001'", {bitmapBytes(Qt::red)});
    logo(YearDatabase, Qt::blue);
    const std::optional<ReportPage> page = print();
    ASSERT_TRUE(page);
    // A certificate that is given raises no message.
    EXPECT_TRUE(messages.isEmpty());

    // The civility and the name are joined with a blank ("M." then the head's name). The region
    // prefix "de l'" also keeps a blank before "Ouest", unlike the quality prefix "L'" tested
    // further down. The date line uses today's date, so the test does not depend on when it runs.
    const QList<QPair<const char*, QString>> expected = {
        {"TitreQRLabel", "CERTIFICAT DE SCOLARITE"},
        {"QRLabelNomResponsable", "M. KAMGA Paul"},
        {"QRLabelQualiteDuResponsableEtEtablissement", "Proviseur du LYCEE DE NORDVILLE"},
        {"QRLabelDelegationRegionale", "Délégation Régionale de l' Ouest"},
        {"QRLabelDelegationDepartementale", "Délégation Départementale de la Mifi"},
        {"QRLabelNomEtablissementFrancais", "LYCEE DE NORDVILLE"},
        {"QRLabelBoitePostaleTelephoneVilleFrancais", "B.P. 125 Tél. 233 44 55 66 Nordville"},
        {"QRLabelCivilite", "M "},
        {"QRLabelNomEleve", "MBARGA Alain Serge"},
        {"QRLabelMatriculeEleve", "11A001"},
        {"QRLabelDateDeNaissanceEleve", "06/05/2000"},
        {"QRLabelLieuDeNaissanceEleve", "Douala"},
        {"QRLabelNomDuPere", "MBARGA Jean"},
        {"QRLabelNomDeLaMere", "ABENA Marie"},
        {"QRLabel10", "Est élève, inscrit(e) dans mon établissement en classe de "},
        {"QRLabelClasseEleve", "6A"},
        {"QRLabelAnneeScolaireFrancais", Year},
        {"QRLabelFaitVIlle", "Fait à Nordville, le " + QDate::currentDate().toString("dd/MM/yyyy")},
        {"QRLabelQualiteResponsable", "Le Proviseur"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(text(*page, name), value) << name;
    EXPECT_EQ(colourOf(*page, "QRImagePhotoEleve"), QColor(Qt::red));
    EXPECT_EQ(colourOf(*page, "QRImageLogoEtablissement"), QColor(Qt::blue));

    // The pieces of a sentence follow one another and stay on the page.
    const QRectF sentence = page->item("QRLabel10")->rect;
    const QRectF classe = page->item("QRLabelClasseEleve")->rect;
    EXPECT_GE(classe.left(), sentence.right());
    EXPECT_NEAR(classe.top(), sentence.top(), 1e-9);
    // 200.0 is the right edge every printed item must stay within.
    for (const ReportPrintedItem& item : page->items)
        EXPECT_LE(item.rect.right(), 200.0 + 1e-6) << item.name.toStdString() << " " << item.text.toStdString();

    // The opener's footer line prints at the bottom of the page.
    certificate->QRLabelPiedDePage->setText("Logiciel de gestion scolaire");
    const ReportDocument document = certificate->QuickRepCertificatDeScolarite.prepare();
    EXPECT_EQ(text(document.pages[0], "QRLabelPiedDePage"), "Logiciel de gestion scolaire");
    snapshot(document.pages[0], "certificat.png");
    // The PDF is written into the fixture's folder; only its first bytes are checked, and they
    // must begin with the PDF signature.
    const QString path = folder.filePath("certificat.pdf");
    certificate->QuickRepCertificatDeScolarite.savePdf(path);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST_F(CertificatDeScolariteTest, ArchivedYearAttestsUnderTheActiveYearsIdentityAndLogo)
{
    // Creates the second year's database, then makes that year the only active one in the central
    // table.
    createOtherYear(ActiveYear);
    const QString activeDatabase = QStringLiteral("bd_2012_2013");
    central("UPDATE annee_scolaire SET active = '0'");
    central("INSERT INTO annee_scolaire (code, active) VALUES (?, '1')", {ActiveYear});
    // The active year's identity differs from the fixture's on purpose, so each expected value
    // shows which database it was read from.
    establishment(activeDatabase, "LYCEE BILINGUE DE NORDVILLE", "Menoua");
    identity(activeDatabase, {{"civilite_responsable", "Mme"},
                              {"nom_responsable", "NGO BIYONG Rose"},
                              {"qualite_responsable", "Proviseur"},
                              {"prefixe_qualite_responsable", "Le"},
                              {"prefixe_departement", "de la"},
                              {"localisation", "Dschang"}});
    logo(activeDatabase, Qt::green);
    logo(YearDatabase, Qt::blue);
    // Printing now happens from an archived year. The expected title becomes an attestation and
    // the sentence moves to the past tense. The school year printed stays the archived one.
    session.AnneeActive = false;

    const std::optional<ReportPage> page = print();
    ASSERT_TRUE(page);
    EXPECT_EQ(text(*page, "TitreQRLabel"), "ATTESTATION DE SCOLARITE");
    EXPECT_EQ(text(*page, "QRLabel10"), "A été élève, inscrit(e) dans mon établissement en classe de ");
    EXPECT_EQ(text(*page, "QRLabelAnneeScolaireFrancais"), Year);
    EXPECT_EQ(text(*page, "QRLabelNomEtablissementFrancais"), "LYCEE BILINGUE DE NORDVILLE");
    EXPECT_EQ(text(*page, "QRLabelQualiteDuResponsableEtEtablissement"), "Proviseur du LYCEE BILINGUE DE NORDVILLE");
    EXPECT_EQ(text(*page, "QRLabelNomResponsable"), "Mme NGO BIYONG Rose");
    EXPECT_EQ(text(*page, "QRLabelDelegationDepartementale"), "Délégation Départementale de la Menoua");
    EXPECT_TRUE(text(*page, "QRLabelFaitVIlle").startsWith("Fait à Dschang, le "));
    // Green comes from the active database's logo, not the archived year's blue.
    EXPECT_EQ(colourOf(*page, "QRImageLogoEtablissement"), QColor(Qt::green));
    // The student is the archived year's.
    EXPECT_EQ(text(*page, "QRLabelNomEleve"), "MBARGA Alain Serge");
    EXPECT_EQ(text(*page, "QRLabelClasseEleve"), "6A");
}

// An archived student may have outgrown the age bounds since then. The attestation must still be
// given, while a certificate for the active year still applies the bounds.
TEST_F(CertificatDeScolariteTest, AttestationOfAPastYearIgnoresTheAgeBounds)
{
    createOtherYear(ActiveYear);
    central("UPDATE annee_scolaire SET active = '0'");
    central("INSERT INTO annee_scolaire (code, active) VALUES (?, '1')", {ActiveYear});
    establishment(QStringLiteral("bd_2012_2013"), "LYCEE DE NORDVILLE", "Mifi");
    // Years later the former student is above the upper bound.
    year("UPDATE configuration SET age_max = 10");
    session.AnneeActive = false;

    const std::optional<ReportPage> page = print();
    ASSERT_TRUE(page);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(text(*page, "TitreQRLabel"), "ATTESTATION DE SCOLARITE");
    EXPECT_EQ(text(*page, "QRLabelNomEleve"), "MBARGA Alain Serge");
    const QString path = folder.filePath("attestation.pdf");
    certificate->QuickRepCertificatDeScolarite.savePdf(path);
    EXPECT_TRUE(QFile::exists(path));

    // The same student in the active year is still refused.
    session.AnneeActive = true;
    // The same data with the year marked active is refused, and the last message names the age.
    EXPECT_FALSE(print());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().text, "- Age invalide - Elève trop vieux");
}

TEST_F(CertificatDeScolariteTest, ArchivedYearWithoutASingleActiveYearIsRefused)
{
    session.AnneeActive = false;
    // Zero and two active years must both be refused with the same message, so the lookup needs
    // exactly one active year.
    for (const int activeYears : {0, 2}) {
        SCOPED_TRACE(activeYears);
        // The central table is emptied and refilled on each pass, so the passes do not affect each
        // other.
        central("DELETE FROM annee_scolaire");
        for (int i = 0; i < activeYears; ++i)
            central("INSERT INTO annee_scolaire (code, active) VALUES (?, '1')", {QString("201%1/201%2").arg(i).arg(i + 1)});
        messages.clear();
        EXPECT_FALSE(print());
        EXPECT_EQ(messageTexts(), QStringList{"Aucune année acive n'a été trouvée."});
    }
}

// Each refusal must arrive as exactly one error message. The age reason comes first, then the
// place, then the parents. The place and parents reasons each begin with "\r\n", so they follow
// the age text or stand alone with a leading line break.
TEST_F(CertificatDeScolariteTest, IncompleteStudentIsRefusedWithEveryMissingItemInOneMessage)
{
    struct Case {
        const char* what;
        const char* update;
        QString message;
    };
    const QString place = "\r\n- Veuillez saisir le lieu de naissance de cet élève";
    const QString parents = "\r\n- Veuillez saisir les noms des parents de cet élève";
    const QString tooOld = "- Age invalide - Elève trop vieux";
    // A NULL and an empty birth place count the same. A father without a mother is refused, while
    // a mother alone is accepted, as the end of the test shows.
    const QList<Case> cases = {
        {"no birth place", "UPDATE eleve SET lnais = NULL", place},
        {"empty birth place", "UPDATE eleve SET lnais = ''", place},
        {"father without mother", "UPDATE eleve SET pere = 'MBARGA Jean', mere = NULL", parents},
        {"older than the bounds", "UPDATE configuration SET age_max = 10", tooOld},
        {"all at once", "UPDATE eleve, configuration SET lnais = '', mere = '', age_max = 10", tooOld + place + parents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's update persists, so every case first restores a valid student and
        // bounds.
        year("UPDATE eleve SET lnais = 'Douala', pere = NULL, mere = 'ABENA Marie'");
        year("UPDATE configuration SET age_min = 5, age_max = 90");
        year(c.update);
        messages.clear();
        EXPECT_FALSE(print());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_EQ(messages[0].text, c.message);
    }
    // Without a father's name the certificate is given.
    year("UPDATE eleve SET lnais = 'Douala', pere = NULL, mere = 'ABENA Marie'");
    year("UPDATE configuration SET age_min = 5, age_max = 90");
    EXPECT_TRUE(print());
}

// The prefix "L'" is joined to the quality with no blank, while "Le" and "La" keep a blank. Each
// case prints again after updating the identity row.
TEST_F(CertificatDeScolariteTest, QualityPrefixLApostropheIsJoinedWithoutBlank)
{
    const QList<std::tuple<QString, QString, QString>> cases = {
        {"L'", "Intendant", "L'Intendant"},
        {"Le", "Proviseur", "Le Proviseur"},
        {"La", "Directrice", "La Directrice"},
    };
    for (const auto& [prefix, quality, shown] : cases) {
        identity(YearDatabase, {{"prefixe_qualite_responsable", prefix}, {"qualite_responsable", quality}});
        const std::optional<ReportPage> page = print();
        ASSERT_TRUE(page);
        EXPECT_EQ(text(*page, "QRLabelQualiteResponsable"), shown);
    }
}

TEST_F(CertificatDeScolariteTest, MissingPicturesAreReplacedByTheSessionsOwn)
{
    // 11A002 gets person and student rows but no photos row, while 11A001 has a photos row whose
    // picture is never set.
    year("INSERT INTO personne (mat, nom, pnom) VALUES ('11A002', 'ESSOMBA', 'Claire')");
    year("INSERT INTO eleve (mat, sexe, dnais, lnais, mere, idclasse) VALUES ('11A002', 'F', '2001-02-03', 'Yaoundé', "
         "'ESSOMBA Julie', '6B')");
    for (const QString& mat : {QStringLiteral("11A001"), QStringLiteral("11A002")}) {
        SCOPED_TRACE(mat.toStdString()); // a photo row without a picture, then no photo row at all
        const std::optional<ReportPage> page = print(mat);
        ASSERT_TRUE(page);
        // Gray is the placeholder photo and yellow the session logo set in SetUp, since the year
        // database has no logo.
        EXPECT_EQ(colourOf(*page, "QRImagePhotoEleve"), QColor(Qt::gray));
        EXPECT_EQ(colourOf(*page, "QRImageLogoEtablissement"), QColor(Qt::yellow));
    }
    // A student of sex 'F' prints as "Mlle "; the fixture student printed "M ".
    EXPECT_EQ(text(*print("11A002"), "QRLabelCivilite"), "Mlle ");
}

// A name of 66 to 100 characters ran off the sheet, its first names lost and
// no ellipsis; so did the head's name. Both now print whole within the
// margins, set smaller or on two lines.
TEST_F(CertificatDeScolariteTest, NamesAtTheirColumnsFullLengthPrintWholeWithinTheSheet)
{
    // Texts as long as their database columns allow; the head's name is built to 200 characters.
    const FullLengthTexts full;
    const QString head = FullLength(QStringLiteral("FOTSO-NKOULOU-ATEBA-EYENGA-MBIDA "), 200);
    identity(YearDatabase, {{"nom_responsable", head}, {"civilite_responsable", FullLength("Monsieur ", 20)}});
    year("UPDATE personne SET nom = ?, pnom = ? WHERE mat = '11A001'", {full.surname, full.firstNames});
    year("UPDATE eleve SET pere = ?, mere = ?, lnais = ? WHERE mat = '11A001'",
         {full.surname, full.firstNames, full.birthPlace});
    const std::optional<ReportPage> page = print();
    ASSERT_TRUE(page);
    EXPECT_EQ(text(*page, "QRLabelNomEleve"), full.surname + " " + full.firstNames);
    EXPECT_EQ(text(*page, "QRLabelNomResponsable"), FullLength("Monsieur ", 20) + " " + head);
    EXPECT_EQ(text(*page, "QRLabelNomDuPere"), full.surname);
    EXPECT_EQ(text(*page, "QRLabelLieuDeNaissanceEleve"), full.birthPlace);
    // No text may spill out of its box, and no item may pass the 200.0 right edge.
    EXPECT_EQ(TextsOutOfTheirBoxes(*page), QStringList());
    for (const ReportPrintedItem& item : page->items)
        EXPECT_LE(item.rect.right(), 200.0 + 1e-6) << item.name.toStdString() << " " << item.text.toStdString();
    // Still readable, and the name and the next line do not meet.
    EXPECT_GE(page->item("QRLabelNomEleve")->style.font.pointSize(), 6.0);
    EXPECT_LE(page->item("QRLabelNomEleve")->rect.bottom(), page->item("QRLabelDateDeNaissanceEleve")->rect.top());
    EXPECT_LE(page->item("QRLabelNomResponsable")->rect.bottom(),
              page->item("QRLabelQualiteDuResponsableEtEtablissement")->rect.top());
    snapshot(*page, "certificat-noms-longs.png");
}

} // namespace
