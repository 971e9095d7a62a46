#pragma once

#include "data/UserSession.h"
#include "forms/TypedWorkSave.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class StudentCheckList;

// Moves ticked students of one class into another class of the year, with
// their fees and marks (TransfertEleves), and shows what was done.
class TFormTransfertEleve : public QDialog {
    Q_OBJECT
public:
    TFormTransfertEleve(const UserSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: every class in both lists, the
    // first selected, their subjects and the source class's students.
    void Prepare();

    QStringList ListeMatieresClasseDepart;
    QStringList ListeMatieresClasseDestination;

    QComboBox* ComboBoxClasseDepart;
    QComboBox* ComboBoxClasseDestination;
    QLineEdit* EditRecherche;
    QCheckBox* CheckBoxElevesSelectionner;
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QPushButton* ButtonSelectionAleatoire;
    QSpinBox* JvValidateEditNombre;
    StudentCheckList* CheckListBoxEleves;
    QLabel* LabelTotal;
    QLabel* LabelSelection;
    QPushButton* CandidatsSelectionne;
    QPushButton* ButtonFermer;

    void ComboBoxClasseDepartChange();
    void ComboBoxClasseDestinationChange();
    void RefreshCheckListBoxEleves();
    void ButtonSelectionAleatoireClick();
    void CandidatsSelectionneClick();

private:
    void refreshWithTotal();
    void transfer();
    // "de la classe de 6A vers la classe de 5A", as the classes stand chosen.
    QString classesChosen() const;

    UserSession m_session;
    TypedWorkSave m_save;  // the transfer asked, until it is known recorded or not
};
