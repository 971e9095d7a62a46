#pragma once

#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Creates an account, or changes the name of an existing one.
class TEnregUser : public QDialog {
    Q_OBJECT
public:
    // byLogin: the logged-in user, author of the journal row.
    explicit TEnregUser(const QString& byLogin, QWidget* parent = nullptr);

    QLineEdit* EditLogin;
    QLineEdit* EditNom;
    QLineEdit* EditPassword1;
    QLineEdit* EditPassword2;
    QLabel* LabelMotDePasse1;
    QLabel* LabelMotDePasse2;
    QCheckBox* CheckBox1;   // "Est un enseignant?"
    QPushButton* BitBtn1;   // "&Enregistrer"
    QPushButton* BitBtn2;   // "&Fermer"

    bool Edit = false;      // an existing account is shown
    const QString ByLogin;

    // Shows an existing account for renaming, as stored now: the login
    // read-only, no password. AppError when it is gone.
    void ShowExistingAccount(const QString& login);

    void BitBtn1Click();

private:
    void save();

    std::optional<RecordAsRead> m_lue;
    TypedWorkSave m_save;  // the account typed, until it is stored
    EditedFields m_fields;
};
