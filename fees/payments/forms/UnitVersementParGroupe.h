#pragma once

#include "data/UserSession.h"
#include "fees/payments/engine/VersementParGroupe.h"
#include "forms/TypedWorkSave.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroupBox;
class ReportPrintable;
class TCGroupeEleve;
class TPaymentAmountEdit;
class UnsavedWorkGuard;

// One payment for a group of students (a family, a sponsor), shared over its
// students who still owe, each receiving his own receipt. The opener sets
// GroupeEleve, loads or disables the banks, calls initComponents and shows
// the form modally; it closes itself after a recorded payment.
class TFormVersementParGroupe : public QDialog {
    Q_OBJECT
public:
    TFormVersementParGroupe(const UserSession& session, QWidget* parent = nullptr);
    ~TFormVersementParGroupe() override;

    std::shared_ptr<TCGroupeEleve> GroupeEleve;

    QLineEdit* EditNomGroupe;
    TPaymentAmountEdit* JvValidateEditMontantTotalAVerse;
    TPaymentAmountEdit* JvValidateEditReductionTotal;
    TPaymentAmountEdit* JvValidateEditMontantDejaVerser;
    TPaymentAmountEdit* JvValidateEditResteAverse;
    // Why members show nothing to pay: they owe only on fees the cashier may
    // not collect (hidden when none does).
    QLabel* LabelFraisNonAutorises;
    QGroupBox* GroupBoxBanque;
    QComboBox* ComboBoxBanque;
    QLineEdit* EditReferenceBanque;
    TPaymentAmountEdit* JvValidateEditVersement;
    RadioGroupBox* RadioGroupRepartition;
    QCheckBox* CheckBoxPrintBilantDetaille;
    QCheckBox* CheckBoxPrintRecu;
    QCheckBox* CheckBoxAppercuAvantImpression;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    // The students of the group and their totals on the fees the user may
    // collect from each. Failures reach the opener.
    void initComponents();
    // The banks when payments go to several of them; otherwise the bank box
    // stays cleared and disabled (the cash desk takes the money).
    void LoadListeBanque();
    void BitBtn2Click();
    void BitBtn3Click();

    // The students as read by initComponents, by name.
    const GroupMembers& Membres() const { return m_membres; }

private:
    void buildWidgets();
    QWidget* buildGroupBox();
    QWidget* buildPaymentBox();
    QWidget* buildBankBox();
    QWidget* buildOptions();
    bool passesChecks(Cents montant, Cents reste);
    void record();
    // The group's figures as stored now; the amount typed stays.
    void showTotals();
    // After a refusal: showTotals, its failure not told.
    void showStoredGroup();
    void finishRecorded(const QStringList& numeros);
    void printBalance();
    void printReceipts(const QStringList& numeros);
    void output(ReportPrintable& document);

    UserSession m_session;
    GroupMembers m_membres;
    UnsavedWorkGuard* m_unsaved;  // the amount and the bank reference
    TypedWorkSave m_save;         // the payment asked, until it is known recorded or not
};
