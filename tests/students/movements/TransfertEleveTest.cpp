/*
 * Tests moving students from one class to another, both through the transfer form and through
 * TransfertEleves::Transferer called directly. The fixture fills 6A with a student who paid and
 * one who did not, fee schedules, tests and marks. openForm drives the form from 6A to 5A with
 * every student listed. Each test then reads the database back for the class, fee rows, marks,
 * journal and head counts. A refused or failed transfer must leave all of these as they were, with
 * no transaction left open, while the answerer records each message so its text and order can be
 * checked.
 */
#include "data/SchoolRecord.h"
#include "data/EntitySupport.h"
#include "data/LostReplyOutcome.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEleve.h"
#include "students/movements/TransfertEleve.h"
#include "students/movements/TransfertEleves.h"
#include "platform/sql/AppError.h"
#include "students/record/StudentCheckList.h"
#include "students/StudentFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// 6A (level 6E) holds AWA, who paid, and BELLA, who did not; both have the
// 6E schedule. 6A teaches MATHS and LATIN, 5A (level 5E) only MATHS, with a
// test of the same title in sequence 1.
class TransfertEleveTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        // Two 6E installments, so each 6A student starts with two tranche_eleve rows; the later
        // checks that AWA still holds 2 rows rest on this count.
        addFee("Scolarité 6E", "6E", {10000, 5000});
        // The 5E installment ids are kept to leave that installment out of the starting schedule
        // and to find it on BELLA after her move.
        fee5E = addFee("Scolarité 5E", "5E", {20000});
        addStudent({"12A001", "AWA", "Marie"});
        addStudent({"12A002", "BELLA", "Anne", "6A", "F"});
        // Pairs every student with every installment except the 5E one, each marked 'V', giving
        // both students the 6E schedule only.
        year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) "
             "SELECT E.mat, T.id, T.montant, 'V' FROM eleve E, tranche T WHERE T.id NOT IN (?)",
             {fee5E[0]});
        // AWA's payment is what makes the transfer refuse her while BELLA moves.
        pay("12A001", "00001", 4000);
        // LATIN is taught in 6A but not in 5A, so BELLA's LATIN mark has no test to move to and
        // must be dropped.
        year("INSERT INTO classe_matiere (classe, matiere) VALUES ('6A', 'MATHS'), ('6A', 'LATIN'), "
             "('5A', 'MATHS')");
        mathsTest = addTest("6A", "MATHS", "Devoir 1");
        latinTest = addTest("6A", "LATIN", "Devoir 1");
        mathsTarget = addTest("5A", "MATHS", "Devoir 1");
        // The MATHS mark id is kept to check that the same row is re-pointed to mathsTarget rather
        // than copied.
        mathsMark = year("INSERT INTO note (eleve, note, id_proportion) VALUES ('12A002', 12, ?)", {mathsTest})
                        .lastInsertId.toInt();
        const int latinMark
            = year("INSERT INTO note (eleve, note, id_proportion) VALUES ('12A002', 9, ?)", {latinTest})
                  .lastInsertId.toInt();
        // A change-log row on the LATIN mark, expected to disappear along with the mark it refers
        // to.
        year("INSERT INTO modifications_notes (id_note) VALUES (?)", {latinMark});
        // Sequence marks for both subjects; after the move only the MATHS one may remain.
        year("INSERT INTO notes_sequentielles (matiere, eleve, sequence, note) VALUES "
             "('MATHS', '12A002', '1', 12), ('LATIN', '12A002', '1', 9)");
        session.Droits = {"ELEVE_TRANSFERT"};
    }

    // Creates a sequence-1 configuration for the class and subject, then a test under it, and
    // returns the test's proportion_devoirs id.
    int addTest(const QString& classe, const QString& matiere, const QString& intitule)
    {
        const int config = year("INSERT INTO config_nb_devoir_seq (classe, matiere, sequence) VALUES (?, ?, '1')",
                                {classe, matiere})
                               .lastInsertId.toInt();
        return year("INSERT INTO proportion_devoirs (idconfig, intitule) VALUES (?, ?)", {config, intitule})
            .lastInsertId.toInt();
    }

    // Prepare must run before the combos are used. activated is emitted by hand because
    // setCurrentIndex alone does not emit it in Qt, and the form reacts to activated.
    std::unique_ptr<TFormTransfertEleve> openForm()
    {
        auto form = std::make_unique<TFormTransfertEleve>(session);
        form->Prepare();
        form->CheckBoxElevesEnRegleUniquement->click(); // every student, in good standing or not
        const int source = form->ComboBoxClasseDepart->findText("Sixième A");
        form->ComboBoxClasseDepart->setCurrentIndex(source);
        Q_EMIT form->ComboBoxClasseDepart->activated(source);
        const int target = form->ComboBoxClasseDestination->findText("Cinquième A");
        form->ComboBoxClasseDestination->setCurrentIndex(target);
        Q_EMIT form->ComboBoxClasseDestination->activated(target);
        return form;
    }

    // Reads the class stored for a matricule, so checks see the database and not the form.
    QString classOf(const QString& mat)
    {
        return year("SELECT idclasse FROM eleve WHERE mat = ?", {mat}).text("idclasse");
    }

    QList<int> fee5E;
    int mathsTest = 0;
    int latinTest = 0;
    int mathsTarget = 0;
    int mathsMark = 0;
};

TEST_F(TransfertEleveTest, AStudentWhoPaidStaysAndTheOtherMovesWithHisFeesAndMarks)
{
    // The two students are listed because openForm turned off the good-standing filter.
    auto form = openForm();
    ASSERT_EQ(form->CheckListBoxEleves->count(), 2);
    EXPECT_EQ(form->LabelTotal->text(), "Total : 2");
    form->CheckBoxElevesSelectionner->click();
    EXPECT_EQ(form->LabelSelection->text(), "Sélection : 2");

    // The summary comes once the transfer is committed: another connection sees it.
    QString classSeenAtSummary;
    answers = {MessageAnswer::Yes};
    // Records each message; on the information message (the summary) it reads BELLA's class,
    // showing the move is already committed when the summary appears.
    MessageDialogs::SetAnswerer([&](const MessageRequest& request) {
        messages.append(request);
        if (request.kind == MessageKind::Information)
            classSeenAtSummary = classOf("12A002");
        // Yes to the confirmation question, Ok to every other message.
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    });
    form->CandidatsSelectionne->click();

    EXPECT_EQ(classOf("12A001"), "6A");
    EXPECT_EQ(classOf("12A002"), "5A");
    EXPECT_EQ(classSeenAtSummary, "5A");
    // The confirmation and then the summary.
    ASSERT_EQ(messages.size(), 2);
    // The summary counts 2 asked, 1 moved, 1 refused, and names AWA with the advice to cancel her
    // payments first.
    EXPECT_EQ(messages[1].text, "Nombre d'élèves à transférer : 2\r\nNombre d'élèves transférés : 1\r\n"
                                "Nombre d'élèves non transférés : 1\r\n  +++ 12A001 --- AWA Marie\r\n"
                                "  ---> Veuillez annuler tous les versements efectués par ces élèves avant de les "
                                "transférer");
    // BELLA has the 5E schedule only; AWA keeps hers.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = '12A002'"), 1);
    // BELLA's one remaining row is the 5E installment.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = '12A002' AND id_tranche = ?", {fee5E[0]}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = '12A001'"), 2);
    // Moving resets her good-standing flag to "0".
    EXPECT_EQ(year("SELECT en_regle FROM eleve WHERE mat = '12A002'").text("en_regle"), "0");
    // Marks: MATHS re-pointed, LATIN gone with its change log and sequence mark.
    EXPECT_EQ(year("SELECT id_proportion FROM note WHERE id = ?", {mathsMark}).value("id_proportion").toInt(),
              mathsTarget);
    EXPECT_EQ(count("SELECT COUNT(*) FROM note WHERE eleve = '12A002'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM modifications_notes"), 0);
    // GROUP_CONCAT over the whole table yields "MATHS" only when the LATIN sequence mark is gone.
    EXPECT_EQ(year("SELECT GROUP_CONCAT(matiere) AS m FROM notes_sequentielles").text("m"), "MATHS");
    // The journal names only the student actually moved.
    EXPECT_EQ(year("SELECT libelle FROM journal").text("libelle"),
              "Transfert des élèves ('12A002') de la classe de 6A vers la classe de 5A");
    EXPECT_EQ(effectif("6A"), 1);
    EXPECT_EQ(effectif("5A"), 1);
    // The list is read again after the transfer and shows only AWA.
    EXPECT_EQ(form->CheckListBoxEleves->count(), 1);
}

// The transfer's commit reached the server, its reply lost and the server
// then out of reach: the user is told it may be recorded. The list shows the
// students where the server holds them as soon as it answers: right after
// that message when it does by then, else at the next click. That click is
// told the transfer was already made, and moves nobody again.
TEST_F(TransfertEleveTest, AfterATransferOfUnknownOutcomeTheListShowsWhereTheServerHoldsTheStudents)
{
    // A third student, so the second case still has someone in 6A to move after the first case
    // moved BELLA.
    addStudent({"12A003", "CHOUA", "Paul"});
    const struct {
        bool answersDuringTheMessage;
        QString mat;
        int listed;  // in 6A before: AWA, then the one moved, then the others
    } cases[] = {{true, "12A002", 3}, {false, "12A003", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mat.toStdString());
        // A fresh relay for each case; cutAfterCommit and acceptConnections below decide when the
        // server answers.
        std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
        MessageDialogs::SetAnswerer([&](const MessageRequest& request) {
            messages.append(request);
            // In the first case the server becomes reachable while the uncertain-outcome message
            // is up, so the form can reread the list right after it.
            if (c.answersDuringTheMessage && request.text.contains("a peut-être été enregistrée"))
                relay->acceptConnections();
            return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
        });
        auto form = openForm();
        ASSERT_EQ(form->CheckListBoxEleves->count(), c.listed);
        // Row 0 is AWA; row 1 is BELLA in the first case and CHOUA in the second.
        form->CheckListBoxEleves->SetChecked(1, true);
        // The commit goes through, its reply is lost, and later connections are refused until
        // acceptConnections.
        relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
        messages.clear();
        form->CandidatsSelectionne->click();
        ASSERT_TRUE(relay->hasCut());
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[1].text.contains("a peut-être été enregistrée")) << messages[1].text.toStdString();
        // First case: 3 listed, reread after the message, 2 remain. Second case: the server is
        // still unreachable, so the list stays at 2.
        EXPECT_EQ(form->CheckListBoxEleves->count(), c.answersDuringTheMessage ? c.listed - 1 : c.listed);
        relay->acceptConnections();
        messages.clear();
        // The same tick sent again; the form finds the transfer already recorded and says so
        // instead of moving anyone.
        form->CandidatsSelectionne->click();
        EXPECT_EQ(messageTexts(), QStringList{LostReplyOutcome::RecordedBefore(
                                      "le transfert des élèves de la classe de 6A vers la classe de 5A est "
                                      "enregistré.")});
        EXPECT_EQ(form->CheckListBoxEleves->count(), c.listed - 1);
        EXPECT_EQ(form->LabelTotal->text(), "Total : " + QString::number(c.listed - 1));
        EXPECT_EQ(classOf(c.mat), "5A");
        // The form, answerer and relay are cleared before the data module reconnects, so the next
        // case starts with no relay in the way.
        form.reset();
        MessageDialogs::SetAnswerer({});
        relay.reset();
        Connect(*dataModule);
    }
    // One journal row per case shows that the second click of each case wrote none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 2);
    // One student arrived in 5A per case.
    EXPECT_EQ(effectif("5A"), 2);
}

TEST_F(TransfertEleveTest, AFailureAfterTheFeeStepKeepsNothing)
{
    const auto source = TCClasse::FindByCode("6A");
    const auto target = TCClasse::FindByCode("5A");
    const auto bella = std::make_shared<TCEleve>("12A002", "BELLA", "Anne", "Non", "Non", "F");
    // Maps the 6A subjects onto those 5A teaches; LATIN has no match.
    const auto notes = TransfertEleves::Correspondance("6A", "5A", {"MATHS", "LATIN"}, {"MATHS"});
    // The last argument runs after the fee step; throwing there checks that fee changes already
    // made are rolled back too.
    EXPECT_THROW(TransfertEleves::Transferer({bella}, *source, *target, notes, session.Login, Year,
                                             [] { throw AppError("panne"); }),
                 AppError);
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(classOf("12A002"), "6A");
    // No 5E row for BELLA and both 6E rows back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = '12A002' AND id_tranche = ?", {fee5E[0]}),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = '12A002'"), 2);

    // Through the form: the journal row is the last write and fails.
    refuseInserts("journal");
    // Same failure through the form, this time at the journal insert.
    auto form = openForm();
    form->CheckBoxElevesSelectionner->click();
    form->CandidatsSelectionne->click();
    EXPECT_EQ(classOf("12A002"), "6A");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = '12A002'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM note WHERE eleve = '12A002'"), 2);
    // The form reports the failure with this prefix followed by the error text.
    EXPECT_TRUE(messageTexts().last().startsWith("Une erreur est survenue : \r\n")) << messageTexts().join("|").toStdString();
}

// The class the students go to, or a test of it their marks move to, deleted
// at another workstation once the transfer has read them: nothing moves.
TEST_F(TransfertEleveTest, ADestinationDeletedMeanwhileRefusesTheTransferWhole)
{
    const QString testGone = "Un devoir de la classe de destination a été supprimé depuis un autre poste : "
                             "rien n'a été enregistré. Rouvrez le transfert.";
    // One case deletes the target class, the other deletes the 5A MATHS test BELLA's mark would
    // move to.
    const QList<std::pair<QString, QString>> cases{
        {"DELETE FROM classe WHERE code = '5A'", SchoolRecord::Class("5A").goneMessage},
        {"DELETE FROM proportion_devoirs WHERE id = " + QString::number(mathsTarget), testGone},
    };
    for (const auto& [deletion, message] : cases) {
        SCOPED_TRACE(deletion.toStdString());
        const auto source = TCClasse::FindByCode("6A");
        const auto target = TCClasse::FindByCode("5A");
        ASSERT_TRUE(source && target);
        const auto bella = std::make_shared<TCEleve>("12A002", "BELLA", "Anne", "Non", "Non", "F");
        const auto notes = TransfertEleves::Correspondance("6A", "5A", {"MATHS", "LATIN"}, {"MATHS"});
        // The deletion happens after source, target and the correspondence were read, and before
        // Transferer runs.
        year(deletion);
        try {
            TransfertEleves::Transferer({bella}, *source, *target, notes, session.Login, Year);
            ADD_FAILURE() << "transferred";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), message);
        }
        EXPECT_FALSE(dataModule->InTransaction());
        EXPECT_EQ(classOf("12A002"), "6A");
        EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = '12A002'"), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM note WHERE eleve = '12A002'"), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
        // The next case starts from the classes and tests as they were.
        if (!TCClasse::FindByCode("5A"))
            year("INSERT INTO classe (code, lib, niv, id_langue, effectif) "
                 "SELECT '5A', 'Cinquième A', '5E', id_langue, 0 FROM classe WHERE code = '6A'");
    }
}

TEST_F(TransfertEleveTest, EveryStudentRefusedMovesNobody)
{
    auto form = openForm();
    // Only AWA is ticked; since she paid, every selected student is refused.
    form->CheckListBoxEleves->SetChecked(0, true); // AWA, who paid
    form->CandidatsSelectionne->click();
    EXPECT_EQ(classOf("12A001"), "6A");
    // Only the payment advice is shown, with no summary, and nothing is journalled.
    EXPECT_EQ(messageTexts().last(),
              "Veuillez annuler tous les versements effectués par ces élèves avant de les transférer");
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

TEST_F(TransfertEleveTest, ChecksComeBeforeAnyChange)
{
    auto form = openForm();
    // Nothing is ticked yet, which gives the first message.
    form->CandidatsSelectionne->click();
    // Source and destination are now the same class, which gives the second message once students
    // are ticked.
    const int same = form->ComboBoxClasseDestination->findText("Sixième A");
    form->ComboBoxClasseDestination->setCurrentIndex(same);
    form->CheckBoxElevesSelectionner->click();
    form->CandidatsSelectionne->click();
    EXPECT_EQ(messageTexts(), QStringList({"Vous devez sélectionner au moins un élève.",
                                           "Vous devez sélectionner des classes différentes."}));
    // Neither refusal changed the database.
    EXPECT_EQ(classOf("12A002"), "6A");
}

TEST_F(TransfertEleveTest, RandomSelectionTicksTheNumberAsked)
{
    auto form = openForm();
    // Asks for 3 random students when only 2 are listed, which is out of the 1 to 2 range.
    form->JvValidateEditNombre->setValue(3);
    form->ButtonSelectionAleatoire->click();
    EXPECT_EQ(messageTexts(), QStringList{"Le nombre d'élèves à sélectionner est incorrecte.\r\n"
                                          "Il doit être compris entre 1 et 2"});
    form->JvValidateEditNombre->setValue(1);
    form->ButtonSelectionAleatoire->click();
    // One tick out of two leaves the select-all box partly checked.
    EXPECT_EQ(form->CheckListBoxEleves->CheckedCount(), 1);
    EXPECT_EQ(form->CheckBoxElevesSelectionner->checkState(), Qt::PartiallyChecked);
    form->JvValidateEditNombre->setValue(2);
    form->ButtonSelectionAleatoire->click();
    // Asking for both ticks every student, and the box becomes fully checked.
    EXPECT_EQ(form->CheckBoxElevesSelectionner->checkState(), Qt::Checked);
    EXPECT_EQ(form->LabelSelection->text(), "Sélection : 2");
}

} // namespace
