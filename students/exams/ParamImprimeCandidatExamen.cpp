/*
 * Lets the user tick candidates of an exam and series and print them in the BAC/Probatoire or BEPC
 * layout. Refreshing stores the exam, series and "en règle" filter, then reads the candidates'
 * total and the first piece of rows. Each later piece and the final print are read with those same
 * stored values. Ticks live in the PiecewiseCheckModel and may cover rows not yet read;
 * ticksChanged keeps the count label and the three-state select-all box in step.
 */
#include "students/exams/ParamImprimeCandidatExamen.h"

#include "data/CVFonctions.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/PiecewiseCheckModel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SelectAllCheckBox.h"
#include "students/exams/ImprimeBordereauExamen.h"
#include "students/exams/ImprimeBordereauExamenBEPC.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

TFormParamImprimeCandidatExamen::TFormParamImprimeCandidatExamen(const StudentSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormParamImprimeCandidatExamen"));
    // The base's build creates the exam and series combos and the filter check box, which the
    // connections below rely on.
    QLayout* options = build(this);
    Candidats = new PiecewiseCheckModel(
        QStringLiteral("mat"),
        [this](const SqlResult& rows, int row) {
            // Line text uses the stored exam and series, the ones the list was read with.
            return CandidaturesExamen::TexteCandidat(*CandidaturesExamen::FromRow(rows, row, m_examen, m_serie));
        },
        this);
    connect(Candidats, &PiecewiseCheckModel::readFailed, this,
            [this](const QString& message) { MessageDialogs::Error(message, this); });
    CheckListBoxCandidatExamen = new QListView(this);
    CheckListBoxCandidatExamen->setObjectName(QStringLiteral("CheckListBoxCandidatExamen"));
    CheckListBoxCandidatExamen->setUniformItemSizes(true);
    CheckListBoxCandidatExamen->setModel(Candidats);
    CheckListBoxCandidatExamen->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    CheckListBoxCandidatExamen->setMinimumSize(760, 320);
    CheckBoxElevesSelectionner = new SelectAllCheckBox(this);
    CheckBoxElevesSelectionner->setObjectName(QStringLiteral("CheckBoxElevesSelectionner"));
    CheckBoxElevesSelectionner->setText(QStringLiteral("Tout sélectionner"));
    LabelSelection = new QLabel(QStringLiteral("Sélection : 0"), this);
    LabelSelection->setObjectName(QStringLiteral("LabelSelection"));
    RadioGroupFormat = new TRadioGroup(QStringLiteral("Format"), {QStringLiteral("BAC/Probatoire"), QStringLiteral("BEPC")},
                                       2, this);
    RadioGroupFormat->setObjectName(QStringLiteral("RadioGroupFormat"));
    RadioGroupFormat->SetItemIndex(0);
    BitBtnImprimer = NewButton(this, "BitBtnImprimer", QStringLiteral("&Imprimer"));
    BitBtnFermer = NewButton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* selection = new QHBoxLayout;
    selection->addWidget(CheckBoxElevesSelectionner);
    selection->addWidget(LabelSelection);
    selection->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RadioGroupFormat);
    buttons->addStretch();
    buttons->addWidget(BitBtnImprimer);
    buttons->addWidget(BitBtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(selection);
    layout->addWidget(CheckListBoxCandidatExamen, 1);
    layout->addLayout(buttons);

    connect(ComboBoxExamen, &QComboBox::currentIndexChanged, this, [this] {
        loadSeries(m_session.Annee);
        RefreshCheckListBoxCandidats();
    });
    connect(ComboBoxSerie, &QComboBox::currentIndexChanged, this,
            &TFormParamImprimeCandidatExamen::RefreshCheckListBoxCandidats);
    connect(CheckBoxElevesSelectionner, &QCheckBox::clicked, this, [this] {
        // Any state other than unchecked after the click ticks every candidate, rows never read
        // included; unchecked clears all ticks.
        selectAll(CheckBoxElevesSelectionner->checkState() != Qt::Unchecked);
    });
    connect(Candidats, &PiecewiseCheckModel::ticksChanged, this, &TFormParamImprimeCandidatExamen::showSelection);
    connect(BitBtnImprimer, &QPushButton::clicked, this, &TFormParamImprimeCandidatExamen::BitBtnImprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

std::unique_ptr<TFormParamImprimeCandidatExamen>
TFormParamImprimeCandidatExamen::Create(QWidget* owner, const StudentSession& session)
{
    auto form = std::make_unique<TFormParamImprimeCandidatExamen>(session, owner);
    if (!form->load(session.Annee, true, owner))
        return nullptr;
    form->RefreshCheckListBoxCandidats();
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" - Sélectionner l'examen et la série")));
    CenterForm(form.get());
    return form;
}

// The candidates' count and the first piece: two statements, however many
// candidates the exam has.
void TFormParamImprimeCandidatExamen::RefreshCheckListBoxCandidats()
{
    m_examen = examen();
    m_serie = serie();
    m_enRegle = CheckBoxElevesEnRegleUniquement->isChecked();
    // Ticks are cleared before the rows, so ticks from the previous exam or series never carry
    // over to the new list.
    Candidats->setAllTicked(false);
    Candidats->setRows(SqlResult());
    // Reset before counting, so a failed count leaves an empty list whose length is 0.
    m_total = 0;
    try {
        m_total = CandidaturesExamen::NombreCandidats(m_examen, m_serie, m_enRegle);
        Candidats->open(
            [examen = m_examen, serie = m_serie, enRegle = m_enRegle](const SqlResult& read, int count) {
                return CandidaturesExamen::CandidatsSuite(examen, serie, enRegle, read, count);
            },
            FirstPieceRows);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    // Called after an error too, so the label and box follow the emptied list as well as a new
    // one.
    showSelection();
}

int TFormParamImprimeCandidatExamen::NBCandidatSelectionne() const
{
    // Counted against m_total, the full length, not the rows read so far, because select-all ticks
    // candidates that were never read.
    return int(Candidats->ticks().count(m_total));
}

void TFormParamImprimeCandidatExamen::selectAll(bool ticked)
{
    Candidats->setAllTicked(ticked);
}

void TFormParamImprimeCandidatExamen::showSelection()
{
    const int ticked = NBCandidatSelectionne();
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(ticked));
    const QSignalBlocker quiet(CheckBoxElevesSelectionner);
    // The box state follows the count: 0 ticked gives unchecked, all m_total gives checked, and
    // anything between gives partial. For example, 3 of 10 is partial, and an empty list (0 of 0)
    // is unchecked because the first test wins.
    CheckBoxElevesSelectionner->setCheckState(ticked == 0          ? Qt::Unchecked
                                              : ticked == m_total ? Qt::Checked
                                                                  : Qt::PartiallyChecked);
}

// The ticked candidates are read through the list's statement: with "Tout
// sélectionner", those never scrolled into view are printed too.
void TFormParamImprimeCandidatExamen::BitBtnImprimerClick()
{
    QList<CandidaturesExamen::Candidature> chosen;
    try {
        // Uses the same stored exam, series and filter as the list, so the ticks match the rows
        // they were set on.
        chosen = CandidaturesExamen::CandidatsCoches(m_examen, m_serie, m_enRegle, Candidats->ticks());
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
        // Returns before a report is chosen, so a read failure prints nothing.
        return;
    }
    if (chosen.isEmpty()) {
        MessageDialogs::Warning(QStringLiteral("Aucun candidat sélectionné.\r\nBV Sélectionner les candidats"), this);
        return;
    }
    std::unique_ptr<TBordereauCandidats> report;
    // Index 1 of the format group picks the BEPC report; any other index, including 0, picks
    // BAC/Probatoire.
    if (RadioGroupFormat->ItemIndex() == 1)
        report = std::make_unique<TFormImprimeBordereauExamenBEPC>();
    else
        report = std::make_unique<TFormImprimeBordereauExamen>();
    try {
        print(*report, chosen, m_session.Annee, this);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

#include "moc_ParamImprimeCandidatExamen.cpp"
