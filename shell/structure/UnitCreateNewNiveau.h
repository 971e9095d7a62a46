#pragma once

#include "forms/TypedWorkSave.h"
#include "shell/structure/ManageNiveau.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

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
    // Shows the refusal; false.
    bool refuse(const QString& message);
    // Whether the level is stored.
    bool save(const QString& code, const QString& nom);
    // Hands the level stored to the opener and closes.
    void showCreated();

    ManageNiveau m_niveaux;
    std::pair<QString, QString> m_tried;  // code and name of the last try, which a redo may find stored
    TypedWorkSave m_save;  // the level typed, until it is stored
};
