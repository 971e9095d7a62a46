#pragma once

#include "data/UserSession.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;
class TResultGrid;

// The levels of the year with their number of classes and their section; a
// double click prints what Appel asks for (3: the level's fees).
class TSelectNiv : public QDialog {
    Q_OBJECT
public:
    TSelectNiv(const UserSession& session, QWidget* parent = nullptr);

    int Appel = 0;
    QString Trich;
    QString Trisens;

    TResultGrid* dbgrid1;
    QCheckBox* CheckBox1;  // "Aperçu": the report is always previewed
    QCheckBox* CheckBox2;  // hidden
    QPushButton* BitBtn4;

    // The opener's preparation for Appel 3: the levels, the caption.
    void PreparePourFraisParNiveau();
    void LoadNiveaux();
    void Dbgrid1DblClick();

private:
    UserSession m_session;
};
