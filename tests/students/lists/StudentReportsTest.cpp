/*
 * Tests two printed reports: a class enrolment list and a sheet of student ID cards. ClassListTest
 * builds on StudentFixture, which provides the year database. It stores an establishment
 * configuration row, sets the list's fixed labels, binds synthetic student rows, and prepares the
 * report. It then inspects the pages, the bands and their columns, and the texts of the printed
 * items. IdentityCardTest needs no database: SetUp fills the card's establishment texts and
 * images, each test appends TCEleve objects to ListeDesEleves, and then it prepares or renders the
 * cards.
 */
#include "data/entities/UniteCEleve.h"
#include "students/cards/CarteScolaireStandardU.h"
#include "students/lists/imp_listinsc_cls.h"
#include "platform/report/ReportRenderer.h"
#include "students/StudentFixture.h"

#include <QFile>

namespace {

// The fixture keeps one list report; each test binds its own rows before calling prepare, which
// reads whatever was bound last.
class ClassListTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        // The header's establishment name is read from this configuration row, so the tests expect
        // "LYCEE DE NORDVILLE" on the first page.
        year("INSERT INTO configuration (nom_fr, nom_en, devise_fr, devise_en) "
             "VALUES ('LYCEE DE NORDVILLE', 'NORDVILLE HIGH SCHOOL', 'Travail', 'Work')");
        // The year and the three labels are set once here, so every page and summary prepared by
        // the tests carries the same title, place and signatory.
        list.Annee = Year;
        list.QRLabel1->setText("Liste des élèves inscrits en : 6A");
        list.QRLabelLocalisation->setText("Nordville le 09/01/2012");
        list.QRLabelResponsable->setText("Le Proviseur");
    }

    // n students, the first girls of them "F", then boys "M", then others "".
    void bind(int girls, int boys, int others = 0)
    {
        QList<QVariantMap> rows;
        for (int i = 0; i < girls + boys + others; ++i) {
            // Sex is assigned by position. For example, bind(2, 1, 1) gives rows 0–1 "F", row 2
            // "M" and row 3 "", and the summary counts them as 2 girls, 1 boy and 1 unidentified.
            const QString sexe = i < girls ? "F" : i < girls + boys ? "M" : "";
            // Matricules are padded to three digits from 1, so row index 34 becomes "12A035" and
            // its name "NOM35".
            rows.append({{"mat", QStringLiteral("12A%1").arg(i + 1, 3, 10, QChar('0'))},
                         {"nom", QStringLiteral("NOM%1").arg(i + 1)},
                         {"pnom", "Prenom"},
                         {"sexe", sexe}});
        }
        // Each call replaces the whole data set, which lets a loop rebind a different class size
        // before each prepare.
        list.SetDataSet(ReportDataSource::FromRows(rows));
    }

    // Returns the column index of each printed band with that name, in print order: 0 for the left
    // half and 1 for the right half.
    QList<int> columnsOf(const ReportPage& page, const QString& band)
    {
        QList<int> columns;
        for (const ReportPrintedBand& printed : page.bandsNamed(band))
            columns.append(printed.column);
        return columns;
    }

    Timp_listinsc_classe list;
};

TEST_F(ClassListTest, PrintsNumberedRowsInTwoColumnsAndCountsBySex)
{
    bind(20, 15);
    // Thirty-five rows fit on one page, so the header, the rows and the summary are all checked on
    // page 0.
    const ReportDocument document = list.QuickRep1.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    const ReportPage& first = document.pages[0];
    EXPECT_EQ(first.item("QRLabelNomEtablissementFrancais")->text, "LYCEE DE NORDVILLE");
    EXPECT_EQ(first.item("QRLabelTitre1FR")->text, "REPUBLIQUE DU CAMEROUN");
    EXPECT_EQ(first.item("QRLabel1")->text, "Liste des élèves inscrits en : 6A");
    QStringList numbers;
    for (const ReportPrintedItem& number : first.itemsNamed("QRSysData1"))
        numbers.append(number.text);
    ASSERT_EQ(numbers.size(), 35);
    EXPECT_EQ(numbers.first(), "1");
    EXPECT_EQ(numbers.last(), "35");
    EXPECT_EQ(first.itemsNamed("QRExpr1")[0].text, "NOM1 Prenom");
    EXPECT_EQ(first.itemsNamed("QRDBText1")[34].text, "12A035");
    EXPECT_EQ(first.itemsNamed("QRDBText6")[34].text, "M");
    const QStringList header({"N°", "Matricule", "Nom(s) et Prénom(s)", "Sex"});
    // The column header band prints once above each of the two columns, so its texts appear twice
    // in a row.
    EXPECT_EQ(first.textsOfBand("ColumnHeaderBand1"), header + header); // one over each column
    // A row fits its half of the page.
    const ReportPrintedItem sex = first.itemsNamed("QRDBText6")[0];
    // 105 mm marks the half-page boundary; the 1e-9 tolerance absorbs floating-point rounding of
    // the computed rectangle.
    EXPECT_LE(sex.rect.right(), 105.0 + 1e-9);

    const ReportPage& summary = document.pages[0];
    EXPECT_EQ(summary.item("QRExprEffectif")->text,
              "Effectif : 35  Soit 20 Fille(s), 15 Garçon(s) et 0 Non Identifié(s)");
    EXPECT_EQ(summary.item("QRLabelLocalisation")->text, "Nordville le 09/01/2012");
    EXPECT_EQ(summary.item("QRLabelResponsable")->text, "Le Proviseur");
    EXPECT_TRUE(summary.textsOfBand("PageFooterBand1").first().startsWith("Imprimé le "));
}

TEST_F(ClassListTest, LongListsGoOnInTheSecondColumnThenOnTheNextPageWithoutTheHeader)
{
    bind(50, 45, 5);
    // One hundred rows overflow one page, and the count still covers all 100 rows, including the 5
    // with an empty sex.
    const ReportDocument document = list.QuickRep1.prepare();
    ASSERT_EQ(document.pageCount(), 2);
    const QList<int> firstPage = columnsOf(document.pages[0], "DetailBand1");
    EXPECT_EQ(firstPage.first(), 0);
    EXPECT_EQ(firstPage.last(), 1);
    EXPECT_EQ(columnsOf(document.pages[0], "ColumnHeaderBand1"), QList<int>({0, 1}));
    const ReportPage& second = document.pages[1];
    // The title label prints only on the first page, while the column header repeats on every
    // page.
    EXPECT_EQ(second.item("QRLabel1"), nullptr);
    EXPECT_FALSE(second.bandsNamed("ColumnHeaderBand1").isEmpty());
    EXPECT_EQ(second.itemsNamed("QRSysData1").last().text, "100");
    EXPECT_EQ(second.item("QRExprEffectif")->text,
              "Effectif : 100  Soit 50 Fille(s), 45 Garçon(s) et 5 Non Identifié(s)");
}

// A class used to print down the left column alone, its total alone on a
// second page.
TEST_F(ClassListTest, TheLastPageSharesItsRowsBetweenBothColumnsWithTheTotalUnderThem)
{
    // rowsPerColumnOfEachPage holds one {left, right} pair per page. For 31 students the left
    // column takes the odd row (16 against 15). For 100 students, 94 fill page one (47+47) and the
    // remaining 6 split 3/3.
    struct Case {
        int students;
        QList<QList<int>> rowsPerColumnOfEachPage;
    };
    const Case cases[] = {
        {31, {{16, 15}}},
        {1, {{1, 0}}},
        {0, {{0, 0}}},
        {100, {{47, 47}, {3, 3}}}, // a full first page, then the rest shared out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.students);
        // All students are girls here; only the row count matters to the layout.
        bind(c.students, 0);
        const ReportDocument document = list.QuickRep1.prepare();
        QList<QList<int>> rowsPerColumn;
        for (const ReportPage& page : document.pages) {
            const QList<int> columns = columnsOf(page, "DetailBand1");
            rowsPerColumn.append({int(columns.count(0)), int(columns.count(1))});
        }
        EXPECT_EQ(rowsPerColumn, c.rowsPerColumnOfEachPage);
        const ReportPage& last = document.pages.last();
        ASSERT_NE(last.item("QRExprEffectif"), nullptr);
        // The bottom edge of the lowest row on the last page, whichever column it is in; the
        // summary must start at or below it.
        double lowestRow = 0;
        for (const ReportPrintedBand& row : last.bandsNamed("DetailBand1"))
            lowestRow = std::max(lowestRow, row.rect.bottom());
        EXPECT_GE(last.bandsNamed("SummaryBand1")[0].rect.top(), lowestRow);
        // The signature lines stay at the right of the page.
        EXPECT_NEAR(last.item("QRLabelResponsable")->rect.right(), 205.0, 1e-6);
    }
}

TEST_F(ClassListTest, AnEmptyClassStillPrintsItsHeaderAndAZeroCount)
{
    bind(0, 0);
    const ReportDocument document = list.QuickRep1.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.pages[0].item("QRLabelNomEtablissementFrancais")->text, "LYCEE DE NORDVILLE");
    EXPECT_EQ(document.pages[0].item("QRExprEffectif")->text,
              "Effectif : 0  Soit 0 Fille(s), 0 Garçon(s) et 0 Non Identifié(s)");
}

TEST_F(ClassListTest, SavesAsPdf)
{
    bind(3, 2);
    const QString path = folder.filePath("liste.pdf");
    list.QuickRep1.savePdf(path);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

// These tests drive the card report directly from in-memory TCEleve objects, with no data source.
class IdentityCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        card.titre1FR = "REPUBLIQUE DU CAMEROUN";
        card.titre1EN = "REPUBLIC OF CAMEROON";
        card.SchoolName = "LYCEE DE NORDVILLE/NORDVILLE HIGH SCHOOL";
        card.SIDCardText = "CARTE D'IDENTITE SCOLAIRE/STUDENT ID CARD";
        card.SchoolYear = "2011/2012";
        card.QualiteResponsable = "Le Proviseur";
        card.NomResponsable = "M. ATANGANA";
        // The signature is a black picture and the logo a green one, so a printed image that is
        // not null shows that each was carried onto the card.
        card.SignatureTmpQRImage.setImage(StudentFixture::picture(Qt::black).toImage());
        card.QRImageLogoTmp.setImage(StudentFixture::picture(Qt::green).toImage());
    }

    std::shared_ptr<TCEleve> student(const QString& mat, const QString& pere = "A", const QString& mere = "B",
                                     const QString& tel = "C", const QByteArray& photo = {})
    {
        // The name is "NOM " followed by the matricule, which the content test relies on ("NOM
        // 12A001").
        return std::make_shared<TCEleve>(TCPersonne(mat, "NOM " + mat, "Prenom", "Camerounaise", tel, ""), pere,
                                         mere, "Douala", "6A", "Féminin", QDate(2004, 3, 5), photo);
    }

    QList<int> columns(const ReportPage& page)
    {
        QList<int> result;
        for (const ReportPrintedBand& band : page.bandsNamed("DetailBand1"))
            result.append(band.column);
        return result;
    }

    TCarteScolaireStandard card;
};

TEST_F(IdentityCardTest, CardsFillTheLeftColumnThenTheRightOneFivePerColumn)
{
    for (int i = 1; i <= 3; ++i)
        card.ListeDesEleves.append(student(QString::number(i)));
    ReportDocument document = card.QuickRep1.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    // Three cards all stay in the left column; the right column is used only once five cards fill
    // the left.
    EXPECT_EQ(columns(document.pages[0]), QList<int>({0, 0, 0}));
    const ReportPrintedBand first = document.pages[0].bandsNamed("DetailBand1")[0];
    EXPECT_DOUBLE_EQ(first.rect.height(), 55.0);

    for (int i = 4; i <= 11; ++i)
        card.ListeDesEleves.append(student(QString::number(i)));
    // Preparing twice must give the same layout, so prepare does not consume or reorder
    // ListeDesEleves.
    for (int run = 0; run < 2; ++run) {  // a second pass prints the same cards
        document = card.QuickRep1.prepare();
        ASSERT_EQ(document.pageCount(), 2);
        // Eleven cards take five per column, ten per page, and the eleventh goes on page two.
        EXPECT_EQ(columns(document.pages[0]), QList<int>({0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
        // Index 5 is the sixth card, which is the first in the right column, so its matricule is
        // "6".
        EXPECT_EQ(document.pages[0].itemsNamed("QRLabelMatricule")[5].text, "6");
        EXPECT_EQ(document.pages[1].itemsNamed("QRLabelMatricule")[0].text, "11");
    }

    card.ListeDesEleves.clear();
    document = card.QuickRep1.prepare();
    EXPECT_EQ(document.bandCount("DetailBand1"), 0);
}

TEST_F(IdentityCardTest, ACardCarriesTheStudentAndTheEstablishment)
{
    // The father, mother and phone are blanked one by one to test how the contact line is joined.
    card.ListeDesEleves = {student("12A001", "A", "B", "C", StudentFixture::bitmapBytes(Qt::red)),
                           student("12A002", "", "B", "C"), student("12A003", "", "", "C"),
                           student("12A004", "", "", "")};
    const ReportPage page = card.QuickRep1.prepare().pages[0];
    QStringList parents;
    for (const ReportPrintedItem& line : page.itemsNamed("QRLabelParentAndContact"))
        parents.append(line.text);
    // Empty parts are dropped before joining with "/": for example, "", "B", "C" gives "B/C", and
    // all empty gives "".
    EXPECT_EQ(parents, QStringList({"A/B/C", "B/C", "C", ""}));
    EXPECT_EQ(page.item("QRLabelNom")->text, "NOM 12A001");
    EXPECT_EQ(page.item("QRLabelDnais")->text, "05/03/2004");
    EXPECT_EQ(page.item("QRLabelLnais")->text, "Douala");
    EXPECT_EQ(page.item("QRLabelSexe")->text, "Féminin");
    EXPECT_EQ(page.item("QRLabelClasse")->text, "6A");
    EXPECT_EQ(page.item("QRLabelSchoolName")->text, "LYCEE DE NORDVILLE/NORDVILLE HIGH SCHOOL");
    EXPECT_EQ(page.item("QRLabelSchoolName")->style.background, QColor(166, 202, 240));
    EXPECT_EQ(page.item("QRLabelSIC")->text, "CARTE D'IDENTITE SCOLAIRE/STUDENT ID CARD");
    EXPECT_EQ(page.item("QRLabelSchoolYear")->text, "2011/2012");
    EXPECT_EQ(page.item("QRLabelTitre1EN")->text, "REPUBLIC OF CAMEROON");
    EXPECT_EQ(page.item("QRLabelLeResponsable")->text, "Le Proviseur");
    EXPECT_EQ(page.item("QRLabelNomResponsable")->text, "M. ATANGANA");
    const QList<ReportPrintedItem> photos = page.itemsNamed("PhotoQRImage");
    ASSERT_EQ(photos.size(), 4);
    EXPECT_FALSE(photos[0].image.isNull());
    EXPECT_TRUE(photos[1].image.isNull());  // no photo: an empty photo area
    for (const ReportPrintedItem& stamp : page.itemsNamed("QRImageSchoolStamp"))
        EXPECT_TRUE(stamp.image.isNull());  // the caller cleared the stamp holder
    for (const ReportPrintedItem& signature : page.itemsNamed("SignatureQRImage"))
        EXPECT_FALSE(signature.image.isNull());
    EXPECT_FALSE(page.item("QRImage1")->image.isNull());  // the flag
    // The card's elements keep their places on the card.
    const ReportPrintedBand firstCard = page.bandsNamed("DetailBand1")[0];
    const QRectF nom = page.item("QRLabelNom")->rect;
    // These offsets are measured from the card band's corner, so they hold for any card position
    // on the page.
    EXPECT_NEAR(nom.left() - firstCard.rect.left(), 43.1, 1e-9);
    EXPECT_NEAR(nom.top() - firstCard.rect.top(), 19.1, 1e-9);
}

// A dark .bmp logo, opaque as every bitmap is, used to hide the date and place
// of birth printed over it.
TEST_F(IdentityCardTest, TheLogoShowsAsAWatermarkUnderTheIdentity)
{
    card.QRImageLogoTmp.setImage(StudentFixture::picture(QColor(20, 40, 120)).toImage());
    card.ListeDesEleves = {student("26E01699")};
    const ReportPage page = card.QuickRep1.prepare().pages[0];
    const QRectF logo = page.item("QRImageLogo")->rect;
    const QRectF bornOn = page.item("QRLabelDnais")->rect;
    ASSERT_TRUE(logo.intersects(bornOn));

    constexpr int dpi = 150;
    // The page is rendered at 150 dpi; the lambda converts millimetres to pixels, so 25.4 mm maps
    // to 150 px.
    const QImage drawn = ReportRenderer::RenderPage(page, dpi);
    const auto lightness = [&](QPointF mm) {
        return drawn.pixelColor(QPointF(mm * dpi / 25.4).toPoint()).lightness();
    };
    // Inside the logo, away from any text: light enough for black print to stand out.
    EXPECT_GT(lightness(logo.topRight() + QPointF(-2, 2)), 180);
    EXPECT_GT(lightness(logo.bottomRight() + QPointF(-2, -2)), 180);

    // Without a logo, nothing lies there.
    card.QRImageLogoTmp.clearImage();
    const ReportPage bare = card.QuickRep1.prepare().pages[0];
    EXPECT_EQ(ReportRenderer::RenderPage(bare, dpi).pixelColor(QPointF(logo.center() * dpi / 25.4).toPoint()),
              QColor(Qt::white));
}

} // namespace
