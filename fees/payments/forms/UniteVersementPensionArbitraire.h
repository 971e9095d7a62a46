#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "fees/payments/engine/FeesAsShown.h"
#include "fees/payments/engine/PaymentEntryRules.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportPrintable;
class TCFrais;
class TCMotifReduction;
class TPaymentAmountEdit;
class UnsavedWorkGuard;
struct PaymentReceipt;

// One payment of any amount from one student, for the fees the logged-in
// user may collect from him, optionally after a reduction on one of his fees;
// then the receipt. The opener sets the public fields, fills the reduction
// reasons, loads or disables the banks, calls initComponents and shows the
// form modally; it closes itself after a save, recorded or failed.
class TVersementPensionArbitraire : public QDialog {
    Q_OBJECT
public:
    TVersementPensionArbitraire(const UserSession& session, QWidget* parent = nullptr);
    ~TVersementPensionArbitraire() override;

    QString Code_Niveau;
    QString Code_Classe;
    QString ListeIdFrais;  // "3, 5, 8", never empty
    QString Matricule;
    QString Nom;
    QString Prenom;
    QString DateDeNaissance;
    QString LieuDeNaissance;
    QString Classe;  // code + " -- " + name

    QLineEdit* EditNomPrenom;
    QLineEdit* EditClasseMatricule;
    QCheckBox* CheckBoxNewReduction;
    QComboBox* ComboBoxFraisReduction;
    TPaymentAmountEdit* JvValidateEditMontantFraisReduction;
    QComboBox* ComboBoxMotifReduction;
    TPaymentAmountEdit* JvValidateEditNewReduction;
    QPushButton* BitBtnAppliquerNewReduction;
    TPaymentAmountEdit* JvValidateEditMontantTotalAVerse;
    TPaymentAmountEdit* JvValidateEditReductionTotal;
    TPaymentAmountEdit* JvValidateEditMontantDejaVerser;
    TPaymentAmountEdit* JvValidateEditResteAverse;
    // What he still owes on all his fees, when it is not what remains on
    // those this form collects; hidden otherwise.
    QLabel* LabelResteTousFrais;
    QGroupBox* GroupBoxVersement;
    TPaymentAmountEdit* JvValidateEditVersement;
    QGroupBox* GroupBoxBanque;
    QComboBox* ComboBoxBanque;
    QLineEdit* EditReferenceBanque;
    QCheckBox* CheckBoxAPpercuAvantImpression;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    // The student, his fees and totals. Failures reach the opener.
    void initComponents();
    // The banks when payments go to several of them; otherwise the bank
    // group stays cleared and disabled (the cash desk takes the money).
    void LoadListeBanque();
    // The reduction the chosen reason proposes on the chosen fee.
    void updateMontantReduction();

    void BitBtn2Click();
    void BitBtn3Click();
    void CheckBoxNewReductionClick();
    void ComboBoxFraisReductionChange();
    void ComboBoxMotifReductionChange();
    void BitBtnAppliquerNewReductionClick();

private:
    void buildWidgets();
    QWidget* buildStudentGroup();
    QWidget* buildReductionGroup();
    QWidget* buildTotalsGroup();
    QWidget* buildPaymentGroup();
    QWidget* buildBankGroup();
    QLayout* buildButtonRow();
    void connectEvents();

    QString parametre(const QString& nom, const QString& defaut) const;
    void loadStudent();
    void loadReductionFees();
    void readAccount();
    void readResteDu();
    void showTotals();
    void offerRemainingAmount();
    void grantReduction(const TCFrais& frais, const TCMotifReduction& motif, Cents montant);
    PaymentEntryRules::BankEntry bankEntry() const;
    bool passesSaveChecks(Cents montant);
    bool refusedAsPaidMeanwhile(Cents montant);
    void showPaidMeanwhile();
    void showFeesChanged(const QString& refusal);
    PaymentReceipt recordPayment(Cents montant);
    void printReceipt(const QString& numero, const QString& motifs);
    void output(ReportPrintable& document);

    UserSession m_session;
    FeesAsShown m_fees;  // his fees behind m_totals, read with them
    PaymentEntryRules::Totals m_totals;
    ResteDu m_resteDu;  // read with m_totals
    std::optional<RecordAsRead> m_reductionLue; // his reduction on the fee chosen, as read with it
    UnsavedWorkGuard* m_unsaved;  // the amount and the bank reference
};
