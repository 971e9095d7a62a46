#pragma once

#include "students/exams/CandidaturesExamen.h"

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLayout;
class QSpinBox;
class QWidget;
class TBordereauCandidats;

// What the two candidate-list dialogs share: the exam and series boxes, the
// line limit, the good-standing filter, the statistics and the preview boxes,
// and the way a list is checked, filled and put out.
struct CandidateListOptions {
    QComboBox* ComboBoxExamen = nullptr;
    QComboBox* ComboBoxSerie = nullptr;
    QCheckBox* CheckBoxNBPligneParPage = nullptr;
    QSpinBox* JvValidateEditNbLigneParPage = nullptr;
    QCheckBox* CheckBoxElevesEnRegleUniquement = nullptr;
    QCheckBox* CheckBoxEffectifTotal = nullptr;
    QCheckBox* CheckBoxStatEPS = nullptr;
    QCheckBox* CheckBoxSTatEF = nullptr;
    QCheckBox* CheckBoxAppercu = nullptr;

    // Creates the controls on the dialog, each ticked as designed, and
    // returns their layout.
    QLayout* build(QWidget* parent);

    // Fills the exams; false after the plain message (or, with
    // missingExamAsWarning, the warning) telling that no exam, or no series
    // of the first exam, is registered.
    bool load(const QString& annee, bool missingExamAsWarning, QWidget* owner);
    // Reloads the series of the chosen exam, the first selected.
    void loadSeries(const QString& annee);
    // True after the plain message asking to register the series, when the
    // chosen exam has none.
    bool seriesMissing(QWidget* owner) const;

    std::shared_ptr<TCExamen> examen() const;
    std::shared_ptr<TCSerie> serie() const;

    // Refuses an invalid line count (warning, false); otherwise fills the report
    // with the candidates, the options and the header, and previews or prints it.
    bool print(TBordereauCandidats& report, const QList<CandidaturesExamen::Candidature>& candidats,
               const QString& annee, QWidget* parent) const;
};
