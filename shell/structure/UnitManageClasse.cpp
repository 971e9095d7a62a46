/*
 * A list-and-panel form for the year's classes. The grid is reloaded by Rafraichirtab from the
 * search criterion, the search text or level and the sort; the panel adds a class (Bouton 0) or
 * modifies the one read into m_lue (Bouton 1), which the modification is compared with. Saves run
 * through m_save, which calls saveTyped, and then showAdded or showModified. The "+" button opens
 * TFormCreateNewNiveau and adds the new level to both level combos. Write buttons are enabled only
 * with CanEditArchive and the GESTION_CLASSES right.
 */
#include "shell/structure/UnitManageClasse.h"
#include "forms/ColumnLimits.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/CVFonctions.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCLangue.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCSection.h"
#include "data/entities/UniteCSerie.h"
#include "data/ui/EntityCombos.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ResultGrid.h"
#include "shell/structure/UnitCreateNewNiveau.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString classFailurePrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");

} // namespace

TFormManageClasse::TFormManageClasse(const UserSession& session, QWidget* parent)
    : TListEditForm(parent), m_session(session), m_classes(session.Login), m_save(this)
{
    buildWidgets();
    {
        // Loading with signals blocked keeps each combo's change handler from reloading the grid
        // or the series before the form is built.
        const QSignalBlocker quiet(ComboBoxNiveauRecherche);
        TCNiveau::LoadComboboxNiveau(ComboBoxNiveauRecherche, session.Annee, -1, false);
        ComboBoxNiveauRecherche->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker quiet(ComboBoxNiveau);
        TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, session.Annee, -1, false);
        ComboBoxNiveau->setCurrentIndex(-1);
    }
    // Called by hand because the signal was blocked: with no level chosen it empties the series
    // and clears the exam label.
    ComboBoxNiveauChange();
    TCLangue::LoadComboboxLangue(ComboBoxLangue, session.Annee);
    ComboBoxLangue->setCurrentIndex(-1);
    LeaveEditMode(ListHeight);
    // These four panel fields are tracked for edits; showRead calls Remember to mark the class as
    // read as their unchanged state.
    m_fields = EditedFields({EditLibelle, ComboBoxNiveau, ComboBoxSerie, ComboBoxLangue});
    // Ascending order with no sort column until a title is clicked.
    Trisens = QStringLiteral("ASC");
    Trich.clear();
    Edit1->setVisible(true);
    Edit1->clear();
    // The label criterion (index 1) searches by text, so the edit is shown and the level combo
    // hidden.
    ComboBoxNiveauRecherche->setVisible(false);
    {
        const QSignalBlocker quiet(ComboBoxNiveauRecherche);
        Entity::SelectFirstItem(ComboBoxNiveauRecherche);
    }
    RadioGroup1->SetItemIndex(1);
    // Both conditions must hold for New, Modify and Delete to be enabled; Close stays enabled.
    const bool mayChange = session.CanEditArchive && session.HasRight(QStringLiteral("GESTION_CLASSES"));
    BitBtn3->setEnabled(mayChange);
    BitBtn4->setEnabled(mayChange);
    BitBtn5->setEnabled(mayChange);
}

void TFormManageClasse::buildWidgets()
{
    setObjectName(QStringLiteral("FormManageClasse"));
    resize(560, ListHeight);

    RadioGroup1 = new TRadioGroup(QStringLiteral("Critère de recherche"),
                                  {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau")},
                                  3, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    GroupBox1 = new QGroupBox(QStringLiteral("Recherche"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = NamedEdit(GroupBox1, QStringLiteral("Edit1"));
    UnsavedWorkGuard::NotWork(Edit1);  // a search: no work to keep
    ComboBoxNiveauRecherche = NamedDropDownList(GroupBox1, QStringLiteral("ComboBoxNiveauRecherche"));
    auto* searchRow = new QHBoxLayout(GroupBox1);
    searchRow->addWidget(Edit1);
    searchRow->addWidget(ComboBoxNiveauRecherche);
    auto* top = new QHBoxLayout;
    top->addWidget(RadioGroup1);
    top->addWidget(GroupBox1, 1);

    DBGrid1 = new TResultGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("code"), QStringLiteral("Code"), 120},
                         {QStringLiteral("lib"), QStringLiteral("Libellé"), 240},
                         {QStringLiteral("niv"), QStringLiteral("Niveau"), 100}});

    BitBtn3 = NamedButton(this, QStringLiteral("BitBtn3"), QStringLiteral("&Nouvelle"));
    BitBtn4 = NamedButton(this, QStringLiteral("BitBtn4"), QStringLiteral("&Modifier"));
    BitBtn5 = NamedButton(this, QStringLiteral("BitBtn5"), QStringLiteral("&Supprimer"));
    BitBtn6 = NamedButton(this, QStringLiteral("BitBtn6"), QStringLiteral("&Fermer"));

    buildPanel();

    LayOutList(DBGrid1, {BitBtn3, BitBtn4, BitBtn5, BitBtn6})->insertLayout(0, top);
    SetListControls({BitBtn3, BitBtn4, BitBtn5, BitBtn6, Edit1, DBGrid1, GroupBox1, RadioGroup1});
    SortOnTitleClicks(DBGrid1);

    ConnectGuarded(RadioGroup1, &TRadioGroup::clicked, this, [this] { RadioGroup1Click(); });
    // Each change of the search text reloads the grid.
    ConnectGuarded(Edit1, &QLineEdit::textChanged, this, [this] { Rafraichirtab(); });
    ConnectGuarded(ComboBoxNiveauRecherche, &QComboBox::currentIndexChanged, this, [this] { Rafraichirtab(); });
    ConnectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ConnectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    ConnectGuarded(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ConnectGuarded(BitBtn6, &QPushButton::clicked, this, [this] { close(); });
}

void TFormManageClasse::buildPanel()
{
    Panel1 = NewEditPanel(QStringLiteral("Panel1"));
    EditCode = NamedEdit(Panel1, QStringLiteral("EditCode"), 15);
    LimitToColumn(EditCode, QStringLiteral("classe.code"));
    // Codes are typed in upper case and capped to the class table's column.
    SetUpperCaseTyping(EditCode);
    EditLibelle = NamedEdit(Panel1, QStringLiteral("EditLibelle"), 40);
    LimitToColumn(EditLibelle, QStringLiteral("classe.lib"));
    ComboBoxNiveau = NamedDropDownList(Panel1, QStringLiteral("ComboBoxNiveau"));
    BitBtn7 = NamedButton(Panel1, QStringLiteral("BitBtn7"), QStringLiteral("+"));
    BitBtn7->setToolTip(QStringLiteral("Enregistrer un niveau d'étude"));
    BitBtn7->setFixedWidth(28);
    LabelExamen = NamedLabel(Panel1, QStringLiteral("LabelExamen"), QString());
    ComboBoxSerie = NamedDropDownList(Panel1, QStringLiteral("ComboBoxSerie"));
    ComboBoxLangue = NamedDropDownList(Panel1, QStringLiteral("ComboBoxLangue"));
    BitBtn1 = NamedButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("&Valider"));
    BitBtn2 = NamedButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("&Annuler"));
    BitBtn8 = NamedButton(Panel1, QStringLiteral("BitBtn8"), QStringLiteral("Fe&rmer"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Code :"), Panel1), 0, 0);
    grid->addWidget(EditCode, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Libellé :"), Panel1), 1, 0);
    grid->addWidget(EditLibelle, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Niveau :"), Panel1), 2, 0);
    grid->addWidget(ComboBoxNiveau, 2, 1);
    grid->addWidget(BitBtn7, 2, 2);
    grid->addWidget(LabelExamen, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Série :"), Panel1), 3, 0);
    grid->addWidget(ComboBoxSerie, 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Langue :"), Panel1), 4, 0);
    grid->addWidget(ComboBoxLangue, 4, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    LayOutEditPanel(grid, {BitBtn1, BitBtn2, BitBtn8});

    ConnectGuarded(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, [this] { ComboBoxNiveauChange(); });
    ConnectGuarded(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ConnectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Closing the panel first asks UserAgreesToLeavePanel; a refusal keeps the panel open with its
    // fields as typed.
    ConnectGuarded(BitBtn8, &QPushButton::clicked, this, [this] {
        if (UserAgreesToLeavePanel())
            BitBtn8Click();
    });
}

void TFormManageClasse::Rafraichirtab()
{
    // No radio choice (-1) falls back to criterion 0, the code; the cast relies on the radio items
    // being in the order of ManageClasse::Critere.
    const auto critere = static_cast<ManageClasse::Critere>(qMax(0, RadioGroup1->ItemIndex()));
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveauRecherche);
    // An empty level code is passed when no search level is chosen.
    DBGrid1->load(m_classes.List(critere, Edit1->text(), niveau ? niveau->GetCode() : QString(), Trich,
                                 Trisens));
}

void TFormManageClasse::RadioGroup1Click()
{
    // Switching criterion swaps the text edit and the level combo.
    const bool byLevel = RadioGroup1->ItemIndex() == int(ManageClasse::Critere::Niveau);
    Edit1->setVisible(!byLevel);
    ComboBoxNiveauRecherche->setVisible(byLevel);
    {
        // Both are blocked so that clearing or selecting reloads nothing; a single reload follows.
        const QSignalBlocker quiet(Edit1);
        const QSignalBlocker quietLevels(ComboBoxNiveauRecherche);
        if (byLevel)
            Entity::SelectFirstItem(ComboBoxNiveauRecherche);
        else
            Edit1->clear();
    }
    Rafraichirtab();
}

void TFormManageClasse::ComboBoxNiveauChange()
{
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    // No level chosen: no series list, no exam shown.
    if (!niveau) {
        TCSerie::FreeComboboxSerie(ComboBoxSerie);
        LabelExamen->clear();
        return;
    }
    // "(Aucun)" stands for a level that leads to no exam.
    LabelExamen->setText(niveau->GetExamen() ? niveau->GetExamen()->GetNom() : QStringLiteral("(Aucun)"));
    LoadSerie();
}

void TFormManageClasse::LoadSerie()
{
    // With no level loaded the series combo is left as it is.
    if (ComboBoxNiveau->count() == 0)
        return;
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    // A level with an exam lists the series of that level's code; otherwise the loader's other
    // form is used.
    if (niveau && niveau->GetExamen())
        TCSerie::LoadComboboxSerie(ComboBoxSerie, m_session.Annee, niveau->GetCode());
    else
        TCSerie::LoadComboboxSerie(ComboBoxSerie, m_session.Annee, false);
    // No series is chosen after a reload, so a series is set only by the user or by showRead.
    ComboBoxSerie->setCurrentIndex(-1);
}

void TFormManageClasse::BitBtn3Click()
{
    // A new class starts from an empty panel; m_lue is reset so nothing is compared on saving.
    ComboBoxLangue->setCurrentIndex(-1);
    EditCode->clear();
    EditCode->setReadOnly(false);
    EditLibelle->clear();
    ComboBoxNiveau->setCurrentIndex(-1);
    Bouton = 0;
    name.clear();
    Code.clear();
    m_lue.reset();
    EnterEditMode(EditHeight);
    EditCode->setFocus();
}

void TFormManageClasse::BitBtn4Click()
{
    if (RefuseWhenEmpty(DBGrid1, MessageKind::Error, this,
                        QStringLiteral("Impossible d'effectuer cette opération\r\nsur un ensemble de données vide.")))
        return;
    // The code comes from the grid row; OpenRecordOrTell reads the class and, when that fails,
    // reloads the grid and keeps the panel closed.
    Code = DBGrid1->text("code");
    // The panel shows the class as stored now, which its save compares with.
    if (!OpenRecordOrTell([this] { m_lue = ManageClasse::Read(Code); }, [this] { Rafraichirtab(); }, this))
        return;
    name = m_lue->text(QStringLiteral("lib"));
    EditCode->setText(Code);
    // The code is the key of a modification, so it cannot be edited.
    EditCode->setReadOnly(true);
    showRead();
    Bouton = 1;
    EnterEditMode(EditHeight);
    EditLibelle->setFocus();
}

void TFormManageClasse::showRead()
{
    EditLibelle->setText(m_lue->text(QStringLiteral("lib")));
    // The level is selected with signals blocked, then ComboBoxNiveauChange is called once to show
    // its exam and load its series before the series is selected.
    const QString niv = m_lue->text(QStringLiteral("niv"));
    {
        const QSignalBlocker quiet(ComboBoxNiveau);
        Entity::SelectObject<TCNiveau>(ComboBoxNiveau, [&](const TCNiveau& niveau) { return niveau.GetCode() == niv; });
    }
    ComboBoxNiveauChange();
    const QVariant serie = m_lue->value(QStringLiteral("serie"));
    // A class with no series shows none chosen.
    if (serie.isNull())
        ComboBoxSerie->setCurrentIndex(-1);
    else
        Entity::SelectObject<TCSerie>(ComboBoxSerie,
                                      [&](const TCSerie& stored) { return stored.GetNum() == serie.toInt(); });
    const QVariant langue = m_lue->value(QStringLiteral("id_langue"));
    // A null language matches no item, so no language is chosen.
    Entity::SelectObject<TCLangue>(ComboBoxLangue, [&](const TCLangue& stored) {
        return !langue.isNull() && stored.GetId() == langue.toInt();
    });
    m_fields.Remember();
}

void TFormManageClasse::showStored()
{
    // Used as the refill after another workstation's change: reads the class again and shows it,
    // which also makes it the one the next save compares with.
    m_lue = ManageClasse::Read(Code);
    showRead();
}

QVariant TFormManageClasse::chosenSerie() const
{
    const auto serie = Entity::CurrentObject<TCSerie>(ComboBoxSerie);
    // No series is sent (a null value) when the list is empty, nothing is chosen, or the chosen
    // item has a negative number.
    if (ComboBoxSerie->count() == 0 || !serie || serie->GetNum() < 0)
        return {};
    return serie->GetNum();
}

void TFormManageClasse::BitBtn1Click()
{
    // Add or modify is decided at click time; an added class's code is trimmed for the success
    // message.
    const bool adding = Bouton == 0;
    const QString code = adding ? EditCode->text().trimmed() : Code;
    m_save.Run({[this] { saveTyped(); },
                [this, adding](const QString&) { adding ? showAdded() : showModified(); },
                [code](const QString&) { return QStringLiteral("la classe « %1 » est enregistrée.").arg(code); },
                [this] { Rafraichirtab(); }});
}

void TFormManageClasse::saveTyped()
{
    // Checks run in order: code, label, language, level; the first one missing shows its message
    // and nothing is saved.
    if (RefuseMissingName(EditCode->text(), QStringLiteral("Veuillez saisir le code de la classe."),
                          MessageKind::Error, this)
        || RefuseMissingName(EditLibelle->text(), QStringLiteral("Veuillez saisir le nom de la classe."),
                             MessageKind::Error, this))
        return;
    if (!Entity::CurrentObject<TCLangue>(ComboBoxLangue)) {
        MessageDialogs::Error(QStringLiteral("Veuillez indiquer la langue."), this);
        return;
    }
    if (!Entity::CurrentObject<TCNiveau>(ComboBoxNiveau)) {
        RefuseInput(QStringLiteral("Veuillez indiquer le niveau."), MessageKind::Error, this);
        return;
    }
    // Only a save that returns true shows its success; any other outcome ends in ShowListWhenGone.
    if (Bouton == 0 && addClass())
        showAdded();
    else if (Bouton != 0 && modifyClass())
        showModified();
    else
        ShowListWhenGone(m_lue, ListHeight);  // the record, when deleted meanwhile, leaves the panel
}

bool TFormManageClasse::addClass()
{
    const QString taken = QStringLiteral("Il existe une classe portant ce Nom ou ce Code.");
    // A duplicate code or label is refused before any write.
    if (m_classes.CodeOrLabelTaken(EditCode->text(), EditLibelle->text())) {
        RefuseInput(taken, MessageKind::Error, this);
        return false;
    }
    const auto add = [&] {
        m_classes.Add(EditCode->text(), EditLibelle->text(),
                      Entity::CurrentObject<TCNiveau>(ComboBoxNiveau)->GetCode(),
                      Entity::CurrentObject<TCLangue>(ComboBoxLangue)->GetId(), chosenSerie());
    };
    // taken is also given as the duplicate refusal, so a duplicate met by the insert itself shows
    // the same words.
    return SaveFromForm(add, {.errorPrefix = classFailurePrefix,
                              .parent = this,
                              .duplicateRefusal = taken});
}

void TFormManageClasse::showAdded()
{
    PlaySuccessSound();
    Rafraichirtab();
    // The panel stays open with the level, series and language still chosen.
    EditCode->clear();
    EditCode->setFocus();
    EditLibelle->clear();
}

bool TFormManageClasse::modifyClass()
{
    const QString taken = QStringLiteral("Il existe une classe portant ce nom.");
    // The label check leaves out the class being modified, so keeping its own label passes.
    if (m_classes.LabelTakenByOther(Code, EditLibelle->text())) {
        RefuseInput(taken, MessageKind::Error, this);
        return false;
    }
    const auto save = [&] {
        m_classes.Modify(*m_lue, EditLibelle->text(), Entity::CurrentObject<TCNiveau>(ComboBoxNiveau)->GetCode(),
                         Entity::CurrentObject<TCLangue>(ComboBoxLangue)->GetId(), chosenSerie());
    };
    // Fields in order: prefix, parent, error kind, duplicate refusal, the tracked fields, and
    // showStored to refill the panel after another workstation's change.
    return SaveFromForm(save,
                        {classFailurePrefix, this, MessageKind::Error, taken, &m_fields, [this] { showStored(); }});
}

void TFormManageClasse::showModified()
{
    PlaySuccessSound();
    // Closes the panel, clears m_lue and reloads the grid.
    BitBtn8Click();
}

void TFormManageClasse::BitBtn5Click()
{
    if (RefuseWhenEmpty(DBGrid1, MessageKind::Warning, this,
                        QStringLiteral("Impossible d'effectuer cette opération\rsur un ensemble de données vide.")))
        return;
    // The code is taken from the current row before asking, for the enrolment check.
    const QString code = DBGrid1->text("code");
    // Said before asking to confirm, and again when students were enrolled
    // in it from another workstation meanwhile (or the deletion finds marks
    // entered for one of its tests).
    const auto unlessRefused = [&](const QString& refusal) {
        if (refusal.isEmpty())
            return true;
        RefuseInput(refusal, MessageKind::Warning, this);
        return false;
    };
    // The first callback runs before the confirmation, the second after it; a refusal from either
    // stops the deletion with a warning.
    DeleteAfterConfirmation(
        [&] { return unlessRefused(m_classes.HasStudents(code) ? ManageClasse::StudentsEnrolledMessage : QString()); },
        [&] { return unlessRefused(m_classes.Delete(ManageClasse::Listed(DBGrid1->shownRow()))); },
        {QStringLiteral("Confirmez-vous cette suppression ?"),
         QStringLiteral("Une erreur est survenue. Opération annulée.\r"), MessageKind::Plain});
}

void TFormManageClasse::BitBtn2Click()
{
    // Cancelling an addition empties the panel and selects the first level, whose series are then
    // loaded.
    if (Bouton == 0) {
        EditCode->clear();
        EditLibelle->clear();
        {
            const QSignalBlocker quiet(ComboBoxNiveau);
            Entity::SelectFirstItem(ComboBoxNiveau);
        }
        ComboBoxNiveauChange();
        EditCode->setFocus();
        return;
    }
    // Back to the class as read, which the save still compares with.
    EditCode->setText(Code);
    showRead();
    EditLibelle->setFocus();
}

// Leaving the panel drops the class as read and reloads the list.
void TFormManageClasse::BitBtn8Click()
{
    m_lue.reset();
    EditCode->clear();
    EditLibelle->clear();
    LeaveEditMode(ListHeight);
    Rafraichirtab();
}

void TFormManageClasse::addLevelToLists(const std::shared_ptr<TCNiveau>& niveau)
{
    // One object in both lists, as the loaders' objects are shared with their items.
    Entity::AddItem(ComboBoxNiveau, niveau->GetNom(), niveau);
    // The search combo is blocked so that adding the level there does not reload the grid.
    const QSignalBlocker quiet(ComboBoxNiveauRecherche);
    Entity::AddItem(ComboBoxNiveauRecherche, niveau->GetNom(), niveau);
}

void TFormManageClasse::BitBtn7Click()
{
    TFormCreateNewNiveau dialog(m_session.Login, this);
    // NextOverall gives the level that comes before the new one and the order the new one takes.
    const ManageNiveau::NextLevel next = ManageNiveau().NextOverall();
    dialog.EditNiveauPrecedent->setText(next.previous);
    dialog.OrdreCourant = next.ordre;
    TCSection::LoadCombobox(dialog.ComboBoxSection, m_session.Annee, false);
    // Sections are listed in alphabetical order of their shown text, with none chosen.
    dialog.ComboBoxSection->model()->sort(0);
    dialog.ComboBoxSection->setCurrentIndex(-1);
    dialog.setWindowTitle(ApplicationTitle() + QStringLiteral(" - ") + QStringLiteral("Enregistrer un niveau d'étude"));
    dialog.NiveauCree = [this](std::shared_ptr<TCNiveau> niveau) { addLevelToLists(niveau); };
    ShowModal(dialog);
    // The last level (the one just added, if any) is chosen, with its exam and series.
    {
        const QSignalBlocker quiet(ComboBoxNiveau);
        // When no level was added, this still moves the choice to the last level in the list.
        ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() - 1);
    }
    // Called by hand because the signal was blocked, to show the level's exam and load its series.
    ComboBoxNiveauChange();
}

#include "moc_UnitManageClasse.cpp"
