/*
 * Builds and drives the options shared by the candidate-list dialogs. build creates the controls.
 * load fills the exam box and then, through loadSeries, the series of the exam it selects. print
 * copies the ticked options and the candidates into a TBordereauCandidats, then previews or prints
 * it. The two combos are the only state, read back by examen() and serie(), so print relies on an
 * earlier load that returned true and left both boxes with a current entry.
 */
#include "students/exams/CandidateListOptions.h"

#include "data/ui/EntityCombos.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/MessageDialogs.h"
#include "students/exams/BordereauCandidats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Creates a check box on parent with its object name and initial tick, so that build sets up each
// box in one statement.
QCheckBox* newCheckBox(QWidget* parent, const char* name, const QString& caption, bool ticked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(ticked);
    return box;
}

} // namespace

QLayout* CandidateListOptions::build(QWidget* parent)
{
    ComboBoxExamen = new QComboBox(parent);
    ComboBoxExamen->setObjectName(QStringLiteral("ComboBoxExamen"));
    ComboBoxSerie = new QComboBox(parent);
    ComboBoxSerie->setObjectName(QStringLiteral("ComboBoxSerie"));
    CheckBoxNBPligneParPage
        = newCheckBox(parent, "CheckBoxNBPligneParPage", QStringLiteral("Limiter le nombre de ligne par page"), false);
    // The spin box stays disabled until its check box is ticked; the toggled connection below
    // enables and disables it. Its range admits 0, which print refuses when the limit is on.
    JvValidateEditNbLigneParPage = new QSpinBox(parent);
    JvValidateEditNbLigneParPage->setObjectName(QStringLiteral("JvValidateEditNbLigneParPage"));
    JvValidateEditNbLigneParPage->setRange(0, 9999);
    JvValidateEditNbLigneParPage->setEnabled(false);
    CheckBoxElevesEnRegleUniquement = newCheckBox(parent, "CheckBoxElevesEnRegleUniquement",
                                                  QStringLiteral("Elèves en règle uniquement"), true);
    CheckBoxEffectifTotal
        = newCheckBox(parent, "CheckBoxEffectifTotal", QStringLiteral("Afficher l'effectif total"), true);
    CheckBoxStatEPS = newCheckBox(parent, "CheckBoxStatEPS",
                                  QStringLiteral("Afficher les statistiques sur l'épreuve dEPS"), true);
    CheckBoxSTatEF = newCheckBox(parent, "CheckBoxSTatEF",
                                 QStringLiteral("Afficher les statistiques sur les épreuves facultatives"), true);
    CheckBoxAppercu = newCheckBox(parent, "CheckBoxAppercu", QStringLiteral("Apercu avant impression"), true);
    QObject::connect(CheckBoxNBPligneParPage, &QCheckBox::toggled, JvValidateEditNbLigneParPage, &QWidget::setEnabled);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Examen :"), ComboBoxExamen);
    form->addRow(QStringLiteral("Série :"), ComboBoxSerie);
    form->addRow(CheckBoxNBPligneParPage, JvValidateEditNbLigneParPage);
    for (QCheckBox* box : {CheckBoxElevesEnRegleUniquement, CheckBoxEffectifTotal, CheckBoxStatEPS, CheckBoxSTatEF,
                           CheckBoxAppercu})
        form->addRow(box);
    return form;
}

bool CandidateListOptions::load(const QString& annee, bool missingExamAsWarning, QWidget* owner)
{
    {
        // The blocker silences the exam combo's signals while it is filled and its first item
        // selected, so no slot connected to it runs midway. The series are then loaded once,
        // explicitly, by loadSeries.
        const QSignalBlocker quiet(ComboBoxExamen);
        TCExamen::LoadComboboxExamen(ComboBoxExamen, annee);
        Entity::SelectFirstItem(ComboBoxExamen);
    }
    if (ComboBoxExamen->count() == 0) {
        const QString text = QStringLiteral("Aucun examen enregistré\r\nVeuillez d'abord enregistrer les examens "
                                            "ainsi que les séries");
        if (missingExamAsWarning)
            MessageDialogs::Warning(text, owner);
        else
            MessageDialogs::Plain(text, owner);
        return false;
    }
    loadSeries(annee);
    if (seriesMissing(owner))
        return false;
    // Each successful load ticks the preview and good-standing boxes again, whatever the user had
    // left them at.
    CheckBoxAppercu->setChecked(true);
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    return true;
}

void CandidateListOptions::loadSeries(const QString& annee)
{
    const QSignalBlocker quiet(ComboBoxSerie);
    const auto chosen = examen();
    // With no exam selected, the series box is emptied rather than left holding the previous
    // exam's series.
    if (!chosen) {
        TCSerie::FreeComboboxSerie(ComboBoxSerie);
        return;
    }
    TCSerie::LoadComboboxSerie(ComboBoxSerie, annee, chosen->GetId());
    Entity::SelectFirstItem(ComboBoxSerie);
}

bool CandidateListOptions::seriesMissing(QWidget* owner) const
{
    if (ComboBoxSerie->count() > 0)
        return false;
    MessageDialogs::Plain(QStringLiteral("Veuillez d'abord enregistrer les séries et faire le paramétrage des "
                                         "séries pour tous les examens"),
                          owner);
    return true;
}

std::shared_ptr<TCExamen> CandidateListOptions::examen() const
{
    return Entity::CurrentObject<TCExamen>(ComboBoxExamen);
}

std::shared_ptr<TCSerie> CandidateListOptions::serie() const
{
    return Entity::CurrentObject<TCSerie>(ComboBoxSerie);
}

bool CandidateListOptions::print(TBordereauCandidats& report, const QList<CandidaturesExamen::Candidature>& candidats,
                                 const QString& annee, QWidget* parent) const
{
    const bool limit = CheckBoxNBPligneParPage->isChecked();
    // A limit of 0 lines cannot paginate, so it is refused, but only when the limit is ticked.
    // Unticked, whatever the spin box holds is ignored.
    if (limit && JvValidateEditNbLigneParPage->value() < 1) {
        MessageDialogs::Warning(QStringLiteral("Le nombre de ligne par page est incorrecte."), parent);
        return false;
    }
    report.Limite_Number_Line_Per_Page = limit;
    // For example, ticked with 40 gives 40 lines per page, while unticked with 40 still shown
    // gives 0.
    report.NB_LIGNE_PAR_PAGE = limit ? JvValidateEditNbLigneParPage->value() : 0;
    report.Afficher_Effectif_Total = CheckBoxEffectifTotal->isChecked();
    report.Afficher_Stat_EPS = CheckBoxStatEPS->isChecked();
    report.Afficher_Stat_EF = CheckBoxSTatEF->isChecked();
    report.ListeCandidat = candidats;
    // Dereferences both current objects, so both combos must hold one, as after a load that
    // returned true. The header is built only after the options and the candidate list are set on
    // the report.
    report.PrintHeader(*examen(), *serie(), annee);
    if (CheckBoxAppercu->isChecked())
        PreviewModal(report.QuickRep1, parent);
    else
        PrintDirect(report.QuickRep1);
    return true;
}
