#pragma once

#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class TFeeNumberEdit;

// Change of a fee's label and priority, the only things of a fee that change
// after its creation.
class TModifLibelleFrais : public QDialog {
    Q_OBJECT
public:
    explicit TModifLibelleFrais(QString login, QWidget* parent = nullptr);

    QLineEdit* EditLibelle;
    TFeeNumberEdit* JvValidateEditPriorite;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    int ID_Frais = 0;  // the fee being changed

    // Shows the fee as stored now, which the save compares with.
    void Charger(int idFrais);
    void BitBtn1Click();

private:
    QString m_login;
    void showRead();
    // Whether the fee is stored.
    bool save();
    void showSaved();

    std::optional<RecordAsRead> m_lue;
    EditedFields m_fields;
    TypedWorkSave m_save;  // the label and priority typed, until they are stored
};
