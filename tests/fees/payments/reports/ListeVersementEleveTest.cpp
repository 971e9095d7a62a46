/*
 * Tests the single-student payment list: TFormImprimeListeVersementEleve, built on Year and given
 * a matricule, name and class in SetUp, prints only that student's valid receipts, and PrintEtat
 * returns false with a warning when there are none. SetUp installs a message answerer that records
 * each request and answers Ok, so warnings are captured instead of shown; TearDown removes it
 * before the base teardown. receipt() inserts straight into recu with a fixed time and cashier,
 * state "V" by default and "A" for cancelled.
 */
#include "fees/payments/PaymentFixture.h"
#include "fees/payments/reports/UnitImprimeListeVersementEleve.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/MessageDialogs.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class ListeVersementEleveTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request);
            return MessageAnswer::Ok;
        });
        // This configuration row supplies the school name printed in the header.
        year("INSERT INTO configuration (nom_fr, nom_en) VALUES ('LYCEE DE NORDVILLE', 'NORDVILLE HIGH SCHOOL')");
        addStudent("11A001", "MBARGA");
        // The second student owns receipts that must stay off MBARGA's list.
        addStudent("11A002", "ESSOMBA");
        list.Matricule = "11A001";
        list.Nom = "MBARGA Jean";
        list.CLasseEleve = "6EA -- 6EA lib";
    }

    void TearDown() override
    {
        MessageDialogs::SetAnswerer({});
        PaymentFixture::TearDown();
    }

    void receipt(const QString& numero, const QString& mat, const QString& montant, const QDate& date,
                 const QString& etat = "V")
    {
        // Values are bound as parameters; date is quoted with backticks in the column list.
        year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, `date`, heure, login_utilisateur, etat) "
             "VALUES (?, ?, ?, ?, '10:00:00', ?, ?)",
             {numero, mat, montant, date, Cashier, etat});
    }

    static QStringList texts(const ReportPage& page, const char* name)
    {
        QStringList result;
        for (const ReportPrintedItem& item : page.itemsNamed(QLatin1String(name)))
            result.append(item.text);
        return result;
    }

    // The form is a member, so every test prints the student that SetUp set.
    TFormImprimeListeVersementEleve list{Year};
    QList<MessageRequest> messages;
    QTemporaryDir folder;
};

TEST_F(ListeVersementEleveTest, ListsAndTotalsOnlyTheStudentsValidReceipts)
{
    receipt("000001", "11A001", "50000.00", QDate(2011, 10, 1));
    receipt("000002", "11A001", "30000.00", QDate(2011, 10, 15), "A");  // cancelled
    receipt("000003", "11A002", "20000.00", QDate(2011, 10, 20));       // another student
    receipt("000004", "11A001", "75000.00", QDate(2011, 11, 2));

    // Only 000001 and 000004 are valid and belong to 11A001, giving 50 000 + 75 000 = 125 000 in
    // figures and in words.
    ASSERT_TRUE(list.PrintEtat());
    EXPECT_TRUE(messages.isEmpty());
    const ReportDocument document = list.QuickRep1.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    const ReportPage& page = document.pages[0];
    EXPECT_EQ(page.item("QRLabelNomEtablissementFrancais")->text, "LYCEE DE NORDVILLE");
    EXPECT_EQ(page.item("TitreQRLabel")->text,
              "Liste des versements effectués par l'élève MBARGA Jean en classe de 6EA -- 6EA lib");
    EXPECT_EQ(texts(page, "QRSysDataNumero"), QStringList({"1", "2"}));
    EXPECT_EQ(texts(page, "QRDBTextDate"), QStringList({"01/10/2011", "02/11/2011"}));
    EXPECT_EQ(texts(page, "QRDBTextNumero"), QStringList({"000001", "000004"}));
    EXPECT_EQ(texts(page, "QRDBTextMontant"), QStringList({"50 000,00", "75 000,00"}));
    EXPECT_EQ(texts(page, "QRDBTextUtilisateur"), QStringList({Cashier, Cashier}));
    EXPECT_EQ(page.item("QRLabelMontantTotal")->text, "Montant total des versements : 125 000,00F CFA");
    EXPECT_EQ(page.item("QRLabelMontantEnLettres")->text.simplified(), "CENT VINGT CINQ MILLE Francs CFA");
    EXPECT_TRUE(page.item("QRSysDataImprimeLe")->text.startsWith("Imprimé le "));
    EXPECT_EQ(page.item("QRSysDataPage")->text, "1");

    // The list survives the closing of the shared datasets before its preview.
    dataModule->CloseAllDataSet();
    const ReportDocument again = list.QuickRep1.prepare();
    EXPECT_EQ(texts(again.pages[0], "QRDBTextNumero"), QStringList({"000001", "000004"}));

    // A PNG of the page is written only when the snapshot variable names a folder.
    if (const QString snapshots = qEnvironmentVariable("ORVANE_REPORT_SNAPSHOTS"); !snapshots.isEmpty())
        ReportRenderer::RenderPage(page, 100).save(snapshots + "/versements.png");
    const QString path = folder.filePath("versements.pdf");
    list.QuickRep1.savePdf(path);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Only the PDF's leading bytes are checked, not its content.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

// Receipts of one day print in the order they were numbered, whatever their amounts.
TEST_F(ListeVersementEleveTest, ReceiptsOfOneDayPrintInNumberOrder)
{
    // Inserted out of number order with different amounts on one day, they must print 00001/12 to
    // 00003/12, then 00004/12 from the next day.
    receipt("00003/12", "11A001", "75000.00", QDate(2011, 10, 1));
    receipt("00001/12", "11A001", "40000.00", QDate(2011, 10, 1));
    receipt("00002/12", "11A001", "10000.00", QDate(2011, 10, 1));
    receipt("00004/12", "11A001", "5000.00", QDate(2011, 10, 2));
    ASSERT_TRUE(list.PrintEtat());
    const ReportDocument document = list.QuickRep1.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(texts(document.pages[0], "QRDBTextNumero"), QStringList({"00001/12", "00002/12", "00003/12", "00004/12"}));
}

TEST_F(ListeVersementEleveTest, StudentWithoutValidReceiptGetsTheWarningAndNothingToPreview)
{
    // Only a cancelled receipt and another student's receipt exist, so PrintEtat fails with
    // exactly one warning.
    receipt("000002", "11A001", "30000.00", QDate(2011, 10, 15), "A");
    receipt("000003", "11A002", "20000.00", QDate(2011, 10, 20));
    EXPECT_FALSE(list.PrintEtat());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].text, "Aucun versement effectué par cet élève.");
}

} // namespace
