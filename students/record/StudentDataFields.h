#pragma once

#include "platform/ui/UnsavedWorkGuard.h"

#include <QByteArray>
#include <QString>

class QCheckBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;
struct StudentDetails;

// The fields the new-student and the edit forms share, from the name to the
// photo buttons, and the photo they hold. A form derives from it and builds
// them right after its own leading fields, so that both tab through them in
// the same order; the object names the two forms spell differently are given
// by the form, which also names those widgets its own way.
class StudentDataFields {
public:
    struct ObjectNames {
        const char* birthDate;
        const char* birthPlace;
        const char* nationality;
        const char* address;
        const char* loadPhoto;
        const char* clearPhoto;
    };

    QLineEdit* EditNom = nullptr;
    QLineEdit* EditPrenom = nullptr;
    QRadioButton* RadioButtonMasculin = nullptr;
    QRadioButton* RadioButtonFeminin = nullptr;
    QLineEdit* EditPere = nullptr;
    QLineEdit* EditMere = nullptr;
    QLineEdit* EditTuteur = nullptr;
    QLineEdit* EditTelephone = nullptr;
    QCheckBox* CheckBoxRedoublant = nullptr;
    QGroupBox* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    bool PhotoValide = false; // Image1 shows a real photo (stored, or a file accepted)

    void RadioButtonMasculinClick();
    void RadioButtonFemininClick();

    // The photo bytes the next save stores (meaningful while PhotoValide).
    const QByteArray& PhotoBytes() const { return m_photo; }

protected:
    void buildStudentFields(QWidget* form, const ObjectNames& names);
    // The rows from the name to the repeater flag.
    void addStudentRows(QFormLayout* rows) const;
    // The photo frame with its two buttons below.
    QVBoxLayout* newPhotoColumn() const;

    void showPhoto(const QPixmap& picture, bool valide);
    // Keeps bytes for the next save and shows picture for them.
    void keepPhoto(const QByteArray& bytes, const QPixmap& picture);
    // Takes the picture file at path when the photo loader accepts it;
    // otherwise shows `refused`, plays the failure sound and tells why, the
    // accepted type spelled as `extension`. An empty path changes nothing.
    void loadPhotoFile(const QString& path, const QString& extension, const QPixmap& refused);
    // Asks `question` first; once confirmed the placeholder is shown and no
    // photo is saved. False when the user declined.
    bool clearPhoto(const QString& question, const QPixmap& placeholder);

    // Everything but the matricule and the class, which each form holds its own way.
    void readStudentFields(StudentDetails& eleve) const;
    // What the user typed or chose in these fields, the photo included, for
    // the form's guard of unsaved work (once the fields are built).
    UnsavedWorkGuard::Work typedWork() const;

    // The shared widgets the two forms name differently.
    QDateEdit* BirthDate = nullptr;
    QLineEdit* BirthPlace = nullptr;
    QLineEdit* Nationality = nullptr;
    QPlainTextEdit* Address = nullptr;
    QPushButton* LoadPhotoButton = nullptr;
    QPushButton* ClearPhotoButton = nullptr;

    QByteArray m_photo;

private:
    QWidget* m_form = nullptr;
};
