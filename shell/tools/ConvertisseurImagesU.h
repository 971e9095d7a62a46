#pragma once

#include <QDialog>

class QLineEdit;
struct JpegConversionCount;
class QPushButton;

// Turns the JPEG pictures of a folder into the bitmaps that the photo import reads.
class TConvertisseurImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TConvertisseurImageForm(QWidget* parent = nullptr);

    QLineEdit* DossierSourceEdit;
    QLineEdit* DossierDestinationEdit;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* ConvertirButton;
    QPushButton* FermerButton;

    void Button1Click();
    void Button2Click();
    void ConvertirButtonClick();
    void FermerButtonClick();

private:
    void chooseFolder(QLineEdit* edit);
    // Converts the chosen folders under a progress dialog, closed when it returns.
    JpegConversionCount convertWithProgress();
};
