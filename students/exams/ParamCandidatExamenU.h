#pragma once

#include "students/exams/CandidaturesExamen.h"
#include "students/record/StudentSession.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The candidacies of one exam and series among the students of a level or
// class: candidates ticked with their codes, students who are candidates to
// nothing unticked. The user opens a student's card or withdraws a candidate;
// the ticks only show, they change nothing.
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
    QListWidget* CheckListBoxCandidatExamen;
    QLabel* LabelNbCandidat;
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QLineEdit* EditMatricule;
    QLineEdit* EditNom;
    QPushButton* BitBtnEditeFiche;
    QPushButton* BitBtn1; // "Retirer des candidats"
    QPushButton* BitBtnFermer;

    void RefreshCheckListBoxEleves();
    // The candidacy of the highlighted line; null when none is highlighted.
    TCEleveExamen* GetSelectedRow() const;
    const QList<CandidaturesExamen::Candidature>& Candidatures() const { return m_candidatures; }

    void ComboBoxExamenChange();
    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void BitBtnEditeFicheClick();
    void BitBtn1Click();

private:
    void buildForm();

    StudentSession m_session;
    QList<CandidaturesExamen::Candidature> m_candidatures;
    bool m_ready = false;
};
