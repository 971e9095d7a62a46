#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QPushButton;
class TFeeSetupGrid;

// The fee catalogue: the fees with the instalments of the selected one, and
// the commands that create, rename and delete fees.
class TFormConsultFrais : public QDialog {
    Q_OBJECT
public:
    // login: whose desk creates, renames and deletes the fees.
    explicit TFormConsultFrais(QString login, QWidget* parent = nullptr);

    QGroupBox* GroupBoxFrais;
    TFeeSetupGrid* DBGrid1;
    QGroupBox* GroupBoxTranches;
    TFeeSetupGrid* DBGrid2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn4;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    // (Re)opens the fee list on its first fee; the instalment grid follows it.
    void OuvrirListeFrais();

    void ClientDataSet1AfterScroll();
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn2Click();

private:
    QString m_login;
    // Reopens the fee list after a change; a failure is shown, not raised.
    void reopenOrTell();
    // The fee is given to a level or to students: it stays.
    void refuseUsedFee();
};
