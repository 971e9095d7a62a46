/*
 * Lists, for one exam and series, the students of a chosen level or class with their candidacy,
 * and lets the user open a student's card or withdraw a candidate. Section fills levels, level
 * fills classes and exam fills series; each reload runs under a signal blocker, and the handler
 * then refreshes once itself. m_ready stays false while Create loads the combos, so no read runs
 * on half-filled filters, and Create then reads the list once. Rows come a piece at a time, and
 * each is turned into a candidacy with the exam and series stored when it was read.
 */
#include "students/exams/ParamCandidatExamenU.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/PiecewiseCheckModel.h"
#include "students/exams/SaisiFicheCandidatureExamen.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QComboBox* newCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(170);
    return combo;
}

} // namespace

TParamCandidatExamenForm::TParamCandidatExamenForm(const StudentSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ParamCandidatExamenForm"));
    buildForm();
}

void TParamCandidatExamenForm::buildForm()
{
    ComboBoxExamen = newCombo(this, "ComboBoxExamen");
    ComboBoxSerie = newCombo(this, "ComboBoxSerie");
    ComboBoxSection = newCombo(this, "ComboBoxSection");
    ComboBoxNiveau = newCombo(this, "ComboBoxNiveau");
    ComboBoxClasse = newCombo(this, "ComboBoxClasse");
    // Each line's text is built with m_examen and m_serie, the exam and series the list was read
    // for, not the ones the combos show now.
    Candidats = new PiecewiseCheckModel(
        QStringLiteral("mat"),
        [this](const SqlResult& rows, int row) {
            return CandidaturesExamen::TexteLigne(*CandidaturesExamen::FromRow(rows, row, m_examen, m_serie));
        },
        this);
    // The tick shows a candidacy; it cannot be changed here.
    Candidats->showTicks(
        [](const SqlResult& rows, int row) { return rows.value(row, QStringLiteral("id_eleve_examen")).toInt() != 0; });
    connect(Candidats, &PiecewiseCheckModel::readFailed, this,
            [this](const QString& message) { MessageDialogs::Error(message, this); });
    CheckListBoxCandidatExamen = new QListView(this);
    CheckListBoxCandidatExamen->setObjectName(QStringLiteral("CheckListBoxCandidatExamen"));
    CheckListBoxCandidatExamen->setUniformItemSizes(true);
    CheckListBoxCandidatExamen->setModel(Candidats);
    CheckListBoxCandidatExamen->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    CheckListBoxCandidatExamen->setMinimumSize(900, 360);
    LabelNbCandidat = new QLabel(this);
    LabelNbCandidat->setObjectName(QStringLiteral("LabelNbCandidat"));
    CheckBoxElevesEnRegleUniquement = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxElevesEnRegleUniquement->setObjectName(QStringLiteral("CheckBoxElevesEnRegleUniquement"));
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    EditMatricule = NewLineEdit(this, "EditMatricule");
    UnsavedWorkGuard::NotWork(EditMatricule);  // a search: no work to keep
    SetUpperCaseSearch(EditMatricule);
    EditNom = NewLineEdit(this, "EditNom");
    UnsavedWorkGuard::NotWork(EditNom);  // a search: no work to keep
    BitBtnEditeFiche = NewButton(this, "BitBtnEditeFiche", QStringLiteral("&Editer la fiche"));
    BitBtn1 = NewButton(this, "BitBtn1", QStringLiteral("Retirer des candidats"));
    BitBtnFermer = NewButton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* filters = new QGridLayout;
    const QList<QPair<QString, QWidget*>> fields = {
        {QStringLiteral("Examen :"), ComboBoxExamen},   {QStringLiteral("Série :"), ComboBoxSerie},
        {QStringLiteral("Section :"), ComboBoxSection}, {QStringLiteral("Niveau :"), ComboBoxNiveau},
        {QStringLiteral("Classe :"), ComboBoxClasse},   {QStringLiteral("Matricule :"), EditMatricule},
        {QStringLiteral("Nom :"), EditNom}};
    for (int i = 0; i < fields.size(); ++i) {
        // The grid holds four label/field pairs per row. Field i goes to row i / 4, with its label
        // in column (i % 4) * 2 and the field one column further. For example, Matricule (i = 5)
        // lands on row 1 in columns 2 and 3, so the seven fields fill row 0 and three pairs of row
        // 1.
        filters->addWidget(new QLabel(fields[i].first, this), i / 4, (i % 4) * 2);
        filters->addWidget(fields[i].second, i / 4, (i % 4) * 2 + 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBoxElevesEnRegleUniquement);
    buttons->addWidget(LabelNbCandidat);
    buttons->addStretch();
    for (QPushButton* button : {BitBtnEditeFiche, BitBtn1, BitBtnFermer})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(CheckListBoxCandidatExamen, 1);
    layout->addLayout(buttons);

    // Class, series and text filters refresh only once m_ready is set, so Create can fill and
    // select them without reading the list each time.
    const auto refresh = [this] {
        if (m_ready)
            RefreshCheckListBoxEleves();
    };
    connect(ComboBoxExamen, &QComboBox::currentIndexChanged, this, &TParamCandidatExamenForm::ComboBoxExamenChange);
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, &TParamCandidatExamenForm::ComboBoxSectionChange);
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, &TParamCandidatExamenForm::ComboBoxNiveauChange);
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, refresh);
    connect(ComboBoxSerie, &QComboBox::currentIndexChanged, this, refresh);
    connect(EditMatricule, &QLineEdit::textChanged, this, refresh);
    connect(EditNom, &QLineEdit::textChanged, this, refresh);
    connect(BitBtnEditeFiche, &QPushButton::clicked, this, &TParamCandidatExamenForm::BitBtnEditeFicheClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TParamCandidatExamenForm::BitBtn1Click);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

std::unique_ptr<TParamCandidatExamenForm> TParamCandidatExamenForm::Create(QWidget* owner,
                                                                           const StudentSession& session)
{
    auto form = std::make_unique<TParamCandidatExamenForm>(session, owner);
    // Each list is loaded once, by the calls below, not again by the signal
    // its filling sends.
    {
        const QSignalBlocker quiet(form->ComboBoxExamen);
        TCExamen::LoadComboboxExamen(form->ComboBoxExamen, session.Annee);
    }
    // An empty exam list ends Create after the message; the caller gets null and never shows the
    // form.
    if (form->ComboBoxExamen->count() == 0) {
        MessageDialogs::Plain(QStringLiteral("Aucun examen enregistré\r\nveuillez d'abord enregistrer les examens "
                                             "ainsi que les séries"),
                              owner);
        return nullptr;
    }
    {
        const QSignalBlocker quiet(form->ComboBoxExamen);
        form->ComboBoxExamen->setCurrentIndex(0);
    }
    // Called directly because the index was set under a blocker. With m_ready still false, it only
    // loads the first exam's series and selects the first one.
    form->ComboBoxExamenChange();
    // Checked after the first exam's series are loaded; having none also yields null.
    if (form->ComboBoxSerie->count() == 0) {
        MessageDialogs::Plain(QStringLiteral("Veuillez d'abord enregistrer les séries et faire le paramétrage des "
                                             "séries pour tous les examens"),
                              owner);
        return nullptr;
    }
    {
        const QSignalBlocker quiet(form->ComboBoxSection);
        TCSection::LoadCombobox(form->ComboBoxSection, session.Annee, false);
        Entity::SelectFirstItem(form->ComboBoxSection);
    }
    // Loads the first section's levels and, through ComboBoxNiveauChange, that level's classes;
    // with m_ready still false, neither reads the list.
    form->ComboBoxSectionChange();
    form->m_ready = true;
    form->RefreshCheckListBoxEleves();
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" Candidats aux examens")));
    form->adjustSize();
    CenterForm(form.get());
    return form;
}

void TParamCandidatExamenForm::ComboBoxExamenChange()
{
    {
        const QSignalBlocker quiet(ComboBoxSerie);
        // When no exam object is current, the series list is emptied instead of loaded.
        const auto examen = Entity::CurrentObject<TCExamen>(ComboBoxExamen);
        if (examen) {
            TCSerie::LoadComboboxSerie(ComboBoxSerie, m_session.Annee, examen->GetId());
            // The first series is selected under the blocker, so the series combo's refresh
            // connection does not fire; the single refresh is the one below.
            Entity::SelectFirstItem(ComboBoxSerie);
        } else {
            TCSerie::FreeComboboxSerie(ComboBoxSerie);
        }
    }
    if (m_ready)
        RefreshCheckListBoxEleves();
}

void TParamCandidatExamenForm::ComboBoxSectionChange()
{
    {
        const QSignalBlocker quiet(ComboBoxNiveau);
        const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection);
        if (section) {
            TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, m_session.Annee, section->GetId(), false);
            Entity::SelectFirstItem(ComboBoxNiveau);
        } else {
            TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
        }
    }
    // Called directly because the level combo's signal is blocked during its reload. It reloads
    // the classes and does the refresh, so this handler needs no refresh of its own.
    ComboBoxNiveauChange();
}

void TParamCandidatExamenForm::ComboBoxNiveauChange()
{
    {
        const QSignalBlocker quiet(ComboBoxClasse);
        const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
        if (niveau) {
            TCClasse::LoadComboboxClasse(ComboBoxClasse, m_session.Annee, niveau->GetCode(), true);
            Entity::SelectFirstItem(ComboBoxClasse);
        } else {
            TCClasse::FreeComboboxClasse(ComboBoxClasse);
        }
    }
    if (m_ready)
        RefreshCheckListBoxEleves();
}

// The candidates' count and the first piece: two statements, whatever the
// level holds.
void TParamCandidatExamenForm::RefreshCheckListBoxEleves()
{
    CandidaturesExamen::Filtre filtre;
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    filtre.CodeNiveau = niveau ? niveau->GetCode() : QString();
    // Index 0 of the class combo leaves CodeClasse empty, so the filter covers the whole level;
    // any later index filters on that class's code.
    const auto classe = ComboBoxClasse->currentIndex() > 0 ? Entity::CurrentObject<TCClasse>(ComboBoxClasse) : nullptr;
    filtre.CodeClasse = classe ? classe->GetCode() : QString();
    filtre.EnRegleUniquement = CheckBoxElevesEnRegleUniquement->isChecked();
    filtre.Matricule = EditMatricule->text();
    filtre.Nom = EditNom->text();
    // The rows are emptied before reading, so a failed count or read leaves an empty list rather
    // than the previous filter's rows.
    Candidats->setRows(SqlResult());
    // Without a level or a series there is nothing to list.
    m_examen = Entity::CurrentObject<TCExamen>(ComboBoxExamen);
    m_serie = Entity::CurrentObject<TCSerie>(ComboBoxSerie);
    // Stays 0 if the count throws, so the label then reads "0 Candidat".
    int candidates = 0;
    try {
        candidates = CandidaturesExamen::NombreCandidats(filtre, m_examen, m_serie);
        // The next-piece reader captures the filter, exam and series by value. Pieces read later
        // while scrolling therefore follow this filter even after the combos or fields have
        // changed.
        Candidats->open(
            [filtre, examen = m_examen, serie = m_serie](const SqlResult& read, int count) {
                return CandidaturesExamen::Suite(filtre, examen, serie, read, count);
            },
            FirstPieceRows);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    // Singular below 2: 0 and 1 give "0 Candidat" and "1 Candidat", while 2 gives "2 Candidats".
    LabelNbCandidat->setText(QString::number(candidates)
                             + (candidates < 2 ? QStringLiteral(" Candidat") : QStringLiteral(" Candidats")));
    KVDataModule->CloseAllDataSet();
}

CandidaturesExamen::Candidature TParamCandidatExamenForm::GetSelectedRow() const
{
    const QModelIndexList selected = CheckListBoxCandidatExamen->selectionModel()->selectedIndexes();
    // A selected row beyond the rows read so far yields null, just as an empty selection does.
    if (selected.isEmpty() || selected.first().row() >= Candidats->rows().size())
        return nullptr;
    return CandidaturesExamen::FromRow(Candidats->rows(), selected.first().row(), m_examen, m_serie);
}

void TParamCandidatExamenForm::BitBtnEditeFicheClick()
{
    const CandidaturesExamen::Candidature candidature = GetSelectedRow();
    if (!candidature) {
        MessageDialogs::Error(
            QStringLiteral("Veuillez sélectionner un élève afin de saisir sa fiche de candidature"), this);
        return;
    }
    // The card edits the candidacy object returned here. Ouvrir runs before the card is shown,
    // since its save does nothing without one.
    TFormSaisiFicheCandidatureExamen card(m_session, this);
    card.Ouvrir(candidature.get());
    ShowModal(card);
    // Re-read whatever the card's outcome, since a saved card changes the line's tick and codes.
    RefreshCheckListBoxEleves();
}

void TParamCandidatExamenForm::BitBtn1Click()
{
    const CandidaturesExamen::Candidature candidature = GetSelectedRow();
    // A candidacy whose id is 0 has no stored record to withdraw, so it is refused like an empty
    // selection.
    if (!candidature || candidature->GetId() == 0) {
        MessageDialogs::Error(QStringLiteral("Aucun candidat sélectionné"), this);
        return;
    }
    if (!MessageDialogs::Confirm(CandidaturesExamen::QuestionRetrait(*candidature), this))
        return;
    // The withdrawal runs under the session's login, and the list is re-read only when
    // SaveFromForm returns true.
    if (SaveFromForm([&] { CandidaturesExamen::Retirer(m_session.Login, *candidature); },
                     {.errorPrefix = QStringLiteral("Une erreur est survenue : \r\n"),
                      .parent = this}))
        RefreshCheckListBoxEleves();
}

#include "moc_ParamCandidatExamenU.cpp"
