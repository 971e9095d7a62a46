#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The logged-in user changes his own password.
class TModifPassUser : public QDialog {
    Q_OBJECT
public:
    explicit TModifPassUser(QWidget* parent = nullptr);

    QLineEdit* Edit1;       // "Ancien mot de passe :"
    QLineEdit* Edit2;       // "Nouveau mot de passe :"
    QLineEdit* Edit3;       // "Confirmer nouveau mot de passe :"
    QPushButton* BitBtn1;   // "&Modifier", pressed by Enter in any edit
    QPushButton* BitBtn2;   // "&Fermer"

    void BitBtn1Click();
};
