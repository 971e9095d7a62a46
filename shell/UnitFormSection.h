#pragma once

#include "shell/GridButtonsForm.h"
#include "shell/ManageSection.h"
#include "shell/StructureSession.h"

class QPushButton;
class TResultGrid;

// The school's sections (Paramètres > Paramétrer les différentes Sections).
class TFormSection : public TGridButtonsForm {
    Q_OBJECT
public:
    // Opens listed, the write buttons only when the year is the active one.
    explicit TFormSection(const StructureSession& session, QWidget* parent = nullptr);

    TResultGrid* DBGridSection;
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnFermer;

    void RefreshGrid();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();

private:
    StructureSession m_session;
    ManageSection m_sections;
};
