#pragma once

#include "forms/GridButtonsForm.h"
#include "shell/structure/ManageSerie.h"

class QPushButton;
class TFormEditExamen;
class TResultGrid;

// The exam series: maintained from the menu (Origine 0), or picked for an exam
// by a double-click when opened from the exam dialog (Origine 1).
class TFormSerie : public TGridButtonsForm {
    Q_OBJECT
public:
    // Opens listed; writable tells whether Créer, Modifier and Supprimer work.
    // login: whose desk creates, changes and deletes the series.
    TFormSerie(int origine, bool writable, const QString& login, QWidget* parent = nullptr);

    TResultGrid* DBGrid1;
    QPushButton* BitBtn1; // "Créer"
    QPushButton* BitBtn2; // "Modifier"
    QPushButton* BitBtn3; // "Supprimer"
    QPushButton* BitBtn4; // "Fermer"
    int Origine = 0;
    // The exam dialog a picked series goes to (Origine 1).
    TFormEditExamen* FormEditExamen = nullptr;

    void Rafraichgrid();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void DBGrid1DblClick();

private:
    QString m_login;
    ManageSerie m_series;
};
