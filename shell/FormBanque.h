#pragma once

#include "shell/ListEditForm.h"
#include "shell/ManageBanque.h"
#include "shell/StructureSession.h"

#include <QString>

class QFrame;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TResultGrid;

// The banks and cash desks (Scolarité > Gestion des banques/caisses): the
// banks by state, and below them the panel that adds banks one after the
// other or changes one. Opening a year with no valid bank creates the local
// cash desk.
class TFBanque : public TListEditForm {
    Q_OBJECT
public:
    explicit TFBanque(const StructureSession& session, QWidget* parent = nullptr);

    quint8 Bouton = 0;      // 0: the panel creates a bank, 1: it modifies id_banque
    QString nom;            // values of the bank being modified
    QString numero_compte;
    int id_banque = -1;

    TRadioGroup* RadioGroupStatutBanque;
    TResultGrid* DBGrid1;
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnFermerHaut;
    QFrame* Panel1;
    QLineEdit* EditNom;
    QLineEdit* EditNumeroCompte;
    QPushButton* BitBtnValider;
    QPushButton* BitBtnAnnuler;
    QPushButton* BitBtnFermerBas;

    static constexpr int ListHeight = 326;
    static constexpr int EditHeight = 478;

    void Rafraichirtab();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnValiderClick();
    void BitBtnAnnulerClick();
    void BitBtnFermerBasClick();

private:
    void buildWidgets();
    void openLocalCashDeskWhenNoBank();
    void save();

    ManageBanque m_banques;
};
