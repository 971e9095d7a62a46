#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks the passwords of the two users who authorise a payment cancellation
// (the same two stand for a second person wherever one account may not act
// alone: a change of who authorises, a clerk widening his own collection
// authorisations). The caller clears authenticated, shows the dialog
// modally and reads it.
class TFormDoubleAuthentication : public QDialog {
    Q_OBJECT
public:
    TFormDoubleAuthentication(QWidget* parent, const QString& annee);

    QLabel* Label1;
    QLineEdit* EditPassUser1;
    QLabel* Label2;
    QLineEdit* EditPassUser2;
    QPushButton* BitBtn1;   // "Valider"
    QPushButton* BitBtn2;   // "Fermer"

    bool authenticated = false;

    void BitBtn1Click();
    void BitBtn2Click();

private:
    QString m_annee;
};

// Shows a new dialog owned by the parent, as every guarded operation does
// (authenticated False, both passwords cleared), and tells whether it passed.
bool PassesDoubleAuthentication(QWidget* parent, const QString& annee);
