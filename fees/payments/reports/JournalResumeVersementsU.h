#pragma once

#include "data/UserSession.h"
#include "fees/payments/reports/JournalResumeVersements.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class RadioGroupBox;

// The criteria of the summary payment journal: a period, valid or cancelled
// receipts, one fee or all, one cashier or all, positive amounts only,
// suspended and excluded students left out or not. Prints a preview.
class TJournalResumeVersementsForm : public QDialog {
    Q_OBJECT
public:
    TJournalResumeVersementsForm(const UserSession& session, QWidget* parent = nullptr);

    QDateEdit* DateTimePickerDebutPeriode;
    QDateEdit* DateTimePickerFinPeriode;
    RadioGroupBox* RadioGroupValide;         // "Oui" cancelled, "Non" valid
    RadioGroupBox* RadioGroupFonctionFrais;  // "Oui" one fee, "Non" all
    QComboBox* ComboBoxFrais;
    QComboBox* ComboBoxUtilisateur;
    QCheckBox* CheckBoxVersementPositif;
    QCheckBox* CheckBoxIgnorerEleveSuspendus;
    QPushButton* BitBtnImprimer;
    QPushButton* BitBtnFermer;

    // The opener's preparation: the fees and users, "Non" twice, the period
    // from this week's Monday to today, the caption.
    void Prepare();
    void RadioGroupFonctionFraisClick();
    void BitBtnImprimerClick();
    ResumeCriteria Criteria() const;

private:
    UserSession m_session;
};
