#pragma once

#include "students/record/FicheEleve.h"
#include "students/record/StudentDataFields.h"
#include "students/record/StudentSession.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The student edit form: identity, parents, birth, sex, repeater flag and
// photo of one enrolled student, within the user's rights; the class is shown
// only. A save journals the old and the new values and closes the form.
class TModifElv : public QDialog, public StudentDataFields {
    Q_OBJECT
public:
    TModifElv(const StudentSession& session, QWidget* parent = nullptr);

    // The form opened on a student as its openers prepare it: filled from his
    // stored rows, captioned, and enabled by the user's rights. Raises AppError
    // when no enrolled student has that matricule.
    static std::unique_ptr<TModifElv> Create(QWidget* owner, const StudentSession& session,
                                             const QString& matricule);

    QString Rep; // working directory restored on close
    int Appel = 0;

    QLineEdit* EditMatricule;
    QLineEdit* EditClasse;
    // This form's names for shared fields.
    QDateEdit*& DateTimePickerDteNais = BirthDate;
    QLineEdit*& EditLieuDeNaissance = BirthPlace;
    QLineEdit*& EditNationnalite = Nationality;
    QPlainTextEdit*& MemoAdresse = Address;
    QPushButton*& BitBtnLoadPhoto = LoadPhotoButton;
    QPushButton*& BitBtnClearPhoto = ClearPhotoButton;
    QPushButton* BitBtn3; // "&Enregistrer"
    QPushButton* BitBtn4; // "&Annuler": reload the stored data
    QPushButton* BitBtn5; // "&Fermer"

    // The picture file dialog: the chosen path, empty when cancelled. Tests replace it.
    std::function<QString()> OpenPictureDialog1;

    // Puts a stored student into the fields; a save writes over him only
    // while he is stored so.
    void Remplir(const FicheEleve& fiche);

    void BitBtnLoadPhotoClick();
    void BitBtnClearPhotoClick();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

public Q_SLOTS:
    void done(int result) override;

private:
    void buildForm();
    void applyRights();
    // Name, age and same-name checks; false when the save stops there.
    bool checkBeforeSave();
    // Asks the same-name question when there is one; false on "Non".
    bool namesakesAccepted(const QString& question);
    // The student as the fields show him now.
    FicheEleve shownFiche() const;
    // Another workstation changed him: the stored values are shown, with
    // what the user typed kept, and become what the next save checks.
    void refillChangedElsewhere();

    FicheEleve m_lue; // the student as read when shown
    QString m_questionHomonymes; // the same-name question answered, empty when none

    StudentSession m_session;
    UnsavedWorkGuard* m_unsaved;  // the student's fields
};

extern QPointer<TModifElv> ModifElv;
