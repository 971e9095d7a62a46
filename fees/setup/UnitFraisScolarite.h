#pragma once

#include "fees/setup/CatalogueFrais.h"
#include "forms/TypedWorkSave.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TFeeNumberEdit;
class UnsavedWorkGuard;

// Creation of fees, one after the other: a label, a priority, an amount and
// either one due date or a list of instalments whose amounts add up to the
// fee's amount. The form stays open after each fee it saves.
class TFormFraisScolarite : public QDialog {
    Q_OBJECT
public:
    explicit TFormFraisScolarite(QString login, QWidget* parent = nullptr);

    // The form as the catalogue opens it: one instalment, due on the
    // server's date, an empty instalment list.
    void Prepare();

    QLineEdit* EditLibelle;
    TFeeNumberEdit* JvValidateEditPriorite;
    TFeeNumberEdit* JvValidateEditMontant;
    QDateEdit* DateTimePickerDelaispayement;
    QCheckBox* CheckBoxPlusieursTranche;
    QFrame* PanelTranches;
    QTableWidget* StringGridTranches;
    QPushButton* BitBtnAjouterTranche;
    QPushButton* BitBtnRetirerTranche;
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;

    // Instalments listed (the list's last row is always the empty entry row).
    int NombreTranches() const;
    QList<TrancheSaisie> TranchesListees() const;

    void CheckBoxPlusieursTrancheClick();
    void BitBtnAjouterTrancheClick();
    void BitBtnRetirerTrancheClick();
    void BitBtnEnregistrerClick();

private:
    QString m_login;
    void buildTrancheList();
    void resetTrancheList();
    void appendTranche(const QString& ordre, Cents montant, const QDate& dateLimite);
    // Whether the fee's amount is valid; the user is told when it is not.
    bool montantValide();
    // The fee's instalments as the save takes them; false (after telling the
    // user) when they cannot be accepted.
    bool collectTranches(QList<TrancheSaisie>& tranches);
    // Whether the fee is stored.
    bool save();
    void showSaved();
    void prepareNextFee();

    TypedWorkSave m_save;         // the fee typed, until it is stored
    UnsavedWorkGuard* m_unsaved;  // the fee's fields and its listed instalments
};
