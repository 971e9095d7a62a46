#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the product's logo with the version at its right.
class TAPropos : public QDialog {
    Q_OBJECT
public:
    explicit TAPropos(QWidget* parent = nullptr);

    QLabel* Image1;        // sized to its picture
    QLabel* LabelVersion;
    QPushButton* BitBtn1;

    // Shows a picture in Image1, which takes the picture's size.
    void SetPicture(const QPixmap& picture);

    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TAPropos* APropos;
