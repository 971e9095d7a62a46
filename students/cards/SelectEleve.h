#pragma once

#include "students/cards/ElevesDesCartes.h"
#include "students/record/StudentSession.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class PiecewiseCheckModel;
class StudentCheckList;
class TCEleve;

// Picks students of a level or class into a second list and prints that list
// as identity cards or, with documentToPrint, as access cards. The picker owns
// the students; the cards only read them. The level's list is read a piece at
// a time as it is scrolled; its ticks are kept as a rule ("all" but some, or
// some), so that "all" chooses every student of the list, shown or not.
class TSelectEleveForm : public QDialog {
    Q_OBJECT
public:
    TSelectEleveForm(const StudentSession& session, QWidget* parent = nullptr);

    // The opener's preparation: every level (the first selected), its
    // classes after "Toute les classes", and the available students.
    void Prepare();

    bool documentToPrint = false;
    int FirstPieceRows = 200;  // rows of the available list's first piece

    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QLineEdit* EditMatricule;
    QLineEdit* EditNom;
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QCheckBox* CheckBoxEleveAvecPhotos;
    QListView* CheckListBoxAvailable;
    PiecewiseCheckModel* Available;  // the students it lists, read so far, and their ticks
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
    ElevesDesCartes::Filtre filtre() const;
    // The available list read again from its first piece; its ticks start
    // over unless kept.
    void readAvailable(bool keepTicks);
    void showAvailableTicks();

    int m_total = 0;  // the students the available list holds
    // The chosen students with their photos, in list order.
    QList<std::shared_ptr<TCEleve>> studentsWithPhotos();

    StudentSession m_session;
};
