/*
 * Builds and drives the new-student form, where choosing a section loads its levels, choosing a
 * level loads its classes, and choosing a class draws a matricule, each step calling the next so
 * the pickers and the matricule field stay in step. Saving runs enrol inside SaveFromForm. It
 * first looks for a student stored by an earlier try whose reply was lost, then checks the fields,
 * asks about namesakes and writes through NouvelEleve, which may draw another matricule. After a
 * save the student's own fields are cleared but the class is kept and a fresh matricule is drawn.
 * Closing restores the working directory and, for Appel 0, refreshes the consultation form.
 */
#include "students/record/enregelvU.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCParamMatricule.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormSave.h"
#include "forms/MarkedSaveTold.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "students/record/ConsultElvU.h"
#include "students/record/ElevesHomonymes.h"
#include "students/record/NouvelEleve.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// Set by Create to the form it builds; being a QPointer, it reads null once that form is
// destroyed.
QPointer<TEnregElv> EnregElv;

namespace {

// Every picture type is offered; only .bmp files are then taken.
const QString pictureFilter = QStringLiteral(
    "Toutes les images (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf);;"
    "Bitmaps (*.bmp);;Tous les fichiers (*)");

// Opens on the first section that has a level: a section made before its
// levels would otherwise greet the user with "Aucun niveau" before the form
// is even shown. With no level anywhere, the first section as before.
void selectFirstSectionWithLevels(QComboBox* sections, const QString& annee)
{
    // Levels are counted per section for the session's year. Example: sections A with no level and
    // B with two give index 1.
    for (int index = 0; index < sections->count(); ++index) {
        const QString id = QString::number(Entity::ItemObject<TCSection>(sections, index)->GetId());
        if (TCNiveau::CountByChamp(QStringLiteral("id_section"), id, annee) > 0) {
            sections->setCurrentIndex(index);
            return;
        }
    }
    Entity::SelectFirstItem(sections);
}

// Shared by the three pickers: this parent, the given object name and a 220-pixel minimum width.
QComboBox* newPicker(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(220);
    return combo;
}

} // namespace

TEnregElv::TEnregElv(const StudentSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("EnregElv"));
    buildForm();
    // The guard is made after buildForm, once the fields that typedWork describes exist.
    m_unsaved = new UnsavedWorkGuard(this, typedWork());
    // Held in a std::function so a test can supply a path. DontResolveSymlinks returns a link's
    // own path rather than its target.
    OpenPictureDialog1 = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), pictureFilter, nullptr,
                                            QFileDialog::DontResolveSymlinks);
    };
}

void TEnregElv::buildForm()
{
    ComboBoxSection = newPicker(this, "ComboBoxSection");
    ComboBoxNiveau = newPicker(this, "ComboBoxNiveau");
    ComboBoxClasse = newPicker(this, "ComboBoxClasse");
    EditMatricule = NewMatriculeEdit(this);
    // The shared fields take this form's object names, in the order of the header's references:
    // birth date, birthplace, nationality, address, load and clear buttons.
    buildStudentFields(this, {"DateTimePicker1", "EditLieuNaissance", "EditNationalite", "MemoAddresse", "BitBtn1",
                              "BitBtn2"});
    // Neither Create nor resetForNextStudent clears this field, so the default survives the
    // opening and every reset after a save.
    EditNationalite->setText(QStringLiteral("Camerounaise"));
    BitBtn3 = NewButton(this, "BitBtn3", QStringLiteral("&Enregistrer"));
    BitBtn3->setDefault(true);
    BitBtn4 = NewButton(this, "BitBtn4", QStringLiteral("&Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Section :"), ComboBoxSection);
    fields->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    fields->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    fields->addRow(QStringLiteral("Matricule :"), EditMatricule);
    addStudentRows(fields);
    LayOutStudentForm(this, fields, newPhotoColumn(), {BitBtn3, BitBtn4});

    // activated is emitted only on a user's choice, not on setCurrentIndex, so code that selects
    // an item must start the cascade itself, as Create and each Change method do.
    connect(ComboBoxSection, &QComboBox::activated, this, &TEnregElv::ComboBoxSectionChange);
    connect(ComboBoxNiveau, &QComboBox::activated, this, &TEnregElv::ComboBoxNiveauChange);
    connect(ComboBoxClasse, &QComboBox::activated, this, &TEnregElv::ComboBoxClasseChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TEnregElv::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TEnregElv::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TEnregElv::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TEnregElv::BitBtn4Click);
}

std::unique_ptr<TEnregElv> TEnregElv::Create(QWidget* owner, const StudentSession& session, quint8 appel,
                                             const QString& captionSuffix)
{
    auto form = std::make_unique<TEnregElv>(session, owner);
    EnregElv = form.get();
    // Recorded so done can put the working directory back on close.
    form->Rep = QDir::currentPath();
    form->Appel = appel;
    // Nationality is not in this list, so its default stays.
    for (QLineEdit* edit : {form->EditMatricule, form->EditNom, form->EditPrenom, form->EditLieuNaissance,
                            form->EditPere, form->EditMere, form->EditTuteur, form->EditTelephone})
        edit->clear();
    form->MemoAddresse->clear();
    form->RadioButtonMasculin->setChecked(true);
    form->DateTimePicker1->setDate(QDate::currentDate());
    form->showNoPhoto();
    form->CheckBoxRedoublant->setChecked(false);
    TCSection::LoadCombobox(form->ComboBoxSection, session.Annee, false);
    // Choosing by index emits no activated signal, so the next line loads the levels, the classes
    // and the first matricule by hand.
    selectFirstSectionWithLevels(form->ComboBoxSection, session.Annee);
    form->ComboBoxSectionChange();
    form->setWindowTitle(StudentFormCaption(captionSuffix));
    form->adjustSize();
    CenterForm(form.get());
    return form;
}

void TEnregElv::ComboBoxSectionChange()
{
    const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection);
    if (!section) {
        // Without a section, no level nor class of another one may stay chosen.
        ComboBoxNiveau->clear();
        ComboBoxClasse->clear();
        EditMatricule->clear();
        MessageDialogs::Plain(QStringLiteral("Aucune section sélectionnée"), this);
        return;
    }
    // Levels are filtered by section id and the session's year; the first is chosen and the
    // cascade goes on to the classes.
    TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, m_session.Annee, section->GetId());
    Entity::SelectFirstItem(ComboBoxNiveau);
    ComboBoxNiveauChange();
}

void TEnregElv::ComboBoxNiveauChange()
{
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    // An empty level list also empties the classes and the matricule, so a later save finds no
    // class and checkBeforeSave refuses it.
    if (!niveau) {
        ComboBoxClasse->clear();
        EditMatricule->clear();
        MessageDialogs::Plain(QStringLiteral("Aucun niveau dans la section sélectionnée"), this);
        return;
    }
    // Classes are looked up by the level's code, not its id.
    TCClasse::LoadComboboxClasse(ComboBoxClasse, m_session.Annee, niveau->GetCode(), false);
    Entity::SelectFirstItem(ComboBoxClasse);
    ComboBoxClasseChange();
}

void TEnregElv::ComboBoxClasseChange()
{
    EditMatricule->setText(newMatricule());
}

// Empty when no class is chosen, and also when generation raises AppError, after a failure sound
// and an error box; the empty text then reaches the field.
QString TEnregElv::newMatricule()
{
    const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse);
    if (!classe)
        return {};
    try {
        return TCParamMatricule::Generate(classe->GetCode(), m_session.Annee, false);
    } catch (const AppError& error) {
        PlayFailureSound();
        MessageDialogs::Error(error.message(), this);
        return {};
    }
}

void TEnregElv::showNoPhoto()
{
    showPhoto(m_session.Photo, false);
}

void TEnregElv::BitBtn1Click()
{
    // A cancelled or absent dialog passes an empty path; the extension taken and the default
    // picture go along with it.
    loadPhotoFile(OpenPictureDialog1 ? OpenPictureDialog1() : QString(), QStringLiteral(".BMP"), m_session.Photo);
}

void TEnregElv::BitBtn2Click()
{
    if (clearPhoto(QStringLiteral("Confirmez-vous la suppression de la photo?"), m_session.Photo))
        PlaySuccessSound();
}

bool TEnregElv::checkBeforeSave()
{
    // Each refusal plays the failure sound, shows an error and returns false. The checks run as
    // name, class, birth date, age, then namesakes, and the first failure ends them.
    const auto refuse = [this](const QString& message) {
        PlayFailureSound();
        MessageDialogs::Error(message, this);
        return false;
    };
    // A name made of blanks only counts as empty.
    if (EditNom->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Opération annulée. Veuillez saisir le nom de l'élève"));
    if (!Entity::CurrentObject<TCClasse>(ComboBoxClasse))
        return refuse(QStringLiteral("Opération annulée. Veuillez sélctionner la classe de l'élève"));
    const QString birthDate = BirthDateRefusal(DateTimePicker1);
    if (!birthDate.isEmpty())
        return refuse(birthDate);
    QString age;
    // CheckStudentAge puts the reason in age, for example "Elève trop jeune", and it is shown
    // after the line break.
    if (!CheckStudentAge(age, DateTimePicker1->date()))
        return refuse(QStringLiteral("Opération annulée, Age incorrect.\r\n") + age);
    // The namesake question is built from name and first name; it is empty when there is none, and
    // the save then goes on.
    return namesakesAccepted(ElevesHomonymes::Question(EditNom->text(), EditPrenom->text()));
}

bool TEnregElv::namesakesAccepted(const QString& question)
{
    // Stored even when empty, so the save compares against exactly the question that was put; any
    // answer but "Non" counts as acceptance.
    m_questionHomonymes = question;
    return question.isEmpty()
           || MessageDialogs::Show(MessageKind::Confirmation, question, MessageButtons::YesNo, this)
                  != MessageAnswer::No;
}

void TEnregElv::BitBtn3Click()
{
    bool stored = false;
    // A save counts only when SaveFromForm reports success and enrol stored the student. A refused
    // check makes enrol return false, which leaves the fields as typed.
    if (SaveFromForm([&] { stored = enrol(); }, {.errorPrefix = OperationCancelledText(QString()), .parent = this})
        && stored)
        storedAndReady();
}

bool TEnregElv::enrol()
{
    // A try after a reply lost: the server may hold the student already,
    // who would be his own namesake. Found, he is told stored and no
    // question is asked.
    if (const std::optional<MarkedSaveOutcome> before = savedBefore()) {
        TellStoredDespiteLostReply(*before, NouvelEleve::Enregistre(before->key), this);
        return true;
    }
    if (!checkBeforeSave())
        return false;
    NouvelEleve eleve;
    readStudentFields(eleve);
    eleve.Matricule = EditMatricule->text();
    eleve.Classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse)->GetCode();
    // Drawn when the class was chosen: another workstation may have
    // saved a student under it since.
    const auto drawAnother = [&] { return TCParamMatricule::Generate(eleve.Classe, m_session.Annee, false); };
    // Reassigned inside the lambda because SaveAskingAgainAboutNamesakes may run it again after
    // namesakesAccepted has replaced the question.
    MarkedSaveOutcome outcome;
    const auto enregistrer = [&] {
        eleve.QuestionHomonymes = m_questionHomonymes;
        // drawAnother lets Enregistrer replace a matricule that is already taken, and
        // eleve.Matricule then holds the one actually saved. m_mark.For() goes with the write so
        // that savedBefore can find it after a lost reply.
        outcome = eleve.Enregistrer(m_session.Login, drawAnother, m_mark.For());
    };
    if (!SaveAskingAgainAboutNamesakes(enregistrer, [this](const QString& question) {
            return namesakesAccepted(question);
        }))
        return false;
    // When no lost-reply message was shown and the saved matricule differs from the field, the
    // user is told. Example: the field shows A0012, another workstation took it, and the student
    // was saved as A0013.
    if (!TellStoredDespiteLostReply(outcome, NouvelEleve::Enregistre(eleve.Matricule), this)
        && eleve.Matricule != EditMatricule->text())
        tellMatriculeTaken(eleve.Matricule);
    return true;
}

std::optional<MarkedSaveOutcome> TEnregElv::savedBefore() const
{
    // No mark drawn means no earlier try, so nothing is looked up.
    if (m_mark.Drawn().isEmpty())
        return std::nullopt;
    return FindSavedBefore(m_mark.Drawn());
}

void TEnregElv::storedAndReady()
{
    PlaySuccessSound();
    // The order is: data sets closed, the mark released so the next student is a new try, the
    // fields reset, and only then the guard told. The new empty state therefore counts as
    // unchanged.
    KVDataModule->CloseAllDataSet();
    m_mark.Saved();
    resetForNextStudent();
    m_unsaved->MarkSaved();
}

void TEnregElv::tellMatriculeTaken(const QString& saved)
{
    MessageDialogs::Information(QStringLiteral("Le matricule ") + EditMatricule->text()
                                    + QStringLiteral(" a été attribué entre-temps depuis un autre poste.\r\n"
                                                     "L'élève a été enregistré sous le matricule ")
                                    + saved + QLatin1Char('.'),
                                this);
    EditMatricule->setText(saved);
}

void TEnregElv::resetForNextStudent()
{
    // Birthplace, nationality, address, birth date and the three pickers are kept for the next
    // student; only the matricule is drawn again for the same class.
    for (QLineEdit* edit : {EditNom, EditPrenom, EditPere, EditMere, EditTuteur, EditTelephone})
        edit->clear();
    RadioButtonMasculinClick();
    showNoPhoto();
    CheckBoxRedoublant->setChecked(false);
    EditMatricule->setText(newMatricule());
    EditNom->setFocus();
}

void TEnregElv::BitBtn4Click()
{
    // Closes only when the guard allows it, that is with nothing typed to lose or with the user's
    // consent.
    if (m_unsaved->UserAgreesToClose())
        reject();
}

void TEnregElv::done(int result)
{
    // Both accept and reject end here. The directory recorded by Create is restored and, for Appel
    // 0 with the consultation form still alive, its table is refreshed.
    if (!Rep.isEmpty())
        QDir::setCurrent(Rep);
    if (Appel == 0 && ConsultElv)
        ConsultElv->RafraichirTab();
    QDialog::done(result);
}

#include "moc_enregelvU.cpp"
