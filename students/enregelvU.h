#pragma once

#include "students/StudentSession.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The new-student form: the user picks section, level and class, types the
// student's identity and parents, may attach a photo, and saves; the form
// then stays open, cleared for the next student of the same class with a
// fresh matricule.
class TEnregElv : public QDialog {
    Q_OBJECT
public:
    TEnregElv(const StudentSession& session, QWidget* parent = nullptr);

    // The form as its openers prepare it: fields emptied, "Masculin" ticked,
    // born today, the default picture, the sections loaded with the first one
    // chosen (and the levels and classes after it), the caption set. Appel 0
    // refreshes the consultation form when this one closes, 1 does not.
    static TEnregElv* Create(QWidget* owner, const StudentSession& session, quint8 appel,
                             const QString& captionSuffix);

    quint8 Appel = 1;
    QString Rep;              // working directory restored on close
    bool PhotoValide = false; // Image1 shows a photo file the loader accepted

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QLineEdit* EditMatricule;
    QLineEdit* EditNom;
    QLineEdit* EditPrenom;
    QDateEdit* DateTimePicker1;
    QLineEdit* EditLieuNaissance;
    QRadioButton* RadioButtonMasculin;
    QRadioButton* RadioButtonFeminin;
    QLineEdit* EditNationalite;
    QLineEdit* EditPere;
    QLineEdit* EditMere;
    QLineEdit* EditTuteur;
    QLineEdit* EditTelephone;
    QPlainTextEdit* MemoAddresse;
    QCheckBox* CheckBoxRedoublant;
    QGroupBox* Panel1;
    QLabel* Image1;
    QPushButton* BitBtn1; // "&Charger la photo"
    QPushButton* BitBtn2; // "&Supprimer la photo"
    QPushButton* BitBtn3; // "&Enregistrer"
    QPushButton* BitBtn4; // "&Fermer"

    // The picture file dialog: the chosen path, empty when cancelled. Tests replace it.
    std::function<QString()> OpenPictureDialog1;

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void RadioButtonMasculinClick();
    void RadioButtonFemininClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

    // The photo bytes the next save stores (meaningful while PhotoValide).
    const QByteArray& PhotoBytes() const { return m_photo; }

public Q_SLOTS:
    void done(int result) override;

private:
    void buildForm();
    void showDefaultPicture();
    void refusePhoto(const QString& message);
    bool checkBeforeSave();
    void resetForNextStudent();
    QString newMatricule();

    StudentSession m_session;
    QByteArray m_photo;
};

extern QPointer<TEnregElv> EnregElv;
