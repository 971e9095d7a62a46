#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;
class RadioGroupBox;

// The "Critère d'impression" of the printing dialogs: the whole school, one
// class or one level, with the label and the chooser that goes with the
// choice (the other chooser hidden).
class ClassLevelCriterion {
public:
    enum Choice { Tout = 0, ParClasse = 1, ParNiveau = 2 };

    // Widgets created on parent, named RadioGroupCritere, labelName,
    // ComboBoxClasse and ComboBoxNiveau.
    ClassLevelCriterion(QWidget* parent, const QString& labelName);

    RadioGroupBox* RadioGroupCritere;
    QLabel* Label;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxNiveau;

    // Every class and every level of the year, the first of each selected,
    // then "Tout".
    void Load(const QString& annee);
    // Shows the label and chooser of the current choice.
    void Apply();

    Choice choice() const;
    QString codeClasse() const;
    QString libelleClasse() const;
    QString codeNiveau() const;
    QString nomNiveau() const;
    // The level whose fees the choice concerns: the class's level, the chosen
    // level, or none for the whole school.
    QString niveauDesFrais() const;
};
