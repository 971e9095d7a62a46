#pragma once

#include "data/UserSession.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class RadioGroupBox;

// The year's user accounts: search, create, rename, suspend or reactivate,
// and reset a password. Opened from Administration > Utilisateur > Consulter.
class TListeUtilisateurs : public QDialog {
    Q_OBJECT
public:
    explicit TListeUtilisateurs(const UserSession& session, QWidget* parent = nullptr);

    RadioGroupBox* RadioGroupRecherche; // "Login", "Nom"
    QLineEdit* EditRecherche;
    QCheckBox* CheckBoxActifInactif;
    QTableWidget* DBGrid1;              // login, nom, etat, enseignant
    QLabel* LabelLoginsJumeaux;         // stored logins that read as one, when any
    QPushButton* ButtonNouveau;
    QPushButton* ButtonModifier;
    QPushButton* ButtonActiverDesactiver;
    QPushButton* ButtonFermer;
    QAction* MenuItemResetPwd;          // the grid's pop-up menu

    void RefreshDBGrid();
    void ButtonNouveauClick();
    void ButtonModifierClick();
    void ButtonActiverDesactiverClick();
    void MenuItemResetPwdClick();
    void ClientDataSet1AfterScroll();
    void RadioGroupRechercheClick();
    void CheckBoxActifInactifClick();
    void EditRechercheChange();

private:
    // The login of the row shown as current, empty when there is none.
    QString currentLogin() const;
    QString currentText(int column) const;
    void showTwinLogins();
    // Changes are refused in a year that may not be modified, whatever the list shows.
    bool mayChange() const;

    const UserSession m_session;
};
