#pragma once

#include "data/UserSession.h"
#include "forms/CodeLibelleListForm.h"
#include "shell/structure/ManageLangue.h"

class TResultGrid;

// The teaching languages (Paramètres > Paramétrer les différentes Langues).
class TFormLangue : public TCodeLibelleListForm {
    Q_OBJECT
public:
    // Opens listed, the write buttons only for a user holding "Gestion des
    // sections" in the year that is the active one.
    explicit TFormLangue(const UserSession& session, QWidget* parent = nullptr);

    TResultGrid* DBGridLangue;

    void RefreshGrid() override;
    void BitBtnNouveauClick() override;
    void BitBtnModifierClick() override;
    void BitBtnSupprimerClick() override;

private:
    ManageLangue m_langues;
};
