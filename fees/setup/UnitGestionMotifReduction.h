#pragma once

#include "data/UserSession.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFeeSetupGrid;

// The reduction reasons of the year, with the commands that create, edit and
// delete them (enabled only for a user holding "Réduction des frais" in the
// active year).
class TFormGestionMotifReduction : public QDialog {
    Q_OBJECT
public:
    TFormGestionMotifReduction(const UserSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: the whole list, the commands
    // enabled for a user holding "Réduction des frais" in the active year.
    void Prepare();

    QLineEdit* EditRecherche;
    TFeeSetupGrid* DBGrid1;
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtn5;

    void Rafraichirtab();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();

private:
    void refreshOrTell();

    UserSession m_session;
};
