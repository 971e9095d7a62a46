#pragma once

#include "data/UserSession.h"
#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"
#include "forms/ListEditButtonsForm.h"
#include "shell/structure/ManageBanque.h"

#include <QString>

#include <optional>

class QFrame;
class QLineEdit;
class TRadioGroup;
class TResultGrid;

// The banks and cash desks (Scolarité > Gestion des banques/caisses): the
// banks by state, and below them the panel that adds banks one after the
// other or changes one. Opening a year with no valid bank creates the local
// cash desk.
class TFBanque : public TListEditButtonsForm {
    Q_OBJECT
public:
    explicit TFBanque(const UserSession& session, QWidget* parent = nullptr);

    quint8 Bouton = 0;      // 0: the panel creates a bank, 1: it modifies id_banque
    QString nom;            // values of the bank being modified
    QString numero_compte;
    int id_banque = -1;

    TRadioGroup* RadioGroupStatutBanque;
    TResultGrid* DBGrid1;
    QFrame* Panel1;
    QLineEdit* EditNom;
    QLineEdit* EditNumeroCompte;

    static constexpr int ListHeight = 326;
    static constexpr int EditHeight = 478;

    void Rafraichirtab() override;
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnValiderClick();
    void BitBtnAnnulerClick();

private:
    void buildWidgets();
    void openLocalCashDeskWhenNoBank();
    void saveTyped();
    // Whether the bank is stored.
    bool addBank();
    bool modifyBank();
    // What the form shows once the bank is stored.
    void showAdded();
    void showModified();
    // The bank as read; showStored reads it again first.
    void showRead();
    void showStored();
    // Says why when the bank may not be deleted.
    bool deletionAllowed(ManageBanque::DeleteRefusal refusal, const QString& name);

    ManageBanque m_banques;
    std::optional<RecordAsRead> m_lue; // the bank being modified, as read
    EditedFields m_fields;
    TypedWorkSave m_save;  // the bank typed, until it is stored
};
