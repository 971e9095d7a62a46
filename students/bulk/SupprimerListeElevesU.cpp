/*
 * Dialog that deletes a chosen block of students from one class. Create loads the sections and
 * starts a cascade: a section change reloads the levels, a level change reloads the classes, and
 * each step ends in RefreshGrid. RefreshGrid queries SupprimerListeEleves::Liste with the search
 * mode, the search text and the no-payment box, and keeps the result in m_eleves, row for row with
 * the grid. Deleting reads the selected rows back through m_eleves, asks for confirmation, runs
 * DeleteStudents under the pending-save mark, and then reloads the grid.
 */
#include "students/bulk/SupprimerListeElevesU.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "data/writes/DeleteStudents.h"
#include "forms/MarkedSaveTold.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportMask.h"
#include "platform/ui/MessageDialogs.h"
#include "students/record/StudentFormParts.h"
#include "students/bulk/SupprimerListeEleves.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

struct Column {
    const char* header;
    int width;
};

// Headers and pixel widths of the grid's columns, in the order rowTexts fills a row; the grid's
// column count is taken from this table.
const Column columns[] = {{"Matricule", 100}, {"Noms et prénoms", 250}, {"Né le", 100}, {"A", 120},
                          {"Sexe", 40},       {"Classe", 60},           {"En règle", 80}, {"Montant versé", 150}};

// One grid row's cell texts, one per entry of columns: the birth date as a short date and the
// amount paid through the #,##0.00 mask.
QStringList rowTexts(const EleveASupprimer& eleve)
{
    return {eleve.matricule,
            eleve.nomPrenom,
            ShortDateText(eleve.dateNaissance),
            eleve.lieuNaissance,
            eleve.sexe,
            eleve.classe,
            eleve.enRegle,
            ReportMask::FormatNumber(eleve.montantVerse, QStringLiteral("#,##0.00"))};
}

} // namespace

// Only builds the widgets; the combos stay empty until Create loads them.
TFormSupprimerListeEleves::TFormSupprimerListeEleves(const StudentSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormSupprimerListeEleves"));
    buildForm();
}

void TFormSupprimerListeEleves::buildForm()
{
    ComboBoxSection = NamedDropDownList(this, QStringLiteral("ComboBoxSection"));
    ComboBoxNiveau = NamedDropDownList(this, QStringLiteral("ComboBoxNiveau"));
    ComboBoxClasse = NamedDropDownList(this, QStringLiteral("ComboBoxClasse"));
    ComboBoxRecherche = NamedDropDownList(this, QStringLiteral("ComboBoxRecherche"));
    ComboBoxRecherche->addItems({QStringLiteral("Matricule"), QStringLiteral("Noms et prénoms")});
    // Starts on name search: index 1 is "Noms et prénoms", which RefreshGrid maps to
    // NomsEtPrenoms.
    ComboBoxRecherche->setCurrentIndex(1);
    EditRecherche = NamedEdit(this, QStringLiteral("EditRecherche"));
    UnsavedWorkGuard::NotWork(EditRecherche);  // a search: no work to keep
    SetUpperCaseSearch(EditRecherche);
    StringGridDoublons = new QTableWidget(this);
    StringGridDoublons->setObjectName(QStringLiteral("StringGridDoublons"));
    StringGridDoublons->setColumnCount(int(std::size(columns)));
    for (int c = 0; c < int(std::size(columns)); ++c) {
        StringGridDoublons->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(columns[c].header)));
        StringGridDoublons->setColumnWidth(c, columns[c].width);
    }
    StringGridDoublons->verticalHeader()->hide();
    // Read-only rows selected whole and in one contiguous block, which SelectedStudents reads back
    // by row number.
    StringGridDoublons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridDoublons->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridDoublons->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGridDoublons->setMinimumSize(920, 360);
    CheckBox1 = new QCheckBox(
        QStringLiteral("Afficher uniquement les élèves n'ayant pas effectuer de versement"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ButtonImprimer = NamedButton(this, QStringLiteral("ButtonImprimer"), QStringLiteral("&Supprimer"));
    BoutonFermer = NamedButton(this, QStringLiteral("BoutonFermer"), QStringLiteral("Fermer"));

    auto* pickers = new QHBoxLayout;
    pickers->addWidget(NamedLabel(this, QStringLiteral("LabelSection"), QStringLiteral("Section :")));
    pickers->addWidget(ComboBoxSection, 1);
    pickers->addWidget(NamedLabel(this, QStringLiteral("LabelNiveau"), QStringLiteral("Niveau :")));
    pickers->addWidget(ComboBoxNiveau, 1);
    pickers->addWidget(NamedLabel(this, QStringLiteral("LabelClasse"), QStringLiteral("Classe :")));
    pickers->addWidget(ComboBoxClasse, 1);
    auto* search = new QHBoxLayout;
    search->addWidget(ComboBoxRecherche);
    search->addWidget(EditRecherche, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pickers);
    layout->addLayout(search);
    layout->addWidget(StringGridDoublons, 1);
    layout->addWidget(CheckBox1);
    layout->addLayout(RightButtonRow({ButtonImprimer, BoutonFermer}));

    // The combos react to activated, a user choice, not to programmatic reloads; Create and each
    // Change method call the next step of the cascade themselves.
    ConnectGuarded(ComboBoxSection, &QComboBox::activated, this, [this] { ComboBoxSectionChange(); });
    ConnectGuarded(ComboBoxNiveau, &QComboBox::activated, this, [this] { ComboBoxNiveauChange(); });
    ConnectGuarded(ComboBoxClasse, &QComboBox::activated, this, [this] { ComboBoxClasseChange(); });
    // Each keystroke in the search field and each toggle of the box reruns the query.
    ConnectGuarded(EditRecherche, &QLineEdit::textChanged, this, [this] { RefreshGrid(); });
    ConnectGuarded(CheckBox1, &QCheckBox::toggled, this, [this] { RefreshGrid(); });
    connect(ButtonImprimer, &QPushButton::clicked, this, [this] { ButtonImprimerClick(); });
    connect(BoutonFermer, &QPushButton::clicked, this, [this] { BoutonFermerClick(); });
}

// The sections must be loaded and the first one selected before ComboBoxSectionChange, which
// cascades to levels, classes and the grid; sizing and centring come after the widgets hold their
// content.
std::unique_ptr<TFormSupprimerListeEleves> TFormSupprimerListeEleves::Create(QWidget* owner, const StudentSession& session)
{
    auto form = std::make_unique<TFormSupprimerListeEleves>(session, owner);
    TCSection::LoadCombobox(form->ComboBoxSection, session.Annee, false);
    Entity::SelectFirstItem(form->ComboBoxSection);
    form->ComboBoxSectionChange();
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" - Suppression groupée des élèves")));
    form->adjustSize();
    CenterForm(form.get());
    return form;
}

// With no section, both dependent combos are emptied. Either way the cascade continues, so the
// classes and the grid follow the section.
void TFormSupprimerListeEleves::ComboBoxSectionChange()
{
    const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection);
    if (section) {
        TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, m_session.Annee, section->GetId());
        Entity::SelectFirstItem(ComboBoxNiveau);
    } else {
        FreeComboBoxObjects(ComboBoxNiveau);
        FreeComboBoxObjects(ComboBoxClasse);
    }
    ComboBoxNiveauChange();
}

// With no level the classes are emptied; the grid is then refreshed and finds no class.
void TFormSupprimerListeEleves::ComboBoxNiveauChange()
{
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    if (niveau) {
        TCClasse::LoadComboboxClasse(ComboBoxClasse, m_session.Annee, niveau->GetCode(), false);
        Entity::SelectFirstItem(ComboBoxClasse);
    } else {
        FreeComboBoxObjects(ComboBoxClasse);
    }
    ComboBoxClasseChange();
}

void TFormSupprimerListeEleves::ComboBoxClasseChange()
{
    RefreshGrid();
}

// Setting the row count to 0 first drops every old item before the single blank row is added back.
void TFormSupprimerListeEleves::resetGrid()
{
    StringGridDoublons->clearSelection();
    StringGridDoublons->setRowCount(0);
    // The grid always shows at least one row, empty when the class has no student.
    StringGridDoublons->setRowCount(1);
}

// m_eleves is cleared before the class check so that, when there is no class, SelectedStudents
// finds no student even if the blank row is selected.
void TFormSupprimerListeEleves::RefreshGrid()
{
    resetGrid();
    m_eleves.clear();
    const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse);
    if (!classe)
        return;
    // Any index other than 1 searches by matricule.
    const auto recherche = ComboBoxRecherche->currentIndex() == 1 ? SupprimerListeEleves::Recherche::NomsEtPrenoms
                                                                   : SupprimerListeEleves::Recherche::Matricule;
    m_eleves =
        SupprimerListeEleves::Liste(classe->GetCode(), recherche, EditRecherche->text(), CheckBox1->isChecked());
    const QList<EleveASupprimer>& eleves = m_eleves;
    // With no student the blank row from resetGrid stays; otherwise the row count becomes the list
    // size, so grid row i shows m_eleves[i].
    if (!eleves.isEmpty())
        StringGridDoublons->setRowCount(int(eleves.size()));
    for (int row = 0; row < eleves.size(); ++row) {
        const QStringList texts = rowTexts(eleves[row]);
        for (int c = 0; c < texts.size(); ++c)
            StringGridDoublons->setItem(row, c, new QTableWidgetItem(texts[c]));
    }
}

// The selected row numbers are sorted so the result follows list order whatever order the
// selection model reports them in.
QList<StudentAsListed> TFormSupprimerListeEleves::SelectedStudents() const
{
    QList<int> rows;
    for (const QModelIndex& index : StringGridDoublons->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<StudentAsListed> students;
    // The empty row of an empty list holds no student.
    for (int row : rows) {
        if (row >= 0 && row < m_eleves.size()) {
            const EleveASupprimer& eleve = m_eleves.at(row);
            students.append({eleve.matricule, eleve.nomPrenom, eleve.classe});
        }
    }
    return students;
}

// Steps in order: the selection, the DeletionRefusedBeforeAsking check, the confirmation, then the
// save. A refusal or a No returns focus to the search field with nothing deleted.
void TFormSupprimerListeEleves::ButtonImprimerClick()
{
    const QList<StudentAsListed> students = SelectedStudents();
    // Nothing to delete must not journal a deletion.
    if (students.isEmpty()) {
        RefuseInput(QStringLiteral("Aucun élève sélectionné."), MessageKind::Warning, this);
        return;
    }
    if (DeletionRefusedBeforeAsking(StudentAsListed::Matricules(students), this)
        || !MessageDialogs::Confirm(
            QStringLiteral("Cette opération supprimera les données de manière irréversible,\r\nVoulez-vous continuer?"),
            this)) {
        EditRecherche->setFocus();
        return;
    }
    // outcome is assigned inside the lambda that SaveFromForm runs, and is read only after
    // SaveFromForm reports success.
    MarkedSaveOutcome outcome;
    const auto supprimer = [&] {
        // m_mark.For receives the selected matricules joined by commas (for example A01,A02) as
        // the key of this deletion; m_mark.Saved() is called only once the save succeeds.
        outcome = DeleteStudents(m_session.Login, students,
                                 m_mark.For(StudentAsListed::Matricules(students).join(',')));
    };
    if (SaveFromForm(supprimer, {.errorPrefix = QString(), .parent = this})) {
        m_mark.Saved();
        PlaySuccessSound();
        TellStoredDespiteLostReply(outcome, StudentsDeleted(int(students.size())), this);
    }
    // The grid is reloaded after success and failure alike, so the grid and m_eleves reflect the
    // database after the attempt.
    RunGuarded(this, [this] { RefreshGrid(); });
}

void TFormSupprimerListeEleves::BoutonFermerClick()
{
    close();
}

#include "moc_SupprimerListeElevesU.cpp"
