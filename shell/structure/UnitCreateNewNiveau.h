#pragma once

#include "shell/structure/ManageNiveau.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class TCNiveau;

// Adds a missing level while a class is being edited, without leaving the
// classes form. It writes no journal row.
class TFormCreateNewNiveau : public QDialog {
    Q_OBJECT
public:
    explicit TFormCreateNewNiveau(const QString& login, QWidget* parent = nullptr);

    int OrdreCourant = 0; // the order the new level takes, set by the opener

    QLineEdit* EditCode;
    QLineEdit* EditNom;
    QLineEdit* EditNiveauPrecedent;
    QComboBox* ComboBoxSection;
    QPushButton* BitBtn1; // "&Valider"
    QPushButton* BitBtn7; // "&Annuler"

    // Receives the level just created (code, name and order only).
    std::function<void(std::shared_ptr<TCNiveau>)> NiveauCree;

    void BitBtn1Click();

protected:
    void done(int result) override;

private:
    void refuse(const QString& message);

    ManageNiveau m_niveaux;
};
