/*
 * Manages the working year's students: a list filtered by status, level, class, matricule and
 * name, sorted by a clicked column and read in pieces, with head counts below it and buttons plus
 * a context menu to add, edit, view, suspend or reactivate, and delete. Create sets the
 * permissions and the filters, reads once, and only then sets m_ready. Because the filter signals
 * fire on changes made in code, each handler checks m_ready so that setup does not read the list
 * several times. Filter changes go through RafraichirTab, which reads both the list and the
 * counts, while typing in a search box only rereads the list. The global ConsultElv points at the
 * instance.
 */
#include "students/record/ConsultElvU.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "data/writes/DeleteStudents.h"
#include "data/writes/StudentValidReceipts.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCNiveau.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "forms/MarkedSaveTold.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/PiecewiseGridModel.h"
#include "platform/ui/RecordGrid.h"
#include "students/record/ConsultationEleves.h"
#include "students/record/DetailEleveU.h"
#include "students/record/enregelvU.h"
#include "students/record/StudentEditCommands.h"
#include "students/record/StudentFormParts.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

// Being a QPointer, it becomes null once the dialog is destroyed. The constructor sets it.
QPointer<TConsultElv> ConsultElv;

namespace {

// The order is that of the grid's columns. DBGrid1TitleClick uses the clicked column's index in
// this array to pick the sort field.
const GridColumn gridColumns[] = {
    {"mat", "Matricule", 90},   {"nomp", "Nom(s) et Prénom(s)", 350}, {"dnais", "Né le", 80},
    {"lnais", "A", 140},        {"sexe", "Sexe", 50},                 {"redoublant", "Redoublant", 95},
    {"en_regle", "En Règle", 70}, {"classe", "Classe", 80},
};

// The selected index is the status filter value passed to the list and to the head counts. The
// constructor and Create select ConsultationEleves::Actifs.
const QStringList statusItems = {
    QStringLiteral("Tous les élèves"),         QStringLiteral("Elèves réguliers uniquement"),
    QStringLiteral("Elèves irréguliers uniquement"), QStringLiteral("Elèves suspendus"),
    QStringLiteral("Elèves exclus"),           QStringLiteral("Elèves actifs"),
};

// Dates are shown in short form, and every other value as its text.
QString cellText(const QString&, const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return ShortDateText(value.toDate());
    return value.toString();
}

} // namespace

TConsultElv::TConsultElv(const StudentSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ConsultElv"));
    ConsultElv = this;
    buildForm();
    buildMenu();
}

TConsultElv::~TConsultElv() = default;

void TConsultElv::buildForm()
{
    m_model = new PiecewiseGridModel(gridColumns, this);
    m_model->setDisplay(cellText);
    // Failures when reading later pieces are reported here, since they happen outside readList's
    // try.
    connect(m_model, &PiecewiseGridModel::readFailed, this,
            [this](const QString& message) { MessageDialogs::Error(message, this); });
    DBGrid1 = NewRecordGrid(this, QStringLiteral("DBGrid1"), m_model, gridColumns);
    DBGrid1->setMinimumSize(980, 380);

    ComboBoxRegularite = new QComboBox(this);
    ComboBoxRegularite->setObjectName(QStringLiteral("ComboBoxRegularite"));
    ComboBoxRegularite->addItems(statusItems);
    ComboBoxRegularite->setCurrentIndex(ConsultationEleves::Actifs);
    ComboBoxNiveau = new QComboBox(this);
    ComboBoxNiveau->setObjectName(QStringLiteral("ComboBoxNiveau"));
    ComboBoxNiveau->setMinimumWidth(180);
    ComboBoxClasse = new QComboBox(this);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    ComboBoxClasse->setMinimumWidth(180);
    EditMatricule = NewLineEdit(this, "EditMatricule");
    UnsavedWorkGuard::NotWork(EditMatricule);  // a search: no work to keep
    SetUpperCaseSearch(EditMatricule);
    EditNomPrenom = NewLineEdit(this, "EditNomPrenom");
    UnsavedWorkGuard::NotWork(EditNomPrenom);  // a search: no work to keep
    LabelEffectif = new QLabel(this);
    LabelEffectif->setObjectName(QStringLiteral("LabelEffectif"));
    LabelEnRegle = new QLabel(this);
    LabelEnRegle->setObjectName(QStringLiteral("LabelEnRegle"));
    for (QLabel* label : {LabelEffectif, LabelEnRegle}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    BitBtnNouveau = NewButton(this, "BitBtnNouveau", QStringLiteral("&Nouveau"));
    // As the default button, Nouveau answers the Enter key.
    BitBtnNouveau->setDefault(true);
    BitBtnModifier = NewButton(this, "BitBtnModifier", QStringLiteral("&Modifier"));
    BitBtnSupprimer = NewButton(this, "BitBtnSupprimer", QStringLiteral("&Supprimer"));
    BitBtnDetail = NewButton(this, "BitBtnDetail", QStringLiteral("&Détails"));
    BitBtnReactiverSuspendre = NewButton(this, "BitBtnReactiverSuspendre", QStringLiteral("Ré-Activer"));
    BitBtnFermer = NewButton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* filters = new QGridLayout;
    filters->addWidget(ComboBoxRegularite, 0, 0);
    filters->addWidget(new QLabel(QStringLiteral("Niveau : "), this), 0, 1);
    filters->addWidget(ComboBoxNiveau, 0, 2);
    filters->addWidget(new QLabel(QStringLiteral("Classe :"), this), 0, 3);
    filters->addWidget(ComboBoxClasse, 0, 4);
    filters->addWidget(new QLabel(QStringLiteral("Matricule : "), this), 1, 1);
    filters->addWidget(EditMatricule, 1, 2);
    filters->addWidget(new QLabel(QStringLiteral("Noms et Prénoms : "), this), 1, 3);
    filters->addWidget(EditNomPrenom, 1, 4);
    filters->setColumnStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnDetail,
                                BitBtnReactiverSuspendre})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(BitBtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(LabelEffectif);
    layout->addWidget(LabelEnRegle);
    layout->addLayout(buttons);

    connect(ComboBoxRegularite, &QComboBox::currentIndexChanged, this, &TConsultElv::ComboBoxRegulariteChange);
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, &TConsultElv::ComboBoxNiveauChange);
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, &TConsultElv::ComboBoxClasseChange);
    connect(EditMatricule, &QLineEdit::textChanged, this, &TConsultElv::searchTyped);
    connect(EditNomPrenom, &QLineEdit::textChanged, this, &TConsultElv::searchTyped);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TConsultElv::DBGrid1TitleClick);
    // A new current row decides whether the suspend/reactivate button is enabled and which caption
    // it shows.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TConsultElv::ClientDataSet1AfterScroll);
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TConsultElv::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TConsultElv::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TConsultElv::BitBtnSupprimerClick);
    connect(BitBtnDetail, &QPushButton::clicked, this, &TConsultElv::BitBtnDetailClick);
    connect(BitBtnReactiverSuspendre, &QPushButton::clicked, this, &TConsultElv::BitBtnReactiverSuspendreClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TConsultElv::BitBtnFermerClick);
}

void TConsultElv::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* name, const QString& caption, const QKeySequence& keys,
                             void (TConsultElv::*handler)()) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        // The shortcuts only work while the grid or a child has focus, because the actions are
        // added to DBGrid1. Escape there closes the dialog.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        DBGrid1->addAction(action);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    DetailsMenuItem = item("DetailsMenuItem", QStringLiteral("Voir les détails"), QKeySequence(QStringLiteral("Ctrl+D")),
                           &TConsultElv::BitBtnDetailClick);
    NouveauMenuItem = item("NouveauMenuItem", QStringLiteral("Nouveau"), QKeySequence(Qt::Key_Insert),
                           &TConsultElv::BitBtnNouveauClick);
    ModifierMenuItem = item("ModifierMenuItem", QStringLiteral("Modifier"), QKeySequence(Qt::Key_F2),
                            &TConsultElv::BitBtnModifierClick);
    SupprimerMenuItem = item("SupprimerMenuItem", QStringLiteral("Supprimer"), QKeySequence(Qt::Key_Delete),
                             &TConsultElv::BitBtnSupprimerClick);
    PopupMenu1->addSeparator();
    FermerMenuItem = item("FermerMenuItem", QStringLiteral("Fermer"), QKeySequence(Qt::Key_Escape),
                          &TConsultElv::BitBtnFermerClick);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates and is mapped to screen coordinates for the
    // popup.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

std::unique_ptr<TConsultElv> TConsultElv::Create(QWidget* owner, const StudentSession& session)
{
    auto form = std::make_unique<TConsultElv>(session, owner);
    form->Nl = 0;
    form->Trisens = QStringLiteral("asc");
    form->Trich = QStringLiteral("nom");
    form->BitBtnNouveau->setEnabled(session.NouveauVisible);
    form->NouveauMenuItem->setEnabled(session.NouveauVisible);
    // The buttons copy the menu items' states. The click handlers later test the menu items, so
    // the button and its shortcut obey the same permission.
    form->SupprimerMenuItem->setEnabled(MayDeleteStudent(session));
    form->ModifierMenuItem->setEnabled(MayModifyStudent(session));
    form->BitBtnModifier->setEnabled(form->ModifierMenuItem->isEnabled());
    form->BitBtnSupprimer->setEnabled(form->SupprimerMenuItem->isEnabled());
    TCNiveau::LoadComboboxNiveau(form->ComboBoxNiveau, session.Annee, -1, true);
    // An index below 1 gives an empty level, as in selectedLevel.
    const QString level = form->ComboBoxNiveau->currentIndex() < 1 ? QString() : form->selectedLevel();
    TCClasse::LoadComboboxClasse(form->ComboBoxClasse, session.Annee, level, true);
    // m_ready is still false, so this change does not read. RafraichirTab below reads once.
    form->ComboBoxRegularite->setCurrentIndex(ConsultationEleves::Actifs);
    form->EditMatricule->clear();
    form->EditNomPrenom->clear();
    form->RafraichirTab();
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" - Gestion des élèves")));
    form->m_ready = true;
    form->resize(1040, 620);
    CenterForm(form.get());
    return form;
}

QString TConsultElv::selectedLevel() const
{
    // Item 0, or no item at all, yields an empty code.
    if (ComboBoxNiveau->currentIndex() < 1)
        return {};
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    return niveau ? niveau->GetCode() : QString();
}

QString TConsultElv::selectedClass() const
{
    if (ComboBoxClasse->currentIndex() < 1)
        return {};
    const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse);
    return classe ? classe->GetCode() : QString();
}

void TConsultElv::RafraichirTab()
{
    readList();
    UpdateStat();
}

// The first piece of the list as the filters, the order and what is typed
// ask; its first row current.
void TConsultElv::readList()
{
    ConsultationEleves::Filtre filtre;
    filtre.Regularite = ComboBoxRegularite->currentIndex();
    filtre.CodeNiveau = selectedLevel();
    filtre.CodeClasse = selectedClass();
    filtre.NomPrenom = EditNomPrenom->text();
    filtre.Matricule = EditMatricule->text();
    filtre.Trich = Trich;
    filtre.Trisens = Trisens;
    try {
        // The filter is captured by value, so later pieces follow the filter in force when the
        // list was opened, even if the widgets have changed since.
        m_model->open([filtre](const SqlResult& read, int count) { return ConsultationEleves::Suite(filtre, read, count); },
                      FirstPieceRows);
    } catch (const AppError& error) {
        // A failed first piece leaves an empty list, not the previous one.
        m_model->setRows(SqlResult());
        MessageDialogs::Error(error.message(), this);
    }
    SelectRow(m_model->rows().isEmpty() ? -1 : 0);
    // Called here so the suspend/reactivate button matches the newly read first row, or is
    // disabled when there is none.
    ClientDataSet1AfterScroll();
}

// A key typed in a search box: the head count is of the status and class,
// whatever is typed.
void TConsultElv::searchTyped()
{
    // The m_ready check stops the clear() calls in Create from reading before setup is done.
    if (m_ready)
        readList();
}

const SqlResult& TConsultElv::Rows() const
{
    return m_model->rows();
}

void TConsultElv::UpdateStat()
{
    try {
        const QStringList lines = ConsultationEleves::Statistiques(ComboBoxRegularite->currentIndex(), selectedClass());
        LabelEffectif->setText(lines.value(0));
        LabelEnRegle->setText(lines.value(1));
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    // The datasets are closed even after an error.
    KVDataModule->CloseAllDataSet();
}

int TConsultElv::CurrentRow() const
{
    return CurrentRecordRow(DBGrid1);
}

void TConsultElv::SelectRow(int row)
{
    SelectRecordRow(DBGrid1, row);
}

QString TConsultElv::currentText(const char* column) const
{
    // The named column's text on the current row. CurrentRow is -1 when the grid is empty.
    return m_model->rows().text(CurrentRow(), QLatin1String(column));
}

void TConsultElv::ComboBoxRegulariteChange()
{
    if (m_ready)
        RafraichirTab();
}

void TConsultElv::ComboBoxNiveauChange()
{
    if (!m_ready)
        return;
    {
        // Reloading the classes silently keeps ComboBoxClasseChange from reading too, so the list
        // is read only once, below.
        const QSignalBlocker quiet(ComboBoxClasse);
        TCClasse::LoadComboboxClasse(ComboBoxClasse, m_session.Annee, selectedLevel(), true);
    }
    RafraichirTab();
}

void TConsultElv::ComboBoxClasseChange()
{
    if (m_ready)
        RafraichirTab();
}

void TConsultElv::DBGrid1TitleClick(int column)
{
    // Clicks outside the known columns are ignored.
    if (column < 0 || column >= int(std::size(gridColumns)))
        return;
    Trich = QString::fromUtf8(gridColumns[column].field);
    // The direction flips between "ASC" and "DESC" on each click. The initial "asc" is not "ASC",
    // so the first click gives "ASC".
    Trisens = Trisens == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    RafraichirTab();
}

void TConsultElv::ClientDataSet1AfterScroll()
{
    const int row = CurrentRow();
    // The button is enabled only when there is a current row and the deletion permission is
    // granted.
    BitBtnReactiverSuspendre->setEnabled(row >= 0 && SupprimerMenuItem->isEnabled());
    // An "exclu" value of "0" offers to suspend; any other value offers to reactivate.
    if (row >= 0)
        BitBtnReactiverSuspendre->setText(currentText("exclu") == QLatin1String("0") ? QStringLiteral("Suspendre")
                                                                                       : QStringLiteral("Réactiver"));
}

bool TConsultElv::refuseEmptyGrid()
{
    // True, after a sound and a message, when the grid has no current row; the caller then stops.
    if (CurrentRow() >= 0)
        return false;
    PlayFailureSound();
    MessageDialogs::Error(QStringLiteral("Impossible d'effectuer cette opération\r\nsur un ensemble de données vide."),
                          this);
    return true;
}

void TConsultElv::BitBtnNouveauClick()
{
    // The button's state also decides for the Insert shortcut, whose action is separate from the
    // button.
    if (!BitBtnNouveau->isEnabled())
        return;
    try {
        ShowModal(*TEnregElv::Create(this, m_session, 0, QStringLiteral(" - Enregistrement des Elèves.")));
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    EditMatricule->setFocus();
}

void TConsultElv::BitBtnModifierClick()
{
    if (!ModifierMenuItem->isEnabled() || refuseEmptyGrid())
        return;
    // The list is reread afterwards so that it shows what was stored.
    EditStudentModally(this, m_session, currentText("mat"));
    RafraichirTab();
}

void TConsultElv::BitBtnDetailClick()
{
    if (refuseEmptyGrid())
        return;
    try {
        ShowModal(*TDetailEleve::Create(this, m_session, currentText("mat")));
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    EditMatricule->setFocus();
}

void TConsultElv::BitBtnReactiverSuspendreClick()
{
    if (CurrentRow() < 0 || !BitBtnReactiverSuspendre->isEnabled())
        return;
    // The action follows the caption set by ClientDataSet1AfterScroll for the current row.
    const bool reactivate = BitBtnReactiverSuspendre->text() == QStringLiteral("Réactiver");
    const QString question = reactivate ? QStringLiteral("Voulez-vous vraiment réactiver cet élève")
                                        : QStringLiteral("Voulez-vous vraiment suspendre cet élève");
    if (!MessageDialogs::Confirm(question, this))
        return;
    const auto change = [&] {
        if (reactivate)
            ConsultationEleves::Reactiver(m_session.Login, currentText("mat"));
        else
            ConsultationEleves::Suspendre(m_session.Login, currentText("mat"));
    };
    // On failure the datasets are closed. In every case the list is reread.
    if (SaveFromForm(change,
                     {.errorPrefix = OperationCancelledText(QString()), .parent = this}))
        PlaySuccessSound();
    else
        KVDataModule->CloseAllDataSet();
    RafraichirTab();  // as stored now, another desk's change included
}

void TConsultElv::BitBtnSupprimerClick()
{
    if (!SupprimerMenuItem->isEnabled())
        return;
    if (CurrentRow() < 0) {
        PlayFailureSound();
        MessageDialogs::Error(QStringLiteral("Impossible d'effectuer cette opération :\r\nAucun élève sélectionné."),
                              this);
        EditMatricule->setFocus();
        return;
    }
    // A student holding a valid receipt is never deleted: told before any question.
    if (DeletionRefusedBeforeAsking({currentText("mat")}, this)) {
        EditMatricule->setFocus();
        return;
    }
    const QString warning = QStringLiteral(
        "La suppression de cet élève entrainera la suppression :\r\n"
        " - De la conduite disciplinaire de l'élève(Absences et Sanctions)\r\n"
        " - Des notes ainsi que des différentes moyennes de l'élève\r\n\r\n"
        "Etes vous sûr de vouloir supprimer de la base de données \r\n"
        "cet élève ainsi que les informations le concernant?");
    // The first question stops on No and the second on anything but Yes, so the deletion goes
    // ahead only after two confirmations.
    if (MessageDialogs::Show(MessageKind::Confirmation, QStringLiteral("Confirmez-vous cette suppression?"),
                             MessageButtons::YesNo, this)
            == MessageAnswer::No
        || MessageDialogs::Show(MessageKind::Confirmation, warning, MessageButtons::YesNo, this)
               != MessageAnswer::Yes) {
        EditMatricule->setFocus();
        return;
    }
    // The matricule is read once here and also keys the pending mark, so a retry of this deletion
    // uses the same mark.
    const QString matricule = currentText("mat");
    MarkedSaveOutcome outcome;
    const auto supprimer = [&] {
        outcome = ConsultationEleves::Supprimer(m_session.Login, matricule, currentText("nom"), currentText("pnom"),
                                                currentText("classe"), m_mark.For(matricule));
    };
    // How a failure is handled depends on its type. A held valid receipt only returns focus; any
    // other error rereads the list.
    const auto told = [this](const AppError& error) -> FormSaveFailure {
        // Nothing went wrong: the school cancels his receipts or suspends him.
        if (dynamic_cast<const StudentHoldsValidReceipts*>(&error))
            return {.errorPrefix = QString(), .parent = this,
                    .afterFailure = [this] { EditMatricule->setFocus(); }};
        // As stored now, another desk's change included.
        return {.errorPrefix = OperationCancelledText(QString()), .parent = this,
                .afterFailure = [this] { RafraichirTab(); }};
    };
    // A failure has already been reported by the handling chosen above.
    if (!SaveFromForm(supprimer, told))
        return;
    // From here on, the deletion counts as stored, even when only its reply was lost.
    m_mark.Saved();
    PlaySuccessSound();
    TellStoredDespiteLostReply(outcome, StudentsDeleted(1), this);
    RafraichirTab();
    EditMatricule->setFocus();
}

void TConsultElv::BitBtnFermerClick()
{
    // reject goes through done, which closes the datasets.
    reject();
}

void TConsultElv::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EditMatricule->setFocus();
}

void TConsultElv::done(int result)
{
    // Every way of closing the dialog passes here, so the datasets are always closed.
    KVDataModule->CloseAllDataSet();
    QDialog::done(result);
}

#include "moc_ConsultElvU.cpp"
