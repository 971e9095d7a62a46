/*
 * Drives the student import form end to end against the year database. SetUp adds a two-instalment
 * Inscription fee for level 6E and a matricule format of IMP and four digits, then creates the
 * form. import() stubs the open dialog, sets the matricule layout, the duplicate answer and the
 * class by its label, clears messages and clicks import. Helpers build workbooks cell by cell and
 * read back students, matricules and a count over the four tables written. The cases cover each
 * column's field, generated matricules, refusals before any write, questions on gaps and
 * namesakes, other desks writing meanwhile, cancelling, a lost commit reply and formula cells.
 */
#include "data/LostReplyOutcome.h"
#include "data/SchoolRecord.h"
#include "platform/ui/WorkProgress.h"
#include "platform/workbook/WorkbookWriter.h"
#include "students/bulk/ImportEleveFromExcelU.h"
#include "students/bulk/StudentImport.h"
#include "students/record/ConsultationEleves.h"
#include "students/StudentFixture.h"
#include "support/XlsWorkbookBytes.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

QString fixture(const char* name)
{
    // Fixture workbooks are read from the source tree, under tests/fixtures/workbooks.
    return QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/workbooks/") + QString::fromLatin1(name);
}

// These are the answers of ComboBoxMatriculePresent: Oui reads matricules from column A, and Non
// has them generated, which moves every other column one place to the left.
const QString withMatricule = QStringLiteral("Oui");
const QString withoutMatricule = QStringLiteral("Non");

class ImportEleveFromExcelTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        // Two instalments for level 6E give each imported student of 6A or 6B two tranche_eleve
        // rows, so 3 students give 6.
        addFee("Inscription", "6E", {10000, 5000});
        // The school's format: IMP and a four-digit running number.
        year("INSERT INTO generation_matricule (prefixe, infixe, suffixe, suffixe_min, suffixe_max, suffixe_char, "
             "level, code_entite) VALUES ('IMP', '#', '*', 4, 4, '2', '0', '####')");
        form = TImportEleveFromExcel::Create(nullptr, session);
    }

    void TearDown() override
    {
        WorkProgress::SetObserver({});
        form.reset();
        StudentFixture::TearDown();
    }

    // A workbook of one sheet (or more) holding the rows given, from row 1.
    QString workbook(const QList<QStringList>& rows, int sheets = 1)
    {
        WorkbookWriter writer;
        for (int s = 0; s < sheets; ++s) {
            WorkbookSheet& sheet = writer.addSheet(QStringLiteral("Feuil%1").arg(s + 1));
            // rows[r][c] goes to row r+1, column c+1: the first cell given is A1, with no heading
            // row.
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c)
                    sheet.setValue(r + 1, c + 1, rows[r][c]);
        }
        // The running number names each workbook liste1.xlsx, liste2.xlsx and so on, so no import
        // reuses an earlier file.
        const QString path = folder.filePath(QStringLiteral("liste%1.xlsx").arg(++m_files));
        writer.save(path);
        return path;
    }

    void import(const QString& path, const QString& matricule = withMatricule, const QString& classe = "6A",
                const QString& ignorer = QStringLiteral("Oui"))
    {
        // The open dialog is replaced by one returning path; BitBtn3Click puts that path in the
        // file field, and BitBtn1Click imports.
        form->OpenDialog1 = [path] { return path; };
        form->BitBtn3Click();
        form->ComboBoxMatriculePresent->setCurrentText(matricule);
        form->ComboBoxIgnoreBouble->setCurrentText(ignorer);
        // The classes are listed by label.
        const QString label = classe == "6B" ? "Sixième B" : classe == "5A" ? "Cinquième A" : "Sixième A";
        // Any class other than 6B or 5A falls back to Sixième A.
        form->ComboBoxClasse->setCurrentIndex(form->ComboBoxClasse->findText(label));
        // Cleared just before the import, so messages holds only what this import showed.
        messages.clear();
        form->BitBtn1Click();
    }

    QVariantMap student(const QString& mat)
    {
        const SqlResult row = year("SELECT P.nom, P.pnom, P.nat, P.tel, P.adr, P.typ, E.sexe, E.pere, E.mere, "
                                   "E.tuteur, E.dnais, E.lnais, E.idclasse, E.enregistre_par, E.redoublant, "
                                   "E.en_regle, E.montant_verse, E.exclu FROM personne P JOIN eleve E ON E.mat = P.mat "
                                   "WHERE P.mat = ?",
                                   {mat});
        QVariantMap values;
        // An unknown matricule gives an empty map, whose values read as empty texts and null
        // dates.
        if (row.isEmpty())
            return values;
        for (int i = 0; i < row.rows[0].count(); ++i)
            values.insert(row.rows[0].fieldName(i), row.rows[0].value(i));
        return values;
    }

    QStringList matricules()
    {
        QStringList mats;
        // Sorted by matricule, so a case can compare the whole list in order.
        const SqlResult rows = year("SELECT mat FROM eleve ORDER BY mat");
        for (int i = 0; i < rows.size(); ++i)
            mats << rows.text(i, "mat");
        return mats;
    }

    int writtenRows()
    {
        // Sums the four tables an import writes; comparing it with a count taken before shows
        // whether a refused list wrote anything.
        return count("SELECT COUNT(*) FROM personne") + count("SELECT COUNT(*) FROM eleve")
               + count("SELECT COUNT(*) FROM photos") + count("SELECT COUNT(*) FROM tranche_eleve");
    }

    // The question asked when rows below the end of the list hold something.
    static QString rowsLeftOut(int end, int filled, int above)
    {
        // end is the empty row that ends the list, filled is the first row below it holding data,
        // and above is the number of students before end.
        return QStringLiteral("Classe de 6A : la liste s'arrête à la Ligne %1, dont la colonne A est vide, mais la "
                              "Ligne %2 contient des données, qui ne seront pas importées.\r\nImporter quand même "
                              "les %3 élève(s) des lignes au-dessus ?\r\nRépondez Non pour supprimer les lignes "
                              "vides ou compléter la colonne A, puis importer toute la liste.")
            .arg(end)
            .arg(filled)
            .arg(above);
    }

    std::unique_ptr<TImportEleveFromExcel> form;

private:
    int m_files = 0;
};

TEST_F(ImportEleveFromExcelTest, EveryColumnOfTheWorkbookWithMatriculesReachesItsField)
{
    import(fixture("students-with-matricule.xlsx"));

    // Row 5 lies below the empty row 4: the user, asked, imports the rows above.
    ASSERT_EQ(messageTexts(), (QStringList{rowsLeftOut(4, 5, 3), "Total: 3\r\nImportés: 3\r\nIgnoré: 0"}));
    EXPECT_EQ(messages[1].kind, MessageKind::Information);
    EXPECT_EQ(matricules(), (QStringList{"12A001", "12A002", "12A003"}));

    const QVariantMap abena = student("12A001");
    EXPECT_EQ(abena["nom"].toString(), "ABENA");
    EXPECT_EQ(abena["pnom"].toString(), "Marie Claire");
    EXPECT_EQ(abena["sexe"].toString(), "F");
    EXPECT_EQ(abena["dnais"].toDate(), QDate(2008, 3, 5));
    EXPECT_EQ(abena["lnais"].toString(), "Yaoundé");
    EXPECT_EQ(abena["redoublant"].toString(), "0");
    EXPECT_EQ(abena["tel"].toString(), "677123456");
    EXPECT_EQ(abena["adr"].toString(), "Bastos");
    EXPECT_EQ(abena["pere"].toString(), "ABENA Paul");
    EXPECT_EQ(abena["mere"].toString(), "NGO Rose");
    EXPECT_EQ(abena["tuteur"].toString(), "");
    EXPECT_EQ(abena["nat"].toString(), "Camerounaise");
    // Fields the sheet does not fill get fixed values: typ élève, enregistre_par secretaire,
    // en_regle and exclu 0, nothing paid.
    EXPECT_EQ(abena["typ"].toString(), "élève");
    EXPECT_EQ(abena["idclasse"].toString(), "6A");
    EXPECT_EQ(abena["enregistre_par"].toString(), "secretaire");
    EXPECT_EQ(abena["en_regle"].toString(), "0");
    EXPECT_EQ(abena["montant_verse"].toDouble(), 0.0);
    EXPECT_EQ(abena["exclu"].toString(), "0");

    const QVariantMap nkoulou = student("12A002");
    EXPECT_EQ(nkoulou["sexe"].toString(), "M"); // typed "m"
    EXPECT_EQ(nkoulou["dnais"].toDate(), QDate(2007, 11, 30));
    EXPECT_EQ(nkoulou["redoublant"].toString(), "1");
    EXPECT_EQ(nkoulou["tel"].toString(), "699 00 11 22");
    EXPECT_EQ(nkoulou["tuteur"].toString(), "ETOUNDI Luc");
    EXPECT_EQ(nkoulou["nat"].toString(), "CAMEROUNAISE");

    const QVariantMap oneil = student("12A003");
    EXPECT_EQ(oneil["nom"].toString(), "O'NEIL");
    // An empty sex cell stays empty rather than taking a default.
    EXPECT_EQ(oneil["sexe"].toString(), "");
    EXPECT_EQ(oneil["dnais"].toDate(), QDate(2008, 2, 29));
    EXPECT_EQ(oneil["nat"].toString(), "Nigériane");

    // A photo row without picture, the level's instalments, the head count; no journal.
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE photo IS NULL"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE etat = 'V'"), 6);
    EXPECT_EQ(effectif("6A"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

TEST_F(ImportEleveFromExcelTest, TheOlderWorkbookWithoutMatriculesGetsConsecutiveMatriculesAcrossImports)
{
    import(fixture("students-without-matricule.xls"), withoutMatricule);
    ASSERT_EQ(messageTexts(), (QStringList{rowsLeftOut(4, 5, 3), "Total: 3\r\nImportés: 3\r\nIgnoré: 0"}));
    // Matricules are generated in list order from the format set up in SetUp.
    EXPECT_EQ(matricules(), (QStringList{"IMP0001", "IMP0002", "IMP0003"}));
    const QVariantMap first = student("IMP0001");
    EXPECT_EQ(first["nom"].toString(), "ABENA");
    EXPECT_EQ(first["dnais"].toDate(), QDate(2008, 3, 5));
    EXPECT_EQ(first["tel"].toString(), "677123456");
    EXPECT_EQ(first["nat"].toString(), "Camerounaise");
    EXPECT_EQ(student("IMP0002")["sexe"].toString(), "M");
    EXPECT_EQ(student("IMP0002")["nat"].toString(), "Camerounaise"); // empty cell
    EXPECT_EQ(student("IMP0003")["nom"].toString(), "O'NEIL");

    import(workbook({{"BELLO", "Ali"}, {"TCHANA", "Eve"}}), withoutMatricule, "6B");
    // The second import, into another class, continues at IMP0004 rather than starting again.
    EXPECT_EQ(matricules(), (QStringList{"IMP0001", "IMP0002", "IMP0003", "IMP0004", "IMP0005"}));
    EXPECT_EQ(student("IMP0005")["idclasse"].toString(), "6B");
    EXPECT_EQ(effectif("6A"), 3);
    EXPECT_EQ(effectif("6B"), 2);
}

TEST_F(ImportEleveFromExcelTest, ALongListTakesConsecutiveMatriculesBesideOneAlreadyHeld)
{
    // 6B counts its own students; C0003 belongs to a student of 6A.
    year("INSERT INTO generation_matricule (prefixe, infixe, suffixe, suffixe_min, suffixe_max, suffixe_char, "
         "level, code_entite) VALUES ('C', '#', '*', 4, 4, '2', '3', '6B')");
    // C0003 is held by a student of 6A, so 6B's sequence must step over it.
    addStudent({"C0003", "ANCIEN", "Paul", "6A"});
    const int rows = 600; // more than one batch of rows written together
    QList<QStringList> list;
    QStringList expected;
    for (int r = 1; r <= rows; ++r) {
        list.append({QStringLiteral("NOM%1").arg(r), QStringLiteral("Jean"), "m", "05/03/2008"});
        // Rows 1 and 2 expect C0001 and C0002, row 3 expects C0004, past the held C0003, and row
        // 600 expects C0601; the number is padded to four digits.
        expected.append(QStringLiteral("C%1 NOM%2").arg(r < 3 ? r : r + 1, 4, 10, QLatin1Char('0')).arg(r));
    }
    import(workbook(list), withoutMatricule, "6B");
    ASSERT_EQ(messageTexts(), QStringList{QStringLiteral("Total: %1\r\nImportés: %1\r\nIgnoré: 0").arg(rows)});
    QStringList written;
    const SqlResult students = year("SELECT P.mat, P.nom FROM personne P JOIN eleve E ON E.mat = P.mat "
                                    "WHERE E.idclasse = '6B' ORDER BY P.mat");
    for (int i = 0; i < students.size(); ++i)
        written.append(students.text(i, "mat") + ' ' + students.text(i, "nom"));
    EXPECT_EQ(written, expected);
    // Each of the 600 students also gets one photo row and two instalments, across the batches.
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos P JOIN eleve E ON E.mat = P.matricule WHERE E.idclasse = '6B'"), rows);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve T JOIN eleve E ON E.mat = T.mat_eleve "
                    "WHERE E.idclasse = '6B'"),
              2 * rows);
    EXPECT_EQ(effectif("6B"), rows);
}

TEST_F(ImportEleveFromExcelTest, AnEmptyBirthDateIsStoredAsTheDateItWasCheckedAsAndItsRowsAreNamed)
{
    import(workbook({{"12A009", "ABENA", "Luc", "M", "05/03/2008"}, {"12A010", "ONANA", "Paul", "", ""}}));
    // The summary names each row that took the default date, with its line and its name.
    EXPECT_EQ(messageTexts(), QStringList{"Total: 2\r\nImportés: 2\r\nIgnoré: 0\r\nDate de naissance vide, "
                                          "enregistrée au 28/02/1990 : ligne 2 (ONANA Paul)."});
    QList<QStringList> undated;
    for (int row = 1; row <= 32; ++row)
        undated.append({QStringLiteral("NOM%1").arg(row), "Rose", "f", ""});
    import(workbook(undated), withoutMatricule);
    ASSERT_EQ(messageTexts().size(), 1);
    // With 32 such rows the list names 30 and counts the rest as et 2 autres.
    EXPECT_TRUE(messageTexts()[0].endsWith("ligne 29 (NOM29 Rose), ligne 30 (NOM30 Rose), et 2 autres."))
        << messageTexts()[0].toStdString();
    EXPECT_TRUE(messageTexts()[0].contains(" : ligne 1 (NOM1 Rose), ligne 2 (NOM2 Rose),"));
    EXPECT_EQ(student("12A010")["dnais"].toDate(), QDate(1990, 2, 28));
    EXPECT_EQ(student("IMP0001")["dnais"].toDate(), QDate(1990, 2, 28));
    // The letter f is stored as F.
    EXPECT_EQ(student("IMP0001")["sexe"].toString(), "F");
}

TEST_F(ImportEleveFromExcelTest, EmptyOptionalCellsAreStoredAsEmptyTextsNotNull)
{
    import(workbook({{"12A010", "ONANA"}, {"12A011", "MBIA", "  ", " ", "", "  "}}));
    // Blank cells, even cells holding only spaces, give no birth date, so both rows are named.
    ASSERT_EQ(messageTexts(), QStringList{"Total: 2\r\nImportés: 2\r\nIgnoré: 0\r\nDate de naissance vide, "
                                          "enregistrée au 28/02/1990 : ligne 1 (ONANA), ligne 2 (MBIA)."});
    EXPECT_EQ(textsNotEmpty("12A010"), QStringList());
    EXPECT_EQ(textsNotEmpty("12A011"), QStringList());
    import(workbook({{"BELLO"}}), withoutMatricule);
    EXPECT_EQ(textsNotEmpty("IMP0001"), QStringList());
    // The texts are empty, not NULL: all three students stored have pnom, tel and adr equal to ''.
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE pnom = '' AND tel = '' AND adr = ''"), 3);
}

// One refused list: its layout answer, its rows, and the kind and text of the single message
// expected.
struct RefusedList {
    const char* name;
    QString layout;
    QList<QStringList> rows;
    MessageKind kind;
    QString message;
};

TEST_F(ImportEleveFromExcelTest, TheFirstRefusedCellStopsTheImportBeforeAnythingIsWritten)
{
    // A date that is not ten characters long (1/2/2005) is refused by its shape as a warning. A
    // date of ten characters that is no real day fails its conversion and comes as an error, with
    // this prefix and the conversion's own words. Without matricules, the impossible day is a
    // warning naming the surname.
    const QString error = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");
    const QStringList good{"12A001", "ABENA", "Marie", "F", "05/03/2008", "Yaoundé", "N"};
    // Without matricules the columns shift left: the date is in D, the sex in C and the repeating
    // flag in F. Spaces around a date (" 01/02/2005 ") pass, so the next check is reached.
    const QList<RefusedList> cases = {
        {"name missing", withMatricule, {good, {"12A002", "", "Jean"}}, MessageKind::Warning,
         "Classe de 6A, Ligne 2, colonne B, nom de l'élève de matricule 12A002 manquant"},
        {"date not ten characters", withMatricule, {{"12A002", "NKOULOU", "Jean", "M", "1/2/2005"}},
         MessageKind::Warning, "Classe de 6A, Ligne 1,colonne E, date de naissance de l'élève de matricule 12A002 incorrecte."},
        {"impossible day converts first", withMatricule, {{"12A002", "NKOULOU", "Jean", "M", "31/02/2005"}},
         MessageKind::Error,
         error + "Classe de 6A, Ligne 1,colonne E, date de naissance de l'élève de matricule 12A002 incorrecte.\r\n"
                 "'31/02/2005' n'est pas une date correcte"},
        {"sex word", withMatricule, {{"12A002", "NKOULOU", "Jean", "Masculin", "01/02/2005"}}, MessageKind::Warning,
         "Classe de 6A, Ligne 1, colonne D, sexe de l'élève de matricule 12A002 incorrect\r\n"
         "M pour masculin et F pour féminin"},
        {"sex letter", withMatricule, {{"12A002", "NKOULOU", "Jean", "H", "01/02/2005"}}, MessageKind::Warning,
         "Classe de 6A, Ligne 1, colonne D, sexe de l'élève de matricule 12A002 incorrect\r\n"
         "M pour masculin et F pour féminin"},
        {"repeating digit", withMatricule, {{"12A002", "NKOULOU", "Jean", "M", "01/02/2005", "", "1"}},
         MessageKind::Warning,
         "Classe de 6A, Ligne 1, colonne G, valeur incorrecte (Elève en redoublant ou pas)\r\n"
         "O pour OUI et (N ou rien) pour NON"},
        {"repeating word", withMatricule, {{"12A002", "NKOULOU", "Jean", "m", " 01/02/2005 ", "", "Oui"}},
         MessageKind::Warning,
         "Classe de 6A, Ligne 1, colonne G, valeur incorrecte (Elève en redoublant ou pas)\r\n"
         "O pour OUI et (N ou rien) pour NON"},
        {"impossible day without matricule", withoutMatricule, {{"NKOULOU", "Jean", "M", "31/02/2005"}},
         MessageKind::Warning, "Classe de 6A, Ligne 1, colonne D, date de naissance de l'élève NKOULOU incorrecte."},
        {"sex without matricule", withoutMatricule, {{"NKOULOU", "Jean", "", ""}, {"ABENA", "Marie", "H"}},
         MessageKind::Warning,
         "Classe de 6A, Ligne 2,colonne C, sexe de l'élève ABENA incorrect\r\nM pour masculin et F pour féminin"},
        {"repeating without matricule", withoutMatricule, {{"NKOULOU", "Jean", "F", "", "", "1"}},
         MessageKind::Warning,
         "Classe de 6A, Ligne 1, colonne F, valeur incorrecte (Elève redoublant ou pas)\r\n"
         "O pour OUI et (N ou rien) pour NON"},
        // The server compares keys without regard to case: it would refuse the
        // second row with its own words.
        {"matricule twice", withMatricule, {good, {"12A002", "NKOULOU"}, {"12a001 ", "BIS", "Luc"}},
         MessageKind::Warning,
         "Classe de 6A, Ligne 3, colonne A, matricule 12a001 déjà donné à la Ligne 1 : deux élèves ne peuvent "
         "pas avoir le même matricule."},
    };
    // The cases share one fixture; writtenRows() staying 0 after each shows that no case wrote
    // anything before its refusal.
    for (const RefusedList& c : cases) {
        SCOPED_TRACE(c.name);
        import(workbook(c.rows), c.layout);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, c.kind);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(writtenRows(), 0);
    }
}

TEST_F(ImportEleveFromExcelTest, TheAgeLimitsApplyToTheDefaultBirthDate)
{
    // With ages limited to 5 to 30, the default date given to the empty cell falls outside the
    // limits, so the row is refused as too old and nothing is written.
    year("INSERT INTO configuration (age_min, age_max) VALUES (5, 30)");
    import(workbook({{"12A001", "ABENA", "Marie", "F", ""}}));
    ASSERT_EQ(messageTexts(),
              QStringList{"Classe de 6A, Ligne 1,colonne E, date de naissance de l'élève de matricule 12A001 "
                          "incorrecte.\r\nElève trop vieux\r\n"
                          "La cellule est vide : elle prend la date par défaut 28/02/1990, hors des limites "
                          "d'âge de l'établissement (Age Min, Age Max des Paramètres globaux de "
                          "l'établissement). Saisissez la date de naissance."});
    EXPECT_EQ(writtenRows(), 0);
}

// Rows below an empty one were left out while the summary said all was
// imported: the user is asked first, and "Non", the default, writes nothing.
TEST_F(ImportEleveFromExcelTest, RowsBelowTheEndOfTheListAreToldBeforeTheRowsAboveAreImported)
{
    const QStringList good{"12A001", "ABENA", "Marie", "F", "05/03/2008"};
    const QString gap = workbook({good, {}, {"12A003", "NKOULOU", "Jean"}});
    // No answers the question, which is also its default, so the import is abandoned with nothing
    // written.
    answers = {MessageAnswer::No};
    import(gap);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(messages[0].defaultAnswer, MessageAnswer::No);
    EXPECT_EQ(messages[0].text, rowsLeftOut(2, 3, 1));
    EXPECT_EQ(messages[1].text, "Importation abandonnée : aucun élève n'a été enregistré.");
    EXPECT_EQ(writtenRows(), 0);

    // A student without matricule ends the list on his own row.
    import(workbook({good, {"", "NKOULOU", "Jean"}}));
    // rowsLeftOut(2, 2, 1): the list ends at row 2 itself, which still holds data in column B.
    EXPECT_EQ(messageTexts(), (QStringList{rowsLeftOut(2, 2, 1), "Total: 1\r\nImportés: 1\r\nIgnoré: 0"}));
    EXPECT_EQ(matricules(), QStringList{"12A001"});

    // Blank cells below, or columns past the nationality, are no students.
    import(workbook({{"TCHANA", "Eve", "F", "05/03/2008"}, {" "}, {"", "", "", "", "", "", "", "", "", "", "", "", "note"}}), withoutMatricule);
    // Without matricules the nationality is column L. A row of one space and a note in column M
    // raise no question, so only the summary is shown.
    EXPECT_EQ(messageTexts(), QStringList{"Total: 1\r\nImportés: 1\r\nIgnoré: 0"});
    import(workbook({{"BELLO", "Ali", "M", "05/03/2008"}, {}, {"", "", "", "", "", "", "", "", "", "", "", "Camerounaise"}}),
           withoutMatricule);
    // A nationality in column L of row 3, below the empty row 2, counts as data and raises the
    // question.
    EXPECT_EQ(messageTexts(), (QStringList{rowsLeftOut(2, 3, 1), "Total: 1\r\nImportés: 1\r\nIgnoré: 0"}));
}

// The refusal said the sheet must bear the class's name, which nothing
// checks: it says what is checked, and names the sheets found.
TEST_F(ImportEleveFromExcelTest, AWorkbookOfTwoSheetsIsRefusedInEitherLayoutAndOneSheetOfAnyNameIsRead)
{
    import(fixture("two-sheets.xlsx"));
    const QString path = fixture("two-sheets.xlsx");
    const QString refusal = "Le classeur two-sheets.xlsx doit avoir une seule feuille ; il en a 2 : « Feuil1 », « Feuil2 ».";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].text, refusal);
    import(path, withoutMatricule);
    // With matricules the refusal is a warning; without them the same text comes as an error.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, refusal);
    EXPECT_EQ(writtenRows(), 0);

    // Ten sheets each holding A1 and IV65536 took gigabytes before they were
    // counted: they are counted first, and the workbook refused as any other,
    // the first five named.
    QList<XlsBytes::Sheet> sparse;
    QStringList names;
    // Ten sheets, each declared 65536 rows by 256 columns, with a number at A1 and one at the last
    // cell, written in the older format.
    for (int i = 1; i <= 10; ++i) {
        sparse.append({QStringLiteral("F%1").arg(i),
                       XlsBytes::Dimension(65536, 256) + XlsBytes::Number(0, 0, i) + XlsBytes::Number(65535, 255, i)});
        names.append(QStringLiteral("F%1").arg(i));
    }
    const QString xls = folder.filePath("creuse.xls");
    QFile file(xls);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(XlsBytes::CompoundFile(XlsBytes::WorkbookStream({}, sparse)));
    file.close();
    import(xls, withoutMatricule);
    // The first five sheet names are quoted and the other five counted.
    EXPECT_EQ(messageTexts(), QStringList{"Le classeur creuse.xls doit avoir une seule feuille ; il en a 10 : « "
                                          + names.mid(0, 5).join(" », « ") + " » et 5 autres."});

    import(workbook({{"NKOULOU", "Jean"}}), withoutMatricule);  // its sheet is named Feuil1, not 6A
    // A single sheet is read whatever its name, into the class chosen.
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE idclasse = '6A'"), 1);
}

TEST_F(ImportEleveFromExcelTest, NoFileChosenOrAFileThatIsNoWorkbookIsTold)
{
    import(workbook({{"12A001", "ABENA"}}));
    form->OpenDialog1 = [] { return QString(); }; // "Parcourir" cancelled
    form->BitBtn3Click();
    // A cancelled Parcourir leaves the field empty, and importing then asks for a file.
    EXPECT_TRUE(form->EditNomDuFichierAImporter->text().isEmpty());
    messages.clear();
    form->BitBtn1Click();
    EXPECT_EQ(messageTexts(), QStringList{"Aucun fichier sélectionné."});

    const QString text = folder.filePath("liste.xlsx");
    QFile file(text);
    file.open(QIODevice::WriteOnly);
    file.write("pas un classeur");
    file.close();
    import(text);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.startsWith("Une erreur est survenue. Opération annulée.\r\n"));
    // Only 12A001 from the first import is stored; the text file added nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne"), 1);

    // A path typed (or pasted) in the field is the file imported.
    const QString typed = workbook({{"12A002", "BIYA"}});
    form->EditNomDuFichierAImporter->clear();
    // The spaces typed around the path are dropped, so the file is found and imported.
    QTest::keyClicks(form->EditNomDuFichierAImporter, "  " + typed + " ");
    messages.clear();
    form->BitBtn1Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '12A002'"), 1) << messageTexts().join('\n').toStdString();
}

// A matricule the year holds, or that a spreadsheet turned into a number,
// reached the server, which refused the list with "Duplicate entry
// '1.79769313486232e+308' for key 'PRIMARY'" and no line.
TEST_F(ImportEleveFromExcelTest, MatriculesTheServerWouldRefuseAreNamedWithTheirLinesBeforeAnythingIsWritten)
{
    // 12A900 is a person of this year in another class, 12A950 is only a photo row, and 6A's head
    // count is set to 7 so that an untouched count can be seen.
    addStudent({"12A900", "ANCIEN", "Paul", "5A"});
    year("INSERT INTO photos (matricule) VALUES ('12A950')");
    year("UPDATE classe SET effectif = 7 WHERE code = '6A'");
    const int before = writtenRows();

    import(workbook({{"12A001", "ABENA", "Marie"}, {"12A002", "NKOULOU", "Jean"}, {"12A900", "BIS", "Luc"}}));
    EXPECT_EQ(messageTexts(), QStringList{"Classe de 6A, Ligne 3, colonne A, matricule 12A900 : il appartient déjà "
                                          "à une personne enregistrée dans cette année scolaire."});
    import(workbook({{"12A001", "ABENA", "Marie"}, {"12A950", "NKOULOU", "Jean"}}));
    EXPECT_EQ(messageTexts(), QStringList{"Classe de 6A, Ligne 2, colonne A, matricule 12A950 : une photo est déjà "
                                          "enregistrée sous ce matricule, sans élève ; l'élève ne peut pas être "
                                          "importé sous ce matricule."});

    // Two long matricules a spreadsheet made numbers: both became one.
    WorkbookWriter writer;
    WorkbookSheet& sheet = writer.addSheet("6A");
    const QVariantList rows[] = {{"12A001", "ABENA"}, {12345678901234567890.0, "NKOULOU"}, {12345678901234567891.0, "BIS"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            sheet.setValue(r + 1, c + 1, rows[r][c]);
    const QString numbers = folder.filePath("nombres.xlsx");
    writer.save(numbers);
    import(numbers);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].text, "Classe de 6A, Lignes 2, 3, colonne A : le tableur a changé les matricules en "
                                "nombres (1.23456789012346e+19) et en a perdu les chiffres.\r\nMettez la colonne A "
                                "au format Texte, saisissez à nouveau les matricules, puis importez la liste.");
    // Nothing is written, and the head count is still the 7 set above.
    EXPECT_EQ(writtenRows(), before);
    EXPECT_EQ(effectif("6A"), 7);
}

TEST_F(ImportEleveFromExcelTest, AClassDeletedAtAnotherDeskOnceChosenKeepsNothing)
{
    form->OpenDialog1 = [path = workbook({{"12A001", "ABENA", "Marie"}})] { return path; };
    form->BitBtn3Click();
    form->ComboBoxMatriculePresent->setCurrentText(withMatricule);
    form->ComboBoxClasse->setCurrentIndex(form->ComboBoxClasse->findText("Sixième B"));
    const int before = writtenRows();
    // The fixture's own connection plays the workstation deleting the class.
    year("DELETE FROM classe WHERE code = '6B'");
    messages.clear();
    form->BitBtn1Click();
    ASSERT_EQ(messages.size(), 1);
    // The message ends with the text the class record gives for a class that no longer exists, and
    // nothing is written.
    EXPECT_TRUE(messages[0].text.endsWith(SchoolRecord::Class("6B").goneMessage)) << messages[0].text.toStdString();
    EXPECT_EQ(writtenRows(), before);
}

TEST_F(ImportEleveFromExcelTest, TheDuplicateQuestionAnsweredBothWays)
{
    // NKOU LOU Jean is on file, and nkoulou Jean matches him with case and spaces aside.
    addStudent({"12A900", "NKOU LOU", "Jean", "5A"});
    const QList<QStringList> rows{{"ABENA", "Marie", "f", "05/03/2008"},
                                  {"nkoulou", "Jean", "m", "05/03/2008"},
                                  {"AB ENA", "Marie", "f", "05/03/2008"},
                                  {"BELLO", "Ali", "m", "05/03/2008"}};

    // Ignoring duplicates asks nothing.
    import(workbook(rows), withoutMatricule, "6A", "Oui");
    EXPECT_EQ(messageTexts(), QStringList{"Total: 4\r\nImportés: 4\r\nIgnoré: 0"});
    // The imported students, their instalments and their photos are cleared, so the next import
    // starts again from IMP0001.
    year("DELETE FROM tranche_eleve");
    year("DELETE FROM photos");
    year("DELETE FROM eleve WHERE mat LIKE 'IMP%'");
    year("DELETE FROM personne WHERE mat LIKE 'IMP%'");

    // The namesake on file and the one written earlier in the same list are
    // asked about; a skipped row draws no matricule.
    answers = {MessageAnswer::No, MessageAnswer::Yes};
    import(workbook(rows), withoutMatricule, "6A", "Non");
    // No skips nkoulou Jean; Yes adds AB ENA Marie, who is asked about as the ABENA Marie written
    // from row 1.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0].text, "L'élève ayant pour nom et prénom nkoulou Jean existe déjà, voulez-vous quand-même ajouter?");
    EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages[1].text, "L'élève ayant pour nom et prénom AB ENA Marie existe déjà, voulez-vous quand-même ajouter?");
    EXPECT_EQ(messages[2].text, "Total: 4\r\nImportés: 3\r\nIgnoré: 1");
    // ABENA takes IMP0001, and 12A900 stays the only other student; 6A counts the three imported.
    EXPECT_EQ(matricules(), (QStringList{"12A900", "IMP0001", "IMP0002", "IMP0003"}));
    EXPECT_EQ(student("IMP0002")["nom"].toString(), "AB ENA");
    EXPECT_EQ(student("IMP0003")["nom"].toString(), "BELLO");
    EXPECT_EQ(effectif("6A"), 3);
}

// A list's names as other systems give them: a word mixing Latin and
// Cyrillic letters refuses the list, naming the letter, before anything is
// written; a name with its accent typed as a separate mark is asked about as
// the student it reads as, and stored composed; a name wholly Cyrillic is
// taken as it stands.
TEST_F(ImportEleveFromExcelTest, ANameThatReadsAsAStoredOneIsAskedAboutAndStoredComposed)
{
    addStudent({"12A900", "ZZÉMILE", "Paul", "5A"});
    const int before = writtenRows();
    import(workbook({{"ZZ\u0410MILE", "Paul", "m", "05/03/2008"}}), withoutMatricule, "6A", "Non");
    // ZZ followed by a Cyrillic capital makes a mixed word, which refuses the list naming U+0410.
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().text.contains("U+0410")) << messages.last().text.toStdString();
    EXPECT_EQ(writtenRows(), before);

    // Yes to the one question: the name with a separate accent mark reads as the ZZÉMILE on file,
    // is added, and is stored composed.
    answers = {MessageAnswer::Yes};
    import(workbook({{"ZZE\u0301MILE", "Paul", "m", "05/03/2008"}, {"\u0416\u0423\u041A", "Anna", "f", "05/03/2008"}}),
           withoutMatricule, "6A", "Non");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].text.startsWith("L'élève ayant pour nom et prénom ZZE")) << messages[0].text.toStdString();
    EXPECT_EQ(messages[1].text, "Total: 2\r\nImportés: 2\r\nIgnoré: 0");
    EXPECT_EQ(student("IMP0001")["nom"].toString(), "ZZÉMILE");
    // The wholly Cyrillic name raises no question and is stored unchanged.
    EXPECT_EQ(student("IMP0002")["nom"].toString(), "\u0416\u0423\u041A");
}

// The characters typed in place of plain ones, in a list: each name holding
// one is asked about as the plain one written earlier in the same list, and
// the plain one as the other on file, in either order; a matricule holding
// one is refused naming it; a surname without a letter (a formula cell's
// "0") or holding half a character refuses the list. Nothing is written
// by a refused list.
TEST_F(ImportEleveFromExcelTest, CharactersTypedInPlaceOfPlainOnesAreAskedAboutOrRefusedInAList)
{
    // Each pair holds a plain name and the same name with one character typed in place of a plain
    // one.
    const struct {
        QString plain;
        QString typed;
    } twins[] = {
        {"N'DIAYE", QString::fromUtf8("N\u2019DIAYE")},          {"MBIA-ESSOMBA", QString::fromUtf8("MBIA\u2010ESSOMBA")},
        {"MBIA-ESSOMBA", QString::fromUtf8("MBIA\u2011ESSOMBA")}, {"MBIA-ESSOMBA", QString::fromUtf8("MBIA\u2212ESSOMBA")},
        {"ABENA", QString::fromUtf8("\uFF21BENA")},              {"ABENA", QString::fromUcs4(U"\U0001D5A0BENA")},
        {"SALLE I", QString::fromUtf8("SALLE \u2160")},           {"FIFI", QString::fromUtf8("\uFB01FI")},
    };
    for (const auto& twin : twins) {
        for (const bool plainFirst : {true, false}) {
            const QString first = plainFirst ? twin.plain : twin.typed;
            const QString second = plainFirst ? twin.typed : twin.plain;
            SCOPED_TRACE(first.toStdString() + " then " + second.toStdString());
            // No to the question about the second row gives one imported and one ignored,
            // whichever of the pair comes first.
            answers = {MessageAnswer::No};
            import(workbook({{first, "Rose", "f", "05/03/2008"}, {second, "Rose", "f", "05/03/2008"}}),
                   withoutMatricule, "6A", "Non");
            ASSERT_EQ(messages.size(), 2) << messageTexts().join("|").toStdString();
            EXPECT_EQ(messages[0].text, QStringLiteral("L'élève ayant pour nom et prénom %1 Rose existe déjà, "
                                                       "voulez-vous quand-même ajouter?")
                                            .arg(second));
            EXPECT_EQ(messages[1].text, "Total: 2\r\nImportés: 1\r\nIgnoré: 1");
            // The imported students are cleared, so each pair starts with nothing but the
            // fixture's data.
            year("DELETE FROM tranche_eleve");
            year("DELETE FROM photos");
            year("DELETE FROM eleve WHERE mat LIKE 'IMP%'");
            year("DELETE FROM personne WHERE mat LIKE 'IMP%'");
        }
    }

    // These lists are refused outright; the text expected in the last message names the character
    // or the reason.
    const struct {
        const char* what;
        QList<QStringList> rows;
        QString layout;
        const char* told;
    } refused[] = {
        {"fullwidth letter in a matricule",
         {{"12A001", "ABENA", "Marie", "F", "05/03/2008"}, {QString::fromUtf8("12\uFF21002"), "BELLO", "Ali", "M", "05/03/2008"}},
         withMatricule, "U+FF21"},
        {"hyphen in a matricule", {{QString::fromUtf8("12A\u2010002"), "BELLO", "Ali", "M", "05/03/2008"}}, withMatricule,
         "U+2010"},
        {"surname without a letter", {{"0", "Ali", "m", "05/03/2008"}}, withoutMatricule, "ne contient aucune lettre"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        import(workbook(c.rows), c.layout, "6A", "Oui");
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.last().text.contains(QString::fromUtf8(c.told))) << messages.last().text.toStdString();
        EXPECT_EQ(writtenRows(), 0);
    }

    // Half a character (an unpaired surrogate), as a workbook of the older
    // format may hold it in a name: refused naming it, never stored as "?".
    const QStringList cells{QStringLiteral("BELLO") + QChar(0xD83D), "Ali", "m", "05/03/2008"};
    // A name ending in a lone high surrogate, written as the older format's shared texts with one
    // cell per column.
    QByteArray texts;
    QByteArray row;
    for (int column = 0; column < cells.size(); ++column) {
        texts += XlsBytes::Text(cells[column], 2, true);
        row += XlsBytes::SharedTextCell(0, column, quint32(column));
    }
    const QByteArray shared = XlsBytes::Record(0x00FC, XlsBytes::U32(4) + XlsBytes::U32(4) + texts);
    const QString xls = folder.filePath("moitie.xls");
    QFile file(xls);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(XlsBytes::CompoundFile(XlsBytes::WorkbookStream(shared, {{"Feuil1", XlsBytes::Dimension(1, 4) + row}})));
    file.close();
    import(xls, withoutMatricule, "6A", "Oui");
    ASSERT_FALSE(messages.isEmpty());
    // The refusal shows the half character as [U+D83D], and nothing is stored.
    EXPECT_TRUE(messages.last().text.contains("[U+D83D]")) << messages.last().text.toStdString();
    EXPECT_EQ(writtenRows(), 0);
}

// Another desk enrols "IMPORTE Zola" in 6B while his namesake is imported
// into 6A: the import waits for the other's end under the name's lock, then,
// unable to ask in the middle of its list, refuses naming the student stored
// meanwhile and imports nobody. Imported again, the user is asked about him.
TEST_F(ImportEleveFromExcelTest, ANamesakeEnrolledAtAnotherDeskDuringTheImportRefusesItNamingHim)
{
    const QList<QStringList> rows{{"IMPORTE", "Zola", "m", "05/03/2008"}, {"BELLO", "Ali", "m", "05/03/2008"}};
    {
        // The other desk enrols its namesake in 6B while this scope lasts, and the import runs
        // meanwhile.
        const auto otherDesk = namesakeEnrolledAtAnotherDesk("AUTRE-01", "IMPORTE", "Zola", "6B");
        import(workbook(rows), withoutMatricule, "6A", "Non");
    }
    ASSERT_EQ(messages.size(), 1) << messageTexts().join(" / ").toStdString();
    // One message and no question: it names the desk's student, who is the only IMPORTE on file,
    // and 6A gets nobody, not even BELLO.
    EXPECT_TRUE(messages[0].text.contains("AUTRE-01 - IMPORTE Zola classe de 6B")) << messages[0].text.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'IMPORTE'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE idclasse = '6A'"), 0);

    // Run again with that student on file, the question comes; No skips him, and BELLO alone is
    // imported.
    answers = {MessageAnswer::No};
    import(workbook(rows), withoutMatricule, "6A", "Non");
    ASSERT_EQ(messages.size(), 2) << messageTexts().join(" / ").toStdString();
    EXPECT_EQ(messages[0].text,
              "L'élève ayant pour nom et prénom IMPORTE Zola existe déjà, voulez-vous quand-même ajouter?");
    EXPECT_EQ(messages[1].text, "Total: 2\r\nImportés: 1\r\nIgnoré: 1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'IMPORTE'"), 1);
}

// A matricule another desk stores while the list is imported (its save still
// open when the list was checked, committed while the list waits on it) is
// named in French with its line, never as the server's "Duplicate entry";
// nothing of the list is kept. Generated or typed, both are told.
TEST_F(ImportEleveFromExcelTest, AMatriculeStoredMeanwhileAtAnotherDeskIsNamedWithItsLine)
{
    const struct {
        QString layout;
        QList<QStringList> rows;
        QString taken;
        QString told;
    } cases[] = {
        {withMatricule,
         {{"12A001", "ABENA", "Marie", "F", "05/03/2008"}, {"12A002", "BELLO", "Ali", "M", "05/03/2008"}},
         "12A002",
         "Classe de 6A, Ligne 2, colonne A, matricule 12A002 : un autre poste vient d'enregistrer une personne "
         "sous ce matricule : aucun élève n'a été enregistré."},
        {withoutMatricule,
         {{"ABENA", "Marie", "f", "05/03/2008"}, {"BELLO", "Ali", "m", "05/03/2008"}},
         "IMP0001",
         "Classe de 6A, Ligne 1 (ABENA Marie) : le matricule IMP0001 donné à cet élève vient d'être pris par un "
         "autre poste : aucun élève n'a été enregistré. Importez à nouveau la liste : d'autres matricules seront "
         "donnés."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken.toStdString());
        const int before = writtenRows();
        {
            // The other desk writes the person, photo and student rows for the taken matricule,
            // keeps them uncommitted for 1.5 s, then commits while the import waits.
            const RowHolder otherDesk({{"INSERT INTO personne (mat, nom, pnom) VALUES (?, 'AUTRE', 'Poste')", {c.taken}},
                                       {"INSERT INTO photos (matricule) VALUES (?)", {c.taken}},
                                       {"INSERT INTO eleve (mat, idclasse) VALUES (?, '6B')", {c.taken}}},
                                      std::chrono::milliseconds(1500), RowHolder::Ending::Commit);
            import(workbook(c.rows), c.layout);
        }
        ASSERT_EQ(messages.size(), 1) << messageTexts().join(" / ").toStdString();
        EXPECT_EQ(messages[0].text, "Une erreur est survenue. Opération annulée.\r\n" + c.told);
        EXPECT_FALSE(messages[0].text.contains("Duplicate"));
        // before + 3 counts the other desk's three rows; the list itself added none.
        EXPECT_EQ(writtenRows(), before + 3);
        EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE idclasse = '6A'"), 0);
    }
}

TEST_F(ImportEleveFromExcelTest, EveryRowSkippedLeavesTheHeadCountAsItWas)
{
    addStudent({"12A900", "ABENA", "Marie", "6A"});
    // No to the question about ABENA Marie skips the only row.
    answers = {MessageAnswer::No};
    import(workbook({{"12A001", "ABENA", "Marie"}}), withMatricule, "6A", "Non");
    EXPECT_EQ(messageTexts().last(), "Total: 1\r\nImportés: 0\r\nIgnoré: 1");
    // Still 1, the student already in 6A.
    EXPECT_EQ(effectif("6A"), 1);
}

// A suspended student is out of his class's head count before, during and
// after an import into it, until he is reactivated.
TEST_F(ImportEleveFromExcelTest, ASuspendedStudentStaysOutOfTheHeadCountThroughAnImport)
{
    addStudent({"12A900", "ANCIEN", "Paul", "6A"});
    addStudent({"12A901", "AUTRE", "Luc", "6A"});
    year("UPDATE classe SET effectif = 2 WHERE code = '6A'");
    // Suspending 12A900 takes him out of the count, so 2 becomes 1; importing two students makes
    // 3, and reactivating him makes 4.
    ConsultationEleves::Suspendre("secretaire", "12A900");
    EXPECT_EQ(effectif("6A"), 1);
    import(workbook({{"12A001", "ABENA", "Marie"}, {"12A002", "NKOULOU", "Jean"}}));
    EXPECT_EQ(effectif("6A"), 3);
    ConsultationEleves::Reactiver("secretaire", "12A900");
    EXPECT_EQ(effectif("6A"), 4);
}

TEST_F(ImportEleveFromExcelTest, ACancelledImportKeepsNothing)
{
    QList<int> steps;
    // Called at each step with the label, the rows done and the total; returning false at 2
    // cancels after two of the three rows.
    WorkProgress::SetObserver([&](const QString& label, int done, int total) {
        steps.append(done);
        EXPECT_EQ(label, "Importation des élèves...");
        EXPECT_EQ(total, 3);
        // The progress dialog is found by its object name and must be visible while each step is
        // reported.
        const auto* dialog = form->findChild<QWidget*>("WorkProgress");
        EXPECT_TRUE(dialog && dialog->isVisible());
        // Its "Annuler" is there to be clicked: no hourglass over it between the server's answers.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        EXPECT_TRUE(!cursor || cursor->shape() == Qt::ArrowCursor);
        return done < 2;
    });
    import(workbook({{"12A001", "ABENA"}, {"12A002", "NKOULOU"}, {"12A003", "BELLO"}}));
    // Steps 0, 1 and 2 are reported before the cancel, and none of the rows before it is kept.
    EXPECT_EQ(steps, (QList<int>{0, 1, 2}));
    EXPECT_EQ(messageTexts(), QStringList{"Importation annulée : aucun élève n'a été enregistré."});
    EXPECT_EQ(writtenRows(), 0);
    EXPECT_EQ(effectif("6A"), 0);
}

TEST_F(ImportEleveFromExcelTest, TheProgressIsClosedBeforeTheClosingMessage)
{
    addStudent({"12A900", "ANCIEN", "Paul", "5A"});
    // One closing path: the rows, whether the progress callback cancels, and the kind of the
    // single message expected.
    struct Case {
        const char* name;
        QList<QStringList> rows;
        bool cancel;
        MessageKind kind;
    };
    const QList<Case> cases{
        {"summary", {{"12A001", "ABENA"}}, false, MessageKind::Information},
        {"cancelled", {{"12A002", "NKOULOU"}}, true, MessageKind::Information},
        {"failed on its last row", {{"12A003", "BELLO"}, {"12A004", "BIS"}}, false, MessageKind::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the error case photo inserts are refused, so the import ends with an error.
        if (c.kind == MessageKind::Error)
            refuseInserts("photos");
        WorkProgress::SetObserver([&c](const QString&, int, int) { return !c.cancel; });
        QList<bool> progressShown;
        // Each message records whether the progress dialog was still visible when the message was
        // shown.
        MessageDialogs::SetAnswerer([&](const MessageRequest& request) {
            messages.append(request);
            const auto* progress = form->findChild<QWidget*>("WorkProgress");
            progressShown.append(progress && progress->isVisible());
            return MessageAnswer::Ok;
        });
        import(workbook(c.rows));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, c.kind);
        // In every case the only message comes after the progress dialog is closed.
        EXPECT_EQ(progressShown, QList<bool>{false});
    }
}

// The whole list is one save. Its COMMIT's reply lost, it is told stored
// with its count; lost when the server cannot be asked, the user is told it
// may be stored and where to look, and importing the same list again
// writes no second copy of it.
TEST_F(ImportEleveFromExcelTest, AListWhoseCommitReplyIsLostIsStoredOnceAndToldSo)
{
    // The year connection goes through a relay that can cut the link; hasCut confirms the cut
    // happened.
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    // The reply to the COMMIT is cut, and the message still tells the list stored, with its count.
    relay->cutAfterCommit();
    import(workbook({{"ABENA", "Marie"}, {"BELLO", "Ali"}}), withoutMatricule);
    EXPECT_TRUE(relay->hasCut());
    // The summary follows, the rows that took the default birth date after it.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(LostReplyOutcome::RecordedDespiteLostReply(
        "la liste a bien été importée.\r\nTotal: 2\r\nImportés: 2\r\nIgnoré: 0")))
        << messages[0].text.toStdString();
    EXPECT_EQ(effectif("6A"), 2);

    const QString list = workbook({{"CHOUA", "Paul"}, {"DIKA", "Anne"}, {"EYENGA", "Luc"}});
    // Cut again with new connections refused, the user is told the list may be stored and where to
    // look, never that it was cancelled.
    relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
    import(list, withoutMatricule);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("a peut-être été enregistrée")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("Scolarité > Elève > Consulter")) << messages[0].text.toStdString();
    EXPECT_FALSE(messages[0].text.contains("annulée")) << messages[0].text.toStdString();

    // With connections accepted again, the same list is recognised as saved before. The message is
    // the one for 3 imported earlier, and eleve holds 5 rows, not 8.
    relay->acceptConnections();
    import(list, withoutMatricule);
    StudentImportCount before;
    before.importes = 3;
    before.how = MarkedSaveOutcome::How::SavedBefore;
    EXPECT_EQ(messageTexts(), QStringList{LostReplyOutcome::RecordedBefore(StudentImport::Importee(before))});
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve"), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'CHOUA'"), 1);
    EXPECT_EQ(effectif("6A"), 5);
}

// Lists whose sex and address columns are formulas, saved by two spreadsheet
// programs: the import reported all well and stored every sex empty, the
// texts of their results lost. Each student is stored as the sheet shows him.
class ImportFormulaListTest : public ImportEleveFromExcelTest, public testing::WithParamInterface<const char*> {};

TEST_P(ImportFormulaListTest, StoresTheTextsTheFormulasGave)
{
    import(fixture(GetParam()));
    ASSERT_EQ(messageTexts(), QStringList{"Total: 12\r\nImportés: 12\r\nIgnoré: 0"});
    // One letter per student, G7001 to G7012 in order.
    const QString sexes = "FFMFFMFFMFFM";
    for (int i = 1; i <= 12; ++i) {
        // G70 is followed by i padded to two digits: G7001 up to G7012.
        const QVariantMap row = student(QStringLiteral("G70%1").arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(row["sexe"].toString(), sexes.at(i - 1)) << i;
        EXPECT_EQ(row["adr"].toString(), i <= 4 ? QStringLiteral("B") : QStringLiteral("BP %1").arg(200 + i)) << i;
        // Dates run from 1 February 2010 plus i % 9 days, so student 9 is back at 1 February and
        // student 10 is on 2 February.
        EXPECT_EQ(row["dnais"].toDate(), QDate(2010, 2, 1).addDays(i % 9)) << i;
    }
}

// The same list saved by two spreadsheet programs, each run through the same checks.
INSTANTIATE_TEST_SUITE_P(TwoPrograms, ImportFormulaListTest, testing::Values("formulas-calc.xls", "formulas-gnumeric.xls"));

} // namespace
