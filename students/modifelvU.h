#pragma once

#include "students/StudentSession.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct FicheEleve;

// The student edit form: identity, parents, birth, sex, repeater flag and
// photo of one enrolled student, within the user's rights; the class is shown
// only. A save journals the old and the new values and closes the form.
class TModifElv : public QDialog {
    Q_OBJECT
public:
    TModifElv(const StudentSession& session, QWidget* parent = nullptr);

    // The form opened on a student as its openers prepare it: filled from his
    // stored rows, captioned, and enabled by the user's rights. Raises AppError
    // when no enrolled student has that matricule.
    static TModifElv* Create(QWidget* owner, const StudentSession& session, const QString& matricule);

    QString Rep;              // working directory restored on close
    int Appel = 0;
    bool PhotoValide = false; // Image1 shows a real photo (stored, or a file accepted)

    QLineEdit* EditMatricule;
    QLineEdit* EditClasse;
    QLineEdit* EditNom;
    QLineEdit* EditPrenom;
    QDateEdit* DateTimePickerDteNais;
    QLineEdit* EditLieuDeNaissance;
    QRadioButton* RadioButtonMasculin;
    QRadioButton* RadioButtonFeminin;
    QLineEdit* EditNationnalite;
    QLineEdit* EditPere;
    QLineEdit* EditMere;
    QLineEdit* EditTuteur;
    QLineEdit* EditTelephone;
    QPlainTextEdit* MemoAdresse;
    QCheckBox* CheckBoxRedoublant;
    QGroupBox* Panel1;
    QLabel* Image1;
    QPushButton* BitBtnLoadPhoto;
    QPushButton* BitBtnClearPhoto;
    QPushButton* BitBtn3; // "&Enregistrer"
    QPushButton* BitBtn4; // "&Annuler": reload the stored data
    QPushButton* BitBtn5; // "&Fermer"

    // The picture file dialog: the chosen path, empty when cancelled. Tests replace it.
    std::function<QString()> OpenPictureDialog1;

    // Puts a stored student into the fields.
    void Remplir(const FicheEleve& fiche);

    void RadioButtonMasculinClick();
    void RadioButtonFemininClick();
    void BitBtnLoadPhotoClick();
    void BitBtnClearPhotoClick();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

    const QByteArray& PhotoBytes() const { return m_photo; }

public Q_SLOTS:
    void done(int result) override;

private:
    void buildForm();
    void applyRights();
    void showPhoto(const QPixmap& picture, bool valide);
    // Name, age and same-name checks; false when the save stops there.
    bool checkBeforeSave();

    StudentSession m_session;
    QByteArray m_photo;
};

extern QPointer<TModifElv> ModifElv;
