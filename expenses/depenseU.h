#pragma once

#include "data/UserSession.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TFeeSetupGrid;

// The expense lines of a period, a category or a charge, from which new
// expenses are entered and a line's amount changed or the line cancelled.
class Tdepense : public QDialog {
    Q_OBJECT
public:
    Tdepense(const UserSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: this month's lines by amount, every
    // category, the writing commands enabled for who may write expenses.
    void Prepare();

    QString trich = QStringLiteral("C.lib");
    QString trisens = QStringLiteral("asc");

    void rafraichtab();

    QCheckBox* CheckBoxPeriode;
    QDateEdit* DateTimePickerDebut;
    QDateEdit* DateTimePickerFin;
    QCheckBox* CheckBoxCategorie;
    QComboBox* ComboBoxCategorie;
    QLineEdit* EditNumeroRecu;
    QLineEdit* EditNomCharge;
    TFeeSetupGrid* DBGrid1;
    QPushButton* BitBtn1; // Nouvelles Dépenses
    QPushButton* BitBtn2; // Modifier
    QPushButton* BitBtn3; // Annuler
    QPushButton* BitBtn4; // Fermer
    QAction* MenuModifier;
    QAction* MenuAnnuler;
    QAction* MenuNouvelles;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void done(int result) override;

private:
    void buildWidgets();
    void buildPopupMenu();
    void showAmounts();

    UserSession m_session;
    bool m_preparing = false;
};
