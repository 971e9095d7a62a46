/*
 * Tests the exam-candidacy screens: the list form where students are entered for an exam, the
 * candidacy card it opens, the printed candidate lists in the BAC and BEPC layouts, the dialog
 * that prints every candidate of an exam and the picker that prints chosen ones. The fixture seeds
 * two exams with their series. Each test adds students with addStudent and candidacies as
 * eleve_examen rows, then drives the forms through their public widgets. Modal cards, previews and
 * messages are caught by the handlers installed with SetModalFormHandler and SetPreviewHandler,
 * and the helpers read the list back as matricules, with "+" marking a ticked row.
 */
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/PiecewiseCheckModel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SelectAllCheckBox.h"
#include "students/exams/ClasseSerieU.h"
#include "students/exams/ImprimeBordereauExamen.h"
#include "students/exams/ImprimeBordereauExamenBEPC.h"
#include "students/exams/ParamCandidatExamenU.h"
#include "students/exams/ParamImprimeCandidatExamen.h"
#include "students/exams/SaisiFicheCandidatureExamen.h"
#include "students/StudentFixture.h"
#include "support/SentStatements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSpinBox>

#include <memory>

namespace {

// Two exams: BAC (series A4 and C) and BEPC (series Générale).
class CandidaturesExamenTest : public StudentFixture {
protected:
    // Each test starts from the fixture's empty year plus the same two exams, so the ids saved
    // here are valid in every test.
    void SetUp() override
    {
        StudentFixture::SetUp();
        // lastInsertId gives each new row's key; the tests use these ids, never fixed numbers, to
        // build candidacies and in-memory exams.
        bac = year("INSERT INTO examens (nom) VALUES ('BAC')").lastInsertId.toInt();
        bepc = year("INSERT INTO examens (nom) VALUES ('BEPC')").lastInsertId.toInt();
        a4 = year("INSERT INTO series (nom) VALUES ('A4')").lastInsertId.toInt();
        c = year("INSERT INTO series (nom) VALUES ('C')").lastInsertId.toInt();
        generale = year("INSERT INTO series (nom) VALUES ('Générale')").lastInsertId.toInt();
        // The six values are read in pairs (exam, series): BAC gets A4 and C, BEPC gets Générale.
        // An exam with no pair here is treated by the dialogs as having no series.
        year("INSERT INTO examens_series (num_examen, num_serie) VALUES (?, ?), (?, ?), (?, ?)",
             {bac, a4, bac, c, bepc, generale});
    }

    // The forms are destroyed first, then the handlers are cleared. Many tests install lambdas
    // that capture their own locals by reference (counters, drive, previews), so leaving a handler
    // set would leave references to dead locals for the next test.
    void TearDown() override
    {
        form.reset();
        dialog.reset();
        picker.reset();
        SetModalFormHandler({});
        SetPreviewHandler({});
        SetPrintHandler({});
        StudentFixture::TearDown();
    }

    // The defaults enter a fit (eps "A") candidate with no optional tests, stored as empty codes
    // rather than NULL, which is the form the last check of the BEPC test requires.
    void candidacy(const QString& mat, int examen, int serie, const QString& eps = "A", const QString& ef1 = "",
                   const QString& ef2 = "")
    {
        year("INSERT INTO eleve_examen (mat_eleve, num_examen, num_serie, eps, epreuve_facultative1, "
             "epreuve_facultative2) VALUES (?, ?, ?, ?, ?, ?)",
             {mat, examen, serie, eps, ef1, ef2});
    }

    // Each row's text starts with the matricule padded by spaces. Its first seven characters
    // trimmed give the matricule, and a checked row, meaning an existing candidacy, gets "+".
    // Example: a checked "12A002  - BELLA Anne ..." becomes "12A002+".
    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < form->Candidats->rowCount(); ++i)
            items.append(line(i).left(7).trimmed()
                         + (form->Candidats->index(i, 0).data(Qt::CheckStateRole) == Qt::Checked ? "+" : ""));
        return items;
    }

    // Reads the display text of a row already fetched into the model; a row past the fetched ones
    // is not reachable here.
    QString line(int row) const
    {
        return form->Candidats->index(row, 0).data().toString();
    }

    // Makes the first row whose text begins with the matricule the view's current index, which is
    // what the form's buttons act on. If no row matches, the test is marked failed but goes on, so
    // the later checks still report.
    void highlight(const QString& mat)
    {
        for (int i = 0; i < form->Candidats->rowCount(); ++i)
            if (line(i).startsWith(mat)) {
                form->CheckListBoxCandidatExamen->setCurrentIndex(form->Candidats->index(i, 0));
                return;
            }
        ADD_FAILURE() << "not listed: " << mat.toStdString();
    }

    // Returns every candidacy row of the student, whatever the exam, so a count above one would
    // show a duplicate.
    SqlResult rowsOf(const QString& mat)
    {
        return year("SELECT * FROM eleve_examen WHERE mat_eleve = ?", {mat});
    }

    // Builds a candidacy in memory for the report tests, with no database row behind it. Identity,
    // birthplace and series are fixed, so only sex, EPS fitness, the two optional-test codes and
    // the exam's name vary between candidates.
    std::shared_ptr<TCEleveExamen> candidate(const QString& sexe, const QString& eps, const QString& ef1,
                                             const QString& ef2, const QString& examen = "BAC")
    {
        auto eleve = std::make_shared<TCEleve>("X", "NOM", "Prenom", "0", "1", sexe, "Douala", QDate(2000, 1, 2));
        return std::make_shared<TCEleveExamen>(1, eleve, std::make_shared<TCExamen>(bac, examen),
                                               std::make_shared<TCSerie>(a4, "A4"), eps, ef1, ef2);
    }

    // "<absent>" tells a label the layout lacks apart from one printed empty, as in the BEPC
    // layout's missing series label.
    static QString text(const ReportPage& page, const char* name)
    {
        const ReportPrintedItem* item = page.item(QLatin1String(name));
        return item ? item->text : QStringLiteral("<absent>");
    }

    // Zero until SetUp stores the inserted keys.
    int bac = 0, bepc = 0, a4 = 0, c = 0, generale = 0;
    std::unique_ptr<TParamCandidatExamenForm> form;
    std::unique_ptr<TClasseSerie> dialog;
    std::unique_ptr<TFormParamImprimeCandidatExamen> picker;
};

// The students cover each reason to be left out: another level, a candidacy to another series,
// owing and suspension.
TEST_F(CandidaturesExamenTest, ListShowsTheCandidatesTickedAndTheStudentsWithoutCandidacy)
{
    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    addStudent({"12A002", "BELLA", "Anne", "6A", "F", "1"});
    addStudent({"12A003", "CHOUPO", "Eric", "6B", "M", "1"});
    addStudent({"12A004", "DIKA", "Rose", "6A", "F", "1"});  // candidate elsewhere
    addStudent({"12A005", "ETO", "Samuel", "6A", "M", "0"}); // owes
    addStudent({"12A006", "FOE", "Lydie", "6A", "F", "1", "2"}); // suspended
    addStudent({"12C001", "GWET", "Yves", "5A", "M", "1"});  // another level
    candidacy("12A002", bac, a4, "I", "D", "P");
    candidacy("12A004", bac, c);

    // Create can return null when the form cannot open, hence the ASSERT before any widget is
    // used.
    form = TParamCandidatExamenForm::Create(nullptr, session);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QCoreApplication::applicationName() + " Candidats aux examens");
    EXPECT_EQ(form->ComboBoxExamen->currentText(), "BAC");
    EXPECT_EQ(form->ComboBoxSerie->currentText(), "A4");
    EXPECT_EQ(form->ComboBoxNiveau->currentText(), "Sixième");
    // Index 0 of the class box stands for the whole level, so 6A and 6B students are both listed.
    EXPECT_EQ(form->ComboBoxClasse->currentIndex(), 0); // every class of the level
    // Under BAC A4 with the good-standing filter on: 12A004 is a candidate to series C and is left
    // out, 12A005 owes, 12A006 is suspended and 12C001 is in another level. 12A002 is ticked as
    // the one candidate.
    EXPECT_EQ(listed(), QStringList({"12A001", "12A002+", "12A003"}));
    EXPECT_EQ(form->LabelNbCandidat->text(), "1 Candidat");
    EXPECT_TRUE(line(1).startsWith("12A002  - BELLA Anne"));
    EXPECT_TRUE(line(1).endsWith(" - I - D - P"));
    EXPECT_TRUE(line(1).contains("Né(e) le 06/05/2000 à Douala"));

    // Lifting the filter brings back 12A005, the student who owes. Narrowing to Sixième A drops
    // 12A003, who is in 6B, while suspended 12A006 stays out.
    form->CheckBoxElevesEnRegleUniquement->setChecked(false);
    form->ComboBoxClasse->setCurrentIndex(form->ComboBoxClasse->findText("Sixième A"));
    EXPECT_EQ(listed(), QStringList({"12A001", "12A002+", "12A005"}));
    form->EditNom->setText("ell");
    EXPECT_EQ(listed(), QStringList({"12A002+"}));
    form->EditNom->clear();
    // "_" and "%" typed by the user match one and any characters, so "B_LL%" finds BELLA as the
    // text "ell" did.
    form->EditNom->setText("B_LL%");
    EXPECT_EQ(listed(), QStringList({"12A002+"})); // typed wildcards act as such
    form->EditNom->clear();
    // "12_00_" matches each six-character 6A matricule still listed; "12B" matches none of them.
    form->EditMatricule->setText("12_00_");
    EXPECT_EQ(listed(), QStringList({"12A001", "12A002+", "12A005"}));
    form->EditMatricule->setText("12B");
    EXPECT_TRUE(listed().isEmpty());
    form->EditMatricule->setText("12A001");
    EXPECT_EQ(listed(), QStringList({"12A001"}));
    form->EditMatricule->clear();
    // Switching to series C ticks 12A004, a candidate there, and drops 12A002, whose candidacy is
    // to A4.
    form->ComboBoxSerie->setCurrentIndex(form->ComboBoxSerie->findText("C"));
    EXPECT_EQ(listed(), QStringList({"12A001", "12A004+", "12A005"}));
}

// A level is read two rows at a time: the candidates' count and the first
// piece on a refresh, the rest as the list is scrolled; read to its end it
// holds the rows of one whole read (ties on the name, a missing first name,
// candidates and students candidate to nothing mixed), no statement sent
// twice, and the count covers the rows never read.
TEST_F(CandidaturesExamenTest, ALevelIsReadInPiecesAsOneWholeReadWithItsCandidatesCounted)
{
    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    addStudent({"12A002", "AWA", "Marie", "6B", "F", "1"});
    addStudent({"12A003", "AWA", "", "6A", "M", "1"});
    year("UPDATE personne SET pnom = NULL WHERE mat = '12A003'");
    addStudent({"12A004", "BELLA", "Anne", "6A", "F", "1"});
    addStudent({"12A005", "DIKA", "Rose", "6A", "F", "1"});  // candidate elsewhere
    addStudent({"12A006", "ETO", "Samuel", "6B", "M", "1"});
    addStudent({"12A007", "FOE", "Lydie", "6A", "F", "1"});
    candidacy("12A002", bac, a4);
    candidacy("12A005", bepc, generale);
    candidacy("12A007", bac, a4);
    {
        // The exams, the series, the levels (with their own exam) and the
        // classes are read once each: no statement is sent twice.
        SentStatements opening;
        form = TParamCandidatExamenForm::Create(nullptr, session);
        // Opening sends seven statements, and the set check proves none of them is repeated.
        EXPECT_EQ(opening.sent.size(), 7);
        EXPECT_EQ(QSet<QString>(opening.sent.begin(), opening.sent.end()).size(), opening.sent.size());
    }
    ASSERT_TRUE(form);
    // Two rows per piece forces the list to be read in several pieces, even for this small level.
    form->FirstPieceRows = 2;
    SentStatements statements;
    form->RefreshCheckListBoxEleves();
    // A refresh sends only the candidates' count and the first piece.
    EXPECT_EQ(statements.sent.size(), 2);
    // The AWA ties come first. 12A003, whose first name is NULL, sorts ahead of Marie, and of the
    // two Maries only 12A001 fits in the first piece.
    EXPECT_EQ(listed(), QStringList({"12A003", "12A001"}));
    // The count is "2 Candidats" although neither row read so far is a candidate: it also covers
    // 12A002 and 12A007, which are not yet fetched.
    EXPECT_EQ(form->LabelNbCandidat->text(), "2 Candidats");
    while (form->Candidats->canFetchMore({}))
        form->Candidats->fetchMore({});
    // 12A005 is missing because its candidacy is to BEPC, not to this exam.
    const QStringList expected{"12A003", "12A001", "12A002+", "12A004", "12A006", "12A007+"};
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(statements.sent.removeDuplicates(), 0);
    CandidaturesExamen::Filtre level;
    level.CodeNiveau = "6E";
    QStringList whole;
    // The same list read in one go through CandidaturesExamen::Liste, where a non-zero id marks a
    // candidacy, must give the same order and ticks as the pieces joined together.
    for (const CandidaturesExamen::Candidature& c : CandidaturesExamen::Liste(
             level, std::make_shared<TCExamen>(bac, "BAC"), std::make_shared<TCSerie>(a4, "A4")))
        whole.append(c->GetEleve()->GetMatricule() + (c->GetId() != 0 ? "+" : ""));
    EXPECT_EQ(whole, expected);
    // A row that arrived in a later piece still maps to its candidacy, whose non-zero id proves it
    // was read with the row.
    highlight("12A007");
    ASSERT_TRUE(form->GetSelectedRow());
    EXPECT_NE(form->GetSelectedRow()->GetId(), 0);
}

TEST_F(CandidaturesExamenTest, CardSavesTheCodesOfTheChoicesAndWithdrawalDeletesThem)
{
    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    form = TParamCandidatExamenForm::Create(nullptr, session);
    ASSERT_TRUE(form);
    int opened = 0;
    std::function<void(TFormSaisiFicheCandidatureExamen&)> drive;
    // Every modal dialog is counted. drive, set later by the test, plays the card; 0 is what the
    // handler reports as the dialog's result.
    SetModalFormHandler([&](QDialog& shown) {
        auto* card = qobject_cast<TFormSaisiFicheCandidatureExamen*>(&shown);
        ++opened;
        if (card && drive)
            drive(*card);
        return 0;
    });

    // Nothing highlighted.
    form->BitBtnEditeFiche->click();
    // With no row highlighted the card never opens; only the message is shown.
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(messageTexts(), QStringList({"Veuillez sélectionner un élève afin de saisir sa fiche de candidature"}));
    messages.clear();
    highlight("12A001");
    // BitBtn1 on the list form withdraws a candidacy. On a student with none it only warns.
    form->BitBtn1->click();
    EXPECT_EQ(messageTexts(), QStringList({"Aucun candidat sélectionné"}));

    // A new card opens on Apte, Aucune, Aucune; refusing the question writes nothing.
    drive = [&](TFormSaisiFicheCandidatureExamen& card) {
        // A new card opens on Apte, Aucune, Aucune, which are indexes 0, 3 and 4 of the three
        // groups.
        EXPECT_EQ(card.EPSRadioGroup->ItemIndex(), 0);
        EXPECT_EQ(card.EF1RadioGroup->ItemIndex(), 3);
        EXPECT_EQ(card.EF2RadioGroup->ItemIndex(), 4);
        EXPECT_TRUE(card.EF2RadioGroup->isEnabled());
        card.EPSRadioGroup->SetItemIndex(1);
        card.EF1RadioGroup->SetItemIndex(2);
        card.EF2RadioGroup->SetItemIndex(3);
        // The single queued No answers the first confirmation, so nothing is written. The second
        // click, with that answer used up, goes on to save.
        answers = {MessageAnswer::No};
        card.BitBtn1->click();
        EXPECT_TRUE(rowsOf("12A001").isEmpty());
        messages.clear();
        card.BitBtn1->click();
    };
    highlight("12A001");
    form->BitBtnEditeFiche->click();
    ASSERT_EQ(opened, 1);
    ASSERT_FALSE(messages.isEmpty());
    // Because messages were cleared between the two clicks, the first message is the second
    // click's question.
    EXPECT_EQ(messages[0].text, "Confirmez-vous cette opération?\r\nFiche de candidature de l'élève 12A001 -- AWA Marie"
                                " au BACA4\r\nEPS :Inapte\r\nEpreuve Facultative 1 : ESF\r\n"
                                "Epreuve Facultative 2 : Informatique");
    SqlResult row = rowsOf("12A001");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value("num_examen").toInt(), bac);
    EXPECT_EQ(row.value("num_serie").toInt(), a4);
    // The stored codes: Inapte is "I", ESF (index 2 of the first group) is "E", and Informatique
    // (index 3 of the second) is "I".
    EXPECT_EQ(row.text("eps"), "I");
    EXPECT_EQ(row.text("epreuve_facultative1"), "E");
    EXPECT_EQ(row.text("epreuve_facultative2"), "I");
    EXPECT_EQ(listed(), QStringList({"12A001+"}));
    EXPECT_EQ(form->LabelNbCandidat->text(), "1 Candidat");
    // One journal row records the new card, and its operation reads "Modification" even though the
    // candidacy is new.
    SqlResult journal = year("SELECT libelle, operation, domaine FROM journal");
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.text("libelle"), "Edition de la fiche de candidature l'élève 12A001 -- AWA Marie\r\n"
                                       "A l'Examen BAC\r\nSérie A4\r\nEPS : Inapte\r\nEpreuve Facultative 1 : ESF\r\n"
                                       "Epreuve Facultative 2 : Informatique");
    EXPECT_EQ(journal.text("operation"), "Modification");

    // The same card again rewrites the one row.
    drive = [&](TFormSaisiFicheCandidatureExamen& card) {
        // Reopened, the card shows the stored choices again. Moving the first optional test to
        // index 0 then stores "D" in the same row.
        EXPECT_EQ(card.EPSRadioGroup->ItemIndex(), 1);
        EXPECT_EQ(card.EF1RadioGroup->ItemIndex(), 2);
        EXPECT_EQ(card.EF2RadioGroup->ItemIndex(), 3);
        card.EF1RadioGroup->SetItemIndex(0);
        card.BitBtn1->click();
    };
    highlight("12A001");
    form->BitBtnEditeFiche->click();
    row = rowsOf("12A001");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.text("epreuve_facultative1"), "D");

    // Withdrawal.
    messages.clear();
    highlight("12A001");
    form->BitBtn1->click();
    EXPECT_TRUE(rowsOf("12A001").isEmpty());
    ASSERT_FALSE(messages.isEmpty());
    // The question names the student, the exam and the series before anything is deleted.
    EXPECT_EQ(messages[0].text, "Confirmez-vous le retrait de l'élève 12A001 -- AWA Marie\r\n"
                                " De la liste des candidats au BAC Série A4?");
    // numero orders the journal, so the highest one is the withdrawal just logged.
    journal = year("SELECT libelle FROM journal ORDER BY numero DESC LIMIT 1");
    EXPECT_EQ(journal.text("libelle"),
              "Retrait de l'élève 12A001 -- AWA Marie de la liste des candidats à l'examen BAC Série A4");
    EXPECT_EQ(listed(), QStringList({"12A001"}));
    // After the withdrawal the row is still listed, now unticked, and the count drops to zero.
    EXPECT_EQ(form->LabelNbCandidat->text(), "0 Candidat");
}

// Another desk entered the student for the same exam while this card was
// open on no candidacy: the database's key refuses the second, and the card
// tells it in its own words; the other desk's card stays as it saved it.
TEST_F(CandidaturesExamenTest, ACandidacyEnteredAtAnotherDeskMeanwhileIsRefusedWithTheCardsMessage)
{
    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    form = TParamCandidatExamenForm::Create(nullptr, session);
    ASSERT_TRUE(form);
    bool opened = false;
    SetModalFormHandler([&](QDialog& shown) {
        if (auto* card = qobject_cast<TFormSaisiFicheCandidatureExamen*>(&shown)) {
            opened = true;
            // The competing row is inserted while the card is open and before its save, so the
            // card still believes there is no candidacy.
            candidacy("12A001", bac, c, "I");
            card->BitBtn1->click();
        }
        return 0;
    });
    highlight("12A001");
    form->BitBtnEditeFiche->click();
    ASSERT_TRUE(opened);
    ASSERT_FALSE(messages.isEmpty());
    // The key violation is reported with the card's own sentence, not a raw database error.
    EXPECT_EQ(messages.last().text, "Cet élève est déjà candidat à cet examen.");
    const SqlResult row = rowsOf("12A001");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value("num_serie").toInt(), c);
    EXPECT_EQ(row.text("eps"), "I");
    // No journal row means the refused save logged nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

// The card stays open after a failed save, as a new candidacy still: its next
// Valider saves it.
TEST_F(CandidaturesExamenTest, ACardWhoseSaveFailedSavesOnTheNextValider)
{
    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    form = TParamCandidatExamenForm::Create(nullptr, session);
    ASSERT_TRUE(form);
    SetModalFormHandler([&](QDialog& shown) {
        auto& card = dynamic_cast<TFormSaisiFicheCandidatureExamen&>(shown);
        // refuseInserts makes journal inserts fail. That the candidacy row is then missing shows
        // the row and its journal entry are written together or not at all.
        refuseInserts("journal");
        card.BitBtn1->click();
        EXPECT_TRUE(messageTexts().last().startsWith("Une erreur est survenue : \r\n"));
        EXPECT_TRUE(rowsOf("12A001").isEmpty());
        // Dropping the trigger named refuse_journal lets the next journal insert through.
        year("DROP TRIGGER refuse_journal");
        messages.clear();
        card.BitBtn1->click();
        // A single message, the confirmation, shows the card still treats the student as a new
        // candidate and saves without any further error.
        EXPECT_EQ(messages.size(), 1) << messageTexts().join("|").toStdString(); // the question alone
        return 0;
    });
    highlight("12A001");
    form->BitBtnEditeFiche->click();
    EXPECT_EQ(rowsOf("12A001").size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 1);
}

TEST_F(CandidaturesExamenTest, BepcCardStoresItsOwnCodesAndKeepsTheSecondTest)
{
    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    addStudent({"12A002", "BELLA", "Anne", "6A", "F", "1"});
    candidacy("12A002", bepc, generale, "A", "DES", "X");
    form = TParamCandidatExamenForm::Create(nullptr, session);
    ASSERT_TRUE(form);
    form->ComboBoxExamen->setCurrentIndex(form->ComboBoxExamen->findText("BEPC"));
    EXPECT_EQ(listed(), QStringList({"12A001", "12A002+"}));

    struct Case {
        const char* mat;
        int ef1Index;
        QString storedEf1;
        QString storedEf2;
    };
    for (const Case& k : {Case{"12A001", 2, "", ""}, Case{"12A002", 1, "MUS", "X"}}) {
        SCOPED_TRACE(k.mat);
        SetModalFormHandler([&](QDialog& shown) {
            auto& card = dynamic_cast<TFormSaisiFicheCandidatureExamen&>(shown);
            // A BEPC card disables the second optional test.
            EXPECT_TRUE(card.ExamenBEPC);
            EXPECT_FALSE(card.EF2RadioGroup->isEnabled());
            // Index 2 is shown as ESF in the question but stored as an empty code. Index 1 stores
            // "MUS", and 12A002's earlier second code "X" survives the save.
            card.EF1RadioGroup->SetItemIndex(k.ef1Index);
            card.BitBtn1->click();
            return 0;
        });
        messages.clear();
        highlight(k.mat);
        form->BitBtnEditeFiche->click();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages[0].text.endsWith(k.ef1Index == 2 ? "\r\nEpreuve Facultative  : ESF"
                                                              : "\r\nEpreuve Facultative  : Musique"));
        const SqlResult row = rowsOf(k.mat);
        ASSERT_EQ(row.size(), 1);
        EXPECT_EQ(row.text("epreuve_facultative1"), k.storedEf1);
        EXPECT_EQ(row.text("epreuve_facultative2"), k.storedEf2);
    }
    // "Aucune" is stored as an empty code, which the other programs look for; never NULL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve_examen WHERE eps IS NULL OR epreuve_facultative1 IS NULL "
                    "OR epreuve_facultative2 IS NULL"),
              0);
}

TEST_F(CandidaturesExamenTest, CandidateListCountsBySexAndPrintsTheSession)
{
    // The report is fed in-memory candidacies directly, with no form or database rows involved.
    TFormImprimeBordereauExamen report;
    report.ListeCandidat = {candidate("F", "A", "D", "P"), candidate("M", "I", "", "T"),
                            candidate("M", "A", "DES", ""), candidate("", "A", "E", "")};
    report.PrintHeader(TCExamen(bac, "BAC"), TCSerie(a4, "A4"), Year);
    ReportDocument document = report.QuickRep1.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    const ReportPage& page = document.pages[0];
    // The session printed is the school year's value from the fixture.
    EXPECT_EQ(text(page, "QRLabelSession"), "SESSION : 2012");
    EXPECT_EQ(text(page, "QRLabelExamen"), "EXAMEN : BAC");
    EXPECT_EQ(text(page, "QRLabelSerie"), "SERIE/SPECIALITE : A4");
    // The establishment label is empty because this test inserts no configuration row.
    EXPECT_EQ(text(page, "QRLabelEtablissement"), ""); // no establishment row
    // The fourth candidate has a blank sex. They count in the total of 4 but in neither "1
    // Fille(s) et 2 Garçon(s)".
    EXPECT_EQ(text(page, "QRLabelEffectifTotal"), "Nombre de candidat(s) : 4");
    EXPECT_EQ(text(page, "QRLabelEffectifSexe"), "Soit 1 Fille(s) et 2 Garçon(s)");
    // Fitness is split the same way: three fit candidates (F, M and the blank one) give 1 girl and
    // 1 boy, and the one unfit candidate is a boy.
    EXPECT_EQ(text(page, "QRLabelApte"), "3 Candidat(s) Apte(s), 1 Fille(s) et 1 Garçon(s)");
    EXPECT_EQ(text(page, "QRLabelInapte"), "1 Candidat(s) Inapte(s), 0 Fille(s) et 1 Garçon(s)");
    EXPECT_EQ(text(page, "QRLabelTitreEF"), "Nombre de Candidat ayant choisi");
    // Chimie, Physique, SVT, Informatique, Dessin, ESF, Musique: a BEPC code counts nowhere.
    QStringList counts;
    for (int i = 1; i <= 7; ++i)
        counts.append(text(page, QStringLiteral("QRLabelNbEpreuve%1").arg(i).toLatin1().constData()));
    // ESF reads "1 (0F et 0M)": its only chooser is the candidate with the blank sex. "DES" is a
    // BEPC code, so it counts under no heading here, yet it is printed in the first optional-test
    // column.
    EXPECT_EQ(counts, QStringList({"1 (1F et 0M)", "1 (0F et 1M)", "0 (0F et 0M)", "0 (0F et 0M)", "1 (1F et 0M)",
                                   "1 (0F et 0M)", "0 (0F et 0M)"}));
    QStringList ef1;
    for (const ReportPrintedItem& item : page.itemsNamed("QRLabelEF1"))
        ef1.append(item.text);
    EXPECT_TRUE(ef1.contains("DES"));
    EXPECT_EQ(page.itemsNamed("QRLabelNomPrenom").size(), 4);
    // The page label leaves the page total as dots.
    EXPECT_EQ(text(page, "QRLabelPage"), "Page :1/............");

    // A second preparation counts afresh.
    document = report.QuickRep1.prepare();
    // The same figures after a second prepare show the counters start from zero each time rather
    // than adding up.
    EXPECT_EQ(text(document.pages[0], "QRLabelEffectifSexe"), "Soit 1 Fille(s) et 2 Garçon(s)");

    // Every option off: the summary is blank.
    report.Afficher_Effectif_Total = report.Afficher_Stat_EPS = report.Afficher_Stat_EF = false;
    document = report.QuickRep1.prepare();
    for (const char* name : {"QRLabelEffectifTotal", "QRLabelEffectifSexe", "QRLabelApte", "QRLabelInapte",
                             "QRLabelTitreEF", "QRLabelEpreuve1", "QRLabelNbEpreuve7"})
        for (const ReportPrintedItem& item : document.pages.last().itemsNamed(name))
            EXPECT_EQ(item.text, "") << name;
}

TEST_F(CandidaturesExamenTest, LineLimitPutsThatManyCandidatesOnAPageAndSignsTheFirstOnly)
{
    TFormImprimeBordereauExamen report;
    report.ListeCandidat = {candidate("F", "A", "", ""), candidate("M", "A", "", ""), candidate("M", "A", "", "")};
    // With the limit on at one line per page, each candidate gets a page of their own.
    report.Limite_Number_Line_Per_Page = true;
    report.NB_LIGNE_PAR_PAGE = 1;
    report.PrintHeader(TCExamen(bac, "BAC"), TCSerie(a4, "A4"), Year);
    const ReportDocument document = report.QuickRep1.prepare();
    // At least three pages are required; any extra page is allowed.
    ASSERT_GE(document.pageCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(document.pages[i].itemsNamed("QRLabelNomPrenom").size(), 1);
    // The establishment signature appears on the first page and not on the second.
    EXPECT_NE(document.pages[0].item("QRLabelSignatureEtablissement"), nullptr);
    EXPECT_EQ(document.pages[1].item("QRLabelSignatureEtablissement"), nullptr);
    EXPECT_EQ(text(document.pages[2], "QRLabelPage"), "Page :3/............");

    // Without the limit the signatures print on every page.
    report.Limite_Number_Line_Per_Page = false;
    // Without the limit, the centre's signature label is on every page.
    const ReportDocument free = report.QuickRep1.prepare();
    for (const ReportPage& page : free.pages)
        EXPECT_NE(page.item("QRLabelSignatureCentre"), nullptr);
}

TEST_F(CandidaturesExamenTest, BepcLayoutShowsTheSchoolCodesAndCountsItsOwnTests)
{
    // The configuration row supplies the school and centre codes, the region and the department
    // that only the BEPC layout prints.
    year("INSERT INTO configuration (nom_fr, code_etablissement, code_centre, region, departement) "
         "VALUES ('LYCEE', 'E123', 'C45', 'Ouest', 'Mifi')");
    TFormImprimeBordereauExamenBEPC report;
    report.ListeCandidat = {candidate("F", "A", "DES", "", "BEPC"), candidate("M", "A", "MUS", "", "BEPC"),
                            candidate("M", "I", "D", "", "BEPC")};
    report.PrintHeader(TCExamen(bepc, "BEPC"), TCSerie(generale, "Générale"), Year);
    const ReportDocument document = report.QuickRep1.prepare();
    const ReportPage& page = document.pages[0];
    EXPECT_EQ(text(page, "QRLabelCodeEtablissement"), "CODE ETAB./SCHOOL CODE : E123");
    EXPECT_EQ(text(page, "QRLabelCodeCentre"), "CODE S/CENTRE : C45");
    EXPECT_EQ(text(page, "QRLabelRegion"), "REGION : Ouest");
    EXPECT_EQ(text(page, "QRLabelDepartement"), "DEPARTEMENT : Mifi");
    EXPECT_EQ(text(page, "QRLabelSession"), "SESSION : 2012");
    EXPECT_EQ(text(page, "QRLabelSessionPied"), "Session 2012");
    // The BEPC layout has no series label at all, rather than an empty one.
    EXPECT_EQ(text(page, "QRLabelSerie"), "<absent>");
    EXPECT_EQ(text(page, "QRLabelTitreEF"), "Nombre de Candidat(s) ayant choisi");
    EXPECT_EQ(text(page, "QRLabelEpreuve1"), "Dessin");
    // "DES" counts under Dessin (1 girl) and "MUS" under the second test (1 boy). The unfit boy's
    // "D" shows in neither of these two counts.
    EXPECT_EQ(text(page, "QRLabelNbEpreuve1"), "1 (1F et 0M)");
    EXPECT_EQ(text(page, "QRLabelNbEpreuve2"), "1 (0F et 1M)");
    EXPECT_TRUE(page.itemsNamed("QRLabelEF2").isEmpty()); // no second optional-test column
    // The BEPC page label has its own format, "PAGE" with no colon.
    EXPECT_EQ(text(page, "QRLabelPage"), "PAGE1/............");
}

TEST_F(CandidaturesExamenTest, AllCandidatesDialogPrintsTheExamsCandidatesOrRefuses)
{
    year("DELETE FROM examens_series");
    year("DELETE FROM examens");
    // With no exam saved, Create shows its message and returns null.
    EXPECT_EQ(TClasseSerie::Create(nullptr, session), nullptr);
    EXPECT_EQ(messageTexts(), QStringList({"Aucun examen enregistré\r\nVeuillez d'abord enregistrer les examens ainsi "
                                           "que les séries"}));
    bac = year("INSERT INTO examens (nom) VALUES ('BAC')").lastInsertId.toInt();
    messages.clear();
    // An exam with no series paired to it is refused with a second, different message.
    EXPECT_EQ(TClasseSerie::Create(nullptr, session), nullptr);
    EXPECT_EQ(messageTexts(), QStringList({"Veuillez d'abord enregistrer les séries et faire le paramétrage des "
                                           "séries pour tous les examens"}));
    year("INSERT INTO examens_series (num_examen, num_serie) VALUES (?, ?)", {bac, a4});

    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    // 12A002 owes and carries the fixture's extra status field, but is still entered as a
    // candidate.
    addStudent({"12A002", "BELLA", "Anne", "6A", "F", "0", "1"}); // excluded, still a candidate
    addStudent({"12A003", "CHOUPO", "Eric", "6A", "M", "1"});
    candidacy("12A001", bac, a4);
    candidacy("12A002", bac, a4);
    candidacy("12A003", bac, a4);
    dialog = TClasseSerie::Create(nullptr, session);
    ASSERT_TRUE(dialog);
    QList<ReportDocument> previews;
    SetPreviewHandler([&](ReportPrintable& report) { previews.append(report.prepare()); });
    messages.clear();
    dialog->Button1->click();
    ASSERT_EQ(previews.size(), 1);
    // By default only students in good standing are counted, so 12A002 is left out: 2 candidates.
    EXPECT_EQ(text(previews[0].pages[0], "QRLabelEffectifTotal"), "Nombre de candidat(s) : 2");
    dialog->CheckBoxElevesEnRegleUniquement->setChecked(false);
    dialog->Button1->click();
    ASSERT_EQ(previews.size(), 2);
    // With the filter off all three are counted, 2 girls and 1 boy.
    EXPECT_EQ(text(previews[1].pages[0], "QRLabelEffectifTotal"), "Nombre de candidat(s) : 3");
    EXPECT_EQ(text(previews[1].pages[0], "QRLabelEffectifSexe"), "Soit 2 Fille(s) et 1 Garçon(s)");

    dialog->CheckBoxNBPligneParPage->setChecked(true);
    // Zero lines per page is rejected before any preview, so the preview count stays at two.
    dialog->JvValidateEditNbLigneParPage->setValue(0);
    dialog->Button1->click();
    EXPECT_EQ(previews.size(), 2);
    EXPECT_EQ(messageTexts(), QStringList({"Le nombre de ligne par page est incorrecte."}));

    year("DELETE FROM eleve_examen");
    messages.clear();
    // With no candidacy left, the dialog refuses to preview and tells the user to enter the cards.
    dialog->Button1->click();
    EXPECT_EQ(previews.size(), 2);
    EXPECT_EQ(messageTexts(), QStringList({"Aucun élève candidat à cet examen.\r\nBV saisir les fiches si cela n'a pas "
                                           "encore été fait"}));
}

TEST_F(CandidaturesExamenTest, AllCandidatesDialogClosesOnAnExamWithoutSeries)
{
    // CAP has no row in examens_series, which is what triggers the refusal when it is chosen.
    year("INSERT INTO examens (nom) VALUES ('CAP')"); // no series
    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    candidacy("12A001", bac, a4);
    dialog = TClasseSerie::Create(nullptr, session);
    ASSERT_TRUE(dialog);
    dialog->show();
    QList<ReportDocument> previews;
    SetPreviewHandler([&](ReportPrintable& report) { previews.append(report.prepare()); });
    messages.clear();
    // Only choosing the exam, with no click, is enough to show the message and hide the dialog.
    dialog->ComboBoxExamen->setCurrentIndex(dialog->ComboBoxExamen->findText("CAP"));

    ASSERT_EQ(messageTexts(), QStringList({"Veuillez d'abord enregistrer les séries et faire le paramétrage des "
                                           "séries pour tous les examens"}));
    // The message is shown as a plain notice.
    EXPECT_EQ(messages[0].kind, MessageKind::Plain);
    ASSERT_TRUE(dialog);
    // The dialog object is still alive but hidden, and nothing was previewed.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(CandidaturesExamenTest, ChosenCandidatesPrintInTheChosenLayout)
{
    year("DELETE FROM examens_series");
    // With no exam-series pairs, the picker does not open; it shows one plain message and returns
    // null.
    picker = TFormParamImprimeCandidatExamen::Create(nullptr, session);
    EXPECT_FALSE(picker);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Plain);
    year("INSERT INTO examens_series (num_examen, num_serie) VALUES (?, ?), (?, ?)", {bac, a4, bepc, generale});

    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    addStudent({"12A002", "BELLA", "Anne", "6A", "F", "1"});
    addStudent({"12A003", "CHOUPO", "Eric", "6A", "M", "1"});
    for (const char* mat : {"12A001", "12A002", "12A003"})
        candidacy(mat, bepc, generale, "A", "MUS", "");
    picker = TFormParamImprimeCandidatExamen::Create(nullptr, session);
    ASSERT_TRUE(picker);
    // Two rows per piece, so the third candidate is never fetched onto the screen.
    picker->FirstPieceRows = 2;
    SentStatements statements;
    picker->ComboBoxExamen->setCurrentIndex(picker->ComboBoxExamen->findText("BEPC"));
    // Changing the exam sends three statements: the series, the candidates' count and the first
    // piece.
    EXPECT_EQ(statements.sent.size(), 3);  // the series, the candidates' count and the first piece
    ASSERT_EQ(picker->Candidats->rowCount(), 2);  // the third never read onto the screen
    EXPECT_TRUE(picker->Candidats->index(0, 0).data().toString().startsWith("12A001  - AWA Marie"));

    QList<ReportDocument> previews;
    SetPreviewHandler([&](ReportPrintable& report) { previews.append(report.prepare()); });
    messages.clear();
    picker->BitBtnImprimer->click();
    // Printing with nothing ticked only warns.
    EXPECT_EQ(messageTexts(), QStringList({"Aucun candidat sélectionné.\r\nBV Sélectionner les candidats"}));

    // Select-all ticks all three candidates, the unread third included, as the counter shows.
    picker->CheckBoxElevesSelectionner->click();
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 3");
    // Unticking BELLA in row 1 leaves two ticked and puts the select-all box in the partial state.
    picker->Candidats->setData(picker->Candidats->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(picker->LabelSelection->text(), "Sélection : 2");
    EXPECT_EQ(picker->CheckBoxElevesSelectionner->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(picker->NBCandidatSelectionne(), 2);

    // Index 1 of the format group picks the BEPC layout, where Musique is the second test.
    picker->RadioGroupFormat->SetItemIndex(1);
    picker->BitBtnImprimer->click();
    ASSERT_EQ(previews.size(), 1);
    const ReportPage& page = previews[0].pages[0];
    // AWA and CHOUPO, never scrolled into view: every ticked candidate prints.
    EXPECT_EQ(text(page, "QRLabelEffectifTotal"), "Nombre de candidat(s) : 2");
    EXPECT_EQ(text(page, "QRLabelEffectifSexe"), "Soit 1 Fille(s) et 1 Garçon(s)");
    EXPECT_EQ(text(page, "QRLabelNbEpreuve2"), "2 (1F et 1M)"); // Musique in the BEPC layout
    EXPECT_EQ(text(page, "QRLabelSessionPied"), "Session 2012");
}

TEST_F(CandidaturesExamenTest, BothCandidateListDialogsOpenCentredWithinTheScreen)
{
    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    candidacy("12A001", bac, a4);
    // The available geometry excludes areas such as task bars, so a dialog inside it is fully
    // usable.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto expectCentredWithin = [&](QDialog& shown) {
        shown.show();
        EXPECT_TRUE(area.contains(shown.frameGeometry()))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        // A one-pixel tolerance allows for the rounding of odd sizes when centring.
        EXPECT_LE(std::abs(shown.geometry().center().x() - area.center().x()), 1) << shown.x();
        EXPECT_LE(std::abs(shown.geometry().center().y() - area.center().y()), 1) << shown.y();
    };
    dialog = TClasseSerie::Create(nullptr, session);
    ASSERT_TRUE(dialog);
    expectCentredWithin(*dialog);
    picker = TFormParamImprimeCandidatExamen::Create(nullptr, session);
    ASSERT_TRUE(picker);
    expectCentredWithin(*picker);
    // The close button's bottom-right corner, mapped into the picker and offset by the picker's
    // position, must lie on screen, so the button can be reached.
    const QPoint closeButtonCorner = picker->BitBtnFermer->mapTo(picker.get(), picker->BitBtnFermer->rect().bottomRight());
    EXPECT_TRUE(area.contains(picker->geometry().topLeft() + closeButtonCorner));
}

} // namespace
