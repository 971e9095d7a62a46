#pragma once

#include "students/exams/CandidateListOptions.h"
#include "students/record/StudentSession.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class SelectAllCheckBox;
class TRadioGroup;

// The candidate list of the candidates the user ticks among those of an exam
// and series, in the BAC/Probatoire or the BEPC layout.
class TFormParamImprimeCandidatExamen : public QDialog, public CandidateListOptions {
    Q_OBJECT
public:
    TFormParamImprimeCandidatExamen(const StudentSession& session, QWidget* parent = nullptr);

    // The dialog as the main menu prepares it, the candidates listed; null
    // after telling the user that no exam, or no series, is registered.
    static std::unique_ptr<TFormParamImprimeCandidatExamen> Create(QWidget* owner,
                                                                   const StudentSession& session);

    QListWidget* CheckListBoxCandidatExamen;
    SelectAllCheckBox* CheckBoxElevesSelectionner;
    QLabel* LabelSelection;
    TRadioGroup* RadioGroupFormat; // 0 BAC/Probatoire, 1 BEPC
    QPushButton* BitBtnImprimer;
    QPushButton* BitBtnFermer;

    void RefreshCheckListBoxCandidats();
    int NBCandidatSelectionne() const;
    void BitBtnImprimerClick();

private:
    void selectAll(bool ticked);
    void showSelection();

    StudentSession m_session;
    QList<CandidaturesExamen::Candidature> m_candidats;
};
