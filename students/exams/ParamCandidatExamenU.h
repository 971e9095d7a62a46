#pragma once

#include "students/exams/CandidaturesExamen.h"
#include "students/record/StudentSession.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class PiecewiseCheckModel;

// The candidacies of one exam and series among the students of a level or
// class: candidates ticked with their codes, students who are candidates to
// nothing unticked. The user opens a student's card or withdraws a candidate;
// the ticks only show, they change nothing. A level's list is read a piece at
// a time as it is scrolled.
class TParamCandidatExamenForm : public QDialog {
    Q_OBJECT
public:
    TParamCandidatExamenForm(const StudentSession& session, QWidget* parent = nullptr);

    // The form as the main menu prepares it; null after telling the user that
    // no exam, or no series of the first exam, is registered.
    static std::unique_ptr<TParamCandidatExamenForm> Create(QWidget* owner, const StudentSession& session);

    QComboBox* ComboBoxExamen;
    QComboBox* ComboBoxSerie;
    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QListView* CheckListBoxCandidatExamen;
    PiecewiseCheckModel* Candidats;  // the list's rows read so far
    int FirstPieceRows = 200;        // rows of the list's first piece
    QLabel* LabelNbCandidat;
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QLineEdit* EditMatricule;
    QLineEdit* EditNom;
    QPushButton* BitBtnEditeFiche;
    QPushButton* BitBtn1; // "Retirer des candidats"
    QPushButton* BitBtnFermer;

    void RefreshCheckListBoxEleves();
    // The candidacy of the highlighted line; null when none is highlighted.
    CandidaturesExamen::Candidature GetSelectedRow() const;

    void ComboBoxExamenChange();
    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void BitBtnEditeFicheClick();
    void BitBtn1Click();

private:
    void buildForm();

    StudentSession m_session;
    // The exam and series of the list shown, as its rows were read.
    std::shared_ptr<TCExamen> m_examen;
    std::shared_ptr<TCSerie> m_serie;
    bool m_ready = false;
};
