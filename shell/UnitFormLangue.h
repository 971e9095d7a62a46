#pragma once

#include "shell/GridButtonsForm.h"
#include "shell/ManageLangue.h"
#include "shell/StructureSession.h"

class QPushButton;
class TResultGrid;

// The teaching languages (Paramètres > Paramétrer les différentes Langues).
class TFormLangue : public TGridButtonsForm {
    Q_OBJECT
public:
    // Opens listed, the write buttons only when the year is the active one.
    explicit TFormLangue(const StructureSession& session, QWidget* parent = nullptr);

    TResultGrid* DBGridLangue;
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
    ManageLangue m_langues;
};
