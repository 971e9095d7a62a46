#pragma once

#include <QDialog>
#include <QSslConfiguration>

class QLineEdit;
class QPushButton;
class TRadioGroup;

// Produces the lists of classes and students for the photo service: saved as
// two JSON files in a folder of this workstation, or sent online.
class TFormGenerateDataForORVANEPhotoFrame : public QDialog {
    Q_OBJECT
public:
    explicit TFormGenerateDataForORVANEPhotoFrame(QWidget* parent = nullptr);

    TRadioGroup* RadioGroupChoix;
    QLineEdit* EditURL;
    QLineEdit* EditLogin;
    QLineEdit* EditPassword;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The authorities trusted for the service's certificate (the system's
    // unless a test trusts its own); the certificate is verified whatever they are.
    QSslConfiguration Tls = QSslConfiguration::defaultConfiguration();

    void RadioGroupChoixClick();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void saveToFolder();
    void sendOnline();
};
