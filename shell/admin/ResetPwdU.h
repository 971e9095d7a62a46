#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// Sets a new password for a listed account; the old one is not asked.
class TFormResetPwd : public QDialog {
    Q_OBJECT
public:
    // byLogin: the logged-in user, author of the journal row.
    TFormResetPwd(QWidget* parent, const QString& login, const QString& byLogin);

    QLineEdit* EditNewPwd;
    QLineEdit* EditConfirmNewPwd;
    QPushButton* BitBtn1;   // "&Modifier"
    QPushButton* BitBtn2;   // "&Fermer"

    const QString Login;    // the account whose password is set
    const QString ByLogin;

    void BitBtn1Click();
};
