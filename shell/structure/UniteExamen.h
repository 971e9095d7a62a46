#pragma once

#include "data/UserSession.h"
#include "forms/GridButtonsForm.h"
#include "shell/structure/ManageExamen.h"

class QPushButton;
class TResultGrid;

// The official exams (Paramètres > Paramétrer les examens et les séries).
class TFormExamen : public TGridButtonsForm {
    Q_OBJECT
public:
    // Opens listed, the write buttons only when the year may be modified.
    explicit TFormExamen(const UserSession& session, QWidget* parent = nullptr);

    QPushButton* BitBtn1; // "Créer"
    QPushButton* BitBtn2; // "Modifier"
    QPushButton* BitBtn3; // "Fermer"
    QPushButton* BitBtn4; // "Supprimer"
    TResultGrid* DBGrid1;

    void RafraichGrid();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();

private:
    ManageExamen m_examens;
    QString m_login;
};
