#pragma once

#include "data/entities/UniteCNiveau.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;

// Dialog choosing the catalogue fee to attach to a level (only fees without a
// valid link to it are offered) and whether it is optional.
class TFormAddFraisToNiveau : public QDialog {
    Q_OBJECT
public:
    TFormAddFraisToNiveau(const QString& annee, QWidget* parent = nullptr);

    QComboBox* ComboBoxFrais;
    QCheckBox* CheckBoxOptionnel;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    std::shared_ptr<TCNiveau> CNiveau;  // the level the fee is attached to

    void BitBtn1Click();

private:
    QString m_annee;
};
