#include "data/entities/UniteCEleve.h"
#include "students/cards/SelectEleve.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/PiecewiseCheckModel.h"
#include "students/record/StudentCheckList.h"
#include "students/StudentFixture.h"
#include "students/cards/ElevesDesCartes.h"
#include "support/PrintedTextFit.h"
#include "support/SentStatements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// 6A holds five students in good standing with a photo, one whose photo row
// is empty, one without a photo row and one who owes; 5A one student.
class SelectEleveTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        for (const char* mat : {"12A001", "12A002", "12A003", "12A004", "12A005"})
            addStudent({mat, QStringLiteral("NOM%1").arg(mat), "Prénom", "6A", "M", "1"});
        addStudent({"12A006", "SANSPHOTO", "Ali", "6A", "M", "1"});
        year("DELETE FROM photos WHERE matricule = '12A006'");
        addStudent({"12A007", "DOIT", "Max", "6A", "M", "0"});
        year("UPDATE photos SET photo = ? WHERE matricule <> '12A005'", {bitmapBytes(Qt::green)});
        addStudent({"12C001", "CINQ", "Eve", "5A", "F", "1"});
        year("UPDATE personne SET tel = '677112233'");
        // The identity as the school typed it, and the parameters that an
        // earlier installation left with other values.
        year("INSERT INTO configuration (nom_fr, nom_en, boite_postale, localisation, telephone, "
             "prefixe_qualite_responsable, qualite_responsable, civilite_responsable, nom_responsable) "
             "VALUES ('LYCEE DE NORDVILLE', 'NORDVILLE HIGH SCHOOL', '123', 'Nordville', '222 00 00', "
             "'L''', 'Proviseur', 'M.', 'ATANGA')");
        for (const char* stale : {"ORVANE_SCHOOL_NAME_EN", "ORVANE_SCHOOL_POBOX", "ORVANE_SCHOOL_LOCATION",
                                  "ORVANE_SCHOOL_PHONE_NUMBER", "ORVANE_CHIEF_QUALITY_PREFIX", "ORVANE_CHIEF_QUALITY",
                                  "ORVANE_CHIEF_CIVILITY", "ORVANE_CHIEF_NAME"})
            year("INSERT INTO parametres (nom, valeur_text) VALUES (?, 'ancien')", {QString::fromLatin1(stale)});
        SetPreviewHandler([this](ReportPrintable& report) { document = report.prepare(); ++previews; });
    }

    void TearDown() override
    {
        SetPreviewHandler({});
        picker.reset();
        StudentFixture::TearDown();
    }

    void open(bool accessCards)
    {
        picker = std::make_unique<TSelectEleveForm>(session);
        picker->documentToPrint = accessCards;
        picker->Prepare();
    }

    QStringList available() const
    {
        QStringList mats;
        for (int row = 0; row < picker->Available->rows().size(); ++row)
            mats.append(picker->Available->key(row));
        return mats;
    }

    void chooseAll()
    {
        picker->CheckBoxSelectAllAvailable->click();
        picker->ButtonDown->click();
    }

    QStringList texts(const ReportPage& page, const QString& name) const
    {
        QStringList result;
        for (const ReportPrintedItem& item : page.itemsNamed(name))
            result.append(item.text);
        return result;
    }

    std::unique_ptr<TSelectEleveForm> picker;
    ReportDocument document;
    int previews = 0;
};

// A pupil whose photo row was never made is listed as any other (his card
// prints without a photo); the photo filter leaves him out.
TEST_F(SelectEleveTest, PupilsWithOrWithoutAPhotoRowAreListedAndChosenOnesStayChosen)
{
    open(false);
    EXPECT_EQ(available(), QStringList({"12A001", "12A002", "12A003", "12A004", "12A005", "12A006"}));
    EXPECT_EQ(picker->LabelTotal->text(), "Total : 6");
    picker->CheckBoxEleveAvecPhotos->click();
    EXPECT_EQ(available(), QStringList({"12A001", "12A002", "12A003", "12A004"}));
    picker->CheckBoxElevesEnRegleUniquement->click();
    EXPECT_EQ(available().size(), 5); // DOIT, who owes, has a photo too

    picker->Available->setTicked(0, true);
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 1");
    EXPECT_EQ(picker->CheckBoxSelectAllAvailable->checkState(), Qt::PartiallyChecked);
    picker->ButtonDown->click();
    EXPECT_EQ(picker->CheckListBoxSelected->count(), 1);
    picker->EditNom->setText("DO");
    EXPECT_TRUE(available().isEmpty()); // DOIT stays chosen
    EXPECT_EQ(picker->CheckListBoxSelected->item(0)->text(),
              StudentCheckList::ItemText(*picker->CheckListBoxSelected->Students()[0]));
    EXPECT_TRUE(picker->CheckListBoxSelected->item(0)->text().startsWith("12A007  - DOIT Max "));
    picker->CheckBoxSelectAllSelected->click();
    picker->ButtonUp->click();
    EXPECT_EQ(picker->CheckListBoxSelected->count(), 0);
    EXPECT_EQ(available(), QStringList{"12A007"});
}

// The level's list is read two rows at a time: the head count and the first
// piece on a refresh, the rest as the list is scrolled; read to its end it
// holds the rows of one whole read (ties on the name, a missing first name),
// no statement sent twice. "All" ticked, one student unticked, then chosen:
// every other student of the list, those never read onto the screen too,
// and under a name typed only those it lists.
TEST_F(SelectEleveTest, TheLevelIsReadInPiecesAndAllChoosesEveryListedStudentEvenUnread)
{
    addStudent({"12B001", "AWA", "Marie", "6B", "F", "1"});
    addStudent({"12B002", "AWA", "Marie", "6B", "F", "1"});
    addStudent({"12B003", "AWA", "", "6B", "M", "1"});
    year("UPDATE personne SET pnom = NULL WHERE mat = '12B003'");
    {
        SentStatements opening;
        open(false);
        const QStringList sent = opening.sent;
        EXPECT_EQ(opening.sent.removeDuplicates(), 0) << sent.join("\n").toStdString();
    }
    picker->FirstPieceRows = 2;
    SentStatements statements;
    picker->RefreshCheckListBoxAvailable();
    EXPECT_EQ(statements.sent.size(), 2);  // the head count and the first piece
    ElevesDesCartes::Filtre level;
    level.CodeNiveau = "6E";
    QStringList whole;
    const SqlResult rows = ElevesDesCartes::Liste(level);
    for (int row = 0; row < rows.size(); ++row)
        whole.append(rows.text(row, "mat"));
    ASSERT_EQ(whole, QStringList({"12B003", "12B001", "12B002", "12A001", "12A002", "12A003", "12A004", "12A005",
                                  "12A006"}));
    EXPECT_EQ(available(), whole.mid(0, 2));
    EXPECT_EQ(picker->LabelTotal->text(), "Total : 9");
    while (picker->Available->canFetchMore({}))
        picker->Available->fetchMore({});
    EXPECT_EQ(available(), whole);
    EXPECT_EQ(statements.sent.removeDuplicates(), 0);

    picker->RefreshCheckListBoxAvailable();
    statements.sent.clear();
    picker->CheckBoxSelectAllAvailable->click();
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 9");
    picker->Available->setTicked(1, false);
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 8");
    EXPECT_EQ(picker->CheckBoxSelectAllAvailable->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(statements.sent.isEmpty());
    picker->ButtonDown->click();
    QStringList chosen;
    for (const auto& eleve : picker->CheckListBoxSelected->Students())
        chosen.append(eleve->GetMatricule());
    QStringList allButOne = whole;
    allButOne.removeAt(1);
    EXPECT_EQ(chosen, allButOne);
    EXPECT_EQ(available(), QStringList{"12B001"});
    EXPECT_EQ(picker->LabelTotal->text(), "Total : 1");
    EXPECT_EQ(statements.sent.size(), 3);  // the ticked students, the head count, the first piece
    EXPECT_EQ(statements.sent.removeDuplicates(), 0);

    picker->CheckBoxSelectAllSelected->click();
    picker->ButtonUp->click();
    picker->EditNom->setText("NOM");
    picker->CheckBoxSelectAllAvailable->click();
    picker->ButtonDown->click();
    chosen.clear();
    for (const auto& eleve : picker->CheckListBoxSelected->Students())
        chosen.append(eleve->GetMatricule());
    EXPECT_EQ(chosen, QStringList({"12A001", "12A002", "12A003", "12A004", "12A005"}));
    picker->EditNom->clear();
    EXPECT_EQ(available(), QStringList({"12B003", "12B001"}));  // the rest, a piece at a time
}

TEST_F(SelectEleveTest, TheCounterShowsWhatEitherSelectAllBoxTicked)
{
    open(false);
    picker->CheckBoxSelectAllAvailable->click();
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 6");
    picker->ButtonDown->click();
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 0"); // nothing ticked is left
    picker->CheckBoxSelectAllSelected->click();
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 6");
    picker->CheckListBoxSelected->SetChecked(0, false);
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 5");
    EXPECT_EQ(picker->CheckBoxSelectAllSelected->checkState(), Qt::PartiallyChecked);
    picker->CheckBoxSelectAllSelected->click();
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 6");
    picker->CheckBoxSelectAllSelected->click();
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 0");
}

TEST_F(SelectEleveTest, NothingChosenPrintsNothing)
{
    open(true);
    picker->ButtonTransferer->click();
    EXPECT_EQ(messageTexts(), QStringList{"Vous devez sélectionner au moins un élève."});
    EXPECT_EQ(previews, 0);
}

TEST_F(SelectEleveTest, SixAccessCardsFillTwoRowsOfTwoThenASecondPage)
{
    // Six fees, by priority: the card shows the first four.
    const QStringList labels{"F6", "F5", "F4", "F3", "F2", "F1"};
    for (int i = 0; i < labels.size(); ++i) {
        const QList<int> tranche = addFee(labels[i], "6E", {1000});
        year("UPDATE frais SET priorite = ? WHERE libelle = ?", {labels.size() - i, labels[i]});
        year("UPDATE tranche SET date_limite_payement = '2012-01-31' WHERE id = ?", {tranche[0]});
    }
    year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) SELECT '12A001', id, montant, 'V' "
         "FROM tranche");
    open(true);
    chooseAll();
    picker->ButtonTransferer->click();
    ASSERT_EQ(previews, 1);
    ASSERT_EQ(document.pageCount(), 2);
    QList<int> columns;
    for (const ReportPrintedBand& band : document.pages[0].bandsNamed("DetailBand1"))
        columns.append(band.column);
    EXPECT_EQ(columns, QList<int>({0, 0, 1, 1}));
    EXPECT_EQ(texts(document.pages[0], "QRLabelMatricule"), QStringList({"12A001", "12A002", "12A003", "12A004"}));
    // The pupil without a photo row has his card too.
    EXPECT_EQ(texts(document.pages[1], "QRLabelMatricule"), QStringList({"12A005", "12A006"}));

    const ReportPage& first = document.pages[0];
    const QStringList fees = texts(first, "QRLabelFrais1").mid(0, 1) + texts(first, "QRLabelFrais2").mid(0, 1)
                             + texts(first, "QRLabelFrais3").mid(0, 1) + texts(first, "QRLabelFrais4").mid(0, 1)
                             + texts(first, "QRLabelFrais5").mid(0, 1);
    EXPECT_EQ(fees, QStringList({"F1 (31/01/2012)", "F2 (31/01/2012)", "F3 (31/01/2012)", "F4 (31/01/2012)", ""}));
    EXPECT_EQ(texts(first, "QRLabelFrais1")[1], ""); // 12A002 has no instalment of his own
    EXPECT_EQ(first.item("QRLabelSchoolNameFR")->text, "LYCEE DE NORDVILLE");
    EXPECT_EQ(first.item("QRLabelSchoolNameEN")->text, "NORDVILLE HIGH SCHOOL");
    EXPECT_EQ(first.item("QRLabelBoitePostale")->text, "B.P/PO Box 123 Nordville");
    EXPECT_EQ(first.item("QRLabelTelephone")->text, "Tel. 222 00 00");
    EXPECT_EQ(first.item("QRLabelContact")->text, "677112233");
    EXPECT_EQ(first.item("QRLabelDnais")->text, "06/05/2000");
    EXPECT_EQ(first.item("QRLabelSchoolYear")->text, Year);
    // The picker still holds its students once the cards are gone.
    EXPECT_EQ(picker->CheckListBoxSelected->count(), 6);
}

TEST_F(SelectEleveTest, AStudentWithoutFeesHasBlankFeeLinesAndTheCardsMakeAPdf)
{
    open(true);
    picker->Available->setTicked(0, true);
    picker->ButtonDown->click();
    SetPreviewHandler([this](ReportPrintable& report) {
        document = report.prepare();
        report.savePdf(folder.filePath("cartes.pdf"));
    });
    picker->ButtonTransferer->click();
    ASSERT_EQ(document.pageCount(), 1);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(document.pages[0].item(QStringLiteral("QRLabelFrais%1").arg(k))->text, "");
    QFile pdf(folder.filePath("cartes.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(SelectEleveTest, IdentityCardsCarryTheSchoolAndTheHeadOfEstablishment)
{
    open(false);
    chooseAll();
    picker->ButtonTransferer->click();
    ASSERT_EQ(previews, 1);
    const ReportPage& page = document.pages[0];
    EXPECT_EQ(texts(page, "QRLabelMatricule").size(), 6);
    EXPECT_EQ(page.item("QRLabelSchoolName")->text, "LYCEE DE NORDVILLE/NORDVILLE HIGH SCHOOL");
    EXPECT_EQ(page.item("QRLabelSIC")->text, "CARTE D'IDENTITE SCOLAIRE/STUDENT ID CARD");
    EXPECT_EQ(page.item("QRLabelTitre1FR")->text, "REPUBLIQUE DU CAMEROUN");
    EXPECT_EQ(page.item("QRLabelLeResponsable")->text, "L'Proviseur");
    EXPECT_EQ(page.item("QRLabelNomResponsable")->text, "M. ATANGA");
    EXPECT_EQ(page.item("QRLabelSexe")->text, "Masculin");
}

// "Prénoms/G. Name", "Né(e) Le/Born On" and the ministry's name were cut at
// their box's edge, and so were a name of 74 characters, first names of 66
// and a place of birth of 73; the school's name band started mid-word. Every
// text of either card fits its box (the report layer draws it at that width
// on screen as on paper): the names, the place of birth and the school's
// names at their columns' full length whole, set smaller or wrapped, a short
// one in the card's own font.
TEST_F(SelectEleveTest, CardTextsAtTheirColumnsFullLengthPrintWholeWithinTheirBoxes)
{
    const FullLengthTexts full;
    year("UPDATE personne SET nom = ?, pnom = ? WHERE mat = '12A001'", {full.surname, full.firstNames});
    year("UPDATE eleve SET lnais = ? WHERE mat = '12A001'", {full.birthPlace});
    year("UPDATE configuration SET nom_fr = ?, nom_en = ?", {full.schoolFr, full.schoolEn});
    for (const bool accessCards : {false, true}) {
        SCOPED_TRACE(accessCards ? "access cards" : "identity cards");
        previews = 0;
        open(accessCards);
        chooseAll();
        picker->ButtonTransferer->click();
        ASSERT_EQ(previews, 1);
        const ReportPage& page = document.pages[0];
        EXPECT_EQ(TextsOutOfTheirBoxes(page), QStringList());
        const QStringList texts = page.texts();
        for (const QString& whole : {full.surname, full.firstNames, full.birthPlace})
            EXPECT_TRUE(texts.contains(whole)) << whole.toStdString();
        if (accessCards) {
            EXPECT_EQ(page.item("QRLabelSchoolNameFR")->text, full.schoolFr);
            EXPECT_EQ(page.item("QRLabelSchoolNameEN")->text, full.schoolEn);
        } else {
            EXPECT_EQ(page.item("QRLabelSchoolName")->text, full.schoolFr + '/' + full.schoolEn);
        }
        const QList<ReportPrintedItem> names = page.itemsNamed("QRLabelNom");
        ASSERT_GE(names.size(), 2);
        EXPECT_LT(names[0].style.font.pointSize(), names[1].style.font.pointSize()) << "the long name set smaller";
        if (!accessCards) {
            for (const char* text : {"Prénoms/G. Name", "Né(e) Le/Born On", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES"})
                EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
        }
    }
}

TEST_F(SelectEleveTest, BothCardsShowTheSchoolsOwnLogoAndSignatureNeverTheProducts)
{
    session.ImageLogoModule = QPixmap::fromImage(QImage::fromData(bitmapBytes(Qt::yellow)));
    const auto color = [this](const char* name) {
        const ReportPrintedItem* item = document.pages[0].item(QLatin1String(name));
        return item && !item->image.isNull() ? item->image.pixelColor(0, 0) : QColor();
    };
    const auto print = [&](bool accessCards) {
        open(accessCards);
        picker->Available->setTicked(0, true);
        picker->ButtonDown->click();
        picker->ButtonTransferer->click();
    };
    const auto logos = [&] {
        print(true);
        const QColor access = color("QRImageLogo");
        print(false);
        EXPECT_EQ(color("QRImageLogo"), access);
        return access;
    };
    // Nothing stored anywhere: no logo, where the product's used to stand in.
    EXPECT_EQ(logos(), QColor());
    // A logo an earlier installation kept as a parameter is the school's own.
    year("INSERT INTO parametres (nom, valeur_blob, type_param) VALUES ('ORVANE_LOGO_ETABLISSEMENT', ?, 'IM'), "
         "('ORVANE_SIGNATURE_RESPONSABLE', ?, 'IM')",
         {bitmapBytes(Qt::blue), bitmapBytes(Qt::blue)});
    EXPECT_EQ(logos(), QColor(Qt::blue));
    EXPECT_EQ(color("SignatureQRImage"), QColor(Qt::blue));
    // The identity row wins.
    year("UPDATE configuration SET logo = ?, signature_responsable = ?", {bitmapBytes(Qt::red), bitmapBytes(Qt::red)});
    EXPECT_EQ(logos(), QColor(Qt::red));
    EXPECT_EQ(color("SignatureQRImage"), QColor(Qt::red));
}

} // namespace
