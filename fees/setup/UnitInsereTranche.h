#pragma once

#include "fees/accounts/MoneyCents.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class TFeeNumberEdit;

// Dialog appending one instalment to the list of a fee being created. The
// creation form sets the instalment's label, proposes the amount still to
// share out and gives the earliest due date allowed (dateMin).
class TFormInsereTranche : public QDialog {
    Q_OBJECT
public:
    explicit TFormInsereTranche(QWidget* parent = nullptr);

    QLineEdit* EditOrdre;
    TFeeNumberEdit* JvValidateEditMontant;
    QDateEdit* DateTimePickerDelaispayement;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The earliest due date allowed: the day itself, or the previous instalment's.
    QDate dateMin;
    // The amount still to share out, proposed as the largest; not enforced,
    // since the total is checked when the fee is saved.
    Cents MontantMax = 0;
    // Receives the instalment added: its label, its amount, its due date.
    std::function<void(const QString& ordre, Cents montant, const QDate& dateLimite)> AjouterTranche;

    void BitBtn1Click();
};
