#pragma once

#include "data/UserSession.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TResultGrid;

// The student groups, narrowed by name; a double click on a group (Appel 0)
// opens its payment form. With Appel 0 and a list of groups that owe, only
// those are listed (every group when none owes).
class TFormListGroupeEleve : public QDialog {
    Q_OBJECT
public:
    TFormListGroupeEleve(const UserSession& session, QWidget* parent = nullptr);

    quint8 Appel = 0;
    QString ListeIdStudentGroups;  // "1, 4": the groups whose students still owe

    QLineEdit* EditRecherche;
    TResultGrid* DBGrid1;
    // Shown while the year holds no group: where groups are made.
    QLabel* LabelAucunGroupe;
    QPushButton* BitBtnFermer;

    static const QString AucunGroupe;

    // The opener's preparation for a payment: Appel 0, the groups that owe
    // on the fees the user may collect, the list shown, the caption.
    void PreparePourVersement();
    void RafraicheGroupeEleve();
    void DBGrid1DblClick();

private:
    void payForGroup(int idGroupe);

    UserSession m_session;
};
