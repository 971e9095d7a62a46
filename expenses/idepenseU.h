#pragma once

#include "data/UserSession.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class TRadioGroup;

// The expense reports of a period in one of eight organisations, previewed
// (or, for the first, exported to Excel). The dialog stays open so that
// several reports can be printed in turn.
class Tidepense : public QDialog {
    Q_OBJECT
public:
    Tidepense(const UserSession& session, QWidget* parent = nullptr);

    // The dialog as the main menu opens it: grouped by category, from this
    // week's Monday to today.
    void Prepare();

    int Bouton = 0; // 0 print, 1 Excel export

    TRadioGroup* RadioGroup1;
    QDateEdit* DateTimePicker1;
    QDateEdit* DateTimePicker2;
    QPushButton* BitBtn1; // Imprimer
    QPushButton* BitBtn3; // Exporter vers Excel
    QPushButton* BitBtn2; // Fermer

    void BouttonCLick();

private:
    UserSession m_session;
};
