#pragma once

#include "students/record/StudentSession.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StudentCheckList;
class TCEleve;

// Picks students of a level or class into a second list and prints that list
// as identity cards or, with documentToPrint, as access cards. The picker owns
// the students; the cards only read them.
class TSelectEleveForm : public QDialog {
    Q_OBJECT
public:
    TSelectEleveForm(const StudentSession& session, QWidget* parent = nullptr);

    // The opener's preparation: every level (the first selected), its
    // classes after "Toute les classes", and the available students.
    void Prepare();

    bool documentToPrint = false;

    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QLineEdit* EditMatricule;
    QLineEdit* EditNom;
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QCheckBox* CheckBoxEleveAvecPhotos;
    StudentCheckList* CheckListBoxAvailable;
    QCheckBox* CheckBoxSelectAllAvailable;
    StudentCheckList* CheckListBoxSelected;
    QCheckBox* CheckBoxSelectAllSelected;
    QPushButton* ButtonDown;
    QPushButton* ButtonUp;
    QLabel* LabelTotal;
    QLabel* LabelSelection;
    QPushButton* ButtonTransferer;
    QPushButton* ButtonFermer;

    void ComboBoxNiveauChange();
    void RefreshCheckListBoxAvailable();
    void ButtonDownClick();
    void ButtonUpClick();
    void ButtonTransfererClick();
    void printStudentIDCard();
    void printStudentAccessCard();

private:
    // The chosen students with their photos, in list order.
    QList<std::shared_ptr<TCEleve>> studentsWithPhotos();

    StudentSession m_session;
};
