#pragma once

#include "data/RecordAsRead.h"
#include "forms/TypedWorkSave.h"
#include "students/record/StudentSession.h"

#include <QDialog>

#include <optional>

class QPushButton;
class TCEleveExamen;
class TRadioGroup;

// The candidacy card of one student: his physical-education status and his
// optional tests for the exam and series chosen in the list; saving creates or
// rewrites his candidacy after the user confirms.
class TFormSaisiFicheCandidatureExamen : public QDialog {
    Q_OBJECT
public:
    TFormSaisiFicheCandidatureExamen(const StudentSession& session, QWidget* parent = nullptr);

    // Opens on the candidacy (owned by the list form): its codes as choices,
    // the second optional test disabled for the BEPC.
    void Ouvrir(TCEleveExamen* candidature);

    TRadioGroup* EPSRadioGroup;
    TRadioGroup* EF1RadioGroup;
    TRadioGroup* EF2RadioGroup;
    QPushButton* BitBtn1; // "&Valider"
    QPushButton* BitBtn2; // "&Fermer"

    TCEleveExamen* CEleveExamen = nullptr;
    bool ExamenBEPC = false;

    void BitBtn1Click();

private:
    // Whether the candidacy is stored, once the user confirmed it.
    bool save();
    void showSaved();

    StudentSession m_session;
    std::optional<RecordAsRead> m_lue; // the candidacy as the list showed it
    TypedWorkSave m_save;  // the card typed, until it is stored
};
