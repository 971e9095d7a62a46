/*
 * Drives the new-student enrolment form TEnregElv against a year database prepared by
 * StudentFixture. Each test fills the form's widgets, calls its handlers directly (BitBtn3Click
 * saves, BitBtn1Click and BitBtn2Click load and remove the photo, the combo change handlers refill
 * the lists), then checks the rows written, the messages shown and the form left behind. Messages
 * go to the fixture's messages list and are answered from answers or from a custom answerer. Other
 * workstations are played by addStudent, RowHolder or a MariaDbRelay that stalls or cuts the
 * connection, to check name locks, matricule collisions and lost commit replies.
 */
#include "data/entities/UniteCClasse.h"
#include "data/ui/EntityCombos.h"
#include "data/LostReplyOutcome.h"
#include "data/MarkedSave.h"
#include "students/record/NouvelEleve.h"
#include "students/record/enregelvU.h"
#include "students/StudentFixture.h"
#include "students/record/StudentPhotoFile.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "support/HostileFiles.h"
#include "support/RowHolder.h"
#include "support/ShortWaits.h"
#include "support/TypedDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QCheckBox>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Adds a level 6E with two fees to the base fixture, plus one student in 6A with a mark, a
// validated sequence, a sequence average and a yearly average. It then opens a form, so every test
// starts on this data.
class EnregElvTest : public StudentFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first; the rows below are written through its year() helper.
        StudentFixture::SetUp();
        // Two mandatory fees of the level, and a classmate with marks.
        addFee("Inscription", "6E", {10000, 5000, 5000});
        addFee("Pension", "6E", {25000, 25000});
        addStudent({"12A001", "AWA", "Marie", "6A", "F"});
        // The count matches the single seeded student, so saves can be seen raising it to 2 and 3
        // and a failed save leaving it at 1.
        year("UPDATE classe SET effectif = 1 WHERE code = '6A'");
        // The config id ties class 6A, subject MATH and sequence 1 to the test D1 below; a
        // newcomer to 6A then gets one mark placeholder of 0 for it.
        const int config = year("INSERT INTO config_nb_devoir_seq (classe, matiere, sequence) VALUES ('6A', 'MATH', '1')")
                               .lastInsertId.toInt();
        const int test = year("INSERT INTO proportion_devoirs (idconfig, intitule) VALUES (?, 'D1')", {config})
                             .lastInsertId.toInt();
        year("INSERT INTO note (eleve, note, id_proportion) VALUES ('12A001', 12, ?)", {test});
        // With this validated sequence row and the yearly average, a newcomer gets one dispensed
        // sequence row and one moyenne_an row.
        year("INSERT INTO notes_sequentielles (matiere, eleve, sequence, valide) VALUES ('MATH', '12A001', '1', '1')");
        year("INSERT INTO moyenne_seq (eleve, moyenne, classe, sequence) VALUES ('12A001', 12, '6A', '1')");
        year("INSERT INTO moyenne_an (eleve, moyenne, classe) VALUES ('12A001', 12, '6A')");
        // The title suffix is appended to the application name, as the first test checks.
        form = TEnregElv::Create(nullptr, session, 1, " - Enregistrer un nouvel élève");
    }

    void TearDown() override
    {
        // The form is destroyed before the base fixture tears down the session and data it was
        // created with.
        form.reset();
        StudentFixture::TearDown();
    }

    // Fills the identity fields with fixed values. The birthplace keeps surrounding blanks so
    // trimming can be checked, the address holds a newline that is stored as CRLF, and the tutor
    // is cleared.
    void typeStudent(const QString& nom, const QString& prenom)
    {
        form->EditNom->setText(nom);
        form->EditPrenom->setText(prenom);
        form->DateTimePicker1->setDate(QDate(2004, 3, 5));
        form->EditLieuNaissance->setText(" Yaoundé ");
        form->EditPere->setText("MBALLA Pierre");
        form->EditMere->setText("NGO Anne");
        form->EditTuteur->clear();
        form->EditTelephone->setText("699001122");
        form->MemoAddresse->setPlainText("Bastos\nYaoundé");
    }

    void choosePhoto(const QString& path)
    {
        // The form's file dialog is replaced by a lambda returning the path, so the load button
        // opens no real dialog.
        form->OpenPictureDialog1 = [path] { return path; };
        form->BitBtn1Click();
    }

    bool showsDefaultPicture() const
    {
        // The form is showing the session's default picture, which is what it shows when it has no
        // valid photo.
        return form->Image1->pixmap().toImage() == session.Photo.toImage();
    }

    int studentRows(const QString& mat)
    {
        // journal is counted whole, not by matricule; the fixture starts with no journal row, so a
        // sum of 0 means nothing at all was written.
        return count("SELECT COUNT(*) FROM personne WHERE mat = ?", {mat})
               + count("SELECT COUNT(*) FROM photos WHERE matricule = ?", {mat})
               + count("SELECT COUNT(*) FROM eleve WHERE mat = ?", {mat})
               + count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ?", {mat})
               + count("SELECT COUNT(*) FROM note WHERE eleve = ?", {mat})
               + count("SELECT COUNT(*) FROM journal");
    }

    // Some tests assign a freshly created form here, which destroys the one it replaces.
    std::unique_ptr<TEnregElv> form;
};

TEST_F(EnregElvTest, OpensOnTheFirstClassWithAProposedMatricule)
{
    EXPECT_EQ(form->windowTitle(), QCoreApplication::applicationName() + " - Enregistrer un nouvel élève");
    EXPECT_EQ(form->ComboBoxSection->currentText(), "Francophone");
    EXPECT_EQ(form->ComboBoxNiveau->count(), 2);
    EXPECT_EQ(form->ComboBoxClasse->count(), 2);  // 6A, 6B of the first level
    // The proposed matricule has the shape of the seeded 12A001: "12", one capital letter, three
    // digits.
    EXPECT_TRUE(QRegularExpression("^12[A-Z]\\d{3}$").match(form->EditMatricule->text()).hasMatch())
        << form->EditMatricule->text().toStdString();
    EXPECT_NE(form->EditMatricule->text(), "12A001");
    EXPECT_FALSE(form->EditMatricule->isEnabled());
    EXPECT_EQ(form->EditNationalite->text(), "Camerounaise");
    EXPECT_TRUE(form->RadioButtonMasculin->isChecked());
    // With nothing chosen, the birth date starts on today's date.
    EXPECT_EQ(form->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_TRUE(showsDefaultPicture());
    EXPECT_FALSE(form->PhotoValide);
    EXPECT_EQ(form->EditNom->maxLength(), 40);
    EXPECT_TRUE(messages.isEmpty());

    // Another level lists its own classes and proposes a matricule for them.
    form->ComboBoxNiveau->setCurrentIndex(1);
    // The level is set by index, then its change handler is called explicitly.
    form->ComboBoxNiveauChange();
    EXPECT_EQ(form->ComboBoxClasse->count(), 1);
    EXPECT_EQ(Entity::CurrentObject<TCClasse>(form->ComboBoxClasse)->GetCode(), "5A");
}

TEST_F(EnregElvTest, OpensOnTheFirstSectionThatHasLevelsWithoutAMessage)
{
    // A section made before its levels comes first in the list.
    year("INSERT INTO section (code, libelle, id_langue) SELECT 'AN', 'Anglophone', id FROM langue LIMIT 1");
    messages.clear();
    // A second form, opened after the empty section exists; the earlier messages were cleared so
    // only its own count.
    auto opened = TEnregElv::Create(nullptr, session, 1, " - Enregistrer un nouvel élève");
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(opened->ComboBoxSection->itemText(0), "Anglophone");
    EXPECT_EQ(opened->ComboBoxSection->currentText(), "Francophone");
    EXPECT_EQ(opened->ComboBoxNiveau->count(), 2);
    EXPECT_FALSE(opened->EditMatricule->text().isEmpty());

    // Chosen by hand, the empty section still says so.
    opened->ComboBoxSection->setCurrentIndex(0);
    // Only a section picked by hand reports that it has no level; the one skipped at opening did
    // not.
    opened->ComboBoxSectionChange();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Aucun niveau dans la section sélectionnée");
    opened.reset();
}

TEST_F(EnregElvTest, EnrolmentWritesEveryRowInOneStepAndClearsTheFormForTheNextStudent)
{
    // photoFile builds a 2000-byte bitmap, within the size limit.
    const QString path = photoFile("photo.bmp", 2000);
    choosePhoto(path);
    ASSERT_TRUE(form->PhotoValide);
    // The blanks around the names are trimmed on save: "MBALLA " becomes "MBALLA" and " Jean Paul
    // " becomes "Jean Paul".
    typeStudent("MBALLA ", " Jean Paul ");
    form->RadioButtonFemininClick();
    form->CheckBoxRedoublant->setChecked(true);
    const QString mat = form->EditMatricule->text();

    // A successful save shows no message and leaves no transaction open.
    form->BitBtn3Click();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(" / ").toStdString();
    EXPECT_FALSE(dataModule->InTransaction());

    const SqlResult person = year("SELECT * FROM personne WHERE mat = ?", {mat});
    ASSERT_EQ(person.size(), 1);
    EXPECT_EQ(person.text("nom"), "MBALLA");
    EXPECT_EQ(person.text("pnom"), "Jean Paul");
    EXPECT_EQ(person.text("nat"), "Camerounaise");
    EXPECT_EQ(person.text("tel"), "699001122");
    // The newline typed in the address is stored as CRLF.
    EXPECT_EQ(person.text("adr"), "Bastos\r\nYaoundé");
    EXPECT_EQ(person.text("typ"), "élève");
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // The photo column holds the chosen file's bytes unchanged.
    EXPECT_EQ(year("SELECT photo FROM photos WHERE matricule = ?", {mat}).value("photo").toByteArray(), file.readAll());
    const SqlResult eleve = year("SELECT * FROM eleve WHERE mat = ?", {mat});
    ASSERT_EQ(eleve.size(), 1);
    EXPECT_EQ(eleve.text("sexe"), "F");
    EXPECT_EQ(eleve.value("dnais").toDate(), QDate(2004, 3, 5));
    EXPECT_EQ(eleve.text("lnais"), "Yaoundé");
    EXPECT_EQ(eleve.text("idclasse"), "6A");
    // The recording user comes from the session, here secretaire.
    EXPECT_EQ(eleve.text("enregistre_par"), "secretaire");
    EXPECT_EQ(eleve.text("redoublant"), "1");
    EXPECT_EQ(eleve.text("en_regle"), "0");
    EXPECT_EQ(eleve.value("montant_verse").toDouble(), 0.0);
    EXPECT_EQ(eleve.text("exclu"), "0");
    EXPECT_TRUE(eleve.value("id_groupeeleve").isNull());
    // 3 Inscription instalments + 2 Pension instalments = 5 rows, all in state V.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ? AND etat = 'V'", {mat}), 5);
    // One placeholder of 0 for the test D1 that the classmate's mark belongs to.
    EXPECT_EQ(count("SELECT COUNT(*) FROM note WHERE eleve = ? AND note = 0", {mat}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes_sequentielles WHERE eleve = ? AND dispense = '1'", {mat}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM moyenne_an WHERE eleve = ?", {mat}), 1);
    // The class count goes from the seeded 1 to 2.
    EXPECT_EQ(effectif("6A"), 2);
    const SqlResult journal = year("SELECT * FROM journal");
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.text("utilisateur"), "secretaire");
    // The log line joins the matricule, the trimmed names and the class.
    EXPECT_EQ(journal.text("libelle"), "Ajout de l'élève : " + mat + " - MBALLA Jean Paul en classe de 6A");
    EXPECT_EQ(journal.text("operation"), "Ajout");
    EXPECT_EQ(journal.text("domaine"), "Gestion des eleves");

    // Ready for the next student of the same class.
    EXPECT_TRUE(form->EditNom->text().isEmpty());
    EXPECT_TRUE(form->EditPrenom->text().isEmpty());
    EXPECT_TRUE(form->EditPere->text().isEmpty());
    EXPECT_TRUE(form->EditTelephone->text().isEmpty());
    EXPECT_TRUE(form->RadioButtonMasculin->isChecked());
    EXPECT_FALSE(form->CheckBoxRedoublant->isChecked());
    EXPECT_FALSE(form->PhotoValide);
    EXPECT_TRUE(showsDefaultPicture());
    // The birthplace, the birth date and the class stay as typed for the next student; the
    // identity fields, sex, repeater box and photo are reset.
    EXPECT_EQ(form->EditLieuNaissance->text(), " Yaoundé ");
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2004, 3, 5));
    EXPECT_EQ(form->ComboBoxClasse->currentIndex(), 0);
    const QString next = form->EditMatricule->text();
    // A new matricule is drawn for the next student.
    EXPECT_NE(next, mat);

    // The next one has no photo: his row holds NULL.
    typeStudent("ESSOMBA", "");
    form->BitBtn3Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule = ? AND photo IS NULL", {next}), 1);
    EXPECT_EQ(year("SELECT pnom FROM personne WHERE mat = ?", {next}).value("pnom").toString(), "");
    EXPECT_FALSE(year("SELECT pnom FROM personne WHERE mat = ?", {next}).value("pnom").isNull());
    EXPECT_EQ(effectif("6A"), 3);
}

TEST_F(EnregElvTest, EscapeAsksBeforeThrowingATypedStudentAwayButNotOnceHeIsSaved)
{
    // Escape is sent to the form's window as a key press.
    const auto pressEscape = [this] { QTest::keyClick(form->windowHandle(), Qt::Key_Escape); };
    form->show();
    // An untouched form closes at once without asking anything.
    pressEscape();  // untouched
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.isEmpty());

    // Two ways to leave unsaved work behind: typed fields, or only a chosen photo.
    const struct {
        const char* name;
        std::function<void()> type;
    } typed[] = {
        {"fields", [this] { typeStudent("MBALLA", "Jean"); }},
        {"photo", [this] { choosePhoto(photoFile("photo.bmp", 2000)); }},
    };
    for (const auto& c : typed) {
        SCOPED_TRACE(c.name);
        // A fresh form for each case, so the other case's input cannot make it dirty.
        form = TEnregElv::Create(nullptr, session, 1, " - Enregistrer un nouvel élève");
        form->show();
        c.type();
        messages.clear();
        // Answering No to the guard's question keeps the form open with its input.
        answers = {MessageAnswer::No};
        pressEscape();
        EXPECT_EQ(messageTexts(), QStringList{UnsavedWorkGuard::Question});
        EXPECT_TRUE(form->isVisible());
    }
    // The form of the last case still holds its photo after the refused escape.
    EXPECT_TRUE(form->PhotoValide);
    typeStudent("MBALLA", "Jean");

    // Saved, the form is cleared for the next student: nothing to lose.
    form->BitBtn3Click();
    ASSERT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'MBALLA'"), 1);
    messages.clear();
    pressEscape();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(" / ").toStdString();
}

TEST_F(EnregElvTest, FieldsLeftEmptyAreStoredAsEmptyTextsNotNull)
{
    form->EditNom->setText("ONANA");
    // The birthplace holds only blanks and becomes empty once trimmed.
    form->EditLieuNaissance->setText("   ");
    form->MemoAddresse->clear();
    const QString mat = form->EditMatricule->text();
    form->BitBtn3Click();
    ASSERT_TRUE(messages.isEmpty()) << messageTexts().join(" / ").toStdString();
    // The only non-empty text stored is the sex, M by default.
    EXPECT_EQ(textsNotEmpty(mat), QStringList{"E.sexe=M"});
}

TEST_F(EnregElvTest, AFailureHalfWayLeavesNothingAndKeepsTheInput)
{
    // Inserts into note are made to fail; the existing comment explains why that table was picked.
    refuseInserts("note");  // the mark placeholders come after every other row
    typeStudent("MBALLA", "Jean");
    const QString mat = form->EditMatricule->text();
    form->BitBtn3Click();

    ASSERT_EQ(messages.size(), 1) << messageTexts().join(" / ").toStdString();
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    // The error text repeats the cancellation sentence, then ends with the refusal raised by the
    // database.
    EXPECT_EQ(messages[0].text, "Une erreur est survenue. Opération annulée.\r\n"
                                "Une erreur est survenue. Opération annulée.\r\nrefus");
    EXPECT_FALSE(dataModule->InTransaction());
    // Rows already written before the failing insert were rolled back: none remains for the
    // matricule.
    EXPECT_EQ(studentRows(mat), 0);
    EXPECT_EQ(effectif("6A"), 1);
    EXPECT_EQ(form->EditNom->text(), "MBALLA");
    EXPECT_EQ(form->EditMatricule->text(), mat);

    // The input kept is saved once the failure is gone, under another
    // matricule when its own was taken meanwhile.
    year("DROP TRIGGER refuse_note");
    triggers.clear();
    // The matricule kept on the form is now taken, so the retry has to draw another one.
    year("INSERT INTO personne (mat, nom) VALUES (?, 'AUTRE')", {mat});
    messages.clear();
    // The single message is the Information notice about the replaced matricule.
    form->BitBtn3Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = ?", {mat}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'MBALLA'"), 1);
    EXPECT_EQ(effectif("6A"), 2);
}

TEST_F(EnregElvTest, RefusalsBeforeSavingWriteNothing)
{
    // Ages 10 to 25 are allowed, so a student born today is too young and one born in 1950 too
    // old.
    year("INSERT INTO configuration (nom_fr, age_min, age_max) VALUES ('LYCEE', 10, 25)");
    const struct {
        const char* nom;
        QDate born;
        bool withClass;
        const char* message;
    } cases[] = {
        {"   ", QDate(2000, 1, 1), true, "Opération annulée. Veuillez saisir le nom de l'élève"},
        {"MBALLA", QDate(2000, 1, 1), false, "Opération annulée. Veuillez sélctionner la classe de l'élève"},
        {"MBALLA", QDate::currentDate(), true, "Opération annulée, Age incorrect.\r\nElève trop jeune"},
        {"MBALLA", QDate(1950, 1, 1), true, "Opération annulée, Age incorrect.\r\nElève trop vieux"},
    };
    for (const auto& c : cases) {
        messages.clear();
        typeStudent(c.nom, "Jean");
        form->DateTimePicker1->setDate(c.born);
        // Index -1 leaves no class selected.
        form->ComboBoxClasse->setCurrentIndex(c.withClass ? 0 : -1);
        form->BitBtn3Click();
        ASSERT_EQ(messages.size(), 1) << c.message;
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_EQ(messages[0].text, c.message);
    }
    // Only the seeded student remains and no log line was written: each refusal came before any
    // write.
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

// Such a birth date used to go back silently to the date shown before, and
// the student was saved with it; a date after today was saved as typed.
TEST_F(EnregElvTest, ABirthDateThatIsNoDateOrAfterTodayIsRefusedNamingTheField)
{
    // The first four cases share this prefix naming the field.
    const QString field = "Opération annulée. Le champ « Date de naissance » ";
    const struct {
        const char* typed;
        QString message;
    } cases[] = {
        {"31/02/2026", field + "contient « 31/02/2026 », qui n'est pas une date : saisissez une date du type jj/mm/aaaa."},
        {"00/00/0000", field + "contient « 00/00/0000 », qui n'est pas une date : saisissez une date du type jj/mm/aaaa."},
        {"01/01/1899", field + "contient « 01/01/1899 », hors des dates permises (du 01/01/1900 au 31/12/9999)."},
        {"\b", field + "est vide : saisissez une date du type jj/mm/aaaa."},
        {"01/01/2100", "Opération annulée. La date de naissance 01/01/2100 est postérieure à la date du jour."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        typeStudent("MBALLA", "Jean");
        // TypeDate types the text into the date editor as keystrokes.
        TypeDate(form->DateTimePicker1, c.typed);
        form->BitBtn3Click();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_EQ(messages[0].text, c.message);
        // Each refusal keeps the typed input.
        EXPECT_EQ(form->EditNom->text(), "MBALLA");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);

    // Typed in full, the date is taken.
    TypeDate(form->DateTimePicker1, "05/03/2004");
    form->BitBtn3Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve E JOIN personne P ON P.mat = E.mat "
                    "WHERE P.nom = 'MBALLA' AND E.dnais = '2004-03-05'"), 1)
        << messageTexts().join('\n').toStdString();
}

TEST_F(EnregElvTest, SameNameAfterRemovingBlanksAsksBeforeSaving)
{
    addStudent({"12A002", "MBALLA JEAN", "Paul", "6B"});
    // A person with the same name who is not a student must not appear in the question.
    year("INSERT INTO personne (mat, nom, pnom) VALUES ('STAFF1', 'MBALLA', 'JEAN PAUL')");  // not a student
    // The form drew its matricule when it opened, before 12A002 was taken.
    form->ComboBoxClasseChange();
    // Names are compared with blanks removed and case ignored: "MBALLA JEAN"+"Paul" and
    // "MBALLA"+"Jean Paul" both give "mballajeanpaul".
    typeStudent("MBALLA", "Jean Paul");  // same key, blanks elsewhere, other case
    answers = {MessageAnswer::No};
    form->BitBtn3Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages[0].text, "Il esiste un ou plusieurs élèves ayant le même nom:\r\n"
                                "12A002 - MBALLA JEAN Paul classe de 6B\r\n"
                                "\r\nVoulez-vous quand même enregistrer cet élève?");
    // Refused: still only the seeded student and 12A002.
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve"), 2);
    EXPECT_EQ(form->EditNom->text(), "MBALLA");

    messages.clear();
    form->BitBtn3Click();  // Yes this time
    // The only message is the question; the save itself adds none.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve"), 3);
}

// Another desk enrolls a namesake in the class while the user answers the
// question about the first: the save, under the class's lock, asks again
// with both listed; "Non" stores nothing and keeps the typing.
TEST_F(EnregElvTest, ANamesakeEnrolledAtAnotherDeskMeanwhileIsAskedAboutAgain)
{
    addStudent({"12A002", "MBALLA", "Jean", "6B"});
    form->ComboBoxClasseChange();
    typeStudent("MBALLA", "Jean");
    // Records each question and, on the first one, enrols a namesake as another desk would. It
    // answers Yes except to the second question.
    MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
        messages.append(request);
        // The other desk, meanwhile, under a matricule this form cannot have drawn.
        if (messages.size() == 1)
            addStudent({"AUTRE-01", "MBALLA", "Jean", "6A"});
        return messages.size() == 2 ? MessageAnswer::No : MessageAnswer::Yes;
    });
    form->BitBtn3Click();
    ASSERT_EQ(messages.size(), 2);
    // The first question only knew 12A002.
    EXPECT_FALSE(messages[0].text.contains("AUTRE-01"));
    EXPECT_EQ(messages[1].kind, MessageKind::Confirmation);
    EXPECT_TRUE(messages[1].text.contains("AUTRE-01 - MBALLA Jean classe de 6A")) << messages[1].text.toStdString();
    // Three students: the seeded one, 12A002 and AUTRE-01; nothing from this form.
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve"), 3);
    EXPECT_EQ(form->EditNom->text(), "MBALLA");
    EXPECT_FALSE(dataModule->InTransaction());

    // The third question gets Yes, so this student is stored as the fourth.
    form->BitBtn3Click();  // asked once more, "Oui"
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve"), 4);
}

// Two desks enrol the same name at the same instant, in two classes: the
// other desk's save is under way (its name's lock taken as every new
// student's save takes it, its student written, not yet committed) when this
// one saves. This one waits for its end, then asks the question it now has
// to ask; "Non" stores nothing and keeps the typing.
TEST_F(EnregElvTest, ANamesakeEnrolledInAnotherClassAtTheSameInstantIsAskedAbout)
{
    form->ComboBoxClasseChange();
    typeStudent("MBALLA", "Jean");
    answers = {MessageAnswer::No};
    // "MBALLA" and "Jean" with case ignored and blanks removed give this 10-character key.
    const QString nameKey = "mballajean";  // compared as names are: case ignored
    {
        // The other desk's statements take the name's lock as "=" plus the key's first 19
        // characters, delete it, and write its student. They are committed after 1500 ms, per the
        // Ending argument, while this form waits.
        const RowHolder otherDesk(
            {{"INSERT INTO marque_enregistrement (marque, objet) VALUES (CONCAT('=', LEFT(?, 19)), 'verrou')",
              {nameKey}},
             {"DELETE FROM marque_enregistrement WHERE marque = CONCAT('=', LEFT(?, 19))", {nameKey}},
             {"INSERT INTO personne (mat, nom, pnom) VALUES ('AUTRE-01', 'MBALLA', 'Jean')", {}},
             {"INSERT INTO eleve (mat, sexe, dnais, lnais, idclasse) VALUES ('AUTRE-01', 'M', '2004-01-01', 'Douala', "
              "'6B')",
              {}}},
            std::chrono::milliseconds(1500), RowHolder::Ending::Commit);
        // The save runs while the other desk still holds the lock, so it waits for the commit
        // before it can see the namesake.
        form->BitBtn3Click();
    }
    ASSERT_EQ(messages.size(), 1) << messageTexts().join("|").toStdString();
    EXPECT_EQ(messages[0].kind, MessageKind::Confirmation);
    EXPECT_TRUE(messages[0].text.contains("AUTRE-01 - MBALLA Jean classe de 6B")) << messages[0].text.toStdString();
    // Only the other desk's MBALLA is stored; this form's No kept its own out.
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'MBALLA'"), 1);
    // The other desk's lock mark was deleted within its own transaction, so none remains.
    EXPECT_EQ(count("SELECT COUNT(*) FROM marque_enregistrement"), 0);
    EXPECT_EQ(form->EditNom->text(), "MBALLA");
    EXPECT_FALSE(dataModule->InTransaction());
}

// The server stopped answering in the middle of the save: the workstation
// gave it up, while the server keeps its transaction, and the class's lock,
// until its idle limit. Saved again at once, the lock is told as this
// workstation's own abandoned save, with when the server frees it.
TEST_F(EnregElvTest, ALockOfThisWorkstationsOwnAbandonedSaveIsToldAsSuch)
{
    // The lock wait and reply time are shortened so the stall and the lock are hit quickly.
    const ShortWaits waits({.lockWait = 2, .reply = 5});
    typeStudent("MBALLA", "Jean");
    // The relay lives on, its connection to the server left open as a
    // vanished workstation's would be.
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    // The relay stops passing replies after the personne insert, so the form gives the save up
    // midway.
    relay->stallAfterStatement("INSERT INTO personne");
    form->BitBtn3Click();
    ASSERT_TRUE(relay->hasCut());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("ne répond plus")) << messages[0].text.toStdString();
    // The data module reconnects, while the abandoned transaction still holds the lock on the
    // server.
    Connect(*dataModule);
    messages.clear();
    form->BitBtn3Click();
    ASSERT_EQ(messages.size(), 1);
    const QString told = messages[0].text;
    EXPECT_TRUE(told.contains("pour l'enregistrement que ce poste a abandonné")) << told.toStdString();
    // The message gives the hour the server frees the lock, as hh:mm:ss.
    EXPECT_TRUE(QRegularExpression("vers \\d\\d:\\d\\d:\\d\\d").match(told).hasMatch()) << told.toStdString();
    EXPECT_FALSE(told.contains("Un autre poste")) << told.toStdString();
    // Neither try stored the student.
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'MBALLA'"), 0);
}

TEST_F(EnregElvTest, PhotoFilesAreBitmapsOfAtMostFiveHundredTwelveKilobytes)
{
    const QString tooLarge = "La taille de l'image ne doit pas dépasser 512 Ko.";
    const QString wrongFormat = "Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension .BMP";
    const struct {
        QString name;
        qint64 size;
        QString message; // empty: accepted
    } cases[] = {
        {"limite.bmp", StudentPhotoFile::MaxBytes, {}},
        {"trop.bmp", StudentPhotoFile::MaxBytes + 1, tooLarge},
        {"casse.BmP", 3000, {}},
        {"photo.jpg", 3000, wrongFormat},
        {"sans_extension", 3000, wrongFormat},
    };
    for (const auto& c : cases) {
        messages.clear();
        choosePhoto(photoFile(c.name, c.size));
        EXPECT_EQ(form->PhotoValide, c.message.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(messageTexts(), c.message.isEmpty() ? QStringList() : QStringList({c.message}))
            << c.name.toStdString();
        // A refused file leaves the default picture and one error message.
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(showsDefaultPicture()) << c.name.toStdString();
            EXPECT_EQ(messages[0].kind, MessageKind::Error);
        }
    }

    // A cancelled dialog changes nothing.
    choosePhoto(photoFile("ok.bmp", 1000));
    // An empty path stands for a cancelled dialog, so the photo loaded before is kept.
    form->OpenPictureDialog1 = [] { return QString(); };
    form->BitBtn1Click();
    EXPECT_TRUE(form->PhotoValide);

    // A refused file discards the photo loaded before: the student gets NULL.
    choosePhoto(photoFile("refus.jpg", 1000));
    typeStudent("MBALLA", "Jean");
    const QString mat = form->EditMatricule->text();
    form->BitBtn3Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule = ? AND photo IS NULL", {mat}), 1);
}

TEST_F(EnregElvTest, APhotoThatIsADeviceOrNoWholePictureIsRefusedSayingWhy)
{
    const QString zero = folder.filePath("zero.bmp");
    // A link to the zero device, named like a bitmap, that is not a regular file.
    ASSERT_TRUE(linkToDevZero(zero));
    const QString text = folder.filePath("texte.bmp");
    // A text file with a .bmp extension passes the name check but is not a bitmap.
    ASSERT_TRUE(writeFile(text, "Ceci est un texte."));
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {zero, notRegularRefusal(zero)},
        {text, "Le fichier n'est pas une image bitmap valide."},
    };
    for (const auto& c : cases) {
        // A valid photo is loaded first, so each refusal must also clear it.
        choosePhoto(photoFile("ok.bmp", 1000));
        messages.clear();
        choosePhoto(c.path);
        EXPECT_FALSE(form->PhotoValide) << c.path.toStdString();
        EXPECT_TRUE(showsDefaultPicture()) << c.path.toStdString();
        EXPECT_EQ(messageTexts(), QStringList{c.message});
    }
}

TEST_F(EnregElvTest, RemovingThePhotoAsksFirst)
{
    choosePhoto(photoFile("ok.bmp", 1000));
    // The first confirmation is cancelled and keeps the photo; the second click removes it.
    answers = {MessageAnswer::Cancel};
    form->BitBtn2Click();
    EXPECT_TRUE(form->PhotoValide);
    form->BitBtn2Click();
    EXPECT_FALSE(form->PhotoValide);
    EXPECT_TRUE(showsDefaultPicture());
    ASSERT_EQ(messages.size(), 2);
    // The second message is the removal question, asked with OK and Cancel.
    EXPECT_EQ(messages[1].text, "Confirmez-vous la suppression de la photo?");
    EXPECT_EQ(messages[1].buttons, MessageButtons::OkCancel);
}

TEST_F(EnregElvTest, AMatriculeTakenByAnotherDeskSinceTheFormOpenedIsReplacedByTheNextFreeOne)
{
    const QString drawn = form->EditMatricule->text();
    typeStudent("MBALLA", "Jean");
    // Another workstation saves a student under the matricule drawn here.
    addStudent({drawn, "KOUAM", "Eric", "6A", "M"});

    form->BitBtn3Click();

    const SqlResult saved = year("SELECT mat FROM personne WHERE nom = 'MBALLA'");
    ASSERT_EQ(saved.size(), 1);
    const QString mat = saved.text("mat");
    EXPECT_NE(mat, drawn);
    ASSERT_EQ(messages.size(), 1) << messageTexts().join(" / ").toStdString();
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    // The user is told both the matricule lost and the one used.
    EXPECT_EQ(messages[0].text, "Le matricule " + drawn + " a été attribué entre-temps depuis un autre poste.\r\n"
                                "L'élève a été enregistré sous le matricule " + mat + ".");
    // Saved once, whole, with what was typed; the other desk's student untouched.
    EXPECT_EQ(year("SELECT pere FROM eleve WHERE mat = ?", {mat}).text("pere"), "MBALLA Pierre");
    EXPECT_EQ(year("SELECT tel FROM personne WHERE mat = ?", {mat}).text("tel"), "699001122");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ?", {mat}), 5);
    // One log line: the student was saved once, not a partial first try plus a second one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 1);
    EXPECT_EQ(year("SELECT nom FROM personne WHERE mat = ?", {drawn}).text("nom"), "KOUAM");
    // The other desk's student got no instalment rows from this save.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ?", {drawn}), 0);
    EXPECT_FALSE(dataModule->InTransaction());
}

// The connection cut right after the COMMIT reached the server: he is
// stored, and the form says so under his matricule and is ready for the next
// student, as after any save.
TEST_F(EnregElvTest, AStudentWhoseCommitReplyIsLostIsToldSavedUnderHisMatricule)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    const QString mat = form->EditMatricule->text();
    typeStudent("MBALLA", "Jean");
    // The relay cuts the connection just after the COMMIT reaches the server.
    relay->cutAfterCommit();
    form->BitBtn3Click();

    EXPECT_TRUE(relay->hasCut());
    EXPECT_EQ(messageTexts(),
              QStringList{LostReplyOutcome::RecordedDespiteLostReply(NouvelEleve::Enregistre(mat))});
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'MBALLA'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ?", {mat}), 5);
    EXPECT_TRUE(form->EditNom->text().isEmpty());
    // The form is cleared and draws a new matricule, as after a normal save.
    EXPECT_NE(form->EditMatricule->text(), mat);
    EXPECT_FALSE(dataModule->InTransaction());
}

// The server could not be asked after the lost reply: the user is told the
// student may be stored and where to look, and keeps his typing. Saved
// again, he is recognised: no second student, no other desk blamed.
TEST_F(EnregElvTest, ASecondTryOfAStudentTheServerHeldStoresNoSecondOne)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    const QString mat = form->EditMatricule->text();
    typeStudent("MBALLA", "Jean");
    // After the cut, the relay refuses new connections, so the form cannot check whether the
    // student was stored.
    relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
    form->BitBtn3Click();

    ASSERT_EQ(messages.size(), 1);
    const QString told = messages[0].text;
    EXPECT_TRUE(told.contains("a peut-être été enregistrée")) << told.toStdString();
    EXPECT_TRUE(told.contains("Scolarité > Elève > Consulter")) << told.toStdString();
    // The user is not told the save was cancelled, since it may have gone through.
    EXPECT_FALSE(told.contains("annulée")) << told.toStdString();
    EXPECT_EQ(form->EditNom->text(), "MBALLA");
    // The typing and the matricule are kept for another try.
    EXPECT_EQ(form->EditMatricule->text(), mat);

    // He is recognised before any question: he is not his own namesake.
    relay->acceptConnections();
    messages.clear();
    // Any namesake question would be refused; the student is recognised before any such question.
    answers = {MessageAnswer::No};
    form->BitBtn3Click();
    EXPECT_EQ(messageTexts(), QStringList{LostReplyOutcome::RecordedBefore(NouvelEleve::Enregistre(mat))});
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'MBALLA'"), 1);
    // Still one log line and one MBALLA: the retry stored nothing new.
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 1);
    EXPECT_TRUE(form->EditNom->text().isEmpty());

    // Nothing typed is left to lose: closing asks nothing.
    messages.clear();
    // The close button asks nothing once the recognised student has cleared the form.
    form->BitBtn4Click();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(" / ").toStdString();
}

} // namespace
