#pragma once

#include "data/UserSession.h"
#include "forms/CodeLibelleListForm.h"
#include "shell/structure/ManageSection.h"

class TResultGrid;

// The school's sections (Paramètres > Paramétrer les différentes Sections).
class TFormSection : public TCodeLibelleListForm {
    Q_OBJECT
public:
    // Opens listed, the write buttons only for a user holding "Gestion des
    // sections" in the year that is the active one.
    explicit TFormSection(const UserSession& session, QWidget* parent = nullptr);

    TResultGrid* DBGridSection;

    void RefreshGrid() override;
    void BitBtnNouveauClick() override;
    void BitBtnModifierClick() override;
    void BitBtnSupprimerClick() override;

private:
    ManageSection m_sections;
};
