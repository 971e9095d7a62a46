#pragma once

#include "data/MarkedSave.h"
#include "data/PendingSaveMark.h"
#include "students/record/StudentDataFields.h"
#include "students/record/StudentSession.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The new-student form: the user picks section, level and class, types the
// student's identity and parents, may attach a photo, and saves; the form
// then stays open, cleared for the next student of the same class with a
// fresh matricule.
class TEnregElv : public QDialog, public StudentDataFields {
    Q_OBJECT
public:
    TEnregElv(const StudentSession& session, QWidget* parent = nullptr);

    // The form as its openers prepare it: fields emptied, "Masculin" ticked,
    // born today, the default picture, the sections loaded with the first one
    // chosen (and the levels and classes after it), the caption set. Appel 0
    // refreshes the consultation form when this one closes, 1 does not.
    static std::unique_ptr<TEnregElv> Create(QWidget* owner, const StudentSession& session, quint8 appel,
                                             const QString& captionSuffix);

    quint8 Appel = 1;
    QString Rep; // working directory restored on close

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QLineEdit* EditMatricule;
    // This form's names for shared fields.
    QDateEdit*& DateTimePicker1 = BirthDate;
    QLineEdit*& EditLieuNaissance = BirthPlace;
    QLineEdit*& EditNationalite = Nationality;
    QPlainTextEdit*& MemoAddresse = Address;
    QPushButton*& BitBtn1 = LoadPhotoButton;  // "&Charger la photo"
    QPushButton*& BitBtn2 = ClearPhotoButton; // "&Supprimer la photo"
    QPushButton* BitBtn3; // "&Enregistrer"
    QPushButton* BitBtn4; // "&Fermer"

    // The picture file dialog: the chosen path, empty when cancelled. Tests replace it.
    std::function<QString()> OpenPictureDialog1;

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

public Q_SLOTS:
    void done(int result) override;

private:
    void buildForm();
    // The default picture, and no photo to save.
    void showNoPhoto();
    bool checkBeforeSave();
    // Checks and enrols the student typed; false when a check refused him or
    // the user declined a namesake, nothing written then.
    bool enrol();
    // Puts the same-name question (none when empty); false when the user
    // answers "Non". The question answered is what the save compares with.
    bool namesakesAccepted(const QString& question);
    // The student the server holds from an earlier try of this one whose
    // reply was lost; none when there was no such try or it stored nothing.
    std::optional<MarkedSaveOutcome> savedBefore() const;
    // The student is stored: the form is ready for the next one.
    void storedAndReady();
    void resetForNextStudent();
    // The matricule drawn was taken by another workstation: the user is told
    // the one the student was saved under.
    void tellMatriculeTaken(const QString& saved);
    QString newMatricule();

    StudentSession m_session;
    UnsavedWorkGuard* m_unsaved;  // the student's fields
    PendingSaveMark m_mark;       // the student typed, until he is stored
    QString m_questionHomonymes;  // the same-name question answered, empty when none
};

extern QPointer<TEnregElv> EnregElv;
