#pragma once

#include "students/exams/CandidateListOptions.h"
#include "students/record/StudentSession.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListView;
class QPushButton;
class PiecewiseCheckModel;
class SelectAllCheckBox;
class TRadioGroup;

// The candidate list of the candidates the user ticks among those of an exam
// and series, in the BAC/Probatoire or the BEPC layout. The candidates are
// read a piece at a time as the list is scrolled; "Tout sélectionner" ticks
// every one of them, those never shown included.
class TFormParamImprimeCandidatExamen : public QDialog, public CandidateListOptions {
    Q_OBJECT
public:
    TFormParamImprimeCandidatExamen(const StudentSession& session, QWidget* parent = nullptr);

    // The dialog as the main menu prepares it, the candidates listed; null
    // after telling the user that no exam, or no series, is registered.
    static std::unique_ptr<TFormParamImprimeCandidatExamen> Create(QWidget* owner,
                                                                   const StudentSession& session);

    QListView* CheckListBoxCandidatExamen;
    PiecewiseCheckModel* Candidats;  // the candidates read so far, and the ticks
    int FirstPieceRows = 200;        // rows of the list's first piece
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
    // The list shown: its exam, series and filter as it was read, and its length.
    std::shared_ptr<TCExamen> m_examen;
    std::shared_ptr<TCSerie> m_serie;
    bool m_enRegle = true;
    int m_total = 0;
};
