/*
 * Tests the student edit dialog `TModifElv` and the read-only detail dialog `TDetailEleve` against
 * a student written by the fixture. `SetUp` stores one student with phone, address, parents and a
 * photo, and grants the edit rights. Each test then opens the form, changes widgets or the
 * database, and triggers the save, cancel or photo buttons. The tests check the tables, the
 * journal and the messages the fixture collects. Several tests use the fixture's connection as a
 * second workstation to check refusals when the record changed or vanished after the form read it.
 */
#include "platform/sql/AppError.h"
#include "students/record/DetailEleveU.h"
#include "students/record/modifelvU.h"
#include "students/StudentFixture.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "support/TypedDate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

class ModifElvTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        // Fields not set in this fixture, such as the birth date 06/05/2000 and birthplace Douala
        // asserted later, come from `addStudent`.
        addStudent({"12A001", "AWA", "Marie", "6A", "F"});
        // The address holds a CRLF line break, which the form must show as a plain newline.
        year("UPDATE personne SET tel = '699', adr = 'Bastos\r\nYaoundé' WHERE mat = '12A001'");
        year("UPDATE eleve SET pere = 'AWA Paul', mere = 'NGO Rose', redoublant = '0' WHERE mat = '12A001'");
        year("UPDATE photos SET photo = ? WHERE matricule = '12A001'", {bitmapBytes(Qt::blue)});
        session.Droits = {"ELEVE_MODIFICATION", "ELEVE_MODIFICATION_NOM", "ELEVE_MODIFICATION_DATE_NAISSANCE",
                          "ELEVE_MODIFICATION_PHOTO"};
    }

    void TearDown() override
    {
        // The form is destroyed before the fixture's own teardown, while the session and
        // connection it was built on still exist.
        form.reset();
        StudentFixture::TearDown();
    }

    void open(const QString& mat = "12A001") { form = TModifElv::Create(nullptr, session, mat); }

    std::unique_ptr<TModifElv> form;
};

TEST_F(ModifElvTest, OpensFilledWithTheStoredStudent)
{
    open();
    EXPECT_EQ(form->windowTitle(), QCoreApplication::applicationName() + " - Modification d'un Elève");
    EXPECT_EQ(form->EditMatricule->text(), "12A001");
    EXPECT_EQ(form->EditClasse->text(), "6A");
    EXPECT_EQ(form->EditNom->text(), "AWA");
    EXPECT_EQ(form->EditPrenom->text(), "Marie");
    // Values not written in `SetUp` are those `addStudent` stored.
    EXPECT_EQ(form->DateTimePickerDteNais->date(), QDate(2000, 5, 6));
    EXPECT_EQ(form->EditLieuDeNaissance->text(), "Douala");
    EXPECT_TRUE(form->RadioButtonFeminin->isChecked());
    EXPECT_FALSE(form->RadioButtonMasculin->isChecked());
    EXPECT_EQ(form->MemoAdresse->toPlainText(), "Bastos\nYaoundé");
    EXPECT_EQ(form->EditPere->text(), "AWA Paul");
    EXPECT_TRUE(form->PhotoValide);
    EXPECT_EQ(form->PhotoBytes(), bitmapBytes(Qt::blue));
    EXPECT_FALSE(form->CheckBoxRedoublant->isChecked());

    // Opening a matricule with no stored student throws rather than showing an empty form.
    EXPECT_THROW(TModifElv::Create(nullptr, session, "INCONNU"), AppError);
}

TEST_F(ModifElvTest, RightsDecideWhichFieldsMayChange)
{
    const struct {
        QStringList droits;
        bool names;
        bool date;
        bool photo;
    } cases[] = {
        {{}, false, false, false},
        {{"ELEVE_MODIFICATION_NOM"}, true, false, false},
        {{"ELEVE_MODIFICATION_DATE_NAISSANCE"}, false, true, false},
        {{"ELEVE_MODIFICATION_PHOTO"}, false, false, true},
    };
    // Each right unlocks only its own fields. The father field stays editable whatever the rights,
    // since it falls under the general edit right.
    for (const auto& c : cases) {
        session.Droits = c.droits;
        open();
        EXPECT_EQ(!form->EditNom->isReadOnly(), c.names);
        EXPECT_EQ(!form->EditPrenom->isReadOnly(), c.names);
        EXPECT_EQ(form->DateTimePickerDteNais->isEnabled(), c.date);
        EXPECT_EQ(form->BitBtnLoadPhoto->isEnabled(), c.photo);
        EXPECT_EQ(form->BitBtnClearPhoto->isEnabled(), c.photo);
        EXPECT_FALSE(form->EditPere->isReadOnly());
        form.reset();
    }

    // Without the date right, the stored date stays whatever the picker shows.
    session.Droits = {};
    open();
    // Without the date right, the picker is disabled but still settable here. The save must keep
    // the stored 06/05/2000 rather than write the picker's date, while the other fields, trimmed,
    // are saved.
    form->DateTimePickerDteNais->setDate(QDate(2001, 1, 1));
    form->EditPere->setText("  AWA Jacques ");
    form->BitBtn3Click();
    EXPECT_EQ(year("SELECT dnais FROM eleve WHERE mat = '12A001'").value("dnais").toDate(), QDate(2000, 5, 6));
    EXPECT_EQ(year("SELECT pere FROM eleve WHERE mat = '12A001'").text("pere"), "AWA Jacques");
}

TEST_F(ModifElvTest, SaveWritesTheChangesAndJournalsOldAndNewValues)
{
    open();
    // Leading and trailing spaces are trimmed on save, as the stored "AWA NGONO" and "Kribi" show.
    form->EditNom->setText(" AWA NGONO ");
    form->EditPrenom->setText("Marie Claire");
    form->DateTimePickerDteNais->setDate(QDate(2001, 2, 3));
    form->EditLieuDeNaissance->setText("Kribi ");
    form->RadioButtonMasculinClick();
    form->EditNationnalite->setText("Gabonaise");
    form->EditTelephone->setText("677");
    form->MemoAdresse->setPlainText("Akwa");
    form->EditTuteur->setText("Oncle");
    form->CheckBoxRedoublant->setChecked(true);
    form->BitBtn3Click();

    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(" / ").toStdString();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const SqlResult person = year("SELECT * FROM personne WHERE mat = '12A001'");
    EXPECT_EQ(person.text("nom"), "AWA NGONO");
    EXPECT_EQ(person.text("pnom"), "Marie Claire");
    EXPECT_EQ(person.text("nat"), "Gabonaise");
    EXPECT_EQ(person.text("tel"), "677");
    EXPECT_EQ(person.text("adr"), "Akwa");
    const SqlResult eleve = year("SELECT * FROM eleve WHERE mat = '12A001'");
    EXPECT_EQ(eleve.value("dnais").toDate(), QDate(2001, 2, 3));
    EXPECT_EQ(eleve.text("lnais"), "Kribi");
    EXPECT_EQ(eleve.text("sexe"), "M");
    EXPECT_EQ(eleve.text("tuteur"), "Oncle");
    EXPECT_EQ(eleve.text("redoublant"), "1");
    EXPECT_EQ(eleve.text("idclasse"), "6A");
    // Saving writes the photo row even when the photo was not changed, with the same bytes.
    EXPECT_EQ(year("SELECT photo FROM photos WHERE matricule = '12A001'").value("photo").toByteArray(),
              bitmapBytes(Qt::blue));  // untouched photo rewritten as it was
    const SqlResult journal = year("SELECT * FROM journal");
    ASSERT_EQ(journal.size(), 1);
    // The journal entry joins the old and the new identity, dates as dd/MM/yyyy, around " - >> -
    // ". The class 6A appears on both sides since the form does not change it.
    EXPECT_EQ(journal.text("libelle"), "Modification d'un élève: 12A001 AWA Marie 06/05/2000 Douala 6A - >> - "
                                       "12A001 AWA NGONO Marie Claire 03/02/2001 Kribi 6A");
    EXPECT_EQ(journal.text("operation"), "Modification");
    EXPECT_EQ(journal.text("domaine"), "Gestion des eleves");
}

TEST_F(ModifElvTest, TextsStoredAsNullOrClearedAreSavedAsEmptyTexts)
{
    // A student another program wrote with NULL texts.
    year("UPDATE personne SET pnom = NULL, tel = NULL, adr = NULL WHERE mat = '12A001'");
    year("UPDATE eleve SET lnais = NULL, pere = NULL, mere = NULL, tuteur = NULL WHERE mat = '12A001'");
    open();
    form->BitBtn3Click();
    ASSERT_TRUE(messages.isEmpty()) << messageTexts().join(" / ").toStdString();
    // After saving a record read with NULL texts, the only non-empty text the helper reports is
    // the sex. The NULLs were written back as empty texts, and the next block shows that fields
    // cleared in the form end up the same way.
    EXPECT_EQ(textsNotEmpty("12A001"), QStringList{"E.sexe=F"});

    year("UPDATE personne SET tel = '699', adr = 'Bastos' WHERE mat = '12A001'");
    open();
    form->EditTelephone->clear();
    form->MemoAdresse->clear();
    form->BitBtn3Click();
    EXPECT_EQ(textsNotEmpty("12A001"), QStringList{"E.sexe=F"});
}

TEST_F(ModifElvTest, ABlankNameIsRefusedAndAClassmatesNameIsAskedAbout)
{
    open();
    // A name made only of spaces counts as blank once trimmed. The save stops with a warning and
    // the stored name is left as "AWA".
    form->EditNom->setText("   ");
    form->BitBtn3Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].text, "Opération annulée. Veuillez saisir le nom de l'élève");
    EXPECT_EQ(year("SELECT nom FROM personne WHERE mat = '12A001'").text("nom"), "AWA");

    // His own name raises no question, even when a namesake is on file: the
    // edit does not give him that name. Another student's name does.
    messages.clear();
    form->EditNom->setText("AWA");
    form->BitBtn3Click();
    EXPECT_TRUE(messages.isEmpty());
    form.reset();
    // "AWAM arie" would match "AWA Marie" if name and first name were compared joined. The
    // expected silence for "awa " shows they are not, and that the lowercased, space-padded own
    // name is still taken as unchanged.
    addStudent({"12A002", "AWAM", "arie", "6B"});
    addStudent({"12A003", "BELLO", "Ali", "6B"});
    open();
    form->EditNom->setText("awa ");
    form->BitBtn3Click();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(" / ").toStdString();
    form.reset();
    open();
    form->EditNom->setText("BELLO");
    form->EditPrenom->setText("Ali");
    // Answering No to the namesake question stores nothing. That is why the journal still counts
    // only the two earlier saves.
    answers = {MessageAnswer::No};
    form->BitBtn3Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Il esiste un ou plusieurs élèves ayant le même nom:\r\n"
                                "12A003 - BELLO Ali classe de 6B\r\n"
                                "\r\nVoulez-vous quand même enregistrer cet élève?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 2);  // the two saves of his own name
}

// Another desk enrols "COLLISION Luc" in 6B at the instant this one renames
// AWA Marie so: the rename waits for the other's end under the name's lock,
// then asks the question it now has to ask; "Non" stores nothing and keeps
// the typing.
TEST_F(ModifElvTest, ARenameWhileAnotherDeskEnrolsTheSameNameIsAskedAbout)
{
    open();
    form->EditNom->setText("COLLISION");
    form->EditPrenom->setText("Luc");
    answers = {MessageAnswer::No};
    {
        // The other desk's enrolment stays in progress while the object lives. The save runs
        // inside that window and must wait for it before checking namesakes, so only when the
        // block ends is the question asked.
        const auto otherDesk = namesakeEnrolledAtAnotherDesk("AUTRE-01", "COLLISION", "Luc", "6B");
        form->BitBtn3Click();
    }
    ASSERT_EQ(messages.size(), 1) << messageTexts().join(" / ").toStdString();
    EXPECT_EQ(messages[0].kind, MessageKind::Confirmation);
    EXPECT_TRUE(messages[0].text.contains("AUTRE-01 - COLLISION Luc classe de 6B")) << messages[0].text.toStdString();
    EXPECT_EQ(year("SELECT nom FROM personne WHERE mat = '12A001'").text("nom"), "AWA");
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'COLLISION'"), 1);
    EXPECT_EQ(form->EditNom->text(), "COLLISION");
    // Declining the question must also leave no transaction open on the form's connection.
    EXPECT_FALSE(dataModule->InTransaction());
}

TEST_F(ModifElvTest, ABirthDateThatIsNoDateIsRefusedAndTheStoredOneKept)
{
    const QDate stored = year("SELECT dnais FROM eleve WHERE mat = '12A001'").value("dnais").toDate();
    open();
    // "31/02/2010" is typed as text, so the picker holds an input that is no date. The save
    // refuses it, naming the field and the text typed.
    TypeDate(form->DateTimePickerDteNais, "31/02/2010");
    form->BitBtn3Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].text, "Opération annulée. Le champ « Date de naissance » contient « 31/02/2010 », qui "
                                "n'est pas une date : saisissez une date du type jj/mm/aaaa.");
    EXPECT_EQ(year("SELECT dnais FROM eleve WHERE mat = '12A001'").value("dnais").toDate(), stored);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

TEST_F(ModifElvTest, PhotoRemovedOrAddedIsSavedEvenWithoutAPhotoRow)
{
    open();
    // Clearing the photo asks for confirmation; the Ok answer lets it through. The save then
    // stores a row with a NULL photo rather than deleting the row.
    answers = {MessageAnswer::Ok};
    form->BitBtnClearPhotoClick();
    EXPECT_FALSE(form->PhotoValide);
    form->BitBtn3Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule = '12A001' AND photo IS NULL"), 1);

    // A student whose photo row is missing gets one with his new photo.
    year("DELETE FROM photos WHERE matricule = '12A001'");
    form.reset();
    open();
    EXPECT_FALSE(form->PhotoValide);
    // The upper-case ".BMP" extension is accepted.
    const QString path = photoFile("nouvelle.BMP", 1500);
    // The file dialog is replaced by a callable returning the prepared path, so loading needs no
    // user.
    form->OpenPictureDialog1 = [path] { return path; };
    form->BitBtnLoadPhotoClick();
    ASSERT_TRUE(form->PhotoValide);
    form->BitBtn3Click();
    // With no photo row on file, the save inserts one holding the loaded bytes.
    EXPECT_EQ(year("SELECT photo FROM photos WHERE matricule = '12A001'").value("photo").toByteArray(),
              form->PhotoBytes());

    // A refused file shows the second stock picture.
    messages.clear();
    const QString jpeg = photoFile("photo.jpeg", 1500);
    form->OpenPictureDialog1 = [jpeg] { return jpeg; };
    // A file with another extension is refused, the form falls back to the session's stock
    // picture, and the user is told to use a .bmp.
    form->BitBtnLoadPhotoClick();
    EXPECT_FALSE(form->PhotoValide);
    EXPECT_EQ(form->Image1->pixmap().toImage(), session.Image1.toImage());
    EXPECT_EQ(messageTexts(), QStringList({"Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension .bmp"}));
}

TEST_F(ModifElvTest, AFailedSaveRollsBackAndKeepsTheFormOpen)
{
    // With no photo row, the save must insert one. Refusing that insert makes the last write of
    // the save fail, after the name and journal writes.
    year("DELETE FROM photos");
    open();
    form->EditNom->setText("NOUVEAU");
    refuseInserts("photos");  // the photo row is written last
    form->BitBtn3Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Une erreur est survenue. Opération annulée.\r\nrefus");
    // The rollback undoes the earlier writes: the name is still "AWA" and no journal row remains.
    // The dialog stays open with the typed name.
    EXPECT_EQ(year("SELECT nom FROM personne WHERE mat = '12A001'").text("nom"), "AWA");
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->EditNom->text(), "NOUVEAU");
}

TEST_F(ModifElvTest, CancelPutsTheStoredDataBack)
{
    open();
    form->CheckBoxRedoublant->setChecked(true);
    form->EditPere->setText("X");
    form->RadioButtonMasculinClick();
    // Cancel reloads the stored values into every field changed here, the photo included, and does
    // not close the form.
    form->BitBtn4Click();
    EXPECT_FALSE(form->CheckBoxRedoublant->isChecked());
    EXPECT_EQ(form->EditPere->text(), "AWA Paul");
    EXPECT_TRUE(form->RadioButtonFeminin->isChecked());
    EXPECT_TRUE(form->PhotoValide);
}

TEST_F(ModifElvTest, EscapeAsksBeforeThrowingChangesAwayButNotOnceTheStoredDataIsBack)
{
    open();
    const auto pressEscape = [this] { QTest::keyClick(form->windowHandle(), Qt::Key_Escape); };
    form->show();
    // An untouched form closes on Escape without a question.
    pressEscape();  // untouched
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.isEmpty());

    form->show();
    form->EditPere->setText("X");
    answers = {MessageAnswer::No};
    // With an unsaved change and No as the answer, the form stays open and keeps the typed text.
    pressEscape();
    EXPECT_EQ(messageTexts(), QStringList{UnsavedWorkGuard::Question});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->EditPere->text(), "X");

    form->BitBtn4Click();  // the stored data back
    messages.clear();
    // After cancel has put the stored data back, the form counts as unchanged and Escape closes it
    // silently.
    pressEscape();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ModifElvTest, DetailsShowTheRecordReadOnly)
{
    // With the photo set to NULL, the detail dialog shows the session's default photo.
    year("UPDATE photos SET photo = NULL");
    auto detail = TDetailEleve::Create(nullptr, session, "12A001");
    EXPECT_EQ(detail->windowTitle(),
              QCoreApplication::applicationName() + " -- Détails concernant l'élève AWA Marie 12A001");
    EXPECT_EQ(detail->Edit1->text(), "12A001");
    // The birth date and birthplace are shown joined in one field.
    EXPECT_EQ(detail->Edit4->text(), "06/05/2000 A Douala");
    EXPECT_EQ(detail->Edit5->text(), "Féminin");
    EXPECT_EQ(detail->Edit6->text(), "Camerounaise");
    EXPECT_EQ(detail->Edit7->text(), "AWA Paul");
    EXPECT_EQ(detail->Edit10->text(), "699");
    EXPECT_EQ(detail->Memo1->toPlainText(), "Bastos\nYaoundé");
    EXPECT_EQ(detail->Edit11->text(), "6A");
    EXPECT_TRUE(detail->Edit2->isReadOnly());
    EXPECT_EQ(detail->Image1->pixmap().toImage(), session.Photo.toImage());
    detail.reset();
}

// The fixture's own connection plays a second workstation working on the
// same student while the form is open.
TEST_F(ModifElvTest, ASaveAfterAnotherDeskDeletedTheStudentWritesNothingAndSaysSo)
{
    // Both iterations, with and without a typed change, must find the deleted student and refuse.
    // Each ends by re-adding the student so the next opens on the same record.
    for (const bool typed : {true, false}) {
        open();
        if (typed)
            form->EditTuteur->setText("Oncle");
        // Whether the form changed anything or not, the student is gone.
        year("DELETE FROM eleve WHERE mat = '12A001'");
        year("DELETE FROM personne WHERE mat = '12A001'");
        year("DELETE FROM photos WHERE matricule = '12A001'");
        messages.clear();
        form->BitBtn3Click();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.endsWith(
            "Cet élève n'existe plus : il a été supprimé depuis un autre poste."))
            << messages[0].text.toStdString();
        EXPECT_NE(form->result(), QDialog::Accepted);
        EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
        // Nothing was written back: no journal row, no recreated photo or person row.
        EXPECT_EQ(count("SELECT COUNT(*) FROM photos"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM personne"), 0);
        form.reset();
        addStudent({"12A001", "AWA", "Marie", "6A", "F"});
    }
}

TEST_F(ModifElvTest, ASaveOverAChangeMadeSinceTheFormOpenedIsRefusedAndKeepsWhatWasTyped)
{
    open();
    // Changes the phone after the form read the record, so the save sees a version different from
    // the one it read.
    year("UPDATE personne SET tel = '677' WHERE mat = '12A001'");  // the other desk's save
    form->EditTuteur->setText("Oncle");
    form->BitBtn3Click();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(messages[0].text.startsWith("Un autre poste a modifié cet élève")) << messages[0].text.toStdString();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(year("SELECT tel FROM personne WHERE mat = '12A001'").text("tel"), "677");
    EXPECT_EQ(year("SELECT tuteur FROM eleve WHERE mat = '12A001'").text("tuteur"), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
    // The stored phone is shown, the tutor typed is kept, the rest as stored.
    EXPECT_EQ(form->EditTelephone->text(), "677");
    EXPECT_EQ(form->EditTuteur->text(), "Oncle");
    EXPECT_EQ(form->EditPere->text(), "AWA Paul");
    EXPECT_EQ(form->MemoAdresse->toPlainText(), "Bastos\nYaoundé");
    EXPECT_EQ(form->PhotoBytes(), bitmapBytes(Qt::blue));

    // Saved again once seen: both changes stand.
    messages.clear();
    // The refused save took in the new stored state, so the second save is made over that state.
    // It succeeds and keeps the other desk's phone beside the typed tutor.
    form->BitBtn3Click();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(" / ").toStdString();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(year("SELECT tel FROM personne WHERE mat = '12A001'").text("tel"), "677");
    EXPECT_EQ(year("SELECT tuteur FROM eleve WHERE mat = '12A001'").text("tuteur"), "Oncle");
}

} // namespace
