#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFeeNumberEdit;

// Change of a fee's label and priority, the only things of a fee that change
// after its creation.
class TModifLibelleFrais : public QDialog {
    Q_OBJECT
public:
    explicit TModifLibelleFrais(QWidget* parent = nullptr);

    QLineEdit* EditLibelle;
    TFeeNumberEdit* JvValidateEditPriorite;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    int ID_Frais = 0;  // the fee being changed

    void BitBtn1Click();
};
