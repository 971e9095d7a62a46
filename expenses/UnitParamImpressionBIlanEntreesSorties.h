#pragma once

#include "data/UserSession.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;

// The period of the in/out statement, which it then previews.
class TFormParamImpressionBIlanEntreesSorties : public QDialog {
    Q_OBJECT
public:
    TFormParamImpressionBIlanEntreesSorties(const UserSession& session, QWidget* parent = nullptr);

    // The dialog as the main menu opens it: from the first of this month to today.
    void Prepare();

    QDateEdit* DateTimePickerDebutPeriode;
    QDateEdit* DateTimePickerFinPeriode;
    QCheckBox* CheckBoxIgnorerEleveSuspendus;
    QPushButton* BitBtn1; // Valider
    QPushButton* BitBtn4; // Fermer

    void BitBtn1Click();

private:
    UserSession m_session;
};
