#pragma once

#include "data/RecordAsRead.h"

#include "data/UserSession.h"

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TCParamMatricule;

// Editor of the matricule formats: one for the whole school and, optionally,
// one per section, level or class. Shows the stored format of the chosen
// scope with a sample matricule, and saves the format typed.
class TFormGenerationMatricule : public QDialog {
    Q_OBJECT
public:
    TFormGenerationMatricule(const UserSession& session, QWidget* parent = nullptr);

    // The three widgets groups of a part of the format, in the order prefix, infix, suffix.
    struct PartWidgets {
        QComboBox* mode;      // 0 "Absente", 1 "Valeur", 2 "Générée"
        QComboBox* charClass; // 0 "Alphanumérique", 1 "Alphabétique", 2 "Numérique"
        QLineEdit* value;
        QSpinBox* min;
        QSpinBox* max;
    };

    QComboBox* ComboBoxPortee;
    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    PartWidgets Prefixe;
    PartWidgets Infixe;
    PartWidgets Suffixe;
    QLineEdit* EditExemple;
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonFermer;

    void ComboBoxPorteeChange();
    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void ClearParams();
    void RefreshParams();
    void ButtonEnregistrerClick();

    // The format typed, or none after its warning (an empty fixed text, no
    // generated part, no scope).
    std::unique_ptr<TCParamMatricule> GetParamMatriculeFromForm();

private:
    PartWidgets buildPart(const QString& prefix);
    void modeChanged(const PartWidgets& part);
    void showPart(const PartWidgets& part, const QString& value, int min, int max, const QString& charClass);
    // The chosen scope's level and entity code; false (after its message) when
    // the scope's section, level or class is missing.
    bool scope(QString& level, QString& codeEntite, bool tell);
    void loadSections();
    void loadLevels();
    void loadClasses();

    UserSession m_session;
    std::optional<RecordAsRead> m_formatLu; // the scope's format as shown, compared by the save
};
