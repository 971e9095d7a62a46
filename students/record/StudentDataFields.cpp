/*
 * Builds and runs the widgets that the new-student and edit forms share. buildStudentFields
 * creates them on the form, addStudentRows and newPhotoColumn lay them out, and readStudentFields
 * copies them into a StudentDetails for the save. The photo is held apart from its widget: m_photo
 * keeps the accepted bytes, and PhotoValide tells whether Image1 shows a real photo. Only while
 * PhotoValide is set do those bytes reach the save or the unsaved-work fingerprint.
 * buildStudentFields must run first, because every other method reads the widgets and the m_form
 * it sets.
 */
#include "students/record/StudentDataFields.h"

#include "data/CVFonctions.h"
#include "forms/ColumnLimits.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "students/record/StudentDetails.h"
#include "students/record/StudentFormParts.h"
#include "students/record/StudentIdentityRows.h"
#include "students/record/StudentPhotoFile.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QRadioButton* newRadioButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Why the photo loader refuses the file at path; empty when it takes it.
QString photoRefusal(const QString& path, const QString& extension, QByteArray& bytes, QImage& picture)
{
    // Any AppError the loader throws becomes the refusal text, so a bad file yields a message
    // rather than an exception. The caller reads bytes and picture only when the result is empty.
    try {
        switch (StudentPhotoFile::Load(path, bytes, picture)) {
        case StudentPhotoFile::Verdict::WrongFormat:
            // The accepted type is spliced in as the caller spells it.
            return QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension ")
                   + extension;
        case StudentPhotoFile::Verdict::TooLarge:
            return QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko.");
        case StudentPhotoFile::Verdict::Accepted:
            break;
        }
    } catch (const AppError& error) {
        return error.message();
    }
    // Reached only on Accepted: an empty refusal means the file was taken.
    return {};
}

} // namespace

void StudentDataFields::buildStudentFields(QWidget* form, const ObjectNames& names)
{
    m_form = form;
    // The widgets are created in the order the user tabs through them, since Qt's default focus
    // chain follows creation order. Both forms rely on this.
    EditNom = NewLineEdit(form, "EditNom", 40);
    SetUpperCaseTyping(EditNom);
    EditPrenom = NewLineEdit(form, "EditPrenom", 40);
    BirthDate = NewDatePicker(form, names.birthDate);
    BirthPlace = NewLineEdit(form, names.birthPlace, 40);
    RadioButtonMasculin = newRadioButton(form, "RadioButtonMasculin", QStringLiteral("Masculin"));
    RadioButtonFeminin = newRadioButton(form, "RadioButtonFeminin", QStringLiteral("Féminin"));
    Nationality = NewLineEdit(form, names.nationality, 30);
    EditPere = NewLineEdit(form, "EditPere", 60);
    EditMere = NewLineEdit(form, "EditMere", 60);
    EditTuteur = NewLineEdit(form, "EditTuteur", 60);
    EditTelephone = NewLineEdit(form, "EditTelephone", 30);
    Address = NewMemo(form, names.address);
    Address->setFixedHeight(60);
    // Each field is tied to the table column that stores it. These are the columns
    // InsertStudentRows fills.
    LimitToColumn(EditNom, QStringLiteral("personne.nom"));
    LimitToColumn(EditPrenom, QStringLiteral("personne.pnom"));
    LimitToColumn(BirthPlace, QStringLiteral("eleve.lnais"));
    LimitToColumn(Nationality, QStringLiteral("personne.nat"));
    LimitToColumn(EditPere, QStringLiteral("eleve.pere"));
    LimitToColumn(EditMere, QStringLiteral("eleve.mere"));
    LimitToColumn(EditTuteur, QStringLiteral("eleve.tuteur"));
    LimitToColumn(EditTelephone, QStringLiteral("personne.tel"));
    LimitToColumn(Address, QStringLiteral("personne.adr"));
    CheckBoxRedoublant = new QCheckBox(QStringLiteral("Redoublant"), form);
    CheckBoxRedoublant->setObjectName(QStringLiteral("CheckBoxRedoublant"));
    Image1 = NewPhotoPanel(form, "Panel1", QStringLiteral("( Photo )"), 160, &Panel1);
    LoadPhotoButton = NewButton(form, names.loadPhoto, QStringLiteral("&Charger la photo"));
    ClearPhotoButton = NewButton(form, names.clearPhoto, QStringLiteral("&Supprimer la photo"));

    // Each handler sets both buttons explicitly, so one click leaves exactly one sex chosen.
    QObject::connect(RadioButtonMasculin, &QRadioButton::clicked, form, [this] { RadioButtonMasculinClick(); });
    QObject::connect(RadioButtonFeminin, &QRadioButton::clicked, form, [this] { RadioButtonFemininClick(); });
}

void StudentDataFields::addStudentRows(QFormLayout* rows) const
{
    // Birth date and place share one row, as do the two sex buttons.
    QHBoxLayout* birth = NewBirthRow(m_form, BirthDate, BirthPlace);
    QHBoxLayout* sex = NewSexRow(RadioButtonMasculin, RadioButtonFeminin);
    StudentIdentityRows{EditNom, EditPrenom, birth, sex, Nationality, EditPere, EditMere, EditTuteur,
                        EditTelephone, Address}
        .addTo(rows);
    // An empty label puts the check box in the field column.
    rows->addRow(QString(), CheckBoxRedoublant);
}

QVBoxLayout* StudentDataFields::newPhotoColumn() const
{
    return NewPhotoColumn({Panel1, LoadPhotoButton, ClearPhotoButton});
}

void StudentDataFields::RadioButtonMasculinClick()
{
    RadioButtonMasculin->setChecked(true);
    RadioButtonFeminin->setChecked(false);
}

void StudentDataFields::RadioButtonFemininClick()
{
    RadioButtonFeminin->setChecked(true);
    RadioButtonMasculin->setChecked(false);
}

void StudentDataFields::showPhoto(const QPixmap& picture, bool valide)
{
    ShowPicture(Image1, picture);
    // PhotoValide follows what is shown. Passing false with a placeholder means m_photo, though
    // still held, is neither saved nor counted as typed work.
    PhotoValide = valide;
}

void StudentDataFields::keepPhoto(const QByteArray& bytes, const QPixmap& picture)
{
    m_photo = bytes;
    showPhoto(picture, true);
}

void StudentDataFields::loadPhotoFile(const QString& path, const QString& extension, const QPixmap& refused)
{
    if (path.isEmpty())
        return;
    // Cleared before loading, so a refused file leaves no photo to save, even when a valid one was
    // shown before.
    PhotoValide = false;
    QByteArray bytes;
    QImage picture;
    const QString refusal = photoRefusal(path, extension, bytes, picture);
    if (refusal.isEmpty()) {
        keepPhoto(bytes, QPixmap::fromImage(picture));
        return;
    }
    ShowPicture(Image1, refused);
    PlayFailureSound();
    MessageDialogs::Error(refusal, m_form);
}

bool StudentDataFields::clearPhoto(const QString& question, const QPixmap& placeholder)
{
    if (MessageDialogs::Show(MessageKind::Confirmation, question, MessageButtons::OkCancel, m_form)
        != MessageAnswer::Ok)
        return false;
    // m_photo is not cleared. Only PhotoValide being false keeps it out of the save.
    showPhoto(placeholder, false);
    return true;
}

UnsavedWorkGuard::Work StudentDataFields::typedWork() const
{
    const UnsavedWorkGuard::Work fields = UnsavedWorkGuard::OfWidgets(
        {EditNom, EditPrenom, RadioButtonMasculin, RadioButtonFeminin, EditPere, EditMere, EditTuteur, EditTelephone,
         CheckBoxRedoublant, BirthDate, BirthPlace, Nationality, Address});
    // Captures this, so the form must outlive the returned work.
    return [this, fields] {
        // The photo joins the fingerprint as a hash of its bytes, or as an empty string when there
        // is none. Loading, replacing or clearing a photo therefore counts as unsaved work.
        return fields() << (PhotoValide ? QString::number(qHash(m_photo)) : QString());
    };
}

void StudentDataFields::readStudentFields(StudentDetails& eleve) const
{
    eleve.Nom = EditNom->text();
    eleve.Prenom = EditPrenom->text();
    eleve.Nationalite = Nationality->text();
    eleve.Telephone = EditTelephone->text();
    eleve.Adresse = MemoText(Address);
    // Any state other than Masculin checked stores "F", including neither button being checked.
    eleve.Sexe = RadioButtonMasculin->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
    eleve.Pere = EditPere->text();
    eleve.Mere = EditMere->text();
    eleve.Tuteur = EditTuteur->text();
    eleve.DateNaissance = BirthDate->date();
    eleve.LieuNaissance = BirthPlace->text();
    eleve.Redoublant = CheckBoxRedoublant->isChecked();
    // Without a valid photo, eleve.Photo keeps whatever the caller set. If that is unset, the save
    // stores NULL.
    if (PhotoValide)
        eleve.Photo = m_photo;
}
