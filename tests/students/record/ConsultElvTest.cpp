/*
 * Tests the student consultation form: listing and filtering by status, level, class, name and
 * matricule; the head-count and good-standing statistics; column sorting with rows read a piece at
 * a time; suspension, reactivation and deletion with their effect on class head counts and related
 * tables; and opening the edit, detail and new-student forms. The fixture creates the form with
 * TConsultElv::Create and installs a modal handler that records each dialog and lets a test drive
 * it before returning. listed() reads the rows the form holds, so checks follow what the grid has
 * loaded.
 */
#include "data/entities/UniteCClasse.h"
#include "data/ui/EntityCombos.h"
#include "platform/sql/SqlRunner.h"
#include "platform/ui/ModalForms.h"
#include "students/record/ConsultElvU.h"
#include "students/record/ConsultationEleves.h"
#include "students/record/DetailEleveU.h"
#include "students/record/enregelvU.h"
#include "students/record/modifelvU.h"
#include "students/StudentFixture.h"
#include "support/SentStatements.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

#include <memory>

namespace {

class ConsultElvTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        // 6A: three girls and a boy, one girl in good standing; 6B: a boy;
        // 5A: a suspended girl, an excluded boy, and a boy with a standing
        // other than "0" or "1".
        addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
        addStudent({"12A002", "BELLA", "Anne", "6A", "F"});
        addStudent({"12A003", "CHOUPO", "Eric", "6A", "M"});
        addStudent({"12A004", "DIKA", "Rose", "6A", "F"});
        addStudent({"12B001", "ETO", "Samuel", "6B", "M"});
        addStudent({"12C001", "FOE", "Lydie", "5A", "F", "0", "2"});
        addStudent({"12C002", "GWET", "Yves", "5A", "M", "0", "1"});
        addStudent({"12C003", "HAMAN", "Ali", "5A", "M", "X"});
        // 6A counts its four students; 5A counts one, since its suspended and excluded students
        // are left out of the count. The deletion test relies on that 1.
        year("UPDATE classe SET effectif = 4 WHERE code = '6A'");
        year("UPDATE classe SET effectif = 1 WHERE code = '5A'");
        session.Droits = {"ELEVE_MODIFICATION", "ELEVE_SUPPRESSION"};
    }

    void TearDown() override
    {
        form.reset();
        SetModalFormHandler({});
        StudentFixture::TearDown();
    }

    // The modal handler records each dialog, lets driveOpened act on it, and returns 0 as the
    // dialog's result.
    void open()
    {
        form = TConsultElv::Create(nullptr, session);
        SetModalFormHandler([this](QDialog& shown) {
            opened.append(&shown);
            if (driveOpened)
                driveOpened(&shown);
            return 0;
        });
    }

    // Matricules in the order the form holds them, limited to the rows loaded so far.
    QStringList listed() const
    {
        QStringList mats;
        for (int i = 0; i < form->Rows().size(); ++i)
            mats.append(form->Rows().text(i, "mat"));
        return mats;
    }

    // Index 0 is the all-classes entry, so the search starts at 1; an empty code selects that
    // entry.
    void selectClass(const QString& code)
    {
        for (int i = 1; i < form->ComboBoxClasse->count(); ++i)
            if (Entity::ItemObject<TCClasse>(form->ComboBoxClasse, i)->GetCode() == code)
                form->ComboBoxClasse->setCurrentIndex(i);
        if (code.isEmpty())
            form->ComboBoxClasse->setCurrentIndex(0);
    }

    // Matches part of the item text, so "Sixième" finds the 6E level.
    void selectLevel(const QString& text)
    {
        form->ComboBoxNiveau->setCurrentIndex(form->ComboBoxNiveau->findText(text, Qt::MatchContains));
    }

    void selectStudent(const QString& mat) { form->SelectRow(int(listed().indexOf(mat))); }

    std::unique_ptr<TConsultElv> form;
    QList<QDialog*> opened;
    std::function<void(QDialog*)> driveOpened;
};

TEST_F(ConsultElvTest, OpensOnActiveStudentsByNameWithRightsApplied)
{
    open();
    EXPECT_EQ(form->windowTitle(), QCoreApplication::applicationName() + " - Gestion des élèves");
    EXPECT_EQ(form->ComboBoxRegularite->currentText(), "Elèves actifs");
    EXPECT_EQ(form->ComboBoxNiveau->itemText(0), "Tous les niveaux");
    EXPECT_EQ(form->ComboBoxClasse->itemText(0), "Toute les classes");
    // Active students only: FOE (suspended) and GWET (excluded) are left out, HAMAN with his odd
    // standing stays in, and the list is ordered by name.
    EXPECT_EQ(listed(), QStringList({"12A001", "12A002", "12A003", "12A004", "12B001", "12C003"}));
    EXPECT_EQ(form->Rows().text(0, "nomp"), "AWA Marie");
    // Column 2 shows the birth date as dd/MM/yyyy, and column 6 shows AWA's standing "1" as "Oui".
    EXPECT_EQ(form->DBGrid1->model()->index(0, 2).data().toString(), "06/05/2000");
    EXPECT_EQ(form->DBGrid1->model()->index(0, 6).data().toString(), "Oui");
    EXPECT_EQ(form->DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), "Nom(s) et Prénom(s)");
    EXPECT_TRUE(form->BitBtnModifier->isEnabled());
    EXPECT_TRUE(form->BitBtnSupprimer->isEnabled());
    EXPECT_TRUE(form->BitBtnReactiverSuspendre->isEnabled());
    EXPECT_EQ(form->BitBtnReactiverSuspendre->text(), "Suspendre");

    // Per the cases, edit and deletion need both their right and CanEditArchive, New follows
    // NouveauVisible, and suspend/reactivate follows deletion.
    const struct {
        QStringList droits;
        bool canEdit;
        bool nouveau;
        bool modifier;
        bool supprimer;
    } cases[] = {
        {{}, true, false, false, false},
        {{"ELEVE_MODIFICATION"}, true, true, true, false},
        {{"ELEVE_MODIFICATION", "ELEVE_SUPPRESSION"}, false, true, false, false},
    };
    for (const auto& c : cases) {
        session.Droits = c.droits;
        session.CanEditArchive = c.canEdit;
        session.NouveauVisible = c.nouveau;
        // The form is created again because rights are applied when it opens.
        form.reset();
        open();
        EXPECT_EQ(form->BitBtnNouveau->isEnabled(), c.nouveau);
        EXPECT_EQ(form->NouveauMenuItem->isEnabled(), c.nouveau);
        EXPECT_EQ(form->BitBtnModifier->isEnabled(), c.modifier);
        EXPECT_EQ(form->ModifierMenuItem->isEnabled(), c.modifier);
        EXPECT_EQ(form->BitBtnSupprimer->isEnabled(), c.supprimer);
        EXPECT_EQ(form->BitBtnReactiverSuspendre->isEnabled(), c.supprimer);
        EXPECT_TRUE(form->BitBtnDetail->isEnabled());
    }
}

TEST_F(ConsultElvTest, FiltersNarrowTheGridButStatisticsFollowStatusAndClassOnly)
{
    open();
    const struct {
        int status;
        QStringList mats;
    } statuses[] = {
        {0, {"12A001", "12A002", "12A003", "12A004", "12B001", "12C001", "12C002"}},  // not HAMAN ('X')
        {1, {"12A001"}},
        {2, {"12A002", "12A003", "12A004", "12B001", "12C001", "12C002"}},
        {3, {"12C001"}},
        {4, {"12C002"}},
    };
    for (const auto& s : statuses) {
        form->ComboBoxRegularite->setCurrentIndex(s.status);
        EXPECT_EQ(listed(), s.mats) << s.status;
    }
    // "Tous les élèves" counts every student in its statistics; the
    // percentage has a decimal comma (it was written "12.50%").
    form->ComboBoxRegularite->setCurrentIndex(0);
    // All 8 students: AWA, BELLA, DIKA and FOE are girls; CHOUPO, ETO, GWET and HAMAN are boys.
    EXPECT_EQ(form->LabelEffectif->text(), "Effectif : 8 Soit 4 Fille(s) et 4 Garçon(s)");
    // 1 student in good standing out of 8 gives 12,50%.
    EXPECT_EQ(form->LabelEnRegle->text(), "En Règle(12,50%) : 1 Soit 1 Fille(s) et 0 Garçon(s)");

    // A level shows its students; the statistics stay those of the school.
    form->ComboBoxRegularite->setCurrentIndex(5);
    selectLevel("Sixième");
    EXPECT_EQ(form->ComboBoxClasse->count(), 3);  // the "all" entry, 6A, 6B
    EXPECT_EQ(listed(), QStringList({"12A001", "12A002", "12A003", "12A004", "12B001"}));
    EXPECT_EQ(form->LabelEffectif->text(), "Effectif : 6 Soit 3 Fille(s) et 3 Garçon(s)");

    // A class: four students, three girls, one of them in good standing.
    selectClass("6A");
    EXPECT_EQ(listed(), QStringList({"12A001", "12A002", "12A003", "12A004"}));
    // 6A: AWA, BELLA and DIKA are girls, CHOUPO is a boy.
    EXPECT_EQ(form->LabelEffectif->text(), "Effectif : 4 Soit 3 Fille(s) et 1 Garçon(s)");
    // 1 in good standing out of 4 gives 25,00%.
    EXPECT_EQ(form->LabelEnRegle->text(), "En Règle(25,00%) : 1 Soit 1 Fille(s) et 0 Garçon(s)");
    form->ComboBoxRegularite->setCurrentIndex(0);  // no status condition, a class: still one statement
    EXPECT_EQ(form->LabelEffectif->text(), "Effectif : 4 Soit 3 Fille(s) et 1 Garçon(s)");
    // No suspended student in 6A: empty statistics, and with no current row the suspend button is
    // disabled.
    form->ComboBoxRegularite->setCurrentIndex(3);
    EXPECT_EQ(form->LabelEffectif->text(), "Effectif : 0");
    EXPECT_EQ(form->LabelEnRegle->text(), "En Règle : 0");
    EXPECT_FALSE(form->BitBtnReactiverSuspendre->isEnabled());

    // Name and matricule searches match any part, whatever the case; wildcards match themselves.
    form->ComboBoxRegularite->setCurrentIndex(0);
    selectClass({});
    form->ComboBoxNiveau->setCurrentIndex(0);
    // The space is matched too, so "a m" finds "AWA Marie" and no one else.
    form->EditNomPrenom->setText("a m");
    EXPECT_EQ(listed(), QStringList({"12A001"}));
    form->EditNomPrenom->setText("%");
    EXPECT_TRUE(listed().isEmpty());
    form->EditNomPrenom->clear();
    // HAMAN's 12C003 is not listed because status 0 excludes his 'X' standing.
    form->EditMatricule->setText("c00");
    EXPECT_EQ(listed(), QStringList({"12C001", "12C002"}));
}

// A key typed reads the list's first piece again, once, matched as the
// server matches names; the head count stays that of the status and class.
TEST_F(ConsultElvTest, EachKeyTypedReadsTheListOnce)
{
    addStudent({"12B002", "ÉLOUNDOU", "Hélène", "6B", "F"});
    open();
    // Saved to show that typing never changes the head count.
    const QString headCount = form->LabelEffectif->text();
    int statements = 0;
    // Counts every statement SqlRunner sends; the scope guard removes the observer however the
    // test ends.
    SqlRunner::SetStatementObserver([&](const QString&, const QVariantList&, const QVariantMap&) { ++statements; });
    const auto restore = qScopeGuard([] { SqlRunner::SetStatementObserver({}); });

    const struct {
        QString name;
        QString matricule;
        QStringList mats;
    } typed[] = {
        // Listed by name as the server orders them: ÉLOUNDOU between DIKA and ETO.
        {"e", "", {"12A001", "12A002", "12A003", "12A004", "12B002", "12B001"}},  // Éloundou's É too
        {"el", "", {"12A002", "12B002", "12B001"}},                               // BELLA, ÉLOUNDOU, SamuEL
        {"elo", "", {"12B002"}},
        {"el", "", {"12A002", "12B002", "12B001"}},  // a key taken back lists again what it had hidden
        {"HELENE", "", {"12B002"}},
        {" hélène ", "", {"12B002"}},
        {"", "b0", {"12B002", "12B001"}},
        {"e", "b0", {"12B002", "12B001"}},
        {"_", "", {}},
        {"", "", {"12A001", "12A002", "12A003", "12A004", "12B002", "12B001", "12C003"}},
    };
    for (const auto& t : typed) {
        // Each field whose text actually changes costs one statement, and an unchanged setText
        // costs none. For example, "el" then "elo" is 1 key, and "HELENE" to "" with "" to "b0" is
        // 2 keys.
        const int keys = int(form->EditNomPrenom->text() != t.name) + int(form->EditMatricule->text() != t.matricule);
        statements = 0;
        form->EditNomPrenom->setText(t.name);
        form->EditMatricule->setText(t.matricule);
        EXPECT_EQ(statements, keys) << t.name.toStdString() << "|" << t.matricule.toStdString();
        EXPECT_EQ(listed(), t.mats) << t.name.toStdString() << "|" << t.matricule.toStdString();
        // After every read the first row becomes current, or none when the list is empty.
        EXPECT_EQ(form->CurrentRow(), t.mats.isEmpty() ? -1 : 0);
    }
    EXPECT_EQ(form->LabelEffectif->text(), headCount);

    // A status read again keeps what is typed.
    form->EditNomPrenom->setText("elo");
    // Rereading for a new status keeps the "elo" filter, leaving only ÉLOUNDOU.
    form->ComboBoxRegularite->setCurrentIndex(0);
    EXPECT_GT(statements, 0);
    EXPECT_EQ(listed(), QStringList({"12B002"}));
}

// Every order a title gives is read a piece at a time: the first piece on the
// click (one statement beside the head count), the rest as the grid scrolls, and read to its end the list
// holds the rows of one whole read in its order (ties on the name, a missing
// first name, birth date or place included), no statement sent twice.
TEST_F(ConsultElvTest, EachOrderIsReadAPieceAtATimeAsOneWholeRead)
{
    // A second AWA, and an AWA with no first name, while BELLA-less rows keep nulls in birth date
    // and place, so every order meets ties and missing values.
    addStudent({"12A005", "AWA", "Bintou", "6B", "F"});
    addStudent({"12A006", "AWA", "", "6A", "M"});
    year("UPDATE personne SET pnom = NULL WHERE mat = '12A006'");
    year("UPDATE eleve SET dnais = NULL, lnais = NULL WHERE mat = '12A005'");
    open();
    // A first piece of 2 rows out of the 8 active students.
    form->FirstPieceRows = 2;
    SentStatements statements;
    QStringList& sent = statements.sent;
    QAbstractItemModel* grid = form->DBGrid1->model();
    for (int column = 0; column < grid->columnCount(); ++column) {
        // Two clicks per column: the first sorts one way, the second reverses it.
        for (int click = 0; click < 2; ++click) {
            sent.clear();
            form->DBGrid1TitleClick(column);
            const std::string order = (form->Trich + " " + form->Trisens).toStdString();
            EXPECT_EQ(sent.size(), 2) << order;  // the piece and the head count
            ConsultationEleves::Filtre whole;
            whole.Trich = form->Trich;
            whole.Trisens = form->Trisens;
            QStringList expected;
            // The reference list is the same order read whole.
            const SqlResult rows = ConsultationEleves::Liste(whole);
            for (int row = 0; row < rows.size(); ++row)
                expected.append(rows.text(row, "mat"));
            ASSERT_EQ(expected.size(), 8);
            EXPECT_EQ(listed(), expected.mid(0, 2)) << order;
            EXPECT_EQ(form->CurrentRow(), 0);
            // Loads the rest piece by piece, the way the grid does as it scrolls.
            while (grid->canFetchMore({}))
                grid->fetchMore({});
            EXPECT_EQ(listed(), expected) << order;
            // Index 2 is the reference read sent by this test, after the click's two statements.
            // removeDuplicates returning 0 means no piece was asked for twice.
            sent.removeAt(2);  // the whole read
            EXPECT_EQ(sent.removeDuplicates(), 0) << order;
        }
    }
}

TEST_F(ConsultElvTest, TitleClicksSortAscendingThenReverse)
{
    open();
    form->DBGrid1TitleClick(0);  // Matricule, ascending
    EXPECT_EQ(form->Trich, "mat");
    EXPECT_EQ(form->Trisens, "ASC");
    EXPECT_EQ(listed().first(), "12A001");
    // Column 4 is sex; the direction flips from ASC to DESC even though the column changed, so a
    // boy comes first.
    form->DBGrid1TitleClick(4);  // Sexe: the direction reverses whatever the column
    EXPECT_EQ(form->Trisens, "DESC");
    EXPECT_EQ(form->Rows().text(0, "sexe"), "M");
    form->DBGrid1TitleClick(0);
    EXPECT_EQ(form->Trisens, "ASC");
    EXPECT_EQ(listed().first(), "12A001");
    // A repeated click on the same column reverses it, so the highest active matricule comes
    // first.
    form->DBGrid1TitleClick(0);
    EXPECT_EQ(listed().first(), "12C003");
    form->Trich = "nom; DROP TABLE eleve";  // never reaches the statement
    form->RafraichirTab();
    // The bad sort column is ignored and all six active students still load.
    EXPECT_EQ(listed().size(), 6);
}

TEST_F(ConsultElvTest, SuspendingAndReactivatingMoveTheHeadCount)
{
    open();
    selectStudent("12A002");
    ASSERT_EQ(form->BitBtnReactiverSuspendre->text(), "Suspendre");
    // The first confirmation is refused and changes nothing; the second click goes through.
    answers = {MessageAnswer::No};
    form->BitBtnReactiverSuspendreClick();
    EXPECT_EQ(effectif("6A"), 4);
    form->BitBtnReactiverSuspendreClick();
    EXPECT_EQ(messages.last().text, "Voulez-vous vraiment suspendre cet élève");
    // "2" is the suspended state; the 6A count drops from 4 to 3 and BELLA leaves the active list.
    EXPECT_EQ(year("SELECT exclu FROM eleve WHERE mat = '12A002'").text("exclu"), "2");
    EXPECT_EQ(effectif("6A"), 3);
    EXPECT_FALSE(listed().contains("12A002"));

    // Status 3 lists suspended students, and for them the button offers reactivation.
    form->ComboBoxRegularite->setCurrentIndex(3);
    selectStudent("12A002");
    EXPECT_EQ(form->BitBtnReactiverSuspendre->text(), "Réactiver");
    form->BitBtnReactiverSuspendreClick();
    EXPECT_EQ(messages.last().text, "Voulez-vous vraiment réactiver cet élève");
    EXPECT_EQ(year("SELECT exclu FROM eleve WHERE mat = '12A002'").text("exclu"), "0");
    EXPECT_EQ(effectif("6A"), 4);
    // Neither suspension nor reactivation writes a journal row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

TEST_F(ConsultElvTest, DeletionRemovesEveryRowOfTheStudentAndCountsHimOnce)
{
    for (const QString& mat : QStringList{"12A003", "12C001"}) {
        // Each student gets a row in every related table; the change-log row points to the note
        // just inserted through LAST_INSERT_ID.
        year("INSERT INTO note (eleve, id_proportion) VALUES (?, 1)", {mat});
        year("INSERT INTO modifications_notes (id_note) VALUES (LAST_INSERT_ID())");
        year("INSERT INTO moyenne_evaluation (MATRICULE_ELEVE) VALUES (?)", {mat});
        year("INSERT INTO sms (mat_eleve) VALUES (?)", {mat});
        year("INSERT INTO eleve_examen (mat_eleve, num_examen) VALUES (?, 1)", {mat});
        year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) VALUES (?, 1, 100)", {mat});
        year("INSERT INTO recu (numero, mat_eleve, etat) VALUES (?, ?, 'A')", {"R" + mat, mat});
        year("INSERT INTO versement (numero_recu, id_tranche_eleve) VALUES (?, 1)", {"R" + mat});
        year("INSERT INTO sanction (eleve) VALUES (?)", {mat});
        year("INSERT INTO decision (mat) VALUES (?)", {mat});
    }
    open();
    selectStudent("12A003");
    form->BitBtnSupprimerClick();
    // Two questions: the confirmation, then the list of what will be deleted.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, "Confirmez-vous cette suppression?");
    EXPECT_TRUE(messages[1].text.startsWith("La suppression de cet élève entrainera la suppression :\r\n"));
    // Sums the student's rows across every table, so 0 means all of them went.
    const auto rowsOf = [this](const QString& mat) {
        return count("SELECT COUNT(*) FROM eleve WHERE mat = ?", {mat})
               + count("SELECT COUNT(*) FROM personne WHERE mat = ?", {mat})
               + count("SELECT COUNT(*) FROM photos WHERE matricule = ?", {mat})
               + count("SELECT COUNT(*) FROM note WHERE eleve = ?", {mat})
               + count("SELECT COUNT(*) FROM moyenne_evaluation WHERE MATRICULE_ELEVE = ?", {mat})
               + count("SELECT COUNT(*) FROM sms WHERE mat_eleve = ?", {mat})
               + count("SELECT COUNT(*) FROM eleve_examen WHERE mat_eleve = ?", {mat})
               + count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ?", {mat})
               + count("SELECT COUNT(*) FROM recu WHERE mat_eleve = ?", {mat})
               + count("SELECT COUNT(*) FROM versement WHERE numero_recu = ?", {"R" + mat})
               + count("SELECT COUNT(*) FROM sanction WHERE eleve = ?", {mat})
               + count("SELECT COUNT(*) FROM decision WHERE mat = ?", {mat});
    };
    EXPECT_EQ(rowsOf("12A003"), 0);
    // The remaining change-log row belongs to FOE's note.
    EXPECT_EQ(count("SELECT COUNT(*) FROM modifications_notes"), 1);  // the other student's
    EXPECT_EQ(effectif("6A"), 3);
    EXPECT_FALSE(listed().contains("12A003"));
    const SqlResult journal = year("SELECT * FROM journal");
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.text("libelle"), "Suppression de l'élève : 12A003 - CHOUPO Eric - 6A");
    EXPECT_EQ(journal.text("operation"), "Suppression");

    // A suspended student's suspension already lowered the count.
    form->ComboBoxRegularite->setCurrentIndex(3);
    selectStudent("12C001");
    form->BitBtnSupprimerClick();
    EXPECT_EQ(rowsOf("12C001"), 0);
    EXPECT_EQ(effectif("5A"), 1);
}

TEST_F(ConsultElvTest, DeletionAsksTwiceAndAFailureChangesNothing)
{
    open();
    selectStudent("12A003");
    // Refused at the first question, then at the second.
    for (const QList<MessageAnswer>& refusal :
         {QList<MessageAnswer>{MessageAnswer::No}, QList<MessageAnswer>{MessageAnswer::Yes, MessageAnswer::No}}) {
        answers = refusal;
        form->BitBtnSupprimerClick();
        EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '12A003'"), 1);
    }
    // The trigger makes the personne deletion fail partway through the deletion.
    year("CREATE TRIGGER refuse_delete_personne BEFORE DELETE ON personne FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'");
    triggers.append("refuse_delete_personne");
    messages.clear();
    form->BitBtnSupprimerClick();
    // Both questions answered, then the error.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[2].kind, MessageKind::Error);
    EXPECT_EQ(messages[2].text, "Une erreur est survenue. Opération annulée.\r\nrefus");
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '12A003'"), 1);
    // Her photo row and the 6A count are unchanged, so the whole deletion was rolled back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule = '12A003'"), 1);
    EXPECT_EQ(effectif("6A"), 4);
    EXPECT_FALSE(dataModule->InTransaction());
}

// A student who paid: his valid receipt is never deleted with him. The
// deletion is refused at once, naming it, before any question; cancelled, it
// lets him go.
TEST_F(ConsultElvTest, AStudentHoldingAValidReceiptIsNotDeleted)
{
    // One valid receipt for 12000 and one cancelled receipt ('A').
    year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, etat) VALUES "
         "('00001/28', '12A003', 12000, 'V'), ('00002/28', '12A003', 3000, 'A')");
    open();
    selectStudent("12A003");
    form->BitBtnSupprimerClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    // Only the valid receipt is named, with its amount written with a space between thousands.
    EXPECT_EQ(messages[0].text, validReceiptsRefusal("12A003", "un reçu valide (N° 00001/28)", "12 000"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '12A003'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM recu WHERE mat_eleve = '12A003'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
    EXPECT_EQ(effectif("6A"), 4);
    EXPECT_TRUE(listed().contains("12A003"));

    // Once that receipt is cancelled, deletion goes ahead and removes both receipts with the
    // student.
    year("UPDATE recu SET etat = 'A' WHERE numero = '00001/28'");
    selectStudent("12A003");
    form->BitBtnSupprimerClick();
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '12A003'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM recu WHERE mat_eleve = '12A003'"), 0);
}

// Another desk changed or deleted the student since the list showed him:
// nothing is deleted, the user is told why, and the list shows him as stored.
// A change is told by its own message alone, a warning; a deletion is a
// failure of the save, told after its prefix.
TEST_F(ConsultElvTest, ADeletionRefusedOverAnotherDesksChangeLeavesTheListAsStored)
{
    const QString changed = "Un autre poste a modifié l'élève 12A003 depuis l'affichage de la liste : rien n'a "
                            "été supprimé.\r\nLa liste montre maintenant ce qui est enregistré ; vérifiez-le puis "
                            "supprimez de nouveau si besoin.";
    const struct {
        const char* what;
        QStringList meanwhile;
        MessageKind kind;
        QString told;  // the start of the message
        const char* stored;  // his row as the list must show it now; empty: gone
    } cases[] = {
        {"renamed", {"UPDATE personne SET nom = 'CHOUPO-MOTING' WHERE mat = '12A003'"}, MessageKind::Warning, changed,
         "SELECT P.nom, E.idclasse FROM personne P JOIN eleve E ON E.mat = P.mat WHERE P.mat = '12A003'"},
        {"moved", {"UPDATE eleve SET idclasse = '6B' WHERE mat = '12A003'"}, MessageKind::Warning, changed,
         "SELECT P.nom, E.idclasse FROM personne P JOIN eleve E ON E.mat = P.mat WHERE P.mat = '12A003'"},
        {"deleted", {"DELETE FROM eleve WHERE mat = '12A003'", "DELETE FROM personne WHERE mat = '12A003'"},
         MessageKind::Error, "Une erreur est survenue. Opération annulée.\r\nCet élève n'existe plus", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // As the fixture made him (the deleted case comes last).
        year("UPDATE personne SET nom = 'CHOUPO' WHERE mat = '12A003'");
        year("UPDATE eleve SET idclasse = '6A' WHERE mat = '12A003'");
        open();
        selectStudent("12A003");
        ASSERT_EQ(form->Rows().text(form->CurrentRow(), "nom"), "CHOUPO");
        for (const QString& statement : c.meanwhile)
            year(statement);
        // Taken before the click, to prove the refused deletion journals nothing.
        const int journalled = count("SELECT COUNT(*) FROM journal");
        messages.clear();
        form->BitBtnSupprimerClick();
        // Both questions, then the outcome.
        ASSERT_EQ(messages.size(), 3);
        EXPECT_EQ(messages[2].kind, c.kind);
        EXPECT_TRUE(messages[2].text.startsWith(c.told)) << messages[2].text.toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), journalled);
        EXPECT_FALSE(dataModule->InTransaction());
        const qsizetype row = listed().indexOf("12A003");
        if (QString(c.stored).isEmpty()) {
            EXPECT_EQ(row, -1) << "the list still shows a student deleted elsewhere";
            continue;
        }
        ASSERT_GE(row, 0);
        // His name and class as now stored must match what the list shows.
        const SqlResult stored = year(c.stored);
        EXPECT_EQ(form->Rows().text(int(row), "nom"), stored.text("nom"));
        EXPECT_EQ(form->Rows().text(int(row), "classe"), stored.text("idclasse"));
    }
}

TEST_F(ConsultElvTest, AnEmptyGridRefusesEditDetailsAndDeletion)
{
    open();
    // No matricule contains "PERSONNE", so the grid is empty with no current row.
    form->EditMatricule->setText("PERSONNE");
    ASSERT_EQ(form->CurrentRow(), -1);
    EXPECT_FALSE(form->BitBtnReactiverSuspendre->isEnabled());
    form->BitBtnModifierClick();
    form->BitBtnDetailClick();
    form->BitBtnSupprimerClick();
    // Edit and detail share one refusal text; deletion has its own.
    EXPECT_EQ(messageTexts(),
              QStringList({"Impossible d'effectuer cette opération\r\nsur un ensemble de données vide.",
                           "Impossible d'effectuer cette opération\r\nsur un ensemble de données vide.",
                           "Impossible d'effectuer cette opération :\r\nAucun élève sélectionné."}));
    // None of the three opened a form.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ConsultElvTest, OpensTheStudentFormsOnTheCurrentRow)
{
    open();
    selectStudent("12A002");
    QString shown;
    driveOpened = [&](QDialog* dialog) {
        if (auto* edit = qobject_cast<TModifElv*>(dialog)) {
            shown = "edit " + edit->EditMatricule->text();
            // The new father name appears in the database after the click, which shows
            // BitBtn3Click saves.
            edit->EditPere->setText("BELLA Jean");
            edit->BitBtn3Click();
        } else if (auto* detail = qobject_cast<TDetailEleve*>(dialog)) {
            shown = "detail " + detail->Edit1->text();
        }
    };
    form->BitBtnModifierClick();
    EXPECT_EQ(shown, "edit 12A002");
    EXPECT_EQ(year("SELECT pere FROM eleve WHERE mat = '12A002'").text("pere"), "BELLA Jean");
    selectStudent("12B001");
    form->BitBtnDetailClick();
    EXPECT_EQ(shown, "detail 12B001");
}

TEST_F(ConsultElvTest, ANewStudentFormOpenedHereRefreshesTheListWhenItCloses)
{
    addFee("Inscription", "6E", {10000});
    open();
    driveOpened = [&](QDialog* dialog) {
        auto* enrol = qobject_cast<TEnregElv*>(dialog);
        ASSERT_NE(enrol, nullptr);
        EXPECT_EQ(enrol->windowTitle(), QCoreApplication::applicationName() + " - Enregistrement des Elèves.");
        EXPECT_EQ(enrol->Appel, 0);
        // Two students enrolled one after the other in the same open form.
        for (const char* nom : {"ZOA", "ZANG"}) {
            enrol->EditNom->setText(nom);
            enrol->BitBtn3Click();
        }
        EXPECT_EQ(form->Rows().size(), 6);  // not refreshed while it is open
        // The list is read again once the form returns after BitBtn4Click.
        enrol->BitBtn4Click();
    };
    form->BitBtnNouveauClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(form->Rows().size(), 8);
    // 6 active students plus the 2 new ones; the new pair are counted as boys, turning 3 boys into
    // 5.
    EXPECT_EQ(form->LabelEffectif->text(), "Effectif : 8 Soit 3 Fille(s) et 5 Garçon(s)");
}

} // namespace
