#pragma once

#include "data/RecordAsRead.h"
#include "data/entities/UniteCNiveau.h"
#include "forms/TypedWorkSave.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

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
    std::optional<RecordAsRead> LiensLus; // the level's fees as the list showed them
    QString Login;                         // who attaches it

    void BitBtn1Click();

private:
    // Whether the fee is attached.
    bool save();
    void showSaved();

    QString m_annee;
    TypedWorkSave m_save;  // the fee chosen, until it is attached
};
