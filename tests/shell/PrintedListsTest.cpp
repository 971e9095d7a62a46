/*
 * Checks the printed lists run from the structure menu: classes, levels, fees, charges and banks.
 * The fixture registers the structure commands and builds a small school. printed() swaps the
 * preview hook so that a command's report is prepared into a ReportDocument, which the tests read
 * by band, by item name or as all texts. Some commands ask for confirmation through the fixture's
 * answers queue. The last test answers No to each command and expects no preview and the data
 * module's dataset unchanged.
 */
#include "data/KVDataModuleU.h"
#include "platform/report/Report.h"
#include "platform/report/ReportHooks.h"
#include "shell/AccueilU.h"
#include "shell/MainWindowPrintedLists.h"
#include "shell/structure/StructureFixture.h"
#include "shell/StructureCommands.h"

#include <QDate>

namespace {

// A small school: two sections' worth of levels, three classes (one empty),
// students of both sexes and one of unknown sex, a bank of each state, two
// fees, two charges; and the establishment's identity for the header.
class PrintedListsTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        RegisterStructureCommands(*accueil);
        year("INSERT INTO configuration (nom_fr, nom_en, boite_postale, telephone, ville) "
             "VALUES ('Collège Les Pins', 'Pines College', '120', '222 33 44', 'Douala')");
        const int francais = addLangue("FR", "Français");
        const int general = addSection("GEN", "Général", francais);
        addNiveau("6E", "Sixième", 1, general);
        addNiveau("5E", "Cinquième", 2, general);
        addNiveau("4E", "Quatrième", 3, general); // no class
        addClasse("6A", "Sixième A", "6E", francais);
        addClasse("6B", "Sixième B", "6E", francais);
        addClasse("5A", "Cinquième A", "5E", francais); // no student
        int n = 0;
        // Adds how_many students to one class. The shared counter n numbers their matricules E1,
        // E2, … across calls, so the six calls give E1 to E6.
        const auto students = [&](const QString& classe, const QString& sexe, bool enRegle, int how_many) {
            for (int i = 0; i < how_many; ++i)
                addEleve(QStringLiteral("E%1").arg(++n), classe, sexe, enRegle);
        };
        // 6A: 3 boys (2 en règle), 2 girls (1 en règle); 6B: 1 girl en règle, 1 of unknown sex.
        students("6A", "M", true, 2);
        students("6A", "M", false, 1);
        students("6A", "F", true, 1);
        students("6A", "F", false, 1);
        students("6B", "F", true, 1);
        // E99 has a NULL sex and is not en règle. It counts in 6B's headcount of 2 but as neither
        // boy nor girl.
        year("INSERT INTO eleve (mat, sexe, idclasse, en_regle) VALUES ('E99', NULL, '6B', '0')");
    }

    // Runs a menu command and returns what its preview would show.
    ReportDocument printed(const QString& item)
    {
        ReportDocument document;
        // The last preparation seen wins. If the command shows no preview, the default-constructed
        // document is returned.
        SetPreviewHandler([&document](ReportPrintable& report) { document = report.prepare(); });
        accueil->RunMenuCommand(item);
        return document;
    }

    // Collects the texts of every printed item with that name, in document order, so each band row
    // contributes one entry.
    static QStringList column(const ReportDocument& document, const QString& name)
    {
        QStringList texts;
        for (const ReportPrintedItem& item : document.itemsNamed(name))
            texts << item.text;
        return texts;
    }
};

TEST_F(PrintedListsTest, ClassListCountsEveryClassAndTheSchoolTotals)
{
    const ReportDocument document = printed("Listedesclasses1");
    // The class list asks for this confirmation before printing.
    EXPECT_EQ(lastMessage(), "Confirmez-vous l'opération?");
    ASSERT_EQ(document.pageCount(), 1);
    const QStringList texts = document.texts();
    EXPECT_TRUE(texts.contains("Liste des classes"));
    EXPECT_TRUE(texts.contains("Collège Les Pins"));
    EXPECT_TRUE(texts.contains("Année scolaire: 2011/2012"));
    EXPECT_TRUE(texts.contains("REPUBLIC OF CAMEROON"));
    for (const char* title : {"N°", "Code", "Libellé", "Niveau", "Effectif", "Elèves En Règle"})
        EXPECT_TRUE(texts.contains(title)) << title;

    // Level order, then label: the empty class prints zeros.
    EXPECT_EQ(column(document, "EffectifQRLabel"),
              QStringList({"5 Soit 3 G et 2 F", "2 Soit 0 G et 1 F", "0 Soit 0 G et 0 F"}));
    // 6A's five students include two boys and one girl en règle, which gives "3 Soit 2 G et 1 F".
    // 6B's en-règle figure is its one girl, since E99 is not en règle.
    EXPECT_EQ(column(document, "EnRegleQRLabel"),
              QStringList({"3 Soit 2 G et 1 F", "1 Soit 0 G et 1 F", "0 Soit 0 G et 0 F"}));
    // The first four texts of the first band row are the order number, code, label and level name
    // of 6A.
    EXPECT_EQ(document.textsOfBand("QRBand1").mid(0, 4), QStringList({"1", "6A", "Sixième A", "Sixième"}));
    // The total of 7 includes E99, while the 3 boys plus 3 girls leave E99 out of both sexes.
    EXPECT_EQ(column(document, "EffectifTotalQRLabel"), QStringList({"Effectif : 7 soit 3 Garçon(s) et 3 Fille(s)"}));
    EXPECT_EQ(column(document, "EnRegleTotalQRLabel"),
              QStringList({"Elèves en règle : 4 soit 2 Garçon(s) et 2 Fille(s)"}));
    // The single page carries exactly one print-date line.
    EXPECT_TRUE(texts.filter("Imprimé le ").size() == 1);
}

TEST_F(PrintedListsTest, LevelListIncludesLevelsWithoutClassesAndTotalsStayRightOnEveryPreparation)
{
    ReportDocument document = printed("Listedesniveaux1");
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_TRUE(document.texts().contains("Liste des niveaux"));
    // Each level row gives its order, code, name, class count, headcount and en-règle figure. 6E
    // has two classes and all 7 students, and 4E, with no class, still prints a row of zeros.
    EXPECT_EQ(document.textsOfBand("QRBand1"),
              QStringList({"1", "6E", "Sixième", "2", "7 Soit 3 G et 3 F", "4 Soit 2 G et 2 F",
                           "2", "5E", "Cinquième", "1", "0 Soit 0 G et 0 F", "0 Soit 0 G et 0 F",
                           "3", "4E", "Quatrième", "0", "0 Soit 0 G et 0 F", "0 Soit 0 G et 0 F"}));
    EXPECT_EQ(column(document, "EffectifTotalQRLabel"), QStringList({"Effectif : 7 soit 3 Garçon(s) et 3 Fille(s)"}));

    // Printing from the preview prepares again: the totals start from zero.
    SetPreviewHandler([&document](ReportPrintable& report) {
        report.prepare();
        document = report.prepare();
    });
    accueil->RunMenuCommand("Listedesniveaux1");
    EXPECT_EQ(column(document, "EnRegleTotalQRLabel"),
              QStringList({"Elèves en règle : 4 soit 2 Garçon(s) et 2 Fille(s)"}));
    // This fixed text must also be present after the report is prepared again.
    EXPECT_TRUE(document.texts().contains("ORVANE Calvorine 2019"));
}

TEST_F(PrintedListsTest, FeeListGroupsInstalmentsUnderTheirFee)
{
    // Fee 3 has no instalment and appears in no expected band. Groups come in label order
    // (Inscription before Scolarité), and their instalments come in ordre order.
    year("INSERT INTO frais (id, libelle, montant) VALUES (1, 'Scolarité', 150000), (2, 'Inscription', 10000), "
         "(3, 'Sans tranche', 5000)");
    year("INSERT INTO tranche (id_frais, ordre, montant, date_limite_payement) VALUES "
         "(1, 1, 100000, '2011-10-15'), (1, 2, 50000, '2012-01-15'), (2, 1, 10000, '2011-09-05')");
    const ReportDocument document = printed("Listedesfrais1");
    EXPECT_EQ(document.textsOfBand("QRGroup1"),
              QStringList({"Inscription -- 10 000,00 F CFA", "Scolarité -- 150 000,00 F CFA"}));
    EXPECT_EQ(document.textsOfBand("QRBand1"),
              QStringList({"Tranche 1: 10 000,00 F CFA", "05/09/2011", "Tranche 1: 100 000,00 F CFA", "15/10/2011",
                           "Tranche 2: 50 000,00 F CFA", "15/01/2012"}));
}

TEST_F(PrintedListsTest, ChargeListIsTitledWithTodaysDate)
{
    year("INSERT INTO catcharge (id, lib) VALUES (1, 'Personnel'), (2, 'Entretien')");
    year("INSERT INTO charge (lib, id_categorie) VALUES ('Salaires', 1), ('Peinture', 2), ('Balais', 2)");
    // A single Yes answers the charge list's own question.
    answers = {MessageAnswer::Yes};
    const ReportDocument document = printed("Charges1");
    EXPECT_EQ(lastMessage(), "Voulez-vous vraiment effectuer cette opération?");
    EXPECT_TRUE(document.texts().contains(MainWindowPrintedLists::ChargeListTitle(QDate::currentDate())));
    // Rows are sorted by charge label, and each label is followed by its category's label.
    EXPECT_EQ(document.textsOfBand("QRBand1"),
              QStringList({"Balais", "Entretien", "Peinture", "Entretien", "Salaires", "Personnel"}));
    // The title depends only on the date, so it is checked on a fixed day: 5 March 2019 prints as
    // 05/03/2019.
    EXPECT_EQ(MainWindowPrintedLists::ChargeListTitle(QDate(2019, 3, 5)), "Liste des charges au 05/03/2019");
}

TEST_F(PrintedListsTest, BankListShowsValidBanksOnly)
{
    // Ancienne is added with state "A" and must not be printed. The two other banks are numbered 1
    // and 2 in name order, Afriland before SGBC.
    addBanque("SGBC", "CM003");
    addBanque("Ancienne", "CM009", "A");
    addBanque("Afriland", "CM002");
    const ReportDocument document = printed("Listedesbanques1");
    EXPECT_EQ(document.textsOfBand("QRBand1"), QStringList({"1", "Afriland", "CM002", "2", "SGBC", "CM003"}));
    EXPECT_TRUE(document.texts().contains("Non"));
    EXPECT_TRUE(document.texts().contains("Liste des banques"));
}

TEST_F(PrintedListsTest, AnsweringNoRunsNoQuery)
{
    // A marker row is left in the shared dataset. Any query run after a No would replace it, and
    // "avant" would be gone.
    dataModule->ClientDataSetDonnees1.open("SELECT 'avant' AS marque");
    int previews = 0;
    SetPreviewHandler([&previews](ReportPrintable&) { ++previews; });
    for (const char* item : {"Listedesclasses1", "Listedesniveaux1", "Listedesfrais1", "Charges1", "Listedesbanques1"}) {
        // Each item gets a queue holding a single No.
        answers = {MessageAnswer::No};
        accueil->RunMenuCommand(item);
    }
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(dataModule->ClientDataSetDonnees1.result().text("marque"), "avant");
}

} // namespace
