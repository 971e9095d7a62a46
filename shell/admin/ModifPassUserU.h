#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The logged-in user changes his own password.
class TModifPassUser : public QDialog {
    Q_OBJECT
public:
    // login: the logged-in user, whose password changes.
    explicit TModifPassUser(const QString& login, QWidget* parent = nullptr);

    QLineEdit* Edit1;       // "Ancien mot de passe :"
    QLineEdit* Edit2;       // "Nouveau mot de passe :"
    QLineEdit* Edit3;       // "Confirmer nouveau mot de passe :"
    QPushButton* BitBtn1;   // "&Modifier", pressed by Enter in any edit
    QPushButton* BitBtn2;   // "&Fermer"

    const QString Login;
    // The new password's digest once it is saved, for the main window to keep;
    // empty while nothing was saved.
    QString SavedPasswordDigest;

    void BitBtn1Click();
};
