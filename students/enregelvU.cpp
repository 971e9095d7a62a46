/*
 * Runs the new-student entry dialog. Section, level and class combos cascade, and each class
 * choice puts a generated matricule into the read-only matricule field. Create builds the form,
 * resets its fields and loads the sections, which starts the cascade. Saving checks the name,
 * class, age and homonyms, gathers the fields into a NouvelEleve and records it, rolling back the
 * transaction on failure; after a save that succeeds, the form is cleared for the next student. A
 * photo enters only through StudentPhotoFile and is saved only while PhotoValide is set.
 */
#include "students/enregelvU.h"

#include "data/CVFonctions.h"
#include "data/EntitySupport.h"
#include "data/KVDataModuleU.h"
#include "data/UniteCClasse.h"
#include "data/UniteCNiveau.h"
#include "data/UniteCParamMatricule.h"
#include "data/UniteCSection.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"
#include "students/ConsultElvU.h"
#include "students/ElevesHomonymes.h"
#include "students/NouvelEleve.h"
#include "students/StudentFormParts.h"
#include "students/StudentPhotoFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Global handle to the open entry form. The QPointer becomes null once the form, deleted on close,
// is destroyed.
QPointer<TEnregElv> EnregElv;

namespace {

// Every picture type is offered; only .bmp files are then taken.
const QString pictureFilter = QStringLiteral(
    "Toutes les images (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf);;"
    "Bitmaps (*.bmp);;Tous les fichiers (*)");

QComboBox* newPicker(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(220);
    return combo;
}

void selectFirst(QComboBox* combo)
{
    // With no items, the index is -1, so no item is selected.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

} // namespace

TEnregElv::TEnregElv(const StudentSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("EnregElv"));
    buildForm();
    // BitBtn1Click calls this function only when it is set. DontResolveSymlinks returns the chosen
    // path without following links.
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
    EditMatricule = NewLineEdit(this, "EditMatricule");
    // The matricule is generated, never typed. It is rewritten on every class change and after
    // each save.
    EditMatricule->setReadOnly(true);
    EditMatricule->setEnabled(false);
    EditNom = NewLineEdit(this, "EditNom", 40);
    ForceUpperCase(EditNom);
    EditPrenom = NewLineEdit(this, "EditPrenom", 40);
    DateTimePicker1 = NewDatePicker(this, "DateTimePicker1");
    EditLieuNaissance = NewLineEdit(this, "EditLieuNaissance", 40);
    RadioButtonMasculin = new QRadioButton(QStringLiteral("Masculin"), this);
    RadioButtonMasculin->setObjectName(QStringLiteral("RadioButtonMasculin"));
    RadioButtonFeminin = new QRadioButton(QStringLiteral("Féminin"), this);
    RadioButtonFeminin->setObjectName(QStringLiteral("RadioButtonFeminin"));
    EditNationalite = NewLineEdit(this, "EditNationalite", 30);
    // Set once at construction. Neither Create nor resetForNextStudent clears it, so it carries
    // over from one student to the next.
    EditNationalite->setText(QStringLiteral("Camerounaise"));
    EditPere = NewLineEdit(this, "EditPere", 60);
    EditMere = NewLineEdit(this, "EditMere", 60);
    EditTuteur = NewLineEdit(this, "EditTuteur", 60);
    EditTelephone = NewLineEdit(this, "EditTelephone", 30);
    MemoAddresse = NewMemo(this, "MemoAddresse");
    MemoAddresse->setFixedHeight(60);
    CheckBoxRedoublant = new QCheckBox(QStringLiteral("Redoublant"), this);
    CheckBoxRedoublant->setObjectName(QStringLiteral("CheckBoxRedoublant"));
    Image1 = NewPhotoPanel(this, "Panel1", QStringLiteral("( Photo )"), 160, &Panel1);
    BitBtn1 = NewButton(this, "BitBtn1", QStringLiteral("&Charger la photo"));
    BitBtn2 = NewButton(this, "BitBtn2", QStringLiteral("&Supprimer la photo"));
    BitBtn3 = NewButton(this, "BitBtn3", QStringLiteral("&Enregistrer"));
    BitBtn3->setDefault(true);
    BitBtn4 = NewButton(this, "BitBtn4", QStringLiteral("&Fermer"));

    QHBoxLayout* birth = NewBirthRow(this, DateTimePicker1, EditLieuNaissance);
    QHBoxLayout* sex = NewSexRow(RadioButtonMasculin, RadioButtonFeminin);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Section :"), ComboBoxSection);
    fields->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    fields->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    fields->addRow(QStringLiteral("Matricule :"), EditMatricule);
    fields->addRow(QStringLiteral("Nom(s) :"), EditNom);
    fields->addRow(QStringLiteral("Prénom(s) :"), EditPrenom);
    fields->addRow(QStringLiteral("Né(e) le :"), birth);
    fields->addRow(QStringLiteral("Sexe :"), sex);
    fields->addRow(QStringLiteral("Nationalité :"), EditNationalite);
    fields->addRow(QStringLiteral("Nom du père :"), EditPere);
    fields->addRow(QStringLiteral("Nom de la mère :"), EditMere);
    fields->addRow(QStringLiteral("Nom du tuteur :"), EditTuteur);
    fields->addRow(QStringLiteral("Téléphone :"), EditTelephone);
    fields->addRow(QStringLiteral("Adresse :"), MemoAddresse);
    fields->addRow(QString(), CheckBoxRedoublant);

    auto* photo = new QVBoxLayout;
    photo->addWidget(Panel1);
    photo->addWidget(BitBtn1);
    photo->addWidget(BitBtn2);
    photo->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(fields, 1);
    body->addLayout(photo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only on a user's choice, so code that sets an index calls the change handler
    // itself, as Create and the handlers below do.
    connect(ComboBoxSection, &QComboBox::activated, this, &TEnregElv::ComboBoxSectionChange);
    connect(ComboBoxNiveau, &QComboBox::activated, this, &TEnregElv::ComboBoxNiveauChange);
    connect(ComboBoxClasse, &QComboBox::activated, this, &TEnregElv::ComboBoxClasseChange);
    connect(RadioButtonMasculin, &QRadioButton::clicked, this, &TEnregElv::RadioButtonMasculinClick);
    connect(RadioButtonFeminin, &QRadioButton::clicked, this, &TEnregElv::RadioButtonFemininClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TEnregElv::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TEnregElv::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TEnregElv::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TEnregElv::BitBtn4Click);
}

TEnregElv* TEnregElv::Create(QWidget* owner, const StudentSession& session, quint8 appel,
                             const QString& captionSuffix)
{
    auto* form = new TEnregElv(session, owner);
    // Deleted on close, after which EnregElv reads null.
    form->setAttribute(Qt::WA_DeleteOnClose);
    EnregElv = form;
    // The current directory is kept so that done can put it back.
    form->Rep = QDir::currentPath();
    form->Appel = appel;
    for (QLineEdit* edit : {form->EditMatricule, form->EditNom, form->EditPrenom, form->EditLieuNaissance,
                            form->EditPere, form->EditMere, form->EditTuteur, form->EditTelephone})
        edit->clear();
    form->MemoAddresse->clear();
    form->RadioButtonMasculin->setChecked(true);
    form->DateTimePicker1->setDate(QDate::currentDate());
    form->showDefaultPicture();
    form->PhotoValide = false;
    form->CheckBoxRedoublant->setChecked(false);
    // Loading the sections, selecting the first and calling its handler runs the cascade down to a
    // matricule for the first class.
    TCSection::LoadCombobox(form->ComboBoxSection, session.Annee, false);
    selectFirst(form->ComboBoxSection);
    form->ComboBoxSectionChange();
    form->setWindowTitle(StudentFormCaption(captionSuffix));
    form->adjustSize();
    CenterForm(form);
    return form;
}

void TEnregElv::ComboBoxSectionChange()
{
    const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection);
    // Create calls this handler too, so an empty section list shows the message when the form
    // opens.
    if (!section) {
        // Without a section, no level nor class of another one may stay chosen.
        ComboBoxNiveau->clear();
        ComboBoxClasse->clear();
        EditMatricule->clear();
        MessageDialogs::Plain(QStringLiteral("Aucune section sélectionnée"), this);
        return;
    }
    // Only the section's levels are loaded; the first is selected and its classes loaded in turn.
    TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, m_session.Annee, section->GetId());
    selectFirst(ComboBoxNiveau);
    ComboBoxNiveauChange();
}

void TEnregElv::ComboBoxNiveauChange()
{
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    if (!niveau) {
        ComboBoxClasse->clear();
        EditMatricule->clear();
        MessageDialogs::Plain(QStringLiteral("Aucun niveau dans la section sélectionnée"), this);
        return;
    }
    TCClasse::LoadComboboxClasse(ComboBoxClasse, m_session.Annee, niveau->GetCode(), false);
    selectFirst(ComboBoxClasse);
    ComboBoxClasseChange();
}

void TEnregElv::ComboBoxClasseChange()
{
    // Each class change replaces the matricule with one generated for the new class.
    EditMatricule->setText(newMatricule());
}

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

void TEnregElv::RadioButtonMasculinClick()
{
    // Both buttons are set explicitly. resetForNextStudent calls this to return to Masculin.
    RadioButtonMasculin->setChecked(true);
    RadioButtonFeminin->setChecked(false);
}

void TEnregElv::RadioButtonFemininClick()
{
    RadioButtonFeminin->setChecked(true);
    RadioButtonMasculin->setChecked(false);
}

void TEnregElv::showDefaultPicture()
{
    // The session's default picture stands for "no photo"; PhotoValide decides what is saved.
    ShowPicture(Image1, m_session.Photo);
}

void TEnregElv::refusePhoto(const QString& message)
{
    showDefaultPicture();
    PlayFailureSound();
    MessageDialogs::Error(message, this);
}

void TEnregElv::BitBtn1Click()
{
    // An unset dialog function or a cancelled dialog gives an empty path, and the current photo
    // stays as it is.
    const QString path = OpenPictureDialog1 ? OpenPictureDialog1() : QString();
    if (path.isEmpty())
        return;
    // Cleared before loading, so any refusal below leaves no photo to save, even if a valid one
    // was loaded earlier.
    PhotoValide = false;
    QByteArray bytes;
    QImage picture;
    try {
        // Load fills bytes and picture and returns a verdict. A read error arrives as an AppError
        // and is handled like a refusal.
        switch (StudentPhotoFile::Load(path, bytes, picture)) {
        case StudentPhotoFile::Verdict::WrongFormat:
            refusePhoto(QStringLiteral("Format de l'image incorrect.\r\n"
                                       "Veuillez entrer une image ayant l'extension .BMP"));
            return;
        case StudentPhotoFile::Verdict::TooLarge:
            refusePhoto(QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko."));
            return;
        case StudentPhotoFile::Verdict::Accepted:
            break;
        }
    } catch (const AppError& error) {
        refusePhoto(error.message());
        return;
    }
    // Only on Accepted are the raw bytes kept for saving and the decoded picture shown.
    m_photo = bytes;
    ShowPicture(Image1, QPixmap::fromImage(picture));
    PhotoValide = true;
}

void TEnregElv::BitBtn2Click()
{
    // Cancelling keeps the photo. Confirming shows the default picture and clears PhotoValide, so
    // the next save leaves m_photo out.
    if (MessageDialogs::Show(MessageKind::Confirmation, QStringLiteral("Confirmez-vous la suppression de la photo?"),
                             MessageButtons::OkCancel, this)
        != MessageAnswer::Ok)
        return;
    showDefaultPicture();
    PhotoValide = false;
    PlaySuccessSound();
}

bool TEnregElv::checkBeforeSave()
{
    const auto refuse = [this](const QString& message) {
        PlayFailureSound();
        MessageDialogs::Error(message, this);
        return false;
    };
    // The checks run in order and stop at the first failure, each with a sound and a message. A
    // name of spaces only counts as blank; then a class is required; then CheckStudentAge must
    // accept the date, and its explanation is appended to the refusal.
    if (EditNom->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Opération annulée. Veuillez saisir le nom de l'élève"));
    if (!Entity::CurrentObject<TCClasse>(ComboBoxClasse))
        return refuse(QStringLiteral("Opération annulée. Veuillez sélctionner la classe de l'élève"));
    QString age;
    if (!CheckStudentAge(age, DateTimePicker1->date()))
        return refuse(QStringLiteral("Opération annulée, Age incorrect.\r\n") + age);
    // An empty question means no homonym. Otherwise any answer but No goes on with the save.
    const QString question = ElevesHomonymes::Question(EditNom->text(), EditPrenom->text());
    return question.isEmpty()
           || MessageDialogs::Show(MessageKind::Confirmation, question, MessageButtons::YesNo, this)
                  != MessageAnswer::No;
}

void TEnregElv::BitBtn3Click()
{
    // checkBeforeSave is inside the try, so any exception it throws is handled below.
    try {
        if (!checkBeforeSave())
            return;
        NouvelEleve eleve;
        eleve.Matricule = EditMatricule->text();
        eleve.Nom = EditNom->text();
        eleve.Prenom = EditPrenom->text();
        eleve.Nationalite = EditNationalite->text();
        eleve.Telephone = EditTelephone->text();
        eleve.Adresse = MemoText(MemoAddresse);
        eleve.Sexe = RadioButtonMasculin->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
        eleve.Pere = EditPere->text();
        eleve.Mere = EditMere->text();
        eleve.Tuteur = EditTuteur->text();
        eleve.DateNaissance = DateTimePicker1->date();
        eleve.LieuNaissance = EditLieuNaissance->text();
        eleve.Classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse)->GetCode();
        eleve.Redoublant = CheckBoxRedoublant->isChecked();
        if (PhotoValide)
            eleve.Photo = m_photo;
        eleve.Enregistrer(m_session.Login);
    } catch (const std::exception& error) {
        // An AppError gives its own message; any other std::exception gives its what() text,
        // decoded as local 8-bit.
        const auto* appError = dynamic_cast<const AppError*>(&error);
        // The transaction is rolled back and the data sets closed before the message. The dialog
        // keeps the entered fields for another try.
        KVDataModule->RollbackTransaction();
        KVDataModule->CloseAllDataSet();
        PlayFailureSound();
        MessageDialogs::Error(
            OperationCancelledText(appError ? appError->message() : QString::fromLocal8Bit(error.what())), this);
        return;
    }
    // Only a save that threw nothing reaches here.
    PlaySuccessSound();
    KVDataModule->CloseAllDataSet();
    resetForNextStudent();
}

void TEnregElv::resetForNextStudent()
{
    // The identity fields are cleared, while nationality, address and class stay for the next
    // student.
    for (QLineEdit* edit : {EditNom, EditPrenom, EditPere, EditMere, EditTuteur, EditTelephone})
        edit->clear();
    RadioButtonMasculinClick();
    showDefaultPicture();
    PhotoValide = false;
    CheckBoxRedoublant->setChecked(false);
    // A fresh matricule is generated for the class still selected.
    EditMatricule->setText(newMatricule());
    EditNom->setFocus();
}

void TEnregElv::BitBtn4Click()
{
    reject();
}

// Fermer's reject and every other way of closing pass through here, so the directory is restored
// and the consultation refreshed.
void TEnregElv::done(int result)
{
    // Rep is empty only when the form was not opened through Create.
    if (!Rep.isEmpty())
        QDir::setCurrent(Rep);
    // With Appel 0, ConsultElv's table and statistics are refreshed, provided that form still
    // exists.
    if (Appel == 0 && ConsultElv) {
        ConsultElv->RafraichirTab();
        ConsultElv->UpdateStat();
    }
    QDialog::done(result);
}
